// The teams' surroundings for the team tests: a heap and definitions, the
// instance table and scheduler, a game information manager of a chosen game
// type, the team hooks cleared, and a saved-game block helper.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_slots.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "tests/units/motion_fixture.h"
#include "tools/formats/sav_writer.h"

namespace team_test {

constexpr u32 TEAM_BLOCK = 4000;

// A game object of a team, as a loaded unit stands in the instance table.
class TeamThing : public K2ObjChild {
  public:
    TeamThing(i32 t, bool unit = true) : team(t), unit(unit) {
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    ~TeamThing() override { RemoveFromInstTbl(instanceIndex); }
    i32 IsUnit() override { return unit ? 1 : 0; }
    i32 GetTeam() override { return team; }
    i32 IsBuilt() override { return built; }
    i32 IsStructure() override { return ID() >= 1501 && ID() <= 1999 ? 1 : 0; }
    void* GetGroupInfo() override { return group; }
    void SetGroupInfo(void* g) override { group = g; }
    TeamThing* At(u16 kind, i16 px, i16 py, i16 pz = 0) {
        id = kind;
        x = px;
        y = py;
        z = pz;
        return this;
    }
    i32 team;
    bool unit;
    i32 built = 1;
    void* group = nullptr;
};

// A slot of a tribe, human or computer, in an alliance group.
inline MakeTeamInfo Slot(i32 tribe, i32 computer = 0, i32 group = 0, u8 local = 0) {
    MakeTeamInfo s{};
    s.tribe = tribe;
    s.computer = computer;
    s.allianceGroup = group;
    s.local = local;
    s.ore = 300;
    s.ki = 200;
    s.food = 700;
    return s;
}

class TeamEnv : public motion_test::MotionEnv {
  protected:
    void SetUp() override {
        MotionEnv::SetUp();
        Install_Fatal_Report();
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(256), 1);
        ASSERT_EQ(CreateGameInfoManager(), 1);
        Team_Hooks = {};
        Game(GAME_SKIRMISH, 0);
        std::memset(Team_Slots, 0, sizeof Team_Slots);
        Team_Slot_Count = 0;
    }
    void TearDown() override {
        DeleteGameInfoManager();
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i]) delete InstTbl[i];
        Scheduler_Shutdown();
        Free_Inst_Table();
        Team_Hooks = {};
        System_Error_Msg_Hook = nullptr;
        MotionEnv::TearDown();
    }
    static void Game(i32 type, i32 subType) {
        GetGameInfoManager()->gameType = type;
        GetGameInfoManager()->subType = subType;
    }
    // Registers the slots, the neutral team last, and builds the teams.
    static void Teams(std::initializer_list<MakeTeamInfo> slots) {
        for (const MakeTeamInfo& s : slots) RegisterTeamSlot(&s);
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
    }

    std::string Save_Team(UnitContainer* t) const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("TEAM").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(TEAM_BLOCK), 1);
        EXPECT_EQ(t->DoSL(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        const std::string file = dir.read("TEAM.SAV");
        const SavEntry e = Sav_Read_Entry(file, TEAM_BLOCK);
        return file.substr(e.offset + 4, e.length - 4);
    }
    i32 Load_Team(UnitContainer* t, const std::string& block) const {
        EXPECT_TRUE(SavWriter().block(TEAM_BLOCK, block).save(dir.file("LOAD.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("LOAD").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(TEAM_BLOCK), 1);
        return t->DoSL(&s);
    }
};

}  // namespace team_test
