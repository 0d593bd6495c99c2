// Fatal reports as a table: each case runs in a child process on a fresh
// stand-in battle, and its printed report must begin with the case's text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/core/standin_world.h"
#include "tests/support/child_process.h"

struct FatalCase {
    const char* name;
    void (*body)();
    const char* text;
};

template <std::size_t N>
void Expect_Fatal_Cases(const FatalCase (&cases)[N]) {
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult r = Run_In_Child([&] {
            standin::Reset();
            System_Error_Msg_Hook = standin::Print_Fatal_And_Exit;
            c.body();
        });
        EXPECT_EQ(r.out.rfind(c.text, 0), 0u) << r.out << r.err;
    }
}
