// The handle heap's own records and internal operations, shared by its source
// files (and read by its tests to check the slot chains).
#pragma once

#include "platform/sync.h"
#include "platform/types.h"

enum : u8 { SLOT_SPARE = 0, SLOT_USED = 1, SLOT_FREE = 4, SLOT_HEAD = 0xFF };

constexpr u32 HEAP_SIZE_CLASSES = 20;
constexpr u32 HEAP_FIRST_USED_LIST = 21;
constexpr u32 HEAP_USED_LISTS = 16;
constexpr u32 HEAP_FIRST_BLOCK = 37;  // slots 0..36: the sentinel and the list heads
constexpr u32 HEAP_MAX_CHUNKS = 20;
constexpr u32 HEAP_MAX_SLOTS = 0x20000;
// The smallest slot table that can hold a heap: the sentinel and the list
// heads, one chunk's block and the two spare slots an allocation needs.
constexpr u32 HEAP_SPARE_SLOTS_NEEDED = 2;
constexpr u32 HEAP_MIN_SLOTS = HEAP_FIRST_BLOCK + 1 + HEAP_SPARE_SLOTS_NEEDED;
constexpr u32 HEAP_HEADER = 2;  // the block's handle, right in front of the pointer handed out

// Pointers handed out are aligned to 16 so that any object can live there: a
// block starts 2 bytes before a multiple of 16 and its size is a multiple of
// 16, so every block of a chunk keeps that placement.
constexpr u32 HEAP_BLOCK_ALIGN = 16;
constexpr u32 HEAP_BLOCK_LEAD = HEAP_BLOCK_ALIGN - HEAP_HEADER;

// Split a free block only when more than this many bytes would be left over.
constexpr u32 HEAP_SPLIT_SLACK = 64;

// One slot per handle. Links are slot indexes (0 ends a chain); they are 32
// bits wide so that tables above 65536 slots stay sound.
struct HeapSlot {
    u32 prev, next;          // the address chain, or the spare chain
    u32 listNext, listPrev;  // the circular free or used list
    u8 state;
    u8* address;  // start of the block (its header)
    u32 size;     // bytes of the block, header included
};

struct HeapChunk {
    u8* address;  // as obtained from the system
    u32 size;
};

struct HeapStats {
    u32 total;       // bytes the blocks of all chunks hold
    u32 freeBytes;   // total minus the sizes of used blocks
    u32 peakBytes;   // largest total - freeBytes seen
    u32 slotsInUse;  // list heads plus every block
    u32 peakSlots;
    u32 allocated;
    u32 released;
};

struct HeapState {
    u16 exists;
    bool lockCreated;
    u32 highest;  // slot count - 1
    HeapSlot* slots;
    u32 spareHead;
    u32 firstBlock;
    HeapChunk chunks[HEAP_MAX_CHUNKS];
    u32 chunkCount;
    HeapStats stats;
};

extern HeapState MemHeap;
extern CRITICAL_SECTION HeapLock;

// Lays out the slot table and gets the chunks; false when fewer than minBytes
// could be had (nothing is kept then).
bool Init_Heap_Chunks(u32 minBytes, u32 maxBytes);
// One chunk of up to wanted bytes, retrying 4096 bytes smaller; its size, or 0.
u32 Alloc_Heap_Chunk(u32 wanted, u8** address);
// Whether bytes at p lie wholly inside one chunk.
bool Heap_Chunk_Contains(const u8* p, u32 bytes);
u32 Mem_Size_Class(u32 size);
// First free block of at least size bytes, from size's class upward; 0 if none.
u32 Find_Free_Slot_Fit(u32 size);
void Free_List_Insert(u32 slot);
void Used_List_Insert(u32 slot);
u32 Used_List_Of(const u8* address);
void List_Unlink(u32 slot);
// Moves a slot out of its chain (address or spare) into the chain after `after`.
void Slot_Move_After(u32 slot, u32 after);
void Free_Slot_Table();
void Free_Heap_Chunks();

// Fatal library error codes of the heap.
constexpr i32 FATAL_HEAP_NO_SLOT = 2000005;
constexpr i32 FATAL_HEAP_NO_MEMORY = 2000006;
