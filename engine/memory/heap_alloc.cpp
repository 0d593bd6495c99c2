// Taking blocks from the free lists and giving them back, merged with their
// free neighbours.
#include <cstdio>

#include "engine/base/lib_error.h"
#include "engine/memory/heap.h"
#include "engine/memory/heap_poison.h"
#include "engine/memory/heap_state.h"
#include "platform/process.h"

namespace {
// The header holds the handle in 16 bits; handles above 65535 cannot be found
// by pointer.
void Write_Header(u32 slot, u16 value) {
    Heap_Write_Header(MemHeap.slots[slot].address, value);
}

void Count_Slot_In_Use() {
    HeapStats& st = MemHeap.stats;
    if (++st.slotsInUse > st.peakSlots) st.peakSlots = st.slotsInUse;
}

// Block size for n bytes: the header plus n, rounded up to whole 16-byte
// steps so that every block keeps the data pointer aligned.
u64 Block_Size_For(u32 n) {
    return (u64{n} + HEAP_HEADER + HEAP_BLOCK_ALIGN - 1) / HEAP_BLOCK_ALIGN * HEAP_BLOCK_ALIGN;
}

// Cuts the block down to size; the high part becomes a free block in the
// spare head's slot, right after it in the address chain.
void Split_Block(u32 slot, u32 size) {
    HeapSlot* s = MemHeap.slots;
    u32 rest = MemHeap.spareHead;
    s[rest].address = s[slot].address + size;
    s[rest].size = s[slot].size - size;
    s[rest].state = SLOT_FREE;
    s[slot].size = size;
    Slot_Move_After(rest, slot);
    Count_Slot_In_Use();
    Free_List_Insert(rest);
}

// Gives a free neighbour's slot (now holding no block) back to the spare chain.
void Retire_Slot(u32 slot) {
    HeapSlot& s = MemHeap.slots[slot];
    s.state = SLOT_SPARE;
    s.size = 0;
    s.address = nullptr;
    Slot_Move_After(slot, MemHeap.spareHead);
    --MemHeap.stats.slotsInUse;
}

bool Adjacent(u32 low, u32 high) {
    const HeapSlot* s = MemHeap.slots;
    return s[low].address + s[low].size == s[high].address;
}
}  // namespace

MemHandle Alloc_Mem(u32 n) {
    if (!MemHeap.exists) {
        LibError = LIBERR_NO_HEAP;
        return 0;
    }
    if (n == 0) return 0;
    HeapSlot* s = MemHeap.slots;
    // A split needs the spare head; the last spare slot is never given out.
    if (s[MemHeap.spareHead].next == 0) {
        LibError = LIBERR_NO_SLOT;
        std::printf("Alloc_Mem(): No more pointer slot!\n");
        Flush_All_Streams();
        Abort_With_Lib(FATAL_HEAP_NO_SLOT);
    }
    u64 wanted = Block_Size_For(n);
    u32 slot = wanted <= MemHeap.stats.total ? Find_Free_Slot_Fit(static_cast<u32>(wanted)) : 0;
    if (slot == 0) {
        std::printf("Out of EXT heap memory : request size = %lu, remain heap size = %lu\n",
                    static_cast<unsigned long>(wanted),
                    static_cast<unsigned long>(MemHeap.stats.freeBytes));
        Flush_All_Streams();
        Abort_With_Lib(FATAL_HEAP_NO_MEMORY);
    }
    u32 size = static_cast<u32>(wanted);
    List_Unlink(slot);
    if (s[slot].size - size > HEAP_SPLIT_SLACK) Split_Block(slot, size);
    s[slot].state = SLOT_USED;
    Write_Header(slot, static_cast<u16>(slot));
    // Only the bytes asked for may be touched: the header, the rest of the
    // block and everything around it stay poisoned.
    Heap_Unpoison(s[slot].address + HEAP_HEADER, n);

    HeapStats& st = MemHeap.stats;
    ++st.allocated;
    st.freeBytes -= s[slot].size;
    if (st.total - st.freeBytes > st.peakBytes) st.peakBytes = st.total - st.freeBytes;
    Used_List_Insert(slot);
    return static_cast<MemHandle>(slot);
}

i32 Free_Handle(MemHandle handle) {
    HeapSlot* s = MemHeap.slots;
    if (!MemHeap.exists || handle < 1 || static_cast<u32>(handle) > MemHeap.highest ||
        s[handle].state != SLOT_USED) {
        LibError = LIBERR_BAD_HANDLE;
        return 0;
    }
    u32 slot = static_cast<u32>(handle);
    List_Unlink(slot);
    u32 released = s[slot].size;
    Write_Header(slot, 0);
    Heap_Poison(s[slot].address, released);
    s[slot].state = SLOT_FREE;

    u32 next = s[slot].next;
    if (next != 0 && s[next].state == SLOT_FREE && Adjacent(slot, next)) {
        List_Unlink(next);
        s[slot].size += s[next].size;
        Retire_Slot(next);
    }
    u32 prev = s[slot].prev;
    if (prev != 0 && s[prev].state == SLOT_FREE && Adjacent(prev, slot)) {
        List_Unlink(prev);
        s[prev].size += s[slot].size;
        Retire_Slot(slot);
        slot = prev;
    }
    Free_List_Insert(slot);
    MemHeap.stats.freeBytes += released;
    ++MemHeap.stats.released;
    return 1;
}
