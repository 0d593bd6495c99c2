// The handle heap's edge cases, each on a fresh heap of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/base/lib_error.h"
#include "engine/memory/arena.h"
#include "engine/memory/heap.h"
#include "engine/memory/heap_state.h"
#include "platform/process.h"
#include "platform/sysmem.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {
constexpr u32 kSmallHeap = 65536;
// A 64 KB system block holds one block of 65536 - 14 bytes cut down to 16s.
constexpr u32 kSmallHeapBlock = 65520;

u32 Spare_Slots() {
    u32 n = 0;
    for (u32 i = MemHeap.spareHead; i != 0; i = MemHeap.slots[i].next) ++n;
    return n;
}

MemHandle Handle_Of(const void* p) {
    return Mem_Pointer_To_Handle(p);
}
u32 Block_Of(const void* p) {
    return Mem_Handle_Size(Handle_Of(p));
}

struct Stats {
    u32 freeBytes = 0, freeSum = 0, largest = 0;
};
Stats Get_Stats() {
    Stats s;
    EXPECT_EQ(Mem_Get_Stats(&s.freeBytes, &s.freeSum, &s.largest), 1);
    return s;
}

void Block_Sizes() {
    struct {
        u32 n, block;
    } cases[] = {{1, 16}, {2, 16}, {3, 16}, {14, 16}, {15, 32}, {30, 32}, {31, 48}, {100, 112}};
    for (const auto& c : cases) {
        MemHandle h = Alloc_Mem(c.n);
        EXPECT_EQ(Mem_Handle_Size(h), c.block) << "n = " << c.n;
    }
    u32 used = Mem_Get_Used_Blocks();
    EXPECT_EQ(New_Mem(0), nullptr);
    EXPECT_EQ(Alloc_Mem(0), 0);
    EXPECT_EQ(Mem_Get_Used_Blocks(), used);
}

// A 100-byte request needs 112 bytes: a free block at most 64 bytes larger is
// taken whole, a larger one keeps its low part and frees the rest.
void Near_Fit_And_Split() {
    struct {
        u32 freeBlock, taken;
    } cases[] = {{160, 160}, {176, 176}, {192, 112}, {304, 112}};
    for (const auto& c : cases) {
        void* hole = New_Mem(c.freeBlock - 2);
        void* fence = New_Mem(1);
        ASSERT_EQ(Block_Of(hole), c.freeBlock);
        ASSERT_EQ(Free_Mem(hole), 1);
        void* p = New_Mem(100);
        EXPECT_EQ(p, hole) << "free block " << c.freeBlock;
        EXPECT_EQ(Block_Of(p), c.taken) << "free block " << c.freeBlock;
        if (c.taken != c.freeBlock) {
            // The rest lies right above and is found whole by a request of its size.
            u32 rest = c.freeBlock - c.taken;
            EXPECT_EQ(New_Mem(rest - 2), static_cast<u8*>(p) + c.taken);
        }
        EXPECT_NE(fence, nullptr);
    }
}

void Handles_In_Order() {
    for (MemHandle want = 37; want < 42; ++want) {
        void* p = New_Mem(20);
        EXPECT_EQ(Handle_Of(p), want);
        EXPECT_EQ(Handle2Ptr(want), p);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    }
    EXPECT_EQ(Handle_Lock(38), 38);
}

// Three adjacent blocks freed in any order end as one block; two of their
// slots go back to the spare chain.
void Merging() {
    const int orders[][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {2, 0, 1}};
    for (const auto& order : orders) {
        void* b[3];
        for (void*& p : b) p = New_Mem(30);
        void* fence = New_Mem(30);
        u32 slots = MemHeap.stats.slotsInUse, spare = Spare_Slots();
        for (int i : order) EXPECT_EQ(Free_Mem(b[i]), 1);
        EXPECT_EQ(MemHeap.stats.slotsInUse, slots - 2);
        EXPECT_EQ(Spare_Slots(), spare + 2);
        void* whole = New_Mem(3 * 32 - 2);
        EXPECT_EQ(whole, b[0]) << order[0] << order[1] << order[2];
        EXPECT_EQ(Block_Of(whole), 96u);
        Free_Mem(whole);
        Free_Mem(fence);
    }
    // Everything freed: one block again, in the chunk's own slot.
    Stats s = Get_Stats();
    EXPECT_EQ(s.largest, kSmallHeapBlock);
    EXPECT_EQ(MemHeap.stats.slotsInUse, HEAP_FIRST_BLOCK);
}

// With the system short of memory, 100 KB come in two chunks: 64 KB after
// the 4 KB-smaller retries, then the 36 KB that remain.
void Two_Chunks() {
    constexpr u32 second = 36864 - 16;
    Stats s = Get_Stats();
    EXPECT_EQ(s.freeBytes, kSmallHeapBlock + second);
    EXPECT_EQ(s.freeSum, s.freeBytes);
    EXPECT_EQ(s.largest, kSmallHeapBlock);
    void* a = New_Mem(kSmallHeapBlock - 2);
    void* b = New_Mem(second - 2);
    EXPECT_EQ(Handle_Of(a), 37);
    EXPECT_EQ(Handle_Of(b), 38);
    EXPECT_EQ(Get_Stats().freeSum, 0u);
    Free_Mem(b);
    Free_Mem(a);
    s = Get_Stats();
    EXPECT_EQ(s.freeSum, kSmallHeapBlock + second);
    EXPECT_EQ(s.largest, kSmallHeapBlock);
    EXPECT_EQ(MemHeap.stats.slotsInUse, HEAP_FIRST_BLOCK + 1);
}

// 40 slots: the first split takes slot 38, leaving 39 as the only spare one.
// It is never given out, even for a request that needs no split.
void Last_Spare_Slot() {
    TempDir dir(true);
    ChildResult r = Run_In_Child([] {
        void* a = New_Mem(1);
        u32 rest = kSmallHeapBlock - 16;
        std::printf("first %d\n", Handle_Of(a));
        New_Mem(rest - 2);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_EQ(r.out.rfind("first 37\nAlloc_Mem(): No more pointer slot!\n", 0), 0u) << r.out;
}

void Free_Mem_Refusals() {
    Arena_Create(0, 1000);
    void* inArena = Arena_Alloc(8);
    void* p = New_Mem_Heap(40);
    u32 used = Mem_Get_Used_Blocks();
    Stats before = Get_Stats();
    EXPECT_EQ(Free_Mem(inArena), 1);
    EXPECT_EQ(Free_Mem(static_cast<u8*>(inArena) + 500), 1);  // not handed out yet
    EXPECT_EQ(Mem_Get_Used_Blocks(), used);
    EXPECT_EQ(Get_Stats().freeBytes, before.freeBytes);
    Arena_Free_All();

    // A u16 that looks like a handle in front of a pointer is not enough.
    u16 fake = static_cast<u16>(Handle_Of(p));
    std::memcpy(static_cast<u8*>(p) + 14, &fake, sizeof fake);
    int local = 0;
    void* refused[] = {nullptr, static_cast<u8*>(p) + 16, static_cast<u8*>(p) + 1, &local};
    for (void* q : refused) {
        LibError = 0;
        EXPECT_EQ(Free_Mem(q), 0);
        EXPECT_EQ(LibError, LIBERR_BAD_HANDLE);
    }
    EXPECT_EQ(Free_Mem(p), 1);
    LibError = 0;
    EXPECT_EQ(Free_Mem(p), 0);  // twice
    EXPECT_EQ(LibError, LIBERR_BAD_HANDLE);
    EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);
}

void Fresh_Stats() {
    Stats s = Get_Stats();
    EXPECT_EQ(s.freeBytes, kSmallHeapBlock);
    EXPECT_EQ(s.freeSum, kSmallHeapBlock);
    EXPECT_EQ(s.largest, kSmallHeapBlock);
    EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);
}

struct EdgeCase {
    const char* name;
    u32 maxBytes;
    u32 handles;
    std::size_t systemLimit;  // 0: the system gives what is asked
    void (*body)();
};

const EdgeCase kEdgeCases[] = {
    {"block sizes", kSmallHeap, 100, 0, Block_Sizes},
    {"near fit and split", kSmallHeap, 100, 0, Near_Fit_And_Split},
    {"handles in order", kSmallHeap, 100, 0, Handles_In_Order},
    {"merging", kSmallHeap, 100, 0, Merging},
    {"two chunks", 102400, 100, 65536, Two_Chunks},
    {"last spare slot", kSmallHeap, 40, 0, Last_Spare_Slot},
    {"Free_Mem refusals", kSmallHeap, 100, 0, Free_Mem_Refusals},
    {"fresh stats", kSmallHeap, 100, 0, Fresh_Stats},
};
}  // namespace

TEST(HeapEdges, Table) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        Platform_Set_Global_Alloc_Limit(c.systemLimit);
        ASSERT_NE(Init_Mem(0, c.maxBytes, c.handles), 0u);
        Platform_Set_Global_Alloc_Limit(0);
        c.body();
        End_Mem();
    }
}
