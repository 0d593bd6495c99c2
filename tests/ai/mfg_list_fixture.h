// The manufacturing list on the demo battle's map with its real units and
// resource sites and the demo installation's definitions: team 0 (tribe 2)
// and team 1 (tribe 1) with their camps, and team 2 of tribe 0 with nothing
// yet, all computer players, each rich enough that no list needs workers
// unless a test says so. Helpers give a team more real units and read its
// lists.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/buildai/mfg_list.h"
#include "ai/team/base.h"
#include "ai/team/map_units.h"
#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_install.h"
#include "ai/team/team_slots.h"
#include "ai/trigger/trigger_data.h"
#include "core/defs/data_file.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_reset.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "engine/files/pack.h"
#include "engine/memory/node_pool.h"
#include "tests/ai/demo_world_teardown.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/units/motion_fixture.h"
#include "tools/demo/demo_map.h"
#include "units/orders/order_jobs.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"
#include "units/worker/worker_install.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/map/map_world.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"
#include "world/tiles/tile.h"
#include "world/world_hooks.h"

namespace mfg_list_test {

constexpr i32 RICH = 1000000;
constexpr u32 NOW = 1000;

class MfgListBattle : public motion_test::MotionEnv {
  protected:
    void SetUp() override {
        MotionEnv::SetUp();
        Install_Fatal_Report();
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(4000), 1);
        ASSERT_EQ(Register_Order_Jobs(), 1);
        std::copy(std::begin(Unit_Class_Makers), std::end(Unit_Class_Makers), makers);
        ASSERT_EQ(Install_Workers(), 1);
        ASSERT_EQ(CreateGameInfoManager(), 1);
        Unit_Hooks = {};
        Shell_Hooks = {};
        Install_Team_Hooks();
        Install_Map_World_Hooks();
        Install_Trigger_Hooks();
        Triggers_Reset();
        Copy_Demo_Installation(".");
        ASSERT_NE(Open_Pack("res"), 0);
        ASSERT_EQ(LoadDataFile(), 1);
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        ASSERT_EQ(ResetGame(0), 1);
        ASSERT_EQ(LoadGameMap(DEMO_MAP, 0), 1);
        for (i32 i = 0; i < 3; ++i) {
            MakeTeamInfo s = Map_Team_Setup[i < 2 ? i : 1];
            s.local = 0;
            s.computer = 1;
            if (i == 2) {
                s.teamNumber = 2;
                s.tribe = 0;
                s.nation = 0;
            }
            RegisterTeamSlot(&s);
        }
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
        ASSERT_EQ(PlaceMapUnits(), 1);
        GameTick = NOW;
        for (i32 i = 0; i < 3; ++i) {
            TeamRecord* t = Team_At(i);
            ASSERT_NE(t, nullptr);
            t->SetKi(RICH);
            t->SetOre(RICH);
        }
        System_Error_Msg_Hook = test_support::Throw_Fatal;
    }
    void TearDown() override {
        Free_Demo_World();
        GameTick = 0;
        // The worker classes are this suite's: later suites make plain units.
        std::copy(std::begin(makers), std::end(makers), Unit_Class_Makers);
        MotionEnv::TearDown();
    }
    UnitClassMaker makers[UNIT_CLASS_COUNT] = {};

  public:
    // n more real units of the kind for the team, near its camp (team 2
    // has none: near the map's middle), in its nearest base.
    static std::vector<K2Object*> Give(i32 teamIndex, i32 kind, i32 n) {
        static const i32 CAMP[3][2] = {{200, 320}, {820, 600}, {480, 480}};
        TeamRecord* team = Team_At(teamIndex);
        std::vector<K2Object*> made;
        for (i32 k = 0; static_cast<i32>(made.size()) < n && k < 40 * n + 40; ++k) {
            const i32 x = CAMP[teamIndex][0] + (k % 8) * 40;
            const i32 y = CAMP[teamIndex][1] + (k / 8) * 40;
            Unit* u = CreateUnitAt(kind, Pack_Point(x, y), Map_GroundHeight(x, y), teamIndex, 1, 0);
            if (!u) continue;
            if (!u->GetGroupInfo()) team->AddUnitToNearestBase(u);
            made.push_back(u);
        }
        EXPECT_EQ(static_cast<i32>(made.size()), n) << kind;
        return made;
    }
    static std::vector<i32> Ids(const MfgEntry* list, i32 count) {
        std::vector<i32> ids;
        for (i32 i = 0; i < count; ++i) ids.push_back(list[i].id);
        return ids;
    }
    static i32 BuildTime(i32 id) { return Load_Definition(static_cast<u16>(id))->GetBuildTime(); }
    static i32 Population(i32 id) { return Load_Definition(static_cast<u16>(id))->GetPopulation(); }
};

}  // namespace mfg_list_test
