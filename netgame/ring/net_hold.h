// The hold buffer: command blocks that arrived ahead of their turn wait here
// until the blocks before them came. Used by the thread that receives
// command blocks and by a machine's drop, under the net-state lock.
#pragma once

#include "netgame/message/net_message.h"
#include "platform/types.h"

constexpr i32 NET_HOLD_SLOTS = 30;

struct NetHoldBuffer {
    u8 count;
    u8 slots[NET_HOLD_SLOTS][NET_MESSAGE_SIZE];
    u8 used[NET_HOLD_SLOTS];
};
extern NetHoldBuffer Net_Hold_Buffer;

void NetHold_Reset();
// 1 when held; 0 when 30 are held, one from the same sender with the same
// sequence is, or the message's length is not that of a whole message.
i32 NetHold_Put(const u8* message);
// The held message of the machine with the sequence, copied into out
// (NET_MESSAGE_SIZE bytes) and freed: 1, or 0 when none. Held messages of
// the machine with a lower sequence are freed on the way.
i32 NetHold_Take(u32 sequence, i32 machine, u8* out);
// Frees every message held from the machine (it was dropped).
void NetHold_Release(i32 machine);
