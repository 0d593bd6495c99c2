// The handle heap: all dynamic memory of the engine and the game. Blocks are
// named by handles (slot indexes) and carry their handle in front of the
// pointer handed out, so they can also be freed by pointer.
#pragma once

#include "platform/types.h"

using MemHandle = i32;

u32 Init_Mem(u32 minBytes, u32 maxBytes, u32 handleCount);
void End_Mem();
MemHandle Alloc_Mem(u32 n);
i32 Free_Handle(MemHandle handle);
void* Handle2Ptr(MemHandle handle);
void* New_Mem(u32 n);
void* New_Mem_Heap(u32 n);
i32 Free_Mem(void* pointer);
MemHandle Mem_Pointer_To_Handle(const void* pointer);
i32 Mem_Get_Stats(u32* freeBytes, u32* freeSum, u32* largestFree);
u32 Mem_Get_Used_Blocks();
// The number of block handles the heap was made with; 0 without a heap.
u32 Mem_Get_Handle_Count();
// The bytes the heap obtained in all; 0 without a heap.
u32 Mem_Get_Total_Bytes();
// The block's size, its header and rounding included: more than its owner
// may use, which is only the bytes it asked for.
u32 Mem_Handle_Size(MemHandle handle);
// Blocks never move, so locking a handle gives the handle itself.
MemHandle Handle_Lock(MemHandle handle);

// The usage report that End_Mem composes from the statistics; it is kept here
// for whoever wants to show or log it.
constexpr int HEAP_USAGE_REPORT_SIZE = 700;
extern char HeapUsageReport[HEAP_USAGE_REPORT_SIZE];
