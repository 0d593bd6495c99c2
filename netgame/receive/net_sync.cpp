/*
 * Runs a background thread that receives waiting datagrams and sends reports to the machines of a
 * network game. NetStartSyncThread picks one of two loops by transport: the datagram loop runs
 * Net_Sync_Pass, which empties the socket and at intervals calls NetReportPass, while the other
 * loop only calls NetReportPass. Both loops end on the stop flag in Net_Session, which
 * NetStopThreads sets before it waits for threadEnded under endedLock. Starting does not clear
 * that flag, so it must be clear beforehand or the loop ends at once.
 */
#include "netgame/receive/net_sync.h"

#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/receive/net_receive.h"
#include "netgame/ring/net_ring.h"
#include "netgame/session/net_session.h"
#include "platform/clock.h"
#include "platform/input_event.h"
#include "platform/net_socket.h"

bool Net_Sync_Thread_Enabled = false;

namespace {

HANDLE syncEvent = nullptr;
std::thread syncThread;
// Set when the thread's function returns, so the stop can wait with a limit.
std::mutex endedLock;
std::condition_variable endedChanged;
bool threadEnded = true;

std::atomic<u32> passCount{0};
u32 reportFrame = 0;
u32 reportTime = 0;

// The flag is a plain byte shared between threads, so this read and the store in NetStopThreads
// both go through atomic_ref.
bool Stop_Requested() {
    return std::atomic_ref<u8>(Net_Session.stop).load() != 0;
}

// The wait between passes: the event for at most ms, slept with poll() so
// that a driven test clock does not move. True to run the pass's work, false
// to go straight to the next pass (signalled) or to end (no event).
enum class Wait { TimedOut, Signalled, Failed };
Wait Sync_Wait(u32 ms) {
    if (!syncEvent) return Wait::Failed;
    // With a timeout of 0 this only tests the event; a signal raised during the poll below is seen
    // at the next call.
    if (MsgWaitForMultipleObjects(1, &syncEvent, 0, 0, 0) == WAIT_OBJECT_0) return Wait::Signalled;
    poll(nullptr, 0, static_cast<int>(ms));
    return Wait::TimedOut;
}

void Datagram_Sync_Thread() {
    while (!Stop_Requested()) {
        const Wait w = Sync_Wait(NET_SYNC_WAIT_MS);
        if (w == Wait::Signalled) continue;
        if (w == Wait::Failed) break;
        Net_Sync_Pass();
    }
}

void DirectPlay_Sync_Thread() {
    while (!Stop_Requested()) {
        const Wait w = Sync_Wait(NET_DIRECTPLAY_SYNC_WAIT_MS);
        if (w == Wait::Signalled) continue;
        if (w == Wait::Failed) break;
        if (battleRunning) NetReportPass();
    }
}

void Mark_Ended(bool ended) {
    std::lock_guard<std::mutex> hold(endedLock);
    threadEnded = ended;
    endedChanged.notify_all();
}

// The machines that are closed, but for the one numbered as the neutral team.
u8 Closed_Mask() {
    GameInfoManager* g = GetGameInfoManager();
    const Team* neutral = g ? g->FindNeutralTeam() : nullptr;
    const i32 neutralNumber = neutral ? neutral->Number() : -1;
    u8 mask = 0;
    for (i32 i = 0; g && i < g->machineCount; ++i) {
        auto* m = dynamic_cast<NetMachine*>(g->machines[i]);
        if (m && m->closed && m->Number() != neutralNumber) mask |= Machine_Bit(m->Number());
    }
    return mask;
}

// The payload holds m's received value in bytes 0 to 3, the sent count in 4 to 7 and the closed
// mask in byte 8. The first word differs by machine, so the message is built anew for each
// receiver.
void Send_Frame_Report(NetMachine& m, u8 closedMask) {
    u8 payload[NETPAY_FRAME_REPORT];
    Poke_I32(payload, static_cast<i32>(m.received));
    Poke_I32(payload + 4, static_cast<i32>(Net_Session.sentCount));
    payload[8] = closedMask;
    u8 out[NET_MESSAGE_SIZE];
    Make_Netdata(NETMSG_FRAME_REPORT, payload, out);
    if (Net_Session.sendToMachine) Net_Session.sendToMachine(out, m.Number());
}

}  // namespace

i32 NetStartSyncThread() {
    const u8 t = Net_Session.transport;
    // A thread that has ended but was not joined still counts as joinable, so a new start is
    // refused until NetStopThreads has run.
    if (!Net_Sync_Thread_Enabled || t < TRANSPORT_SERIAL || t > TRANSPORT_IPX_DATAGRAM ||
        syncThread.joinable())
        return 0;
    // Without the game's socket there is nothing to read or to report through.
    const bool datagrams = t == TRANSPORT_UDP || t == TRANSPORT_IPX_DATAGRAM;
    if (datagrams && !NetSocketIsOpen()) return 0;
    Net_Receive_Reset();
    if (!syncEvent) syncEvent = CreateEventA(nullptr, 0, 0, nullptr);
    if (!syncEvent) return 0;
    passCount = 0;
    // This must come before the thread is made: set afterwards, it could overwrite the true of a
    // thread that ended quickly, and the stop would then wait its full limit.
    Mark_Ended(false);
    syncThread = std::thread([datagrams] {
        if (datagrams)
            Datagram_Sync_Thread();
        else
            DirectPlay_Sync_Thread();
        Mark_Ended(true);
    });
    return 1;
}

// Call it without Net_State_Lock held: a pass takes that lock and could not finish while the
// caller waits here.
i32 NetStopThreads() {
    std::atomic_ref<u8>(Net_Session.stop).store(1);
    if (syncThread.joinable()) {
        std::unique_lock<std::mutex> hold(endedLock);
        const bool ended = endedChanged.wait_for(
            hold, std::chrono::milliseconds(NET_THREAD_STOP_WAIT_MS), [] { return threadEnded; });
        hold.unlock();
        // A thread that did not end in time is forgotten, as its handle is.
        if (ended)
            syncThread.join();
        else
            syncThread.detach();
    }
    return 1;
}

bool NetSyncThreadRunning() {
    return syncThread.joinable();
}

void Net_Sync_Pass() {
    while (Net_Receive_Datagram_Step() != NET_STEP_NONE_WAITING) {
    }
    // fetch_add gives the count before this pass, so passes 0, 9, 18 and so on may report. At 9 ms
    // a wait that is about every 81 ms, close to the 80 ms of the other loop.
    const u32 pass = passCount.fetch_add(1);
    if (battleRunning && pass % NET_SYNC_REPORT_PASSES == 0 && !Net_Session.leaving &&
        GameLoopState == LOOP_NEW_GAME)
        NetReportPass();
}

void NetReportPass() {
    // The state lock is taken first and the ring lock inside it, by NetResendRange; the opposite
    // order in another thread could deadlock.
    std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
    NetSessionState& s = Net_Session;
    reportFrame = GameTick;
    reportTime = timeGetTime();
    const u32 cf = NetCommandFrame();
    // With tick 100 and a delay of 8 the command frame is expected at 108; if it is still 105
    // after commands were sent, the last block is sent again.
    const bool resend = s.commandsSent && cf != GameTick + s.netDelay;
    // Cleared so that one sending leads to one round of resends; later passes send plain reports
    // until it is set again.
    if (resend) s.commandsSent = 0;
    Machines_SetClosedFrames(cf);
    const u8 closedMask = Closed_Mask();
    GameInfoManager* g = GetGameInfoManager();
    const i32 local = g && g->localMachine ? g->localMachine->Number() : 0;
    // Begins with the machine after the local one and wraps round, so the local number itself
    // comes last, at k equal to MAX_MACHINES.
    for (i32 k = 1; k <= MAX_MACHINES; ++k) {
        NetMachine* m = Machine_Of((local + k) % MAX_MACHINES);
        if (!m || m->closed) continue;
        // First and last are both the sent count, which selects just the newest block. When the
        // ring no longer holds it or the send fails, the result is 0 and the machine gets a frame
        // report instead.
        if (resend && NetResendRange(m->Number(), s.sentCount, s.sentCount)) continue;
        Send_Frame_Report(*m, closedMask);
    }
}

u32 Net_Sync_Pass_Count() {
    return passCount.load();
}
