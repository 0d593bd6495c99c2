/*
 * Keeps the pause flag, the machine that holds the pause and the message line in step. A local
 * toggle blocks until the others acknowledge or the wait ends and only then changes the flag,
 * while a notice from another machine changes it at once. Dropping the holder lifts its pause.
 */
#include "netgame/lockstep/net_pause.h"

#include "control/message/message_lines.h"
#include "core/shell/game_info.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/lockstep/net_wait.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_session.h"
#include "platform/clock.h"

namespace {

constexpr i32 MSG_PAUSED = 28072;
constexpr i32 MSG_RESUMED = 28074;

void Pause_Notice(u8* out, void* context) {
    Make_Netdata(*static_cast<const i32*>(context), nullptr, out);
}

void Show_Pause_State() {
    ShowMessageById(Net_Session.paused ? MSG_PAUSED : MSG_RESUMED);
}

}  // namespace

void NetTogglePause() {
    if (!Is_Network_Game()) return;
    NetLockstepState& s = Net_Lockstep;
    const u8 wasPaused = Net_Session.paused;
    // The limit blocks only a new pause: with four taken and the game still paused, the toggle
    // goes on and resumes.
    if (s.pauseCount >= NET_PAUSES_PER_GAME && !wasPaused) return;
    i32 type = wasPaused ? NETMSG_RESUME : NETMSG_PAUSE;
    // Unbounded, one machine that never answers would hold this one here
    // for good: it is given as long as a leave.
    const u32 start = timeGetTime();
    s.pauseNoticeTime = start;
    // The result is not looked at, since the toggle goes ahead after a timeout too. The notice
    // reads type through its address, which stays valid because the call blocks.
    Net_Notify_Until_Answered(s.pauseAcknowledged, start, NET_PAUSE_WAIT_LIMIT_MS, Pause_Notice,
                              &type);
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    // Acknowledgements left standing would make the next toggle take these machines as answered
    // and send them nothing.
    for (u8& a : s.pauseAcknowledged) a = 0;
    s.pauseNoticeTime = 0;
    if (!wasPaused) ++s.pauseCount;
    Net_Session.paused = !wasPaused;
    s.pausedBy = Net_Session.paused ? Net_Local_Sender() : -1;
    Show_Pause_State();
}

void Net_Apply_Pause_Notice(i32 type, i32 s) {
    NetLockstepState& l = Net_Lockstep;
    const u8 pause = type == NETMSG_PAUSE;
    // A repeated notice ends here, so one that is sent again while its answer is under way does
    // not use up a second pause.
    if (Net_Session.paused == pause) return;
    if (pause) {
        const NetMachine* m = s >= 0 && s < NET_MACHINE_SLOTS ? Machine_Of(s) : nullptr;
        // These checks apply to pausing only; a resume is taken from whichever machine sends it,
        // not just from the holder.
        if (!m || m->closed || l.pausesTaken[s] >= NET_PAUSES_PER_GAME) return;
        ++l.pausesTaken[s];
    }
    Net_Session.paused = pause;
    l.pausedBy = pause ? s : -1;
    Show_Pause_State();
}

void Net_Pause_Holder_Dropped(i32 s) {
    if (!Net_Session.paused || Net_Lockstep.pausedBy != s) return;
    Net_Session.paused = 0;
    Net_Lockstep.pausedBy = -1;
    Show_Pause_State();
}

void Net_Pause_Acknowledged(i32 s) {
    if (s >= 0 && s < NET_MACHINE_SLOTS) Net_Lockstep.pauseAcknowledged[s] = 1;
}
