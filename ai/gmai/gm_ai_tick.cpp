#include "ai/gmai/gm_ai_tick.h"

#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/team_events.h"
#include "core/sched/scheduler.h"

i32 GmAI_Tick_Count = 0;

i32 GmAI_TickJob(Task* task) {
    task->due += GM_AI_TICK_INTERVAL;
    const GmEvent tick{GM_EVENT_TICK, 0, 0, 0, 0, 0, 0};
    AI_PostGmEvent(&tick);
    if (++GmAI_Tick_Count >= GM_AI_POLL_EVERY) {
        GmAI_Tick_Count = 0;
        CmdGroup_PollAll();
    }
    return 1;
}
