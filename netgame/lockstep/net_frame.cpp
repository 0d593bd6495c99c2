#include "netgame/lockstep/net_frame.h"

#include <climits>
#include <cstdio>

#include "control/command/command_queue.h"
#include "control/message/message_lines.h"
#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "engine/base/engine_clock.h"
#include "engine/base/game_services.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/lockstep/net_leave.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/net_machine.h"
#include "netgame/ring/net_ring.h"
#include "netgame/session/net_send.h"
#include "netgame/vote/drop_vote.h"
#include "netgame/vote/net_vote.h"
#include "platform/clock.h"

namespace {

constexpr i32 MSG_CONNECTION_LOST = 28215;
constexpr i32 MSG_CONNECTION_WAIT = 28216;
// A live machine this many frames ahead lets a held clock catch up.
constexpr i32 AHEAD_MARGIN = 2;

template <class F>
void For_Each_Net_Machine(F visit) {
    GameInfoManager* g = GetGameInfoManager();
    if (!g) return;
    for (Machine* machine : g->machines)
        if (auto* m = dynamic_cast<NetMachine*>(machine)) visit(*m);
}

// One step of a timer base: by one period when exactly one passed, else
// realigned to the period grid (the lag is dropped).
u32 Next_Base(u32 base, u32 now, u32 period) {
    return now - base < 2 * period ? base + period : now - now % period - period;
}

void Raise_Allowed_Frame(u32 now) {
    const u32 least = Machines_MinFrame();
    if (least != UINT_MAX && least > Net_Session.allowedFrame) {
        Net_Session.allowedFrame = least;
        Net_Lockstep.allowedRiseTime = now;
        Net_Lockstep.probeSent = 0;
    }
}

// The clock has stood at the allowed frame for the silence limit while
// every machine is heard from: one that reports its frames but does not
// acknowledge holds it, and only a machine with a block out can tell. One
// with none sends a block without lists, which changes nothing anywhere but
// must be acknowledged like any other.
void Probe_Held_Clock(u32 now) {
    NetLockstepState& s = Net_Lockstep;
    if (s.probeSent || GameTick != Net_Session.allowedFrame ||
        now - s.allowedRiseTime <= NET_SILENCE_LIMIT_MS || NetRing_Count() != 0 ||
        Net_Remote_Machines() == 0)
        return;
    s.probeSent = 1;
    Net_Send_Command_Lists(nullptr, 0);
}

void Show_Lost_Line(i32 id) {
    char text[300];
    std::snprintf(text, sizeof text, "*** %s ***", GetErrorMsg(id));
    ShowMessageText(text, MESSAGE_OWNER_SYSTEM);
}

// The waiting screen's request goes through the user command ring, which
// a board opening or closing empties and a screen's own input route does
// not read: while the game stays lost with no screen up or asked for, it
// is asked for again every silence period, so the clock cannot stop for
// good with nobody told.
void Ask_Wait_Again(u32 now) {
    NetSessionState& n = Net_Session;
    if (now - n.lastLostCheck < NET_SILENCE_LIMIT_MS) return;
    n.lastLostCheck = now;
    if (!Panel_Open() && NextPanelId == NO_PANEL && !LostPeerWaitRequested) QueueNetWait();
}

// The drop vote named this machine: the others no longer take its
// notices, so it drops them all and ends the game without waiting, lost to
// them.
void Leave_Voted_Out() {
    Net_Lockstep.votedOut = 0;
    Net_Lockstep.leaveDone = 1;
    {
        std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
        Net_Session.lost = 0;
    }
    Net_Leave_Game(LOOP_DEFEAT, 0);
}

}  // namespace

u32 NetGetFrame() {
    return GameTick;
}

i32 Net_Game_Execute_Frame() {
    if (!Is_Network_Game()) return static_cast<i32>(GameTick + 1);
    const u32 delay = Net_Session.netDelay;
    u32 when = GameTick + delay + 1;
    const u32 commandFrame = NetCommandFrame();
    if (when < commandFrame) when = commandFrame + 2;
    const u32 lastTick = Net_Session.lastBlockFirstTick;
    if (when <= lastTick) when = lastTick + 2;
    if (when > GameTick + NET_EXECUTE_AHEAD_LIMIT)
        Report_System_Error(
            FATAL_EXECUTE_AHEAD, "when = %d, sFC = %d, nD = %d, sF = %d, lCET = %d\n",
            static_cast<i32>(when), static_cast<i32>(GameTick), static_cast<i32>(delay),
            static_cast<i32>(NetCommandFrame()), static_cast<i32>(lastTick));
    return static_cast<i32>(when);
}

void NetFrameTimer() {
    NetLockstepState& s = Net_Lockstep;
    const u32 now = timeGetTime();
    // The receive side and the synchronisation thread read the frame
    // counter and write the machines' frames under this lock.
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    if (now - s.tickBase20 >= NET_CLOSED_MACHINE_STEP_MS) {
        s.tickBase20 = Next_Base(s.tickBase20, now, NET_CLOSED_MACHINE_STEP_MS);
        Machines_SetClosedFrames(NetCommandFrame());
        Raise_Allowed_Frame(now);
    }
    // The clock waits for the pass of the tick it stands on: a machine that
    // comes late to the battle's first pass still runs tick 0's, as every
    // other machine does, rather than start its tasks a tick behind.
    if (GameTick != SchedulerLastTick) return;
    const u32 rate = Get_Frame_Rate();
    const u32 period = rate ? 1000 / rate : 1000;
    const u32 elapsed = now - s.frameTimerBase;
    if (elapsed >= period && GameTick < Net_Session.allowedFrame) {
        ++GameTick;
        s.frameTimerBase = Next_Base(s.frameTimerBase, now, period);
        return;
    }
    if (elapsed != 0 && Machines_AnyAhead() && GameTick < Net_Session.allowedFrame) {
        ++GameTick;
        s.frameTimerBase = now;
    }
}

void Net_Game_Frame_Update() {
    NetSessionState& n = Net_Session;
    if (Net_Lockstep.cheaterLeave) {
        Net_Lockstep.cheaterLeave = 0;
        Net_Leave_Game(OUTER_STATE_CHEATER, 0);
        return;
    }
    if (Net_Lockstep.votedOut) {
        Leave_Voted_Out();
        return;
    }
    bool lost = false;
    bool paused = false;
    {
        std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
        if (!n.syncFlag) return;
        lost = n.lost != 0;
        paused = n.paused != 0;
    }
    if (lost) {
        Drop_Vote_Take_Kept_Orders();
        if (GameLoopState == LOOP_NEW_GAME) Ask_Wait_Again(timeGetTime());
        return;
    }
    // A pause stops the clock, not the silence check: a machine that paused
    // the game and fell silent is voted out like any other.
    if (!paused) NetFrameTimer();
    if (GameLoopState != LOOP_NEW_GAME) return;
    const u32 now = timeGetTime();
    if (now - n.lastLostCheck >= NET_SILENCE_LIMIT_MS) {
        if (!Machines_AllHeard(now)) {
            {
                std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
                n.lost = 1;
            }
            Show_Lost_Line(MSG_CONNECTION_LOST);
            Show_Lost_Line(MSG_CONNECTION_WAIT);
            QueueNetWait();
            Drop_Vote_Take_Kept_Orders();
        }
        n.lastLostCheck = now;
    }
    if (paused) return;
    Probe_Held_Clock(now);
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    if (n.received == Net_Lockstep.messagesSeen && Net_Remote_Machines() > 0) return;
    Net_Lockstep.messagesSeen = n.received;
    Raise_Allowed_Frame(now);
}

void NetResetAllowedFrame() {
    Net_Session.allowedFrame = Net_Session.netDelay;
}

void Machines_Start() {
    const u32 now = timeGetTime();
    {
        std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
        For_Each_Net_Machine([&](NetMachine& m) { m.lastHeard = now; });
    }
    // The clock's periods and the silence check count from the start of
    // play, not from before the loading wait.
    Net_Lockstep.frameTimerBase = Net_Lockstep.tickBase20 = now;
    Net_Lockstep.allowedRiseTime = now;
    Net_Session.lastLostCheck = now;
}

u32 Machines_MinFrame() {
    u32 least = UINT_MAX;
    For_Each_Net_Machine([&](NetMachine& m) {
        const u32 f = m.FrameCount();
        if (f < least) least = f;
    });
    return least;
}

i32 Machines_AllHeard(u32 now) {
    // The receivers note the time a machine was heard under the net-state
    // lock.
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    i32 all = 1;
    For_Each_Net_Machine([&](NetMachine& m) {
        if (!m.closed && now - m.lastHeard > NET_SILENCE_LIMIT_MS) all = 0;
    });
    return all;
}

i32 Machines_AnyAhead() {
    GameInfoManager* g = GetGameInfoManager();
    auto* local = g ? dynamic_cast<NetMachine*>(g->localMachine) : nullptr;
    if (!local) return 0;
    const u32 mine = local->FrameCount();
    i32 ahead = 0;
    For_Each_Net_Machine([&](NetMachine& m) {
        if (!m.closed && static_cast<i32>(m.FrameCount() - mine) > AHEAD_MARGIN) ahead = 1;
    });
    return ahead;
}
