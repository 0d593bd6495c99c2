// The debug trace stays silent unless TORV_TRACE is set, and never writes to
// standard output.
#include "engine/base/debug_trace.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/child_process.h"

namespace {

TEST(DebugTrace, WritesToStandardErrorOnlyWhenTracingIsAsked) {
    ChildResult r = Run_In_Child([] {
        unsetenv("TORV_TRACE");
        Debug_Trace("silent\n");
        setenv("TORV_TRACE", "1", 1);
        Debug_Trace("traced 1 \n");
        unsetenv("TORV_TRACE");
        Debug_Trace("silent again\n");
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "traced 1 \n");
}

}  // namespace
