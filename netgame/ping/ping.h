// Round-trip times to the other players: a type 28 message that a session
// player's machine sends back as type 29, at most once every 5 s per
// player, and an ICMP echo to machines reached by their IPv4 address.
// Unknown or unreachable round trips read as 999 ms.
#pragma once

#include "platform/types.h"

constexpr i32 PING_TABLE_SIZE = 9;
constexpr u32 PING_UNKNOWN_MS = 999;
constexpr u32 PING_RESEND_MS = 5000;
constexpr u32 PING_ECHO_TIMEOUT_MS = 1000;

// A session player's round-trip time (ms), 999 when unknown, 0 for the
// local player. Main thread.
u32 Ping_Player(i32 playerId);
// A type 29 payload from the sender: records the round trip. Receive
// thread, under the net-state lock.
void Ping_OnEcho(i32 from, const u8* payload, i32 size);
// Mode 0: 1 when ICMP echoes can be sent (0 where the system forbids
// them; callers then do not ping). Other modes: 0.
i32 Ping_Init(i32 mode);
void Ping_Shutdown();
// One ICMP echo of payloadSize bytes to an IPv4 address (network order):
// the round-trip time in ms, or 999. Blocks up to 1000 ms.
u32 Ping_SendEcho(u32 address, i32 payloadSize);

// Fills the link's and the receive path's ping hooks.
void Install_Ping();
