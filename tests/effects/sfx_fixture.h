// Stand-ins for the screen effect tests: row lists built by the row writer,
// an owner object that records what effects do to it, recording starters,
// and a battle of the instance table, the scheduler and the effect table.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "core/tables/sfx_tables.h"
#include "effects/light/light_table.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_cntrl.h"
#include "effects/sfx/sfx_install.h"
#include "effects/sfx/sfx_starters.h"
#include "effects/sfx/sfx_table.h"
#include "effects/shapes/scene_light.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/effects/sfx_owner.h"
#include "tests/support/fatal_stop.h"
#include "tools/formats/sfx_row_writer.h"

namespace sfx_test {

using test_support::Fatal_Of;

// A list of rows as the game holds them, from the writer's bytes.
inline std::vector<SFXDef> Rows(const std::string& bytes) {
    std::vector<SFXDef> rows(bytes.size() / sizeof(SFXDef));
    std::memcpy(rows.data(), bytes.data(), rows.size() * sizeof(SFXDef));
    return rows;
}

// The start record of each started row, in order.
inline std::vector<SFXStartInfo> Started;
inline std::vector<u32> StartedAt;

inline i32 Record_Start(SFXStartInfo info) {
    Started.push_back(info);
    StartedAt.push_back(GameTick);
    return 1;
}

// Every kind that has a starter records its start instead.
inline void Record_All_Starters() {
    for (i32 kind = 0; kind < SFX_KIND_COUNT; ++kind) Register_SFX_Starter(kind, Record_Start);
}

// The game's own starters (the controllers) in place of the recorders.
inline void Use_Real_Starters() {
    Clear_SFX_Starters();
    Install_SFX_Effects();
}

// Lists the tests save, reachable through the effect-code table.
inline SFXKeyedRow Code_Table[8];
inline void Put_In_Code_Table(std::initializer_list<const SFXDef*> lists) {
    i32 n = 0;
    for (const SFXDef* l : lists) Code_Table[n++] = {100 + n, {l, nullptr}};
    Code_Table[n] = {0, {nullptr, nullptr}};
    SFX_Tables.keyed[10] = Code_Table;
}

class SfxBattle : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(32 << 20, 64 << 20, 20000), 0u);
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(9192), 1);
        StartSFXTable();
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        // The game's own report (the effect tables use it) throws too.
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) {
            throw test_support::Fatal{code};
        };
        Install_SFX_Effects();
        Clear_SFX_Starters();
        Record_All_Starters();
        // The light table is the game's, shared by every test: the games
        // saved here hold their own lights only.
        ResetLights(0);
        Log.clear();
        Started.clear();
        StartedAt.clear();
        GameTick = 0;
        // The ring always begins with the start task.
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    }
    void TearDown() override {
        ResetMajorScheduler();
        FlushSFXTable();
        // The objects' destructors take them off the table.
        for (i32 i = 0; i < _gMaxInstances; ++i) delete InstTbl[i];
        Reset_Inst_Table();
        FreeSFXTable();
        DeleteSceneLights();
        Scheduler_Shutdown();
        Free_Inst_Table();
        End_Mem();
        SFX_Tables = {};
        System_Error_Msg_Hook = nullptr;
        Fatal_Report_Hooks.sendErrorReport = nullptr;
    }
    // The tasks besides the start task.
    static i32 Tasks() { return MajorScheduler->taskCount - 1; }
    // Runs the scheduler for a number of ticks.
    static void Run(i32 ticks) {
        for (i32 i = 0; i < ticks; ++i) {
            ProcessAllTasks();
            ++GameTick;
        }
    }
};

}  // namespace sfx_test
