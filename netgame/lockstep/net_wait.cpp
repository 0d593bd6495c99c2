/*
 * Repeats a notice to each live machine whose entry in answered is still 0, in passes with a short
 * sleep between them. The net-state lock is held for one pass at a time, so the receive side can
 * record answers during the sleep.
 */
#include "netgame/lockstep/net_wait.h"

#include "core/shell/game_info.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_session.h"
#include "platform/backend.h"
#include "platform/clock.h"

namespace {

// One pass: 1 while some live machine has not answered.
i32 Notice_Pass(const u8* answered, u32 now, u32* lastNotice, u8* noticed, NetNoticeFn notice,
                void* context) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    GameInfoManager* g = GetGameInfoManager();
    i32 waiting = 0;
    for (i32 k = 0; g && k < NET_MACHINE_SLOTS; ++k) {
        auto* m = dynamic_cast<NetMachine*>(g->machines[k]);
        // This is looked at anew on each pass, so a machine that closes during the wait no longer
        // holds it up.
        if (!m || m->closed || answered[k]) continue;
        waiting = 1;
        // The noticed flag marks the first notice: without it, a clock reading of 500 against the
        // initial 0 would look like a notice sent half a second ago and delay it.
        if (noticed[k] && now - lastNotice[k] <= NET_NOTICE_INTERVAL_MS) continue;
        u8 message[NET_MESSAGE_SIZE] = {};
        notice(message, context);
        if (Net_Session.sendToMachine) Net_Session.sendToMachine(message, k);
        noticed[k] = 1;
        lastNotice[k] = now;
    }
    return waiting;
}

}  // namespace

i32 Net_Notify_Until_Answered(const u8* answered, u32 start, u32 limitMs, NetNoticeFn notice,
                              void* context) {
    u32 lastNotice[NET_MACHINE_SLOTS] = {};
    u8 noticed[NET_MACHINE_SLOTS] = {};
    for (;;) {
        const u32 now = timeGetTime();
        if (!Notice_Pass(answered, now, lastNotice, noticed, notice, context)) return 1;
        // The limit is tested after the pass, so even a limit of 0 sends one round of notices.
        if (now - start >= limitMs) return 0;
        Sleep(NET_WAIT_PASS_MS);
        Platform_Backend().Pump_Events();
    }
}
