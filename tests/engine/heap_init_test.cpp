// Creating and ending the handle heap, and every call without a heap.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/lib_error.h"
#include "engine/memory/heap.h"
#include "engine/memory/heap_state.h"
#include "platform/sysmem.h"

namespace {
// Checks when Init_Mem refuses or accepts a heap, what calls do without one or with a bad handle,
// and what End_Mem leaves behind. The tests share the global heap, LibError and the system
// allocation limit, so the fixture lifts the limit and ends a surviving heap after each test.
// Otherwise the next Init_Mem would be refused, since just one heap can exist at a time.
class HeapInit : public ::testing::Test {
  protected:
    void TearDown() override {
        Platform_Set_Global_Alloc_Limit(0);
        // End_Mem without a heap sets LIBERR_NO_HEAP, hence the check.
        if (MemHeap.exists) End_Mem();
    }
};
}  // namespace

TEST_F(HeapInit, RefusedCreations) {
    // The 1 MB limit admits the 64 KB chunk but not the table for 60000 slots. Each chunk needs a
    // slot from 37 on: 39 slots leave only 38 spare, and 40 slots over two chunks leave only 39.
    // One spare slot is too few, because the last one is never given out.
    struct {
        const char* name;
        u32 minBytes, maxBytes, handles;
        std::size_t systemLimit;
    } cases[] = {
        {"no slot table", 0, 65536, 60000, 1 << 20},
        {"fewer than the minimum", 204800, 204800, 100, 4096},  // 20 chunks of 4 KB at most
        {"no memory at all", 0, 0, 100, 0},
        {"no spare slots", 0, 65536, 38, 0},
        {"one spare slot", 0, 65536, 39, 0},
        {"one spare slot over two chunks", 0, 102400, 40, 65536},
    };
    for (const auto& c : cases) {
        Platform_Set_Global_Alloc_Limit(c.systemLimit);
        LibError = 0;
        EXPECT_EQ(Init_Mem(c.minBytes, c.maxBytes, c.handles), 0u) << c.name;
        EXPECT_EQ(LibError, LIBERR_HEAP_CREATE) << c.name;
        EXPECT_EQ(MemHeap.exists, 0) << c.name;
    }
}

TEST_F(HeapInit, CreationsThatSucceed) {
    struct {
        const char* name;
        u32 minBytes, maxBytes, handles;
        std::size_t systemLimit;
        // A chunk loses 14 bytes and is then cut to a multiple of 16, so 4096 gives 4080. With
        // 6000 bytes wanted and a 4096 limit, the retry asks for 6000 - 4096 = 1904, giving 1888,
        // and the remaining 4096 come as a second chunk. The minimum counts bytes obtained, not
        // usable ones: 20 chunks satisfy 81920 although they hold 81600.
        u32 total, chunks, highest;
    } cases[] = {
        {"one chunk", 0, 65536, 40, 0, 65520, 1, 39},
        {"sizes swapped", 65536, 4096, 100, 0, 65520, 1, 99},
        {"minimum reached over 20 chunks", 81920, 204800, 100, 4096, 20 * 4080, 20, 99},
        {"two chunks", 0, 102400, 41, 65536, 65520 + 36848, 2, 40},
        {"a retry below 4 KB", 0, 6000, 100, 4096, 1888 + 4080, 2, 99},
        {"slot count cut", 0, 65536, 0x30000, 0, 65520, 1, 0x1FFFF},
    };
    for (const auto& c : cases) {
        Platform_Set_Global_Alloc_Limit(c.systemLimit);
        EXPECT_EQ(Init_Mem(c.minBytes, c.maxBytes, c.handles), c.total) << c.name;
        EXPECT_EQ(MemHeap.chunkCount, c.chunks) << c.name;
        EXPECT_EQ(MemHeap.highest, c.highest) << c.name;
        // Every chunk starts as one free block with its own slot, so the spare chain begins right
        // after those.
        EXPECT_EQ(MemHeap.spareHead, HEAP_FIRST_BLOCK + c.chunks) << c.name;
        EXPECT_EQ(Init_Mem(0, 65536, 100), 0u) << c.name;  // the heap exists
        End_Mem();
    }
}

TEST_F(HeapInit, CallsWithoutAHeap) {
    u32 a = 7, b = 7, c = 7;
    struct {
        const char* name;
        // Results of different types are reduced to one integer, pointers to 0 or 1, so that 0
        // means failure in every row.
        i64 (*call)(u32*, u32*, u32*);
        u16 error;
    } cases[] = {
        {"Alloc_Mem", [](u32*, u32*, u32*) -> i64 { return Alloc_Mem(10); }, LIBERR_NO_HEAP},
        {"New_Mem", [](u32*, u32*, u32*) -> i64 { return New_Mem(10) != nullptr; }, LIBERR_NO_HEAP},
        {"Handle2Ptr", [](u32*, u32*, u32*) -> i64 { return Handle2Ptr(37) != nullptr; },
         LIBERR_NO_HEAP},
        {"Mem_Pointer_To_Handle",
         [](u32*, u32*, u32*) -> i64 {
             static int x;
             return Mem_Pointer_To_Handle(&x);
         },
         LIBERR_NO_HEAP},
        {"Mem_Get_Stats", [](u32* f, u32* s, u32* l) -> i64 { return Mem_Get_Stats(f, s, l); },
         LIBERR_NO_HEAP},
        {"Mem_Get_Used_Blocks", [](u32*, u32*, u32*) -> i64 { return Mem_Get_Used_Blocks(); },
         LIBERR_NO_HEAP},
        {"Mem_Handle_Size", [](u32*, u32*, u32*) -> i64 { return Mem_Handle_Size(37); },
         LIBERR_NO_HEAP},
        {"Free_Handle", [](u32*, u32*, u32*) -> i64 { return Free_Handle(37); }, LIBERR_BAD_HANDLE},
        {"Free_Mem", [](u32*, u32*, u32*) -> i64 { return Free_Mem(nullptr); }, LIBERR_BAD_HANDLE},
        {"End_Mem",
         [](u32*, u32*, u32*) -> i64 {
             End_Mem();
             return 0;
         },
         LIBERR_NO_HEAP},
    };
    for (const auto& k : cases) {
        LibError = 0;
        EXPECT_EQ(k.call(&a, &b, &c), 0) << k.name;
        EXPECT_EQ(LibError, k.error) << k.name;
    }
    EXPECT_EQ(a, 7u);  // outputs untouched
}

TEST_F(HeapInit, BadHandles) {
    ASSERT_NE(Init_Mem(0, 65536, 100), 0u);
    MemHandle used = Alloc_Mem(10);
    MemHandle freed = Alloc_Mem(10);
    Free_Handle(freed);
    // Slots up to 36 never stand for blocks, 99 is the last slot and still spare, and 100 and
    // 70000 lie past the table.
    for (MemHandle h : {0, -1, 1, 20, 36, freed, 99, 100, 70000}) {
        LibError = 0;
        EXPECT_EQ(Free_Handle(h), 0) << h;
        EXPECT_EQ(LibError, LIBERR_BAD_HANDLE) << h;
        EXPECT_EQ(Handle2Ptr(h), nullptr) << h;
        EXPECT_EQ(Mem_Handle_Size(h), 0u) << h;
    }
    // The refused calls must leave the one live block as it was.
    EXPECT_EQ(Mem_Handle_Size(used), 16u);
    EXPECT_EQ(Mem_Get_Used_Blocks(), 1u);
}

// End_Mem releases what is still used and composes the usage report.
TEST_F(HeapInit, EndReleasesAndReports) {
    ASSERT_EQ(Init_Mem(0, 65536, 100), 65520u);
    void* p[4];
    for (void*& q : p) q = New_Mem(2000);  // 2016 bytes each
    Free_Mem(p[1]);
    End_Mem();
    EXPECT_EQ(MemHeap.exists, 0);
    // Four splits bring the slots in use to 36 + 5 = 41. The peak is 4 * 2016 = 8064 bytes, shown
    // as 7 KB because the division rounds down. The 4 released blocks include the 3 that End_Mem
    // forced.
    EXPECT_EQ(std::string(HeapUsageReport),
              "---------------------------------------------- \n"
              "Heap Usage = 41% (41 of 100) \n"
              "Peek Memory Allocation = 7KB\n\n"
              "            3 memory blocks force released.\n"
              "            4 blocks allocated.\n"
              "            4 blocks released.\n"
              "        65520 starting heap size.\n"
              "        65520 ending heap size.\n\n"
              "---------------------------------------------- \n");
    // A new heap starts afresh.
    ASSERT_EQ(Init_Mem(0, 65536, 100), 65520u);
    EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);
    EXPECT_EQ(Mem_Pointer_To_Handle(New_Mem(1)), 37);
}
