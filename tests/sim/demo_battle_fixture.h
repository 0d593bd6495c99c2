// A test on its own copy of the demo installation whose cases each run a
// body in the demo battle, in a child process, and read what it printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"

class DemoBattleFixture : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }
    // The child's output; body prints and returns normally.
    template <class F>
    std::string In_Battle(F body) {
        const std::string data = dir.file("demo");
        ChildResult r = Run_In_Child([&] {
            control_battle::Print_Fatal_And_End();
            Sim_Battle battle;
            Begin_Demo_Battle(battle, data);
            body(battle);
            std::fflush(stdout);
            std::_Exit(0);
        });
        EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
        return r.out;
    }
    TempDir dir;
};
