/*
 * Keeps sent command blocks in a circular buffer, oldest at read, with write at the next free
 * slot. Pushing advances write, popping advances read, and a resend walks between them without
 * removing anything. The lock is recursive, so functions such as NetRing_PopAcked can call others
 * that take it again.
 */
#include "netgame/ring/net_ring.h"

#include <cstring>
#include <mutex>

#include "netgame/session/net_session.h"

NetOutRing Net_Out_Ring = {1, 0, 0, 0, {}};

namespace {

u32 Ring_Next(u32 i) {
    return (i + 1) % NET_RING_SLOTS;
}

bool Ring_Empty() {
    return Net_Out_Ring.read == Net_Out_Ring.write;
}

}  // namespace

void NetRing_Reset() {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    Net_Out_Ring.valid = 1;
    Net_Out_Ring.read = Net_Out_Ring.write = 0;
    Net_Out_Ring.full = 0;
}

i32 NetRing_Push(const u8* message) {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    NetOutRing& r = Net_Out_Ring;
    if (!r.valid || r.full) return 0;
    const i32 length = Net_Message_Length(message);
    std::memcpy(r.slots[r.write], message,
                static_cast<size_t>(length < NET_MESSAGE_SIZE ? length : NET_MESSAGE_SIZE));
    r.write = Ring_Next(r.write);
    // One slot stays unused, because read equal to write already means empty. With read at 0 the
    // ring is full once write reaches 99.
    if (Ring_Next(r.write) == r.read) r.full = 1;
    return 1;
}

i32 NetRing_Pop() {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    NetOutRing& r = Net_Out_Ring;
    if (!r.valid || Ring_Empty()) return 0;
    r.full = 0;
    r.read = Ring_Next(r.read);
    return 1;
}

// The pointer leads into the ring itself, so use it under the ring lock: after a pop, a later push
// may overwrite the slot.
const u8* NetRing_Peek() {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    if (!Net_Out_Ring.valid || Ring_Empty()) return nullptr;
    return Net_Out_Ring.slots[Net_Out_Ring.read];
}

i32 NetRing_PopAcked(u32 sequence) {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    i32 n = 0;
    while (const u8* m = NetRing_Peek()) {
        // Stopping at the first higher sequence relies on blocks having been pushed in ascending
        // order.
        if (Net_Message_Sequence(m) > sequence) break;
        NetRing_Pop();
        ++n;
    }
    return n;
}

i32 NetResendRange(i32 machine, u32 first, u32 last) {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    NetOutRing& r = Net_Out_Ring;
    if (!r.valid || !Net_Session.sendToMachine) return 0;
    i32 sent = 0;
    for (u32 i = r.read; i != r.write; i = Ring_Next(i)) {
        const u32 s = Net_Message_Sequence(r.slots[i]);
        if (s < first || s > last) continue;
        // A failed send does not end the loop; the remaining blocks in the range are still tried.
        if (Net_Session.sendToMachine(r.slots[i], machine)) sent = 1;
    }
    return sent;
}

i32 NetRing_Count() {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    const NetOutRing& r = Net_Out_Ring;
    // Adding the slot count keeps the unsigned difference right after a wrap: write 3 and read 98
    // give 105 - 98 = 7 - 2 = 5, or (3 + 100 - 98) % 100.
    return static_cast<i32>((r.write + NET_RING_SLOTS - r.read) % NET_RING_SLOTS);
}

bool NetRing_Full() {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    return Net_Out_Ring.full != 0;
}

void NetRing_ForEach(void (*visit)(const u8*, void*), void* context) {
    std::lock_guard<std::recursive_mutex> hold(Net_Ring_Lock);
    const NetOutRing& r = Net_Out_Ring;
    for (u32 i = r.read; i != r.write; i = Ring_Next(i)) visit(r.slots[i], context);
}
