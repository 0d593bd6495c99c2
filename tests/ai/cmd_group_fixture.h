// Command groups on the demo battle's map with its real units: the demo
// installation loaded, its two players' teams (team 0 a computer player)
// and the neutral team placed, a stand-in production planner that records
// its calls, and helpers that make a group of units with a program and
// read the orders the units were given.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "ai/cmdgroup/cmd_group.h"
#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/team/base.h"
#include "ai/team/map_units.h"
#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_install.h"
#include "ai/team/team_slots.h"
#include "ai/team/unit_run.h"
#include "ai/trigger/trigger_data.h"
#include "core/defs/data_file.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "core/shell/game_reset.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "engine/files/pack.h"
#include "engine/memory/node_pool.h"
#include "tests/ai/demo_world_teardown.h"
#include "tests/support/demo_install.h"
#include "tests/units/motion_fixture.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_jobs.h"
#include "units/unit/hero_item_inventory.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/weapon/attacker.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/map/map_world.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"
#include "world/tiles/tile.h"
#include "world/world_hooks.h"

namespace cmd_group_test {

// What the stand-in planner answers and what it was asked.
struct StandInPlanner {
    i32 made = 0;
    i32 reason = 0;
    i32 seconds = 20;
    std::vector<i32> ids;
    i32 priorityDuringCall = -1;
};
inline StandInPlanner Planner;

class CmdGroupBattle : public motion_test::MotionEnv {
  protected:
    void SetUp() override {
        MotionEnv::SetUp();
        Install_Fatal_Report();
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(4000), 1);
        ASSERT_EQ(Register_Order_Jobs(), 1);
        ASSERT_EQ(CreateGameInfoManager(), 1);
        Unit_Hooks = {};
        Shell_Hooks = {};
        Unit_Hit_Hooks = {};
        Install_Team_Hooks();
        Install_Weapon_Set();
        Install_Map_World_Hooks();
        Install_Trigger_Hooks();
        Triggers_Reset();
        Copy_Demo_Installation(".");
        ASSERT_NE(Open_Pack("res"), 0);
        ASSERT_EQ(LoadDataFile(), 1);
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        ASSERT_EQ(ResetGame(0), 1);
        ASSERT_EQ(LoadGameMap(DEMO_MAP, 0), 1);
        for (i32 i = 0; i < players; ++i) {
            MakeTeamInfo s = Map_Team_Setup[i];
            s.local = i == 1 ? 1 : 0;
            s.computer = i == 0 ? 1 : 0;
            RegisterTeamSlot(&s);
        }
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
        Install_Before_Placing();
        ASSERT_EQ(PlaceMapUnits(), 1);
        CmdGroup_ResetTables();
        Planner = StandInPlanner{};
        CmdGroup_Hooks.makeItem = [](i32 id, i32, TeamRecord*, i32, UnitContainer* c, i32* reason,
                                     i32* detail, i32* extra) {
            Planner.ids.push_back(id);
            Planner.priorityDuringCall = static_cast<Group*>(c)->priority;
            *reason = Planner.made ? 0 : Planner.reason;
            *detail = 0;
            *extra = Planner.seconds;
            return Planner.made;
        };
        GameTick = 1000;
        team = Team_At(0);
        base = First_Base(team);
        ASSERT_NE(base, nullptr);
    }
    void TearDown() override {
        CmdGroup_Hooks = {};
        Free_Demo_World();
        MotionEnv::TearDown();
    }

    // What a suite's units need from the start (a producer, say).
    virtual void Install_Before_Placing() {}

  public:
    static Base* First_Base(TeamRecord* t) {
        for (Base* b : t->bases)
            if (b) return b;
        return nullptr;
    }
    // The team's units of the kind, in index order.
    static std::vector<K2Object*> Units_Of(i32 teamIndex, i32 kind) {
        std::vector<K2Object*> out;
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (o && o->IsUnit() && o->GetTeam() == teamIndex && o->ID() == kind) out.push_back(o);
        }
        return out;
    }
    // Team 0's fighters of the demo's first tribe group.
    static std::vector<K2Object*> Fighters() {
        std::vector<K2Object*> out;
        for (const DemoTribe& t : Demo_Tribes())
            for (K2Object* u : Units_Of(0, t.fighter)) out.push_back(u);
        return out;
    }
    // A group of the base holding the units, with the program; not started.
    CmdGroup* Group_Of(const std::vector<K2Object*>& units, const std::vector<CmdRecord>& program) {
        CmdGroup* g = base->NewCmdGroup();
        g->AddUnits(units.data(), static_cast<i32>(units.size()));
        EXPECT_EQ(g->AddCommand(program.data(), static_cast<i32>(program.size())), 1);
        return g;
    }
    // Whether the group is still a child of the base (not released).
    bool Alive(const CmdGroup* g) const {
        for (UnitContainer* c = base->firstChild; c; c = c->nextSibling)
            if (c == g) return true;
        return false;
    }
    // The unit's queued orders, front first; the queue is emptied.
    static std::vector<Cmd> Take_Orders(K2Object* u) {
        std::vector<Cmd> out;
        Cmd c{};
        while (static_cast<Unit*>(u)->PopOrder(&c)) out.push_back(c);
        return out;
    }
    // The code of the unit's last queued order (0 without one); emptied.
    static i32 Last_Code(K2Object* u) {
        const std::vector<Cmd> orders = Take_Orders(u);
        return orders.empty() ? 0 : orders.back().code;
    }
    static void Idle(CmdGroup* g, K2Object* u) { g->OnUnitIdle(u); }

    TeamRecord* team = nullptr;
    Base* base = nullptr;
    // The teams of the map's set-up registered before the neutral one; a
    // suite may ask for more before SetUp. Only team 0 is a computer team.
    i32 players = 2;
};

}  // namespace cmd_group_test
