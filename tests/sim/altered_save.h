// A demo battle saved with one thing changed just before the save (and put
// back after it), and that save loaded in a child process the way torv-sim
// loads one: the load is refused, or the loaded game runs some ticks and is
// saved again. A saved game is outside input: a fatal report while it loads
// is a fault as much as one after the load, and neither is a refusal.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tests/sim/save_run.h"
#include "tests/support/child_process.h"

namespace altered_save {

// The outcome of a load: "refused", "ran" (the ticks ran and the game saved
// again), "fatal while loading CODE" or "fatal CODE" for a fatal report
// after the load succeeded.
// beforeBegin runs first, as in the battle that saved; afterLoad once the
// game has loaded, before its ticks.
inline std::string Load_Outcome(
    const std::string& data, const std::string& save, u32 ticks,
    const std::function<int()>& beforeBegin = [] { return 0; },
    const std::function<void()>& afterLoad = [] {}) {
    ChildResult r = Run_In_Child([&] {
        if (int status = beforeBegin()) std::_Exit(status);
        static bool loaded = false;
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) {
            std::printf(loaded ? "fatal %d\n" : "fatal while loading %d\n", code);
            std::fflush(stdout);
            std::_Exit(0);
        };
        SimOptions options;
        options.data = data;
        options.load = save;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) {
            std::printf("refused\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        loaded = true;
        afterLoad();
        const std::vector<Cmd> none;
        std::size_t next = 0;
        const u32 end = GameTick + ticks;
        while (GameTick < end) battle.Tick(none, &next);
        if (!battle.Save(save + ".again")) std::_Exit(3);
        std::printf("ran\n");
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
}

// The new battle run with the demo orders to run.saveTick, changed by
// run.atSave and saved as saveAs; false when the child did not save.
inline bool Save_Altered(const std::string& data, const std::string& saveAs,
                         save_run::SaveRun run) {
    run.endTick = run.saveTick;
    return !save_run::Save_Then_Run(data, "", saveAs, run).empty();
}

}  // namespace altered_save
