// What every screen effect test stands on: the heap, the instance table and
// the scheduler with its start task, fatal reports thrown, and one
// scheduler pass per tick.
#pragma once

#include <gtest/gtest.h>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/support/fatal_stop.h"

namespace effect_world {

inline void Open() {
    ASSERT_NE(Init_Mem(32 << 20, 64 << 20, 20000), 0u);
    Start_Inst_Table();
    ASSERT_EQ(Scheduler_Init(4096), 1);
    GameTick = 0;
    // The ring's start task: every pass begins with it.
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 0);
    System_Error_Msg_Hook = test_support::Throw_Fatal;
}

// Every object goes, then the tasks and the table; the heap stays for the
// caller's own tables.
inline void Close() {
    for (i32 i = 0; i < _gMaxInstances; ++i) delete InstTbl[i];
    Scheduler_Shutdown();
    Free_Inst_Table();
}

inline void Run_Ticks(i32 n) {
    for (i32 k = 0; k < n; ++k) {
        ProcessAllTasks();
        ++GameTick;
    }
}

}  // namespace effect_world
