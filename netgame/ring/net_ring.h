// The outgoing command ring: every command block this machine sent waits
// here until all live machines acknowledged it, so that it can be sent
// again on request. All operations take the ring lock.
#pragma once

#include "netgame/message/net_message.h"
#include "platform/types.h"

constexpr i32 NET_RING_SLOTS = 100;

struct NetOutRing {
    u32 valid;
    u32 read;
    u32 write;
    u32 full;
    u8 slots[NET_RING_SLOTS][NET_MESSAGE_SIZE];
};
extern NetOutRing Net_Out_Ring;

// Valid and empty.
void NetRing_Reset();
// 1 when the message went in; 0 when the ring is not valid or full. The
// ring is full at 99 messages.
i32 NetRing_Push(const u8* message);
// Drops the oldest message; 1 when there was one.
i32 NetRing_Pop();
// The oldest message, or null when empty.
const u8* NetRing_Peek();
// Drops the oldest messages while their sequence is at most the given one:
// their count.
i32 NetRing_PopAcked(u32 sequence);
// Sends every held block whose sequence lies in [first, last] again to the
// machine through the send-to-machine hook: 1 when at least one was sent.
i32 NetResendRange(i32 machine, u32 first, u32 last);
// The number of messages held.
i32 NetRing_Count();
bool NetRing_Full();
// Calls visit for each held message, oldest first, under the ring lock.
void NetRing_ForEach(void (*visit)(const u8* message, void* context), void* context);
