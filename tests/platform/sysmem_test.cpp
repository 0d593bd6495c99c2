// The system's blocks: every byte of a small or large one usable, a run past
// a large one's end stopped at once, and what the game keeps only in a large
// block (its heap) not taken for a leak when a process ends.
#include "platform/sysmem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/support/child_process.h"

namespace {

TEST(SystemBlocks, SmallAndLargeBlocksHoldEveryByteAndGoBack) {
    for (std::size_t bytes : {std::size_t{16}, std::size_t{1000}, (std::size_t{1} << 20) - 1,
                              std::size_t{1} << 20, (std::size_t{32} << 20) + 5}) {
        SCOPED_TRACE(bytes);
        auto* p = static_cast<unsigned char*>(GlobalAlloc(GMEM_FIXED, bytes));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        std::memset(p, 0xa5, bytes);
        EXPECT_EQ(p[0], 0xa5);
        EXPECT_EQ(p[bytes - 1], 0xa5);
        GlobalFree(p);
    }
    GlobalFree(nullptr);
}

TEST(SystemBlocks, AWritePastALargeBlocksEndStopsTheProcess) {
    const ChildResult r = Run_In_Child([] {
        constexpr std::size_t bytes = std::size_t{4} << 20;
        auto* p = static_cast<volatile unsigned char*>(GlobalAlloc(GMEM_FIXED, bytes));
        if (!p) std::_Exit(2);
        p[bytes - 1] = 1;
        p[bytes] = 1;
    });
    EXPECT_FALSE(r.exited && r.status == 0) << r.err;
}

__attribute__((noinline)) void Keep_In(int** block) {
    block[1000] = new int(7);
}

// Leaves no copy of a pointer in the stack below the caller's frame.
__attribute__((noinline)) void Wipe_Stack() {
    volatile char bytes[8192];
    for (int i = 0; i < 8192; ++i) bytes[i] = 0;
}

// The process ends through exit, so the sanitizer build's leak check runs.
TEST(SystemBlocks, AnObjectKeptOnlyInALargeBlockIsNoLeak) {
    const ChildResult r = Run_In_Child([] {
        auto** p = static_cast<int**>(GlobalAlloc(GMEM_FIXED, std::size_t{2} << 20));
        if (!p) std::_Exit(2);
        Keep_In(p);
        Wipe_Stack();
        std::exit(0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
