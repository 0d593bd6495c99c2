// A demo battle saved in the middle of a run and that save loaded again,
// each in a child process: the new battle runs to the save tick and is
// saved; the loaded one is saved again at once. Both run on to the end tick
// and print the chained digests of the ticks after the save, with what the
// test reports of the end. The same bytes saved twice and the same lines
// printed mean the loaded battle goes on as the unbroken one.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/save/state_hash.h"
#include "core/shell/frame_loop.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"

namespace save_run {

struct SaveRun {
    u32 saveTick = 0;
    u32 endTick = 0;
    std::vector<Cmd> orders;
    // Each may end the child with its non-zero status: before the battle
    // begins, before every tick, and just before the save.
    std::function<int()> beforeBegin = [] { return 0; };
    std::function<int()> beforeTick = [] { return 0; };
    std::function<int()> atSave = [] { return 0; };
    // Printed after the digests once the end tick is reached.
    std::function<std::string()> report = [] { return std::string(); };
    // The name the first save keeps as a seed of the load fuzz target.
    std::string seedName;
    // The installation's map the battle begins on, and what is written into
    // the fresh installation (its folder given) before either run.
    std::string map = "DEMO.MAP";
    // A skirmish against the computer instead of the map's own settings.
    bool skirmish = false;
    // The run ends on the tick the battle is decided, as torv-sim's does,
    // or at the end tick.
    bool untilDecided = false;
    std::function<void(const std::string&)> install = [](const std::string&) {};
};

// The new battle (load empty) or the loaded one, saved as saveAs; the
// child's output.
inline std::string Save_Then_Run(const std::string& data, const std::string& load,
                                 const std::string& saveAs, const SaveRun& run) {
    ChildResult r = Run_In_Child([&] {
        if (int status = run.beforeBegin()) std::exit(status);
        SimOptions options = Demo_Battle_Options(data);
        options.map = run.map;
        options.skirmish = run.skirmish;
        options.load = load;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::exit(2);
        std::size_t next = 0;
        while (GameTick < run.saveTick) {
            if (int status = run.beforeTick()) std::exit(status);
            battle.Tick(run.orders, &next);
        }
        if (int status = run.atSave()) std::exit(status);
        if (!battle.Save(saveAs)) std::exit(3);
        StateHash chain;
        while (GameTick < run.endTick) {
            if (int status = run.beforeTick()) std::exit(status);
            battle.Tick(run.orders, &next);
            chain.Add(Hash_Game_State());
            if (run.untilDecided && Game_Over_Result(GameLoopState, &GameResult)) break;
        }
        std::printf("%llu%s\n", static_cast<unsigned long long>(chain.Value()),
                    run.report().c_str());
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

// Both runs on a fresh demo installation: the second save holds the first's
// bytes and the loaded battle prints what the unbroken one printed. The
// first run's output, "" when it failed.
inline std::string Expect_Loaded_Battle_Goes_On(const SaveRun& run) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    run.install(dir.file("demo"));
    const std::string first = Save_Then_Run(dir.file("demo"), "", dir.file("first.sav"), run);
    const std::string second =
        Save_Then_Run(dir.file("demo"), dir.file("first.sav"), dir.file("second.sav"), run);
    if (first.empty()) return first;
    const std::string saved = dir.read("first.sav");
    EXPECT_GT(saved.size(), 0u);
    if (!run.seedName.empty())
        EXPECT_TRUE(test_support::Keep_Fuzz_Seed("gameload", run.seedName, saved));
    EXPECT_TRUE(dir.read("second.sav") == saved);
    EXPECT_EQ(second, first) << "the loaded battle runs on as the saved one";
    return first;
}

}  // namespace save_run
