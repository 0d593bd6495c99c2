/*
 * Takes this machine out of a network battle in two stages: a blocking round of notices to the
 * other machines, then a task that switches the outer loop some ticks later. Answers are recorded
 * through Net_Leave_Answered while the round waits, and the outer state and the report flag travel
 * to the task packed into its pointer argument.
 */
#include "netgame/lockstep/net_leave.h"

#include <algorithm>
#include <cstdint>

#include "core/defs/le_bytes.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/lockstep/net_frame.h"
#include "netgame/lockstep/net_wait.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/machine_drop.h"
#include "platform/clock.h"

namespace {

constexpr i32 RESULT_REPORT_LEFT = 2;
// The leave job's value: the outer state, and the report flag above it.
constexpr u32 LEAVE_REPORT_BIT = 0x10000;

void Leave_Notice(u8* out, void*) {
    GameInfoManager* g = GetGameInfoManager();
    auto* local = g ? dynamic_cast<NetMachine*>(g->localMachine) : nullptr;
    u8 payload[NETPAY_TWO_WORDS] = {};
    Poke_I32(payload, static_cast<i32>(local ? local->playerId : 0));
    Poke_I32(payload + 4, static_cast<i32>(NetCommandFrame()));
    Make_Netdata(NETMSG_LEAVE, payload, out);
}

i32 Leave_Job(Task* task) {
    const u32 value = static_cast<u32>(reinterpret_cast<uintptr_t>(task->firstArg));
    GameLoopState = static_cast<i32>(value & 0xFFFF);
    if ((value & LEAVE_REPORT_BIT) && Lockstep_Hooks.sendGameResultReport)
        Lockstep_Hooks.sendGameResultReport(RESULT_REPORT_LEFT);
    return 0;
}

}  // namespace

i32 Net_Leave_Game(i32 outerState, i32 reportFlag) {
    NetLockstepState& s = Net_Lockstep;
    s.leaveStart = timeGetTime();
    {
        std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
        Net_Session.leaving = 1;
    }
    // The flag is set even when the wait ran out, so a second call does not wait again. A machine
    // that was voted out sets it beforehand and so sends no notices.
    if (!s.leaveDone) {
        Net_Notify_Until_Answered(s.leaveAnswered, s.leaveStart, NET_LEAVE_WAIT_LIMIT_MS,
                                  Leave_Notice, nullptr);
        s.leaveDone = 1;
    }
    Machines_DropAllRemote();
    // With the command frame at 105 and the tick at 100 the job waits 6 ticks. A command frame
    // behind the tick turns negative through the signed cast, and the maximum below raises it to
    // 1.
    const i32 ahead = static_cast<i32>(NetCommandFrame() - GameTick) + 1;
    // The state keeps the low 16 bits and the flag sits just above them: state 6 with a report
    // becomes 0x10006, which Leave_Job splits again.
    const u32 value = (static_cast<u32>(outerState) & 0xFFFF) | (reportFlag ? LEAVE_REPORT_BIT : 0);
    AddTask(Leave_Job, reinterpret_cast<void*>(static_cast<uintptr_t>(value)), nullptr,
            static_cast<u32>(std::max(1, ahead)));
    return 1;
}

void Net_Leave_Answered(i32 s) {
    // An index outside 0 to 8 would write past the array, so it is ignored.
    if (s >= 0 && s < NET_MACHINE_SLOTS) Net_Lockstep.leaveAnswered[s] = 1;
}

void Register_Leave_Job() {
    Register_Job(JOB_NET_LEAVE, Leave_Job);
}
