// The two node pools' records, shared by the plain and the guarded forms.
#pragma once

#include "engine/memory/heap.h"
#include "platform/types.h"

struct NodePool {
    u8* nodes;         // the first node
    MemHandle handle;  // the pool's heap block; 0 while the pool does not exist
    u32* stack;        // one node index per node, right behind the nodes
    u32 top;           // nodes handed out; the stack position of the next one
    u32 count;
    u32 nodeSize;
};

constexpr u32 NODE16_COUNT = 65536;

extern NodePool Node16Pool;
extern NodePool Node64Pool;
