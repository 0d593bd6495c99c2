// The TCP link between machines of a TCP/IP game: the host listens on port
// 4801, every joined machine holds one connection to it. The link carries
// the join handshake, the player table of at most 8 players, the notices of
// players joining and leaving and the session's guaranteed messages, which
// the host relays. Results are 1 for success and 0 for failure unless stated.
#pragma once

#include "core/shell/net_calls.h"
#include "netgame/link/link_records.h"
#include "platform/types.h"

void TcpLink_InitLocks();
void TcpLink_DeleteLocks();

// Kind 1 keeps the record for the link, sets the transport byte to 3,
// installs its send hooks and opens the datagram socket (the result); any
// other kind goes to the session layer's connect.
i32 NetConnect(NetConnection connection);

i32 TcpLink_Host(const char* sessionName, const char* playerName, const char* password,
                 i32 maxPlayers);
// Joins the host named by NetConnect's text at port (network order, 0:
// 4801): 1 joined, 0 failed, -1 refused by the host.
i32 TcpLink_Connect(i32 ignored, const char* playerName, const char* password, NetPlayerRecord* out,
                    u16 port);
i32 TcpLink_Close();
// As Close, but gives up waiting for the service thread after 3000 ms.
i32 TcpLink_Abort();

// A data frame of at most 2048 bytes; always 1.
i32 TcpLink_Send(i32 sender, i32 target, const u8* data, i32 size);
// The oldest queued frame, 0 when none. Data: from = the sender, the
// payload and its size; a notice: from = 0, the whole frame and its length.
// to is the local player's id. buffer holds LINK_FRAME_MAX bytes.
i32 TcpLink_Receive(i32* from, i32* to, u8* buffer, i32* size);
i32 TcpLink_SetMaxPlayers(i32 n);

// Over the used slots; 0 when none has the id.
i32 TcpLink_GetPlayerInfo(i32 playerId, HeroItemInventory* out);
u32 TcpLink_GetPlayerAddress(i32 playerId);
u16 TcpLink_GetPlayerPort(i32 playerId);
i32 TcpLink_GetPlayerAccount(i32 playerId);
// Over all slots, used or freed: 1 and the rating, 0 when none has the id.
i32 TcpLink_GetPlayerRating(i32 playerId, i32* rating);
// Transport 3: the slot's round-trip time, 999 for an unknown id; transport
// 4: the IPX ping; otherwise 0.
u32 Net_GetPlayerPing(i32 playerId);
i32 GetLocalPlayerRating();
// The port (network order) in the low half, the first two bytes of the
// local IPv4 address in the high half; 0 without a local name.
u32 TcpLink_GetLocalPort();

// The link's mode: 0 closed, 1 hosting, 2 joined, 3 host lost.
enum LinkMode : i32 { LINK_CLOSED = 0, LINK_HOSTING = 1, LINK_JOINED = 2, LINK_HOST_GONE = 3 };
i32 TcpLink_Mode();

// What the link calls outside itself. Empty: no ICMP (pings are 0) and no
// IPX ping (0).
struct LinkHooks {
    // Round-trip milliseconds to an IPv4 address (network order).
    u32 (*pingSendEcho)(u32 address, i32 payloadSize) = nullptr;
    u32 (*pingPlayer)(i32 playerId) = nullptr;
};
extern LinkHooks Link_Hooks;

// Fills the session's player address and port hooks.
void Install_Tcp_Link();
