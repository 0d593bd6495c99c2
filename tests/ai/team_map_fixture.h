// Teams on a real map world: the node heap, the instance table and the
// scheduler with its start task, the order jobs, a game information manager
// with the team hooks installed, empty team slots, and unit kinds drawn by
// one motion file "U". Each suite defines its kinds and builds its map.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_install.h"
#include "ai/team/team_slots.h"
#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/memory/node_pool.h"
#include "tests/world/map_file_fixture.h"
#include "tools/formats/mot_writer.h"
#include "units/orders/order_jobs.h"
#include "units/unit/unit_hooks.h"
#include "world/world_hooks.h"

namespace team_map_test {

class TeamMapEnv : public map_test::MapWorldEnv {
  protected:
    void SetUp() override {
        MapWorldEnv::SetUp();
        Install_Fatal_Report();
        ASSERT_EQ(Dbg_Init_Node_Heap(), 1);
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(4000), 1);
        ASSERT_EQ(Register_Order_Jobs(), 1);
        GameTick = 0;
        GameLoopState = LOOP_NEW_GAME;
        Unit_Hooks = {};
        Team_Hooks = {};
        Shell_Hooks = {};
        ASSERT_EQ(CreateGameInfoManager(), 1);
        Install_Team_Hooks();
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        std::memset(Team_Slots, 0, sizeof Team_Slots);
        Team_Slot_Count = 0;
        dir.write("U.MOT", MotWriter().action({"u"}).str());
        Game_Srand(7);
    }
    void TearDown() override {
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i]) delete InstTbl[i];
        DeleteGameInfoManager();
        Scheduler_Shutdown();
        Free_Inst_Table();
        Unit_Hooks = {};
        Team_Hooks = {};
        Shell_Hooks = {};
        World_Hooks = {};
        GameLoopState = LOOP_NEW_GAME;
        System_Error_Msg_Hook = nullptr;
        MapWorldEnv::TearDown();
        Dbg_End_Node_Heap();
    }

    // A ground unit kind of the hit points, 16 x 16 pixels, drawn by "U".
    static DefRow Kind_Row(i32 id, i32 hp) {
        return Unit_Row(id, "U")
            .i32_at(13, 1)
            .i32_at(49, hp)
            .i32_at(195, -8)
            .i32_at(199, -8)
            .i32_at(203, 8)
            .i32_at(207, 8);
    }
    static void Define(i32 id, const DefRow& row) {
        const std::string bytes = row.str();
        ASSERT_EQ(Create_Definition(id, bytes.data(), static_cast<i32>(bytes.size())), 1);
    }
};

}  // namespace team_map_test
