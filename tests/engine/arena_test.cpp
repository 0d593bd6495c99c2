// Memory arenas over the handle heap, and the game's allocation through them.
#include "engine/memory/arena.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <functional>
#include <string>

#include "engine/memory/game_alloc.h"
#include "engine/memory/heap.h"
#include "platform/process.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {
// Arenas are carved from the handle heap one block each, then handed out by moving a pointer
// forward, so each test gets a fresh heap and starts with no arenas. The tests read the current
// arena's next free address with Arena_Alloc(0), which moves nothing, and compare it and the
// heap's used-block count before and after each call.
class Arenas : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(Init_Mem(0, 1 << 20, 1000), 0u); }
    void TearDown() override {
        // Arenas go first because their memory is blocks of the heap that End_Mem closes.
        Arena_Free_All();
        End_Mem();
    }
};

u8* At(void* p) {
    return static_cast<u8*>(p);
}
}  // namespace

TEST_F(Arenas, AllocationSteps) {
    ASSERT_EQ(Arena_Create(0, 160), 1);
    u8* base = At(Arena_Alloc(0));
    struct {
        // Sizes round up to 16: 17 bytes advance by 32, 0 bytes by nothing. The steps add up to 80
        // of the arena's 160 bytes.
        u32 bytes;
        u32 advance;
    } steps[] = {{0, 0}, {1, 16}, {16, 16}, {17, 32}, {0, 0}, {3, 16}};
    u8* next = base;
    for (const auto& s : steps) {
        EXPECT_EQ(At(Arena_Alloc(s.bytes)), next) << s.bytes;
        next += s.advance;
    }
    EXPECT_EQ(At(Arena_Alloc(0)), base + 80);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(base) % 16, 0u);
    EXPECT_EQ(At(Arena_Alloc(77)), base + 80);  // 80 bytes: exactly what is left
    // A full arena still answers a request for 0 bytes, with its end address.
    EXPECT_EQ(At(Arena_Alloc(0)), base + 160);
}

TEST_F(Arenas, TableAndSwitches) {
    EXPECT_EQ(Arena_Count(), 0);
    ASSERT_EQ(Arena_Create(0, 1000), 1);
    ASSERT_EQ(Arena_Create(3, 500), 1);
    // Creating an arena also makes it current; creating one that exists succeeds but leaves the
    // selection alone.
    EXPECT_EQ(Arena_Get_Current(), 3);
    EXPECT_EQ(Arena_Create(0, 999), 1);  // exists: nothing changes
    EXPECT_EQ(Arena_Get_Current(), 3);
    EXPECT_EQ(Arena_Count(), 2);

    // Numbers run from 0 to 9. 1 is in range but was not created, so it cannot be selected either.
    for (i32 n : {-1, 10, 1}) EXPECT_EQ(Arena_Select(n), 0) << n;
    EXPECT_EQ(Arena_Create(-1, 10), 0);
    EXPECT_EQ(Arena_Create(10, 10), 0);
    EXPECT_EQ(Arena_Free(-1), 0);
    EXPECT_EQ(Arena_Free(10), 0);
    EXPECT_EQ(Arena_Free(5), 1);  // not there: nothing to do
    EXPECT_EQ(Arena_Get_Current(), 3);
    EXPECT_EQ(Arena_Select(0), 1);
    EXPECT_EQ(Arena_Get_Current(), 0);

    u8* base0 = At(Arena_Alloc(0));
    EXPECT_EQ(Arena_Contains(0, base0), 1);
    // 1000 bytes take whole steps of 16: the arena holds 1008.
    EXPECT_EQ(Arena_Contains(0, base0 + 1007), 1);
    EXPECT_EQ(Arena_Contains(0, base0 + 1008), 0);
    EXPECT_EQ(Arena_Contains(0, base0 - 1), 0);

    u32 usedBlocks = Mem_Get_Used_Blocks();
    EXPECT_EQ(Arena_Free(0), 1);
    EXPECT_EQ(Arena_Count(), 1);
    EXPECT_EQ(Arena_Get_Current(), 0);  // stays current
    EXPECT_EQ(Arena_Contains(0, base0), 0);
    EXPECT_EQ(Mem_Get_Used_Blocks(), usedBlocks - 1);

    Arena_Enable(5);
    // The switch keeps the value it was given, and Arena_Free_All sets it back to 0.
    EXPECT_EQ(Arena_Is_Enabled(), 5);
    EXPECT_EQ(Arena_Free_All(), 1);
    EXPECT_EQ(Arena_Is_Enabled(), 0);
    EXPECT_EQ(Arena_Count(), 0);
    EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);
}

// In arena mode New_Mem and Game_New come from the current arena and their
// blocks are not freed singly; New_Mem_Heap still gives freeable blocks.
TEST_F(Arenas, ArenaMode) {
    ASSERT_EQ(Arena_Create(1, 4096), 1);
    u8* base = At(Arena_Alloc(0));
    u32 heapBlocks = Mem_Get_Used_Blocks();

    void* outside = New_Mem(10);  // mode still off
    EXPECT_EQ(Arena_Contains(0, outside), 0);
    Arena_Enable(1);
    EXPECT_EQ(At(New_Mem(10)), base);
    EXPECT_EQ(At(Game_New(1)), base + 16);
    void* heapBlock = New_Mem_Heap(10);
    EXPECT_EQ(Arena_Contains(0, heapBlock), 0);
    // The two extra blocks are outside and heapBlock; the two arena allocations took none from the
    // heap.
    EXPECT_EQ(Mem_Get_Used_Blocks(), heapBlocks + 2);

    EXPECT_EQ(Free_Mem(base), 1);
    Game_Delete(base + 16);
    EXPECT_EQ(At(Arena_Alloc(0)), base + 32);  // nothing came back
    EXPECT_EQ(Free_Mem(heapBlock), 1);
    // Taken before the mode was switched on, yet it still goes back to the heap: the free depends
    // on where the block lies, not on the current mode.
    Game_Delete(outside);
    EXPECT_EQ(Mem_Get_Used_Blocks(), heapBlocks);

    Arena_Enable(0);
    void* fromHeap = Game_New(10);
    EXPECT_EQ(Arena_Contains(0, fromHeap), 0);
    Game_Delete(fromHeap);
    EXPECT_EQ(Mem_Get_Used_Blocks(), heapBlocks);
}

TEST(ArenaFatal, Reports) {
    struct {
        const char* name;
        std::function<void()> body;
        int code;
    } cases[] = {
        {"one byte past the end",
         [] {
             Arena_Create(0, 112);
             // 97 bytes round up to 112 and fill the arena, so a single byte more is fatal.
             Arena_Alloc(97);
             Arena_Alloc(1);
         },
         2000004},
        {"freed current arena while another exists",
         [] {
             Arena_Create(1, 100);
             Arena_Create(0, 100);
             // Arena 0, created last, stays current after it is freed. Arena 1 does not take over,
             // so the next arena allocation is fatal.
             Arena_Free(0);
             Arena_Enable(1);
             New_Mem(4);
         },
         2000004},
        {"an empty arena", [] { Arena_Create(0, 0); }, 2000003},
        {"no heap block",
         [] {
             // Closes the heap the child has just opened, leaving the arena nowhere to get its
             // block.
             End_Mem();
             Arena_Create(0, 100);
         },
         2000003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir(true);
        // A fatal error ends the process, so each case runs in a child with its own heap, and the
        // parent checks the exit code, the output and the report file.
        ChildResult r = Run_In_Child([&] {
            Init_Mem(0, 65536, 100);
            c.body();
        });
        std::string code = std::to_string(c.code);
        EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
        EXPECT_EQ(r.out, "Abort_With_Lib(), Lib System error: #" + code + "\n");
        EXPECT_EQ(dir.read("ORLA0000.TXT"), "Lib System error: #" + code + "\n");
    }
}
