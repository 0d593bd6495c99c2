#include "ai/gmai/gm_ai_tick.h"

#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/team_events.h"
#include "core/sched/scheduler.h"

i32 GmAI_TickJob(Task* task) {
    task->due += GM_AI_TICK_INTERVAL;
    const GmEvent tick{GM_EVENT_TICK, 0, 0, 0, 0, 0, 0};
    AI_PostGmEvent(&tick);
    // The runs since the last poll are kept in the task, which the game
    // saves: a loaded game polls on the ticks the saved one would have.
    if (task->word0 < 0 || task->word0 >= GM_AI_POLL_EVERY - 1) {
        task->word0 = 0;
        CmdGroup_PollAll();
    } else {
        ++task->word0;
    }
    return 1;
}
