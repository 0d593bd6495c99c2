// Every program answers --help with its usage on standard output and 0,
// before it looks at anything else (no installation, display or lobby).
#include <gtest/gtest.h>

#include <string>

#include "tests/app/app_support.h"

namespace {

TEST(ProgramHelp, EveryProgramPrintsItsUsageAndEndsWithZero) {
    for (const char* name :
         {"torv", "torv-sim", "torv-mkdemo", "torv-testlobby", "orla-demo", "pathcopy"}) {
        const ChildResult run =
            app_test::Run_Program(name, {"--help"}, {{"TORV_BACKEND", "headless"}});
        EXPECT_TRUE(run.exited) << name;
        EXPECT_EQ(run.status, 0) << name << "\n" << run.err;
        EXPECT_EQ(run.out.rfind(std::string("usage: ") + name + " ", 0), 0u) << name << "\n"
                                                                             << run.out;
        EXPECT_EQ(run.err, "") << name;
    }
}

}  // namespace
