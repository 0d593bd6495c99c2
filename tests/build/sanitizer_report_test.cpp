// The sanitizer build ends the program at every undefined-behaviour report,
// so a test that runs into one fails instead of printing a line and passing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/support/child_process.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORV_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TORV_TEST_ASAN 1
#endif

namespace {

// Volatile operands keep the compiler from folding the faults away.
volatile float g_huge = 3.0e9f;
volatile int g_int_max = INT_MAX;
volatile int g_wide_shift = 40;
volatile int g_sink = 0;

struct Fault {
    const char* name;
    std::function<void()> run;
    const char* report;
};

TEST(SanitizerReports, EveryUndefinedBehaviourReportEndsTheProgram) {
#ifndef TORV_TEST_ASAN
    GTEST_SKIP() << "only the sanitizer build reports undefined behaviour";
#endif
    const Fault faults[] = {
        {"float to integer overflow", [] { g_sink = static_cast<int>(g_huge); },
         "outside the range of representable values"},
        {"signed overflow", [] { g_sink = g_int_max + 1; }, "signed integer overflow"},
        {"shift past the width", [] { g_sink = 1 << g_wide_shift; }, "shift exponent"},
    };
    for (const Fault& f : faults) {
        ChildResult r = Run_In_Child([&] {
            f.run();
            std::fputs("still running\n", stdout);
        });
        EXPECT_FALSE(r.exited && r.status == 0) << f.name;
        EXPECT_EQ(r.out, "") << f.name;
        EXPECT_NE(r.err.find("runtime error:"), std::string::npos) << f.name << "\n" << r.err;
        EXPECT_NE(r.err.find(f.report), std::string::npos) << f.name << "\n" << r.err;
    }
}

}  // namespace
