// Node pools: equal-sized nodes taken and returned through an index stack.
#include "engine/memory/node_pool.h"

#include <cstdint>

#include "engine/memory/heap.h"
#include "engine/memory/node_pool_state.h"

NodePool Node16Pool{nullptr, 0, nullptr, 0, NODE16_COUNT, 16};
NodePool Node64Pool{nullptr, 0, nullptr, 0, 0, 64};

namespace {
constexpr u64 kIndexBytes = sizeof(u32);

// Entries from top upward are the free node indexes. After a refill the first take gives node 0,
// and nodes handed out earlier count as free.
void Fill_Stack(NodePool& p) {
    p.top = 0;
    for (u32 i = 0; i < p.count; ++i) p.stack[i] = i;
}

// One block holds the nodes and then the index stack: 100 nodes of 16 bytes take 100 * (16 + 4) =
// 2000 bytes, with the stack at offset 1600.
i32 Pool_Create(NodePool& p) {
    u64 bytes = u64{p.count} * (p.nodeSize + kIndexBytes);
    // The 64-bit product lets an oversized count be refused here instead of wrapping.
    if (bytes == 0 || bytes > UINT32_MAX) return 0;
    MemHandle handle = Alloc_Mem(static_cast<u32>(bytes));
    if (handle == 0) return 0;
    p.handle = handle;
    p.nodes = static_cast<u8*>(Handle2Ptr(handle));
    p.stack = reinterpret_cast<u32*>(p.nodes + u64{p.count} * p.nodeSize);
    Fill_Stack(p);
    return 1;
}

void Pool_Reset(NodePool& p) {
    if (p.handle != 0) Fill_Stack(p);
}

void* Pool_Take(NodePool& p) {
    if (p.handle == 0 || p.top == p.count) return nullptr;
    u32 i = p.stack[p.top++];
    return p.nodes + u64{i} * p.nodeSize;
}

// A pointer outside the pool is refused: its index would later hand out
// memory that is not the pool's.
i32 Pool_Return(NodePool& p, const void* node) {
    // With no node out, lowering top would wrap it.
    if (p.top == 0) return 0;
    auto at = reinterpret_cast<std::uintptr_t>(node);
    auto first = reinterpret_cast<std::uintptr_t>(p.nodes);
    if (at < first || at - first >= u64{p.count} * p.nodeSize) return 0;
    // The division rounds down, so a pointer anywhere inside a node returns that node: offset 40
    // among 16-byte nodes gives index 2.
    p.stack[--p.top] = static_cast<u32>((at - first) / p.nodeSize);
    return 1;
}

// Leaves count alone, so Node16Pool can be created again at its fixed size.
void Pool_Forget(NodePool& p) {
    p.nodes = nullptr;
    p.handle = 0;
    p.stack = nullptr;
    p.top = 0;
}

i32 Pool_End(NodePool& p) {
    if (p.handle == 0) return 0;
    Free_Handle(p.handle);
    Pool_Forget(p);
    return 1;
}
}  // namespace

i32 Init_Node_Heap() {
    return Node16Pool.handle != 0 ? 0 : Pool_Create(Node16Pool);
}
void Reset_Node_Heap() {
    Pool_Reset(Node16Pool);
}
void* New_Node() {
    return Pool_Take(Node16Pool);
}
i32 Delete_Node(void* node) {
    return Pool_Return(Node16Pool, node);
}
i32 End_Node_Heap() {
    return Pool_End(Node16Pool);
}

i32 Init_Node64_Heap(u32 count) {
    if (Node64Pool.handle != 0) return 0;
    // Set only when no pool is live, since count bounds a live pool's takes and returns.
    Node64Pool.count = count;
    return Pool_Create(Node64Pool);
}
void Reset_Node64_Heap() {
    Pool_Reset(Node64Pool);
}
void* New_Node64() {
    return Pool_Take(Node64Pool);
}
i32 Delete_Node64(void* node) {
    return Pool_Return(Node64Pool, node);
}
i32 End_Node64_Heap() {
    i32 result = Pool_End(Node64Pool);
    if (result) Node64Pool.count = 0;
    return result;
}
