// Size classes, the free and used lists, and moving slots between chains.
#include <cstdint>

#include "engine/memory/heap_state.h"

namespace {
// Upper bounds (inclusive) of the block sizes of classes 1..19; class 20 takes the rest.
constexpr u32 kClassLimits[HEAP_SIZE_CLASSES - 1] = {
    8,     16,    32,    64,    128,   256,   512,   1024,   5120,  10240,
    25600, 30720, 35840, 40960, 51200, 61440, 81920, 102400, 204800};

void List_Insert_After(u32 head, u32 slot) {
    HeapSlot* s = MemHeap.slots;
    s[slot].listPrev = head;
    s[slot].listNext = s[head].listNext;
    s[s[head].listNext].listPrev = slot;
    s[head].listNext = slot;
}
}  // namespace

u32 Mem_Size_Class(u32 size) {
    for (u32 c = 0; c < HEAP_SIZE_CLASSES - 1; ++c) {
        if (size <= kClassLimits[c]) return c + 1;
    }
    return HEAP_SIZE_CLASSES;
}

u32 Find_Free_Slot_Fit(u32 size) {
    const HeapSlot* s = MemHeap.slots;
    for (u32 head = Mem_Size_Class(size); head <= HEAP_SIZE_CLASSES; ++head) {
        for (u32 i = s[head].listNext; i != head; i = s[i].listNext) {
            if (s[i].size >= size) return i;
        }
    }
    return 0;
}

void Free_List_Insert(u32 slot) {
    List_Insert_After(Mem_Size_Class(MemHeap.slots[slot].size), slot);
}

// Blocks lie 16 bytes apart at least, so the address's bits above those spread
// them over the used lists.
u32 Used_List_Of(const u8* address) {
    return HEAP_FIRST_USED_LIST +
           static_cast<u32>((reinterpret_cast<std::uintptr_t>(address) / HEAP_BLOCK_ALIGN) %
                            HEAP_USED_LISTS);
}

void Used_List_Insert(u32 slot) {
    List_Insert_After(Used_List_Of(MemHeap.slots[slot].address), slot);
}

void List_Unlink(u32 slot) {
    HeapSlot* s = MemHeap.slots;
    s[s[slot].listPrev].listNext = s[slot].listNext;
    s[s[slot].listNext].listPrev = s[slot].listPrev;
    s[slot].listNext = s[slot].listPrev = 0;
}

// Slot 0 ends every chain and keeps its own links at 0.
void Slot_Move_After(u32 slot, u32 after) {
    HeapSlot* s = MemHeap.slots;
    if (slot == MemHeap.spareHead) MemHeap.spareHead = s[slot].next;
    if (s[slot].prev != 0) s[s[slot].prev].next = s[slot].next;
    if (s[slot].next != 0) s[s[slot].next].prev = s[slot].prev;
    s[slot].prev = after;
    s[slot].next = s[after].next;
    if (s[after].next != 0) s[s[after].next].prev = slot;
    s[after].next = slot;
}
