/*
 * Brings up the handle heap, then the frame clock, and takes them down in reverse. One flag guards
 * both: a second start returns 0, and a shutdown without a completed start does nothing.
 */
#include "engine/base/engine.h"

#include "engine/base/engine_clock.h"
#include "engine/memory/heap.h"

namespace {
u8 g_initialised = 0;
}

i32 Engine_Init(u32* totalHeapBytes, u32 heapMinKB, u32 heapMaxKB, u32 handleCount, u32 reserved,
                u32 fps, u32) {
    if (g_initialised) return 0;
    *totalHeapBytes = 0;
    if (handleCount == 0 || reserved == 0) return 0;
    *totalHeapBytes = Init_Mem(heapMinKB * 1024, heapMaxKB * 1024, handleCount);
    if (*totalHeapBytes == 0) return 0;
    if (fps == 0) return 0;  // the heap stays created
    g_initialised = 1;
    Engine_Clock_Start(fps);
    return 1;
}

void Engine_Shutdown() {
    if (!g_initialised) return;
    g_initialised = 0;
    Engine_Clock_Stop();
    End_Mem();
}
