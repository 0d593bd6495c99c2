// The link's receive queue: a ring of 200 frames of at most 2062 bytes, at
// most 199 waiting. Pushes and pops take the queue lock.
#pragma once

#include "netgame/link/link_frame.h"
#include "platform/types.h"

constexpr i32 LINK_QUEUE_ENTRIES = 200;

struct LinkQueue {
    u8 entries[LINK_QUEUE_ENTRIES][LINK_FRAME_MAX];
    i32 readIndex = 0;
    i32 writeIndex = 0;
    bool full = false;
    bool enabled = true;
};

// Enabled and empty.
void Link_Queue_Reset();
// Copies the frame's length bytes in: 1, or 0 (dropped) when the queue is
// disabled or full.
i32 Link_Queue_Push(const u8* frame);
// The oldest frame into out (LINK_FRAME_MAX bytes): 1, or 0 when none.
i32 Link_Queue_Pop(u8* out);
i32 Link_Queue_Count();
