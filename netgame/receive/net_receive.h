// Taking messages off the wire: the datagram receiver of TCP/IP and IPX
// games, and the DirectPlay and TCP-link receivers that come with those
// transports. Each takes one message, checks it and hands it to the
// dispatch under the net-state lock.
#pragma once

#include "platform/types.h"

// What each receiver accepts of a message before the dispatch sees it.
enum NetReceivePath : i32 { NET_PATH_DATAGRAM = 0, NET_PATH_DIRECTPLAY = 1, NET_PATH_TCP_LINK = 2 };

// The receivers of the transports not built yet: empty, none has a
// message (0) and no receive thread runs.
struct NetReceiveHooks {
    i32 (*receiveDirectPlay)() = nullptr;
    i32 (*receiveTcpLink)() = nullptr;
    // Starts the transport's receive thread: 1 when one runs.
    i32 (*startReceiveThread)(i32 transport) = nullptr;
};
extern NetReceiveHooks Net_Receive_Hooks;

// Clears the stop flag and starts the transport's receive thread; 1.
i32 NetStartReceiveThread(i32 ignored);
// One datagram from the game socket, checked and dispatched: 1 when one
// was taken and handled, 0 when none waited or it was refused.
i32 NetReceiveDatagram();
// The same, telling a refused datagram from none waiting: a pass drains the
// socket past the refused ones.
enum NetReceiveStep : i32 { NET_STEP_NONE_WAITING = 0, NET_STEP_REFUSED = 1, NET_STEP_HANDLED = 2 };
NetReceiveStep Net_Receive_Datagram_Step();
// The checks and dispatch of one datagram of size bytes that came from the
// stored source address.
NetReceiveStep Net_Receive_Datagram_From(const u8* data, i32 size, const u8* source);
i32 NetReceiveDirectPlay();
i32 NetReceiveTcpLink();
