// An SDI structure of the demo battle that goes over to another team, by
// capture or by a plain change of owner: its registry entry goes with it,
// so its destruction finds it (and a save lists it under its own team).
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
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "units/unit/sdi_unit.h"
#include "units/unit/unit_hooks.h"
#include "world/registry/sdi_registry.h"

namespace {

// An SDI structure of a demo structure's kind built for team 0 on the first
// spot of a coarse grid that takes it, and announced to its team as a
// finished building is; null when none does.
SDIUnit* Place_SDI() {
    i32 kind = 0;
    for (i32 i = 0; i < MAX_INSTANCES && !kind; ++i)
        if (InstTbl[i] && InstTbl[i]->IsStructure()) kind = InstTbl[i]->ID();
    if (!kind) return nullptr;
    auto* sdi = new SDIUnit(static_cast<u16>(kind));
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

}  // namespace
