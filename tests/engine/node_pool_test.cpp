// The node pools, plain and guarded.
#include "engine/memory/node_pool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "platform/process.h"
#include "tests/support/child_process.h"

namespace {
// Gives each test a fresh heap for its pools. TearDown can end both pools whichever was made,
// because ending a pool that does not exist just returns 0; the pools go before the heap that
// holds their blocks.
class NodePools : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(Init_Mem(0, 2 << 20, 1000), 0u); }
    void TearDown() override {
        End_Node_Heap();
        End_Node64_Heap();
        End_Mem();
    }
};

u8* At(void* p) {
    return static_cast<u8*>(p);
}
}  // namespace

// Walks the fixed pool of 65536 nodes through its life: refused before it exists, handed out in
// address order, exhausted, refilled and ended.
TEST_F(NodePools, SixteenBytePool) {
    EXPECT_EQ(New_Node(), nullptr);  // no pool yet
    Reset_Node_Heap();
    ASSERT_EQ(Init_Node_Heap(), 1);
    EXPECT_EQ(Init_Node_Heap(), 0);
    EXPECT_EQ(Mem_Get_Used_Blocks(), 1u);  // nodes and stack in one block

    u8* first = At(New_Node());
    // ASSERT stops at the first wrong address instead of reporting thousands of them.
    for (u32 i = 1; i < 65536; ++i) ASSERT_EQ(At(New_Node()), first + 16 * i);
    EXPECT_EQ(New_Node(), nullptr);

    // Returned nodes come back last in, first out.
    EXPECT_EQ(Delete_Node(first + 16 * 7), 1);
    EXPECT_EQ(Delete_Node(first + 16 * 3), 1);
    EXPECT_EQ(At(New_Node()), first + 16 * 3);
    EXPECT_EQ(At(New_Node()), first + 16 * 7);

    // Nodes are still out here, yet a reset takes them all back and restores the starting order,
    // so the next one is the first again. Pointers held from before must not be used after it.
    Reset_Node_Heap();
    EXPECT_EQ(At(New_Node()), first);
    EXPECT_EQ(Delete_Node(first), 1);
    EXPECT_EQ(Delete_Node(first), 0);  // none out

    EXPECT_EQ(End_Node_Heap(), 1);
    EXPECT_EQ(End_Node_Heap(), 0);
    EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);
    EXPECT_EQ(New_Node(), nullptr);
}

// A pointer outside the pool would put a foreign index on the stack; it is
// refused and changes nothing.
TEST_F(NodePools, ForeignNodesAreRefused) {
    ASSERT_EQ(Init_Node_Heap(), 1);
    u8* first = At(New_Node());
    int local = 0;
    // One node before the pool, the address just past its last node, and memory that has nothing
    // to do with it.
    for (void* p : {static_cast<void*>(first - 16), static_cast<void*>(first + 16 * 65536),
                    static_cast<void*>(&local)}) {
        EXPECT_EQ(Delete_Node(p), 0);
    }
    // Node 1 comes next, so the refused pointers neither moved the stack nor left an entry on it.
    EXPECT_EQ(At(New_Node()), first + 16);
}

// Unlike the 16-byte pool, this one takes its node count from the caller.
TEST_F(NodePools, SixtyFourBytePool) {
    ASSERT_EQ(Init_Node64_Heap(5), 1);
    EXPECT_EQ(Init_Node64_Heap(9), 0);  // exists: its count stays
    u8* first = At(New_Node64());
    for (u32 i = 1; i < 5; ++i) EXPECT_EQ(At(New_Node64()), first + 64 * i);
    EXPECT_EQ(New_Node64(), nullptr);
    EXPECT_EQ(Delete_Node64(first + 128), 1);
    EXPECT_EQ(At(New_Node64()), first + 128);
    Reset_Node64_Heap();
    EXPECT_EQ(At(New_Node64()), first);
    EXPECT_EQ(End_Node64_Heap(), 1);
    EXPECT_EQ(End_Node64_Heap(), 0);
    EXPECT_EQ(Init_Node64_Heap(0), 0);  // no nodes, no block
    ASSERT_EQ(Init_Node64_Heap(9192), 1);
    // The first node's address leads to the handle of the whole block. Each node costs 68 bytes,
    // its own 64 and 4 more, so 9192 nodes make 625056 bytes, and 16 further bytes give 625072.
    EXPECT_EQ(Mem_Handle_Size(Mem_Pointer_To_Handle(New_Node64())), 9192u * 68 + 2 + 14);
}

// Used correctly, the guarded calls hand out nodes in the same order as the plain ones.
TEST_F(NodePools, GuardedOrder) {
    // The 64-byte counterpart is stricter: the same call without a pool ends the program, as the
    // first case of GuardedMisuse shows.
    EXPECT_EQ(Dbg_End_Node_Heap(), 1);  // never created: nothing to do
    ASSERT_EQ(Dbg_Init_Node_Heap(), 1);
    Dbg_Reset_Node_Heap();
    u8* first = At(Dbg_New_Node());
    for (u32 i = 1; i < 8; ++i) EXPECT_EQ(At(Dbg_New_Node()), first + 16 * i);
    EXPECT_EQ(Dbg_Delete_Node(first + 16 * 5), 1);
    EXPECT_EQ(At(Dbg_New_Node()), first + 16 * 5);
    EXPECT_EQ(Dbg_End_Node_Heap(), 1);
    EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);  // the flags went too

    ASSERT_EQ(Dbg_Init_Node64_Heap(4), 1);
    u8* n0 = At(Dbg_New_Node64());
    u8* n1 = At(Dbg_New_Node64());
    EXPECT_EQ(n1, n0 + 64);
    EXPECT_EQ(Dbg_Delete_Node64(n0), 1);
    // The reset must clear the flags as well as the stack: n1 is still out, and a flag left set
    // would end the program when it is taken again below.
    Dbg_Reset_Node64_Heap();
    EXPECT_EQ(At(Dbg_New_Node64()), n0);
    EXPECT_EQ(At(Dbg_New_Node64()), n1);
    EXPECT_EQ(Dbg_End_Node64_Heap(), 1);
    EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);
}

namespace {
// Stands in for the game's report: prints the text and code as "text|code" for the parent to
// compare, then ends the child. Some texts end in a newline of their own, which is why it can come
// before the bar.
void Print_Report(i32 code) {
    std::printf("%s|%d\n", SystemErrorText, code);
    ExitProcess(FATAL_EXIT_CODE);
}
}  // namespace

// Every misuse of a guarded pool ends the program through the game's report.
TEST(NodePoolFatal, GuardedMisuse) {
    // Each body misuses a pool once, and the report names the call and the index at fault. Reports
    // on the 16-byte pool carry 33333, those on the 64-byte pool 44444.
    struct {
        const char* name;
        std::function<void()> body;
        const char* report;
    } cases[] = {
        {"end 64 without init", [] { Dbg_End_Node64_Heap(); }, "Dbg_End_Node64_Heap|44444\n"},
        {"init twice",
         [] {
             Dbg_Init_Node_Heap();
             Dbg_Init_Node_Heap();
         },
         "dbgArray is not flushed\n|33333\n"},
        {"no flags for 64", [] { Dbg_Init_Node64_Heap(0); }, "Can' Alloc dbgArray|44444\n"},
        {"take without init", [] { Dbg_New_Node(); }, "Dbg_New_Node\n|33333\n"},
        {"take 64 without init", [] { Dbg_New_Node64(); }, "Dbg_New_Node64\n|44444\n"},
        {"return without init", [] { Dbg_Delete_Node(nullptr); }, "Dbg_Delete_Node\n|33333\n"},
        {"return 64 without init", [] { Dbg_Delete_Node64(nullptr); },
         "Dbg_Delete_Node64\n|44444\n"},
        {"reset without init", [] { Dbg_Reset_Node_Heap(); }, "Dbg_Reset_Node_Heap\n|33333\n"},
        {"reset 64 without init", [] { Dbg_Reset_Node64_Heap(); },
         "Dbg_Reset_Node64_Heap\n|44444\n"},
        {"double return",
         [] {
             Dbg_Init_Node_Heap();
             void* n = nullptr;
             // Six takes leave n at index 5, the index the report must name.
             for (int i = 0; i < 6; ++i) n = Dbg_New_Node();
             Dbg_Delete_Node(n);
             Dbg_Delete_Node(n);
         },
         "Dbg_Delete_Node, index(5) not used|33333\n"},
        {"double return 64",
         [] {
             Dbg_Init_Node64_Heap(10);
             Dbg_New_Node64();
             void* n = Dbg_New_Node64();
             Dbg_Delete_Node64(n);
             Dbg_Delete_Node64(n);
         },
         "Dbg_Delete_Node64, index(1) not used|44444\n"},
        {"exhausted 64",
         [] {
             Dbg_Init_Node64_Heap(3);
             // The fourth take finds the three nodes gone and reports index -1.
             for (int i = 0; i < 4; ++i) Dbg_New_Node64();
         },
         "Dbg_New_Node64, index(-1), nodeCount(3)|44444\n"},
        {"return below the pool",
         [] {
             Dbg_Init_Node_Heap();
             // One byte below the pool must count as index -1; a division cutting toward zero
             // would make it 0, a valid node.
             Dbg_Delete_Node(static_cast<u8*>(Dbg_New_Node()) - 1);
         },
         "Dbg_Delete_Node, index(-1), nodeCount(65536)|33333\n"},
        {"return past the pool",
         [] {
             Dbg_Init_Node64_Heap(2);
             // 128 bytes are two nodes of 64, so this is index 2, the first one past a pool of
             // two.
             Dbg_Delete_Node64(static_cast<u8*>(Dbg_New_Node64()) + 128);
         },
         "Dbg_Delete_Node64, index(2), nodeCount(2)|44444\n"},
        {"take a node already out",
         [] {
             Dbg_Init_Node_Heap();
             Delete_Node(Dbg_New_Node());  // returned past the guard: its flag stays set
             Dbg_New_Node();
         },
         "Dbg_New_Node, index(0) already used|33333\n"},
        {"take a 64 node already out",
         [] {
             Dbg_Init_Node64_Heap(2);
             // The plain return puts index 0 back on top of the stack, so the next guarded take
             // draws it and finds its flag still set.
             Delete_Node64(Dbg_New_Node64());
             Dbg_New_Node64();
         },
         "Dbg_New_Node64, index(0) already used|44444\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A report ends the process, so each case gets its own child, with its heap and hook set
        // up inside it.
        ChildResult r = Run_In_Child([&] {
            Init_Mem(0, 2 << 20, 1000);
            System_Error_Msg_Hook = Print_Report;
            c.body();
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
        EXPECT_EQ(r.out, c.report);
    }
}
