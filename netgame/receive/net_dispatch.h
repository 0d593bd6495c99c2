// What every message type does on arrival. Called by the receivers under
// the net-state lock, with a message whose length, magic, stamp and (on the
// datagram path) check bytes were already checked.
#pragma once

#include "netgame/receive/net_receive.h"
#include "platform/types.h"

// Limits of the datagram path's checks.
constexpr u32 NET_RESEND_THROTTLE_MS = 500;
constexpr i32 NET_ERROR_REPORTS = 10;
constexpr i32 NET_CHAT_TEXT_MAX = 256;

// The handlers of the game room, the map transfer, pings and the drop vote,
// which come with their own screens and the transports. Empty, the message
// is ignored.
struct NetDispatchHooks {
    // Types 8, 10, 11, 12 and 13, the room's lock taken: the whole message
    // and the sender's player id, which the room checks against the host's
    // and the row's.
    void (*roomMessage)(const u8* message, i32 length, i32 from) = nullptr;
    // Types 25, 26 and 27, with the sender's player id.
    void (*mapMessage)(const u8* message, i32 length, i32 from) = nullptr;
    // Type 29: the sender's id and the payload.
    void (*pingEcho)(i32 from, const u8* payload, i32 size) = nullptr;
    // Types 30 and 32 to 36, each with the whole message and the sender's
    // id as the path gives it (0 on the datagram path).
    void (*dropVote)(const u8* message, i32 length, i32 from) = nullptr;
    // A datagram came from a machine this one closed: the vote tells a
    // machine it voted out again, which may have missed its order.
    void (*closedMachineHeard)(i32 machine) = nullptr;
};
extern NetDispatchHooks Net_Dispatch_Hooks;

// Handles one message of length bytes that arrived on the path from the
// sender id from (DirectPlay and TCP link; 0 on the datagram path).
void Net_Dispatch_Message(const u8* message, i32 length, NetReceivePath path, i32 from);

// The error reports of each kind sent in this game, the resend throttle and
// the message counts start again.
void Net_Receive_Reset();
