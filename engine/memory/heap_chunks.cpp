// The heap's memory from the system: the chunks and the slot table's layout.
#include <cstdint>

#include "engine/memory/heap_poison.h"
#include "engine/memory/heap_state.h"
#include "platform/sysmem.h"

namespace {
constexpr u32 kChunkRetryStep = 4096;

// Offset of the first block in a chunk: 2 bytes before a multiple of 16.
u32 Chunk_Lead(const u8* address) {
    u32 misalign = static_cast<u32>(reinterpret_cast<std::uintptr_t>(address) % HEAP_BLOCK_ALIGN);
    return (HEAP_BLOCK_LEAD + HEAP_BLOCK_ALIGN - misalign) % HEAP_BLOCK_ALIGN;
}

void Init_List_Heads() {
    HeapSlot* s = MemHeap.slots;
    s[0] = HeapSlot{0, 0, 0, 0, SLOT_HEAD, nullptr, 0};
    for (u32 i = 1; i < HEAP_FIRST_BLOCK; ++i) s[i] = HeapSlot{0, 0, i, i, SLOT_HEAD, nullptr, 0};
}

// Gets up to 20 chunks until maxBytes are had or the system gives nothing;
// returns the bytes obtained from the system.
u32 Get_Chunks(u32 maxBytes) {
    u32 remaining = maxBytes;
    u32 obtained = 0;
    MemHeap.chunkCount = 0;
    while (MemHeap.chunkCount < HEAP_MAX_CHUNKS) {
        u8* address = nullptr;
        u32 size = Alloc_Heap_Chunk(remaining, &address);
        if (size == 0) break;
        // A chunk too small to hold one block is of no use.
        if (size < Chunk_Lead(address) + HEAP_BLOCK_ALIGN) {
            GlobalFree(address);
            break;
        }
        // Nothing of a chunk belongs to anyone until it is handed out.
        Heap_Poison(address, size);
        MemHeap.chunks[MemHeap.chunkCount++] = HeapChunk{address, size};
        remaining -= size;
        obtained += size;
        if (obtained >= maxBytes) break;
    }
    return obtained;
}

// Each chunk becomes one free block, slot 37 + k, in the address chain.
void Lay_Out_Chunk_Blocks() {
    HeapSlot* s = MemHeap.slots;
    MemHeap.stats.total = 0;
    for (u32 k = 0; k < MemHeap.chunkCount; ++k) {
        u32 slot = HEAP_FIRST_BLOCK + k;
        const HeapChunk& chunk = MemHeap.chunks[k];
        u32 lead = Chunk_Lead(chunk.address);
        u32 size = (chunk.size - lead) / HEAP_BLOCK_ALIGN * HEAP_BLOCK_ALIGN;
        s[slot] = HeapSlot{k == 0 ? 0 : slot - 1,
                           k + 1 == MemHeap.chunkCount ? 0 : slot + 1,
                           0,
                           0,
                           SLOT_FREE,
                           chunk.address + lead,
                           size};
        Free_List_Insert(slot);
        MemHeap.stats.total += size;
    }
    MemHeap.firstBlock = HEAP_FIRST_BLOCK;
}

void Lay_Out_Spare_Chain() {
    HeapSlot* s = MemHeap.slots;
    u32 first = HEAP_FIRST_BLOCK + MemHeap.chunkCount;
    MemHeap.spareHead = first;
    for (u32 i = first; i <= MemHeap.highest; ++i) {
        s[i] = HeapSlot{
            i == first ? 0 : i - 1, i == MemHeap.highest ? 0 : i + 1, 0, 0, SLOT_SPARE, nullptr, 0};
    }
}
}  // namespace

u32 Alloc_Heap_Chunk(u32 wanted, u8** address) {
    u32 size = wanted;
    for (;;) {
        *address = static_cast<u8*>(GlobalAlloc(GMEM_FIXED, size));
        if (*address) return size;
        if (size < kChunkRetryStep) return 0;
        size -= kChunkRetryStep;
    }
}

bool Init_Heap_Chunks(u32 minBytes, u32 maxBytes) {
    Init_List_Heads();
    u32 obtained = Get_Chunks(maxBytes);
    // Without a chunk there is no block at all; the table must also hold every
    // chunk's slot and two spare slots.
    if (MemHeap.chunkCount == 0 || obtained < minBytes ||
        MemHeap.highest + 1 < HEAP_FIRST_BLOCK + MemHeap.chunkCount + HEAP_SPARE_SLOTS_NEEDED) {
        Free_Heap_Chunks();
        return false;
    }
    Lay_Out_Chunk_Blocks();
    MemHeap.stats.slotsInUse = MemHeap.stats.peakSlots = HEAP_FIRST_BLOCK - 1 + MemHeap.chunkCount;
    Lay_Out_Spare_Chain();
    return true;
}

bool Heap_Chunk_Contains(const u8* p, u32 bytes) {
    auto at = reinterpret_cast<std::uintptr_t>(p);
    for (u32 k = 0; k < MemHeap.chunkCount; ++k) {
        auto start = reinterpret_cast<std::uintptr_t>(MemHeap.chunks[k].address);
        if (at >= start && at - start <= MemHeap.chunks[k].size - bytes) return true;
    }
    return false;
}

void Free_Slot_Table() {
    GlobalFree(MemHeap.slots);
    MemHeap.slots = nullptr;
}

void Free_Heap_Chunks() {
    while (MemHeap.chunkCount > 0) {
        const HeapChunk& chunk = MemHeap.chunks[--MemHeap.chunkCount];
        Heap_Unpoison(chunk.address, chunk.size);
        GlobalFree(chunk.address);
        MemHeap.chunks[MemHeap.chunkCount] = HeapChunk{};
    }
}
