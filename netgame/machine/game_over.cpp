/*
 * Brings on the victory state through a delayed task instead of at once.
 */
#include "netgame/machine/game_over.h"

#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_state.h"

namespace {

i32 Game_Over_Job(Task*) {
    GameLoopState = LOOP_VICTORY;
    return 0;
}

}  // namespace

i32 ScheduleGameOver(i32 ticks) {
    // A negative count becomes 0 here; cast directly, -1 would be a delay of 4294967295 ticks.
    const u32 delay = ticks > 0 ? static_cast<u32>(ticks) : 0;
    return AddTask(Game_Over_Job, nullptr, nullptr, delay) ? 1 : 0;
}

i32 Register_Game_Over_Job() {
    return Register_Job(JOB_GAME_OVER, Game_Over_Job);
}
