// Units of the demo battle for the tests of the control effects, the breath
// pass and the idle motion: a unit of a kind made for a team on the first
// free spot of a coarse grid, the live fighters of a team, the run of a
// battle for a number of ticks without orders and a unit's task of a job.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"
#include "world/map/map.h"

namespace control_battle {

// Made and placed for the team, announced to it; the child ends with
// status 4 when no spot takes it.
inline Unit* Spawn(i32 id, i32 team, i32 fromY = 200) {
    for (i32 y = fromY; y < 1400; y += 60)
        for (i32 x = 200; x < 1400; x += 60)
            if (Unit* u =
                    CreateUnit(-1, id, Pack_XY(x, y), CurrentMap->GetGroundHeight(x, y), team))
                return u;
    std::_Exit(4);
}

// The live units of a team that are not structures, in instance order.
inline std::vector<Unit*> Units_Of(i32 team) {
    std::vector<Unit*> out;
    for (i32 i = 0; i < MAX_INSTANCES; ++i) {
        auto* u = dynamic_cast<Unit*>(InstTbl[i]);
        if (u && u->GetTeam() == team && u->GetLifeState() != 1 && !u->IsStructure() &&
            !u->IsKiSite() && !u->IsUnkillable())
            out.push_back(u);
    }
    return out;
}

inline void Run_For(Sim_Battle& battle, u32 ticks) {
    static const std::vector<Cmd> none;
    std::size_t next = 0;
    for (u32 i = 0; i < ticks; ++i) battle.Tick(none, &next);
}

// The task of a job whose argument is the unit; null when none runs.
inline Task* Task_Of_Job(Unit* u, i32 job) {
    Task* t = MajorScheduler->head;
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next)
        if (t->firstArg == static_cast<K2Object*>(u) && Job_Id_Of(t->job) == job) return t;
    return nullptr;
}

// A fatal report ends the child with "fatal CODE" on its output.
inline void Print_Fatal_And_End() {
    Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) {
        std::printf("fatal %d\n", code);
        std::fflush(stdout);
        std::_Exit(0);
    };
}

}  // namespace control_battle
