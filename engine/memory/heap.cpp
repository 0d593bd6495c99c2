// The heap's life cycle and statistics.
#include "engine/memory/heap.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/lib_error.h"
#include "engine/memory/heap_state.h"
#include "platform/sysmem.h"

HeapState Heap;
CRITICAL_SECTION HeapLock;
char HeapUsageReport[HEAP_USAGE_REPORT_SIZE];

namespace {
void Compose_Usage_Report(u32 forced) {
    const HeapStats& st = Heap.stats;
    u32 slotCount = Heap.highest + 1;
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

u32 Init_Mem(u32 minBytes, u32 maxBytes, u32 handleCount) {
    if (Heap.exists) return 0;
    if (minBytes > maxBytes) std::swap(minBytes, maxBytes);
    u32 slotCount = std::min(handleCount, HEAP_MAX_SLOTS);
    Heap.stats = HeapStats{};
    Heap.slots = static_cast<HeapSlot*>(GlobalAlloc(GMEM_FIXED, sizeof(HeapSlot) * slotCount));
    if (!Heap.slots) {
        LibError = LIBERR_HEAP_CREATE;
        return 0;
    }
    Heap.highest = slotCount - 1;
    if (!Init_Heap_Chunks(minBytes, maxBytes)) {
        Free_Slot_Table();
        LibError = LIBERR_HEAP_CREATE;
        return 0;
    }
    Heap.stats.freeBytes = Heap.stats.total;
    Heap.exists = 1;
    InitializeCriticalSection(&HeapLock);
    Heap.lockCreated = true;
    return Heap.stats.total;
}

void End_Mem() {
    if (Heap.lockCreated) {
        DeleteCriticalSection(&HeapLock);
        Heap.lockCreated = false;
    }
    if (!Heap.exists) {
        LibError = LIBERR_NO_HEAP;
        return;
    }
    u32 forced = 0;
    for (u32 i = HEAP_FIRST_BLOCK; i <= Heap.highest; ++i) {
        if (Heap.slots[i].state == SLOT_USED) {
            Free_Handle(static_cast<MemHandle>(i));
            ++forced;
        }
    }
    Compose_Usage_Report(forced);
    Free_Slot_Table();
    Free_Heap_Chunks();
    Heap.exists = 0;
}

i32 Mem_Get_Stats(u32* freeBytes, u32* freeSum, u32* largestFree) {
    if (!Heap.exists) {
        LibError = LIBERR_NO_HEAP;
        return 0;
    }
    *freeBytes = Heap.stats.freeBytes;
    *freeSum = 0;
    *largestFree = 0;
    for (u32 i = Heap.firstBlock; i != 0; i = Heap.slots[i].next) {
        const HeapSlot& s = Heap.slots[i];
        if (s.state != SLOT_FREE) continue;
        *freeSum += s.size;
        *largestFree = std::max(*largestFree, s.size);
    }
    return 1;
}

u32 Mem_Get_Used_Blocks() {
    if (!Heap.exists) {
        LibError = LIBERR_NO_HEAP;
        return 0;
    }
    return Heap.stats.allocated - Heap.stats.released;
}

u32 Mem_Handle_Size(MemHandle handle) {
    if (!Heap.exists) {
        LibError = LIBERR_NO_HEAP;
        return 0;
    }
    if (handle < 1 || static_cast<u32>(handle) > Heap.highest) return 0;
    const HeapSlot& s = Heap.slots[handle];
    return s.state == SLOT_USED ? s.size : 0;
}

MemHandle Handle_Lock(MemHandle handle) {
    return handle;
}
