// The heap's life cycle and statistics.
#include "engine/memory/heap.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/lib_error.h"
#include "engine/memory/heap_state.h"
#include "platform/sysmem.h"

HeapState MemHeap;
// Exists only between a successful Init_Mem and End_Mem; lockCreated tells which.
CRITICAL_SECTION HeapLock;
char HeapUsageReport[HEAP_USAGE_REPORT_SIZE];

namespace {
// Usage is a share of slots, not bytes, and the list heads count too: a peak of 50 among 200 slots
// prints 25%. It runs after the forced frees, so the released count and the ending size include
// them.
void Compose_Usage_Report(u32 forced) {
    const HeapStats& st = MemHeap.stats;
    u32 slotCount = MemHeap.highest + 1;
    std::snprintf(HeapUsageReport, sizeof HeapUsageReport,
                  "---------------------------------------------- \n"
                  "Heap Usage = %d%% (%u of %u) \n"
                  "Peek Memory Allocation = %uKB\n\n"
                  "      %7u memory blocks force released.\n"
                  "      %7u blocks allocated.\n"
                  "      %7u blocks released.\n"
                  "      %7u starting heap size.\n"
                  "      %7u ending heap size.\n\n"
                  "---------------------------------------------- \n",
                  static_cast<int>(u64{st.peakSlots} * 100 / slotCount), st.peakSlots, slotCount,
                  st.peakBytes / 1024, forced, st.allocated, st.released, st.total, st.freeBytes);
}
}  // namespace

// The result counts what the blocks can hold: each chunk gives up to 29 bytes
// at its ends to the alignment of its blocks.
u32 Init_Mem(u32 minBytes, u32 maxBytes, u32 handleCount) {
    if (MemHeap.exists) return 0;
    if (minBytes > maxBytes) std::swap(minBytes, maxBytes);
    u32 slotCount = std::min(handleCount, HEAP_MAX_SLOTS);
    // Refused before the table is laid out: its fixed slots would not fit.
    if (slotCount < HEAP_MIN_SLOTS) {
        LibError = LIBERR_HEAP_CREATE;
        return 0;
    }
    MemHeap.stats = HeapStats{};
    MemHeap.slots = static_cast<HeapSlot*>(GlobalAlloc(GMEM_FIXED, sizeof(HeapSlot) * slotCount));
    if (!MemHeap.slots) {
        LibError = LIBERR_HEAP_CREATE;
        return 0;
    }
    // Needed before the chunks: Init_Heap_Chunks checks the table's room and lays out the spare
    // chain by it.
    MemHeap.highest = slotCount - 1;
    if (!Init_Heap_Chunks(minBytes, maxBytes)) {
        // A failed Init_Heap_Chunks has already returned its chunks, so only the table is left to
        // free.
        Free_Slot_Table();
        LibError = LIBERR_HEAP_CREATE;
        return 0;
    }
    MemHeap.stats.freeBytes = MemHeap.stats.total;
    MemHeap.exists = 1;
    InitializeCriticalSection(&HeapLock);
    MemHeap.lockCreated = true;
    return MemHeap.stats.total;
}

// The frees below take no lock, so the lock can go first; exists is cleared last because
// Free_Handle refuses every handle without it.
void End_Mem() {
    if (MemHeap.lockCreated) {
        DeleteCriticalSection(&HeapLock);
        MemHeap.lockCreated = false;
    }
    if (!MemHeap.exists) {
        LibError = LIBERR_NO_HEAP;
        return;
    }
    u32 forced = 0;
    for (u32 i = HEAP_FIRST_BLOCK; i <= MemHeap.highest; ++i) {
        if (MemHeap.slots[i].state == SLOT_USED) {
            Free_Handle(static_cast<MemHandle>(i));
            ++forced;
        }
    }
    Compose_Usage_Report(forced);
    Free_Slot_Table();
    Free_Heap_Chunks();
    MemHeap.exists = 0;
}

i32 Mem_Get_Stats(u32* freeBytes, u32* freeSum, u32* largestFree) {
    if (!MemHeap.exists) {
        LibError = LIBERR_NO_HEAP;
        return 0;
    }
    *freeBytes = MemHeap.stats.freeBytes;
    *freeSum = 0;
    *largestFree = 0;
    // Follows the address chain, which holds used and free blocks alike. firstBlock stays valid
    // because a merge keeps the lower block's slot.
    for (u32 i = MemHeap.firstBlock; i != 0; i = MemHeap.slots[i].next) {
        const HeapSlot& s = MemHeap.slots[i];
        if (s.state != SLOT_FREE) continue;
        *freeSum += s.size;
        *largestFree = std::max(*largestFree, s.size);
    }
    return 1;
}

u32 Mem_Get_Used_Blocks() {
    if (!MemHeap.exists) {
        LibError = LIBERR_NO_HEAP;
        return 0;
    }
    // An arena counts as one block, whatever it has handed out.
    return MemHeap.stats.allocated - MemHeap.stats.released;
}

u32 Mem_Get_Handle_Count() {
    return MemHeap.exists ? MemHeap.highest + 1 : 0;
}

u32 Mem_Get_Total_Bytes() {
    return MemHeap.exists ? MemHeap.stats.total : 0;
}

// A request for 100 bytes needs (100 + 2 + 15) / 16 * 16 = 112; taken from a free block of 176 it
// keeps all 176, since a split needs more than 64 bytes left over.
u32 Mem_Handle_Size(MemHandle handle) {
    if (!MemHeap.exists) {
        LibError = LIBERR_NO_HEAP;
        return 0;
    }
    // Negative handles must be dropped before the cast; slots 1 to 36 pass, but as list heads they
    // give 0 below.
    if (handle < 1 || static_cast<u32>(handle) > MemHeap.highest) return 0;
    const HeapSlot& s = MemHeap.slots[handle];
    return s.state == SLOT_USED ? s.size : 0;
}

MemHandle Handle_Lock(MemHandle handle) {
    return handle;
}
