/*
 * Adds at most one tick to GameTick per call, measured against frameBase, the start of the current
 * timer period.
 */
#include "core/shell/frame_timer.h"

#include "core/shell/game_info.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_globals.h"
#include "engine/base/engine_clock.h"
#include "platform/clock.h"

namespace {
u32 frameBase = 0;
}

void Reset_Local_Frame_Timer() {
    frameBase = timeGetTime();
}

void LocalFrameTimer() {
    if (SchedulerFreeze) return;
    const u32 rate = Get_Frame_Rate();
    const u32 period = rate ? 1000 / rate : 1000;
    const u32 now = timeGetTime();
    const u32 elapsed = now - frameBase;
    if (elapsed < period) return;
    ++GameTick;
    // At 30 ticks a second the period is 33 ms: after 40 ms the base moves 33 and keeps the other
    // 7. After a longer gap it lies one period before the last grid point, so the next call ticks
    // again at once.
    frameBase = elapsed < 2 * period ? frameBase + period : now - now % period - period;
}

void NetFrameUpdate() {
    if (!Is_Network_Game()) {
        LocalFrameTimer();
        return;
    }
    if (Network_Hooks.netFrameUpdate) Network_Hooks.netFrameUpdate();
}
