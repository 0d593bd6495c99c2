// A ring of whole lobby messages that the receive thread fills and the main
// thread's requests take their answers from. One slot always stays empty, so
// at most 29 messages wait; a message that finds the ring full is dropped.
#pragma once

#include "online/protocol/lobby_message.h"
#include "platform/types.h"

constexpr i32 REPLY_QUEUE_SLOTS = 30;

// The type and total length of a message held in memory.
inline u8 Lobby_MessageType(const u8* message) {
    return message[4];
}
inline i32 Lobby_MessageLength(const u8* message) {
    return message[5] | message[6] << 8;
}

struct ReplyQueue {
    i32 ready = 1;
    i32 readIndex = 0;
    i32 writeIndex = 0;
    i32 fullFlag = 0;
    u8 slots[REPLY_QUEUE_SLOTS][LOBBY_SLOT_SIZE] = {};

    // Copies the message (its own length, 7..1024) into the ring under the
    // reply-queue lock: 1, or 0 when it was dropped.
    i32 Push(const u8* message);
    // Takes the oldest message into buffer (at least LOBBY_SLOT_SIZE bytes)
    // under the reply-queue lock: 1, or 0 when none waits.
    i32 Pop(u8* buffer);
    // Empty and accepting again.
    void Reset();
};
