/*
 * Moves whole messages through a fixed ring, with the indices and the copies under one lock that
 * both reply queues share. That lock must already be initialised when any of the three methods
 * runs.
 */
#include "online/client/reply_queue.h"

#include <cstring>

#include "online/client/lobby_client.h"

i32 ReplyQueue::Push(const u8* message) {
    const i32 length = Lobby_MessageLength(message);
    // The receive path takes no other frame; the check keeps the slot whole.
    if (length < LOBBY_HEADER_SIZE || length > LOBBY_MAX_MESSAGE) return 0;
    EnterCriticalSection(Lobby_ReplyLock());
    i32 pushed = 0;
    if (ready && !fullFlag) {
        ready = 0;
        const i32 slot = writeIndex;
        writeIndex = (writeIndex + 1) % REPLY_QUEUE_SLOTS;
        // With readIndex 0, filling slot 28 moves writeIndex to 29, and (29 + 1) % 30 is 0: full
        // with 29 messages.
        if ((writeIndex + 1) % REPLY_QUEUE_SLOTS == readIndex) fullFlag = 1;
        ready = 1;
        // Still under the lock, so Pop cannot see a half-written slot.
        std::memcpy(slots[slot], message, static_cast<size_t>(length));
        pushed = 1;
    }
    LeaveCriticalSection(Lobby_ReplyLock());
    return pushed;
}

i32 ReplyQueue::Pop(u8* buffer) {
    EnterCriticalSection(Lobby_ReplyLock());
    i32 popped = 0;
    // Equal indices mean empty, which is why a full ring keeps one slot free.
    if (ready && readIndex != writeIndex) {
        fullFlag = 0;
        const u8* slot = slots[readIndex];
        std::memcpy(buffer, slot, static_cast<size_t>(Lobby_MessageLength(slot)));
        readIndex = (readIndex + 1) % REPLY_QUEUE_SLOTS;
        popped = 1;
    }
    LeaveCriticalSection(Lobby_ReplyLock());
    return popped;
}

void ReplyQueue::Reset() {
    EnterCriticalSection(Lobby_ReplyLock());
    ready = 1;
    readIndex = 0;
    writeIndex = 0;
    fullFlag = 0;
    LeaveCriticalSection(Lobby_ReplyLock());
}
