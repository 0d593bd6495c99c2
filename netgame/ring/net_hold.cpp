/*
 * Stores early command blocks in a fixed set of unordered slots, found again by sender and
 * sequence. NetHold_Put fills a free slot and the take and release functions empty them; count
 * must change together with the used marks. No lock is taken here, so the caller has to hold one.
 */
#include "netgame/ring/net_hold.h"

#include <cstring>

NetHoldBuffer Net_Hold_Buffer;

void NetHold_Reset() {
    Net_Hold_Buffer.count = 0;
    std::memset(Net_Hold_Buffer.used, 0, sizeof Net_Hold_Buffer.used);
}

i32 NetHold_Put(const u8* message) {
    NetHoldBuffer& b = Net_Hold_Buffer;
    const i32 length = Net_Message_Length(message);
    // Checked before the copy, so a message fits its slot, and NetHold_Take can rely on the stored
    // length.
    if (length < NET_HEADER_SIZE || length > NET_MESSAGE_SIZE) return 0;
    if (b.count >= NET_HOLD_SLOTS) return 0;
    const u8 sender = message[NETHDR_SENDER];
    const u32 sequence = Net_Message_Sequence(message);
    i32 free = -1;
    for (i32 i = 0; i < NET_HOLD_SLOTS; ++i) {
        if (!b.used[i]) {
            if (free < 0) free = i;
            continue;
        }
        if (b.slots[i][NETHDR_SENDER] == sender && Net_Message_Sequence(b.slots[i]) == sequence)
            return 0;
    }
    if (free < 0) return 0;
    std::memcpy(b.slots[free], message, static_cast<size_t>(length));
    b.used[free] = 1;
    ++b.count;
    return 1;
}

i32 NetHold_Take(u32 sequence, i32 machine, u8* out) {
    NetHoldBuffer& b = Net_Hold_Buffer;
    i32 found = 0;
    for (i32 i = 0; i < NET_HOLD_SLOTS; ++i) {
        if (!b.used[i] || b.slots[i][NETHDR_SENDER] != machine) continue;
        const u32 s = Net_Message_Sequence(b.slots[i]);
        // With 4, 5 and 7 held, asking for 5 frees 4, copies out 5 and leaves 7. The scan goes on
        // after a match because older blocks may lie in later slots.
        if (s > sequence) continue;
        b.used[i] = 0;
        --b.count;
        if (s == sequence && !found) {
            std::memcpy(out, b.slots[i], static_cast<size_t>(Net_Message_Length(b.slots[i])));
            found = 1;
        }
    }
    return found;
}

void NetHold_Release(i32 machine) {
    NetHoldBuffer& b = Net_Hold_Buffer;
    for (i32 i = 0; i < NET_HOLD_SLOTS; ++i) {
        if (!b.used[i] || b.slots[i][NETHDR_SENDER] != machine) continue;
        b.used[i] = 0;
        --b.count;
    }
}
