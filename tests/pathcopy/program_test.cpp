// The pathcopy program without a display: a clear error, not dialogs that
// wait for ever.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/child_process.h"

namespace {
TEST(PathCopyProgram, WithoutADisplayEndsWithAnError) {
    // The test runs from build/<preset>/tests/pathcopy/.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string program =
        (self.parent_path() / ".." / ".." / "app" / "pathcopy").lexically_normal().string();
    const ChildResult run = Run_In_Child([&] {
        setenv("TORV_BACKEND", "headless", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("pathcopy: no display"), std::string::npos) << run.err;
}
}  // namespace
