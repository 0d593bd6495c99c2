// The stream sockets of the TCP link: POSIX TCP over IPv4. Sends never raise
// SIGPIPE and calls interrupted by a signal are retried. Addresses and ports
// are in network byte order.
//
// Settings: TORV_LINK_ADDRESS, the IPv4 address the link's sockets bind
// (default TORV_NET_ADDRESS, default any), so that each process on one
// machine, or a relay between machines, has its own; TORV_LINK_PORT, the
// listening port (default 4801).
#pragma once

#include "platform/types.h"

constexpr u16 TCP_LINK_PORT = 4801;
enum TcpShutdown : i32 { TCP_SHUT_RECEIVE = 0, TCP_SHUT_SEND = 1, TCP_SHUT_BOTH = 2 };

// The listening port from the settings, in network byte order.
u16 Tcp_Link_Port();
// A stream socket with SO_REUSEADDR: its descriptor, or -1.
i32 Tcp_Open();
// Binds the link's address at the port (network order; 0: any port): 1 or 0.
i32 Tcp_Bind(i32 socket, u16 port);
i32 Tcp_Listen(i32 socket, i32 backlog);
// A new connection and its remote IPv4 address, or -1.
i32 Tcp_Accept(i32 socket, u32* remoteAddress);
// Binds the link's address (when one is set) and connects to a dotted IPv4
// address without name lookup: 1, or 0 (a text that is no address too).
i32 Tcp_Connect(i32 socket, const char* dotted, u16 port);
// As Tcp_Connect, but a peer that has not taken the connection within ms
// milliseconds is given up: 0.
i32 Tcp_Connect_Within(i32 socket, const char* dotted, u16 port, u32 ms);
// Up to size bytes without waiting: the count, 0 for a closed connection,
// -1 on error; -2 when nothing has arrived yet.
constexpr i32 TCP_NOTHING_YET = -2;
i32 Tcp_Recv_Now(i32 socket, void* buffer, i32 size);
// As Tcp_Recv_Now, but the bytes stay queued for the next read.
i32 Tcp_Peek(i32 socket, void* buffer, i32 size);
// Sends all bytes, waiting when the peer is slow, for at most the socket's
// send time-out: 1, or 0 on error, time-out or a send of 0 bytes.
i32 Tcp_Send_All(i32 socket, const void* data, i32 size);
// A peer that reads nothing holds a sender at most this long per send.
void Tcp_Set_Send_Timeout(i32 socket, u32 ms);
// The socket's send and receive buffer sizes in bytes.
void Tcp_Set_Buffers(i32 socket, i32 sendBytes, i32 receiveBytes);
void Tcp_Shutdown(i32 socket, i32 how);
void Tcp_Close(i32 socket);
// Waits at most ms for any of the sockets to become readable (negative
// entries are skipped); readable[i] tells which. The count ready, 0 on a
// time-out, -1 on error.
i32 Tcp_Wait_Readable(const i32* sockets, i32 count, u32 ms, bool* readable);
// The socket's local or remote IPv4 address and port; 0 when it has none.
i32 Tcp_Local_Name(i32 socket, u32* address, u16* port);
i32 Tcp_Remote_Name(i32 socket, u32* address, u16* port);

// Looks up a host name (or takes a dotted address) as an IPv4 address in
// network order: 1, or 0 when it has none.
i32 Tcp_Lookup_Host(const char* name, u32* address);

// A wake-up descriptor that a waiting thread includes among its sockets.
i32 Tcp_Wake_Open();
void Tcp_Wake_Signal(i32 wake);
void Tcp_Wake_Clear(i32 wake);
