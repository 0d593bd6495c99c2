/*
 * Hands received frames from one thread to another through a ring. Equal indices mean empty, so
 * one entry stays free to tell a full ring from an empty one. TcpLink_InitLocks must have run
 * before any call here.
 */
#include "netgame/link/link_queue.h"

#include <cstring>

#include "netgame/link/link_state.h"

namespace {

struct QueueLock {
    QueueLock() { EnterCriticalSection(&Tcp_Link.queueLock); }
    ~QueueLock() { LeaveCriticalSection(&Tcp_Link.queueLock); }
};

}  // namespace

void Link_Queue_Reset() {
    QueueLock lock;
    LinkQueue& q = Tcp_Link.queue;
    q.enabled = true;
    q.readIndex = 0;
    q.writeIndex = 0;
    q.full = false;
}

i32 Link_Queue_Push(const u8* frame) {
    QueueLock lock;
    LinkQueue& q = Tcp_Link.queue;
    if (!q.enabled || q.full) return 0;
    std::memcpy(q.entries[q.writeIndex], frame, static_cast<size_t>(Link_Frame_Length(frame)));
    q.writeIndex = (q.writeIndex + 1) % LINK_QUEUE_ENTRIES;
    // With readIndex 0, the push into entry 198 moves writeIndex to 199, and (199 + 1) % 200 = 0
    // marks the ring full.
    q.full = (q.writeIndex + 1) % LINK_QUEUE_ENTRIES == q.readIndex;
    return 1;
}

i32 Link_Queue_Pop(u8* out) {
    QueueLock lock;
    LinkQueue& q = Tcp_Link.queue;
    if (!q.enabled || q.readIndex == q.writeIndex) return 0;
    q.full = false;
    const u8* entry = q.entries[q.readIndex];
    q.readIndex = (q.readIndex + 1) % LINK_QUEUE_ENTRIES;
    std::memcpy(out, entry, static_cast<size_t>(Link_Frame_Length(entry)));
    return 1;
}

i32 Link_Queue_Count() {
    QueueLock lock;
    const LinkQueue& q = Tcp_Link.queue;
    // Adding 200 keeps a wrapped difference from going negative: read 198, write 3 gives 5.
    return (q.writeIndex - q.readIndex + LINK_QUEUE_ENTRIES) % LINK_QUEUE_ENTRIES;
}
