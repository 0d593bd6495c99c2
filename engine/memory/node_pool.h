// Node pools: fixed pools of equal-sized nodes handed out through an index
// stack (16-byte nodes for the map's lists, 64-byte nodes for the scheduler),
// with guarded forms that end the program on any misuse.
#pragma once

#include "platform/types.h"

i32 Init_Node_Heap();
void Reset_Node_Heap();
void* New_Node();
i32 Delete_Node(void* node);
i32 End_Node_Heap();

i32 Init_Node64_Heap(u32 count);
void Reset_Node64_Heap();
void* New_Node64();
i32 Delete_Node64(void* node);
i32 End_Node64_Heap();

i32 Dbg_Init_Node_Heap();
i32 Dbg_End_Node_Heap();
void Dbg_Reset_Node_Heap();
void* Dbg_New_Node();
i32 Dbg_Delete_Node(void* node);

i32 Dbg_Init_Node64_Heap(u32 count);
i32 Dbg_End_Node64_Heap();
void Dbg_Reset_Node64_Heap();
void* Dbg_New_Node64();
i32 Dbg_Delete_Node64(void* node);
