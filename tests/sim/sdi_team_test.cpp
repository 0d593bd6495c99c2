// An SDI structure of the demo battle that goes over to another team, by
// capture or by a plain change of owner: its registry entry goes with it,
// so its destruction finds it and a save lists it under its own team, which
// loads back into the registry.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/team/team_events.h"
#include "core/instance/instance_table.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/save_run.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "units/unit/sdi_unit.h"
#include "units/unit/unit_hooks.h"
#include "world/registry/sdi_registry.h"

namespace {

// The demo's SDI structure built for team 0 on the first spot of a coarse
// grid that takes it, and announced to its team as a finished building is;
// null when none does.
SDIUnit* Place_SDI() {
    auto* sdi = new SDIUnit(static_cast<u16>(DEMO_SDI));
    sdi->SetTeamIndex(0);
    for (i32 y = 200; y < 1400; y += 100)
        for (i32 x = 200; x < 1400; x += 100)
            if (sdi->ProcessBuild(Pack_XY(x, y), 0, 0, 1)) {
                i16 at[3];
                sdi->GetPosition(at);
                Unit_Hooks.postGmEvent(GM_EVENT_JOINED, 0, sdi->InstanceIndex(), at[0], at[1],
                                       at[2]);
                return sdi;
            }
    return nullptr;
}

using Change = i32 (*)(SDIUnit*);
const Change CHANGES[] = {[](SDIUnit* u) { return u->ChangeTeam(1); },
                          [](SDIUnit* u) { return u->SetOwnerTeam(1); }};

class SDITeam : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }
    TempDir dir;
};

// The entry is in the new team's list and leaves it when the unit goes.
TEST_F(SDITeam, TheEntryMovesAndTheStructureCanDie) {
    const std::string data = dir.file("demo");
    for (Change change : CHANGES) {
        ChildResult r = Run_In_Child([&] {
            Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) {
                std::printf("fatal %d\n", code);
                std::fflush(stdout);
                std::_Exit(0);
            };
            Sim_Battle battle;
            Begin_Demo_Battle(battle, data);
            SDIUnit* sdi = Place_SDI();
            if (!sdi || SDICount[0] != 1) std::_Exit(4);
            if (!change(sdi)) std::_Exit(5);
            std::printf("%d %d %d\n", SDICount[0], SDICount[1],
                        SDIHead[1] && SDIHead[1]->unit == sdi ? 1 : 0);
            sdi->Destroy();
            std::printf("%d %d\n", SDICount[0], SDICount[1]);
            std::fflush(stdout);
            std::_Exit(0);
        });
        ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
        EXPECT_EQ(r.out, "0 1 1\n0 0\n");
    }
}

// A battle saved with an SDI structure in the registry, of its first team
// or gone over to another, loads it back into its team's list and runs on
// as the unbroken battle.
TEST_F(SDITeam, ASavedRegistryLoadsBackUnderItsTeam) {
    struct Case {
        const char* what;
        Change change;
        const char* lists;  // the two teams' counts and their first kinds
    };
    const Case cases[] = {{"its first team", nullptr, " 1 1536 0 0"},
                          {"changed team", CHANGES[0], " 0 0 1 1536"},
                          {"new owner", CHANGES[1], " 0 0 1 1536"}};
    static Change change = nullptr;
    for (const Case& c : cases) {
        change = c.change;
        save_run::SaveRun run;
        run.saveTick = 40;
        run.endTick = 80;
        run.orders = Demo_Orders();
        run.beforeTick = [] {
            if (GameTick != 20) return 0;
            SDIUnit* sdi = Place_SDI();
            if (!sdi) return 4;
            return !change || change(sdi) ? 0 : 5;
        };
        run.report = [] {
            std::string out;
            for (i32 team : {0, 1})
                out += " " + std::to_string(SDICount[team]) + " " +
                       std::to_string(SDIHead[team] ? SDIHead[team]->unit->ID() : 0);
            return out;
        };
        const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
        ASSERT_FALSE(first.empty()) << c.what;
        EXPECT_EQ(first.substr(first.find(' ')), std::string(c.lists) + "\n") << c.what;
    }
}

}  // namespace
