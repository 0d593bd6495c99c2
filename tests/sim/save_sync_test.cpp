// A saved game is on the disk before it replaces the old one: the written
// file is flushed before the rename, and its folder after it. The test
// executable's own fsync stands in front of the C library's and notes what
// each call flushed, as the path its descriptor names.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_orders.h"

namespace {
bool g_noting = false;
std::vector<std::string> g_flushed;
}  // namespace

extern "C" int fsync(int fd) {
    if (g_noting) {
        char path[4096];
        const ssize_t n =
            readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
        g_flushed.push_back(n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "?");
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

TEST(SaveSync, TheFileIsFlushedBeforeTheRenameAndTheFolderAfter) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::string data = dir.file("demo");
    ChildResult r = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, data);
        const std::vector<Cmd> orders = Demo_Orders();
        std::size_t next = 0;
        while (GameTick < 50) battle.Tick(orders, &next);
        g_noting = true;
        if (!battle.Save(data + "/../saved.sav")) std::_Exit(3);
        g_noting = false;
        for (const std::string& p : g_flushed) std::printf("%s\n", p.c_str());
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    char real[4096];
    ASSERT_NE(realpath(data.c_str(), real), nullptr);
    // The runner saves inside the installation under its own name.
    const std::string folder = real;
    EXPECT_EQ(r.out, folder + "/TORVSIM.SAV_\n" + folder + "\n");
}

}  // namespace
