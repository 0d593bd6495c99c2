// The guarded node pools: one used flag per node, and a fatal report of the
// game on every misuse.
#include <cstdint>
#include <cstring>

#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "engine/memory/node_pool.h"
#include "engine/memory/node_pool_state.h"

namespace {
// Three kinds of text: takeIndex and giveBackIndex are formats for an index and the node count,
// takeUsed and giveBackNotUsed are formats for an index alone, and the rest are printed as they
// stand through "%s". A changed text has to keep its kind, because the arguments are fixed where
// it is reported.
struct GuardTexts {
    const char* reset;
    const char* take;
    const char* takeIndex;
    const char* takeUsed;
    const char* giveBack;
    const char* giveBackIndex;
    const char* giveBackNotUsed;
};

// A non-null flags pointer means that the guard exists; count is then the length of that array,
// one byte per node, and 0 otherwise.
struct GuardedPool {
    NodePool* pool;
    i32 code;
    GuardTexts texts;
    u8* flags;  // 1 = handed out
    u32 count;
};

GuardedPool g_guard16{
    &Node16Pool,
    33333,
    {"Dbg_Reset_Node_Heap\n", "Dbg_New_Node\n", "Dbg_New_Node, index(%d), nodeCount(%d)",
     "Dbg_New_Node, index(%d) already used", "Dbg_Delete_Node\n",
     "Dbg_Delete_Node, index(%d), nodeCount(%d)", "Dbg_Delete_Node, index(%d) not used"},
    nullptr,
    0};

GuardedPool g_guard64{
    &Node64Pool,
    44444,
    {"Dbg_Reset_Node64_Heap\n", "Dbg_New_Node64\n", "Dbg_New_Node64, index(%d), nodeCount(%d)",
     "Dbg_New_Node64, index(%d) already used", "Dbg_Delete_Node64\n",
     "Dbg_Delete_Node64, index(%d), nodeCount(%d)", "Dbg_Delete_Node64, index(%d) not used"},
    nullptr,
    0};

[[noreturn]] void Fatal_Text(const GuardedPool& g, const char* text) {
    Report_System_Error(g.code, "%s", text);
}

// The node's index, rounded down; -1 for the null node of an exhausted pool.
i64 Node_Index(const GuardedPool& g, const void* node) {
    if (!node) return -1;
    i64 offset = static_cast<i64>(reinterpret_cast<std::intptr_t>(node) -
                                  reinterpret_cast<std::intptr_t>(g.pool->nodes));
    i64 size = g.pool->nodeSize;
    // Plain division rounds towards zero, so an address one byte before the pool would pass as
    // node 0. With 16-byte nodes this gives -1 for offsets -1 to -16 and -2 for -17.
    return offset >= 0 ? offset / size : -1 - (-offset - 1) / size;
}

// Turns a node address into an index that may be used on flags without another test; this relies
// on the report not returning.
u32 Checked_Index(const GuardedPool& g, const void* node, const char* indexText) {
    i64 index = Node_Index(g, node);
    if (index < 0 || index >= static_cast<i64>(g.count)) {
        Report_System_Error(g.code, indexText, static_cast<int>(index), static_cast<int>(g.count));
    }
    return static_cast<u32>(index);
}

// A second creation without Guard_Forget in between is fatal, so the old flags are never lost. All
// nodes start as free.
void Guard_Create(GuardedPool& g, u32 count) {
    if (g.flags) Fatal_Text(g, "dbgArray is not flushed\n");
    g.flags = static_cast<u8*>(New_Mem(count));
    if (!g.flags) Fatal_Text(g, "Can' Alloc dbgArray");
    std::memset(g.flags, 0, count);
    g.count = count;
}

// The node has already left the plain pool here. A null node from an exhausted pool becomes index
// -1 and ends the program, so callers never receive null.
void* Guard_Take(GuardedPool& g, void* node) {
    u32 index = Checked_Index(g, node, g.texts.takeIndex);
    if (g.flags[index]) Report_System_Error(g.code, g.texts.takeUsed, static_cast<int>(index));
    g.flags[index] = 1;
    return node;
}

// Runs before the plain delete, so a foreign address or a node given back twice ends the program
// before it can reach the pool's index stack.
void Guard_Give_Back(GuardedPool& g, const void* node) {
    if (!g.flags) Fatal_Text(g, g.texts.giveBack);
    u32 index = Checked_Index(g, node, g.texts.giveBackIndex);
    if (g.flags[index] != 1) {
        Report_System_Error(g.code, g.texts.giveBackNotUsed, static_cast<int>(index));
    }
    g.flags[index] = 0;
}

void Guard_Reset(GuardedPool& g) {
    if (!g.flags) Fatal_Text(g, g.texts.reset);
    std::memset(g.flags, 0, g.count);
}

// Nulling the pointer is what allows Guard_Create to run again.
void Guard_Forget(GuardedPool& g) {
    Free_Mem(g.flags);
    g.flags = nullptr;
    g.count = 0;
}
}  // namespace

i32 Dbg_Init_Node_Heap() {
    Guard_Create(g_guard16, NODE16_COUNT);
    return Init_Node_Heap();
}

i32 Dbg_End_Node_Heap() {
    // Ending a 16-byte pool that has no guard counts as success and leaves the plain pool alone;
    // the 64-byte form treats the same call as fatal.
    if (!g_guard16.flags) return 1;
    Guard_Forget(g_guard16);
    return End_Node_Heap();
}

void Dbg_Reset_Node_Heap() {
    Guard_Reset(g_guard16);
    Reset_Node_Heap();
}

void* Dbg_New_Node() {
    // Tested here because New_Node would otherwise run first, as the argument of Guard_Take, which
    // does not test flags itself.
    if (!g_guard16.flags) Fatal_Text(g_guard16, g_guard16.texts.take);
    return Guard_Take(g_guard16, New_Node());
}

i32 Dbg_Delete_Node(void* node) {
    Guard_Give_Back(g_guard16, node);
    return Delete_Node(node);
}

i32 Dbg_Init_Node64_Heap(u32 count) {
    Guard_Create(g_guard64, count);
    return Init_Node64_Heap(count);
}

i32 Dbg_End_Node64_Heap() {
    if (!g_guard64.flags) Fatal_Text(g_guard64, "Dbg_End_Node64_Heap");
    Guard_Forget(g_guard64);
    return End_Node64_Heap();
}

void Dbg_Reset_Node64_Heap() {
    Guard_Reset(g_guard64);
    Reset_Node64_Heap();
}

void* Dbg_New_Node64() {
    if (!g_guard64.flags) Fatal_Text(g_guard64, g_guard64.texts.take);
    return Guard_Take(g_guard64, New_Node64());
}

i32 Dbg_Delete_Node64(void* node) {
    Guard_Give_Back(g_guard64, node);
    return Delete_Node64(node);
}
