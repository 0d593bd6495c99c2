// The game's datagram socket behind the Winsock calls the network session
// uses: UDP on port 6112 for TCP/IP games, and for IPX games (Linux has no
// IPX) UDP on port 4800, the IPv4 address standing in the network number and
// the port in the first two node bytes. Non-blocking, 8192-byte buffers.
//
// Addresses are the 16-byte stored forms the machines keep:
//   TCP/IP: u16 family 2, port (network order), IPv4 (4 bytes), 8 zero;
//   IPX:    u16 family 6, 2 zero, network number (4), node (6), socket (2).
// Settings: TORV_NET_ADDRESS, the IPv4 address to bind (default any; each
// process on one machine binds its own 127.x.y.z); TORV_IPX_PORT, the
// port of the IPX stand-in (default 4800).
#pragma once

#include "platform/types.h"

constexpr i32 NET_ADDRESS_SIZE = 16;
constexpr u16 NET_UDP_PORT = 6112;
constexpr u16 NET_IPX_PORT = 4800;
constexpr i32 NET_SOCKET_BUFFER = 8192;
constexpr u16 NET_FAMILY_INET = 2;
constexpr u16 NET_FAMILY_IPX = 6;
constexpr i32 WSAEWOULDBLOCK = 10035;
// Offsets in the stored address.
constexpr i32 NETADDR_PORT = 2;
constexpr i32 NETADDR_IPV4 = 4;
constexpr i32 NETADDR_NODE = 8;
constexpr i32 NETADDR_SOCKET = 14;

// Opens the socket of the transport (3 UDP, 4 the IPX stand-in; others: 1
// without a socket): 1, or 0 when it cannot be made or bound.
i32 NetOpenSocket(i32 transport);
void NetCloseSocket();
bool NetSocketIsOpen();
// One datagram to a stored address: 1 unless the send reports an error.
i32 NetSocketSendTo(const u8* address, const void* data, i32 length);
// One waiting datagram and its source's stored address: its length, or 0
// when none waits, on error, or when it did not fit the buffer.
i32 NetSocketRecvFrom(u8* address, void* buffer, i32 size);
// The bound port as its 16 bits in network byte order, or 0 (the socket is
// then closed).
u16 NetGetLocalPort();
// TCP/IP: the IPv4 word of the bound address (0 when bound to any); IPX:
// the network number and the six node bytes.
void NetGetLocalAddress(u32* address, u8* node);
// The last socket error in Winsock's numbering (WSAEWOULDBLOCK for a
// socket with nothing to read).
i32 WSAGetLastError();
