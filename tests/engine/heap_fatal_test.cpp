// The heap's fatal reports: out of memory and out of slots end the process.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/memory/heap.h"
#include "platform/process.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

// Each row runs a fresh 64 KB heap into a fatal condition inside a child process, so the test
// itself lives on to examine the result. Exit status, both output streams and the report file must
// then match the row's message and code.
TEST(HeapFatal, OutOfMemoryAndOutOfSlots) {
    struct {
        const char* name;
        u32 handles;
        std::function<void()> body;
        const char* line;
        int code;
    } cases[] = {
        {"no block large enough", 100,
         [] {
             // 1000 bytes take a 1008-byte block, leaving 65520 - 1008 = 64512; the second request
             // rounds up to 100016.
             New_Mem(1000);
             New_Mem(100000);
         },
         "Out of EXT heap memory : request size = 100016, remain heap size = 64512\n", 2000006},
        {"heap used up", 100,
         [] {
             New_Mem(65518);
             New_Mem(1);
         },
         "Out of EXT heap memory : request size = 16, remain heap size = 0\n", 2000006},
        {"no spare slot", 45,
         [] {
             // Of slots 0 to 44, the first block owns 37 and 38 to 44 are spare. Six requests
             // split off a block each; the seventh meets the last spare slot, which is never given
             // out.
             for (;;) New_Mem(10);
         },
         "Alloc_Mem(): No more pointer slot!\n", 2000005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir(true);
        ChildResult r = Run_In_Child([&] {
            Init_Mem(0, 65536, c.handles);
            c.body();
        });
        std::string code = std::to_string(c.code);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
        EXPECT_EQ(r.out,
                  std::string(c.line) + "Abort_With_Lib(), Lib System error: #" + code + "\n");
        EXPECT_EQ(r.err, "MessageBox [TORV LIBRARY ERROR]: Library Error# 0" + code + "\n");
        ASSERT_TRUE(dir.exists("ORLA0000.TXT"));
        EXPECT_EQ(dir.read("ORLA0000.TXT"), "Lib System error: #" + code + "\n");
    }
}
