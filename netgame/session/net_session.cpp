/*
 * Holds the state of the network game and derives the numbers the lockstep needs: the command
 * frame, the delay for a latency level and the count of live remote machines. NetReset clears the
 * game's counters, slots and set-up, while the transport, the host flag, the send hooks and the
 * local player's id stay as they were. Locks and counters are shared with the senders and the
 * ring.
 */
#include "netgame/session/net_session.h"

#include "control/command/cmd_list.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/base/engine_clock.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/machine/net_machine.h"
#include "netgame/ring/net_hold.h"
#include "netgame/ring/net_ring.h"
#include "netgame/session/net_send.h"
#include "netgame/setup/net_start.h"
#include "platform/clock.h"

NetSessionState Net_Session;
std::recursive_mutex Net_Ring_Lock;
std::recursive_mutex Net_State_Lock;

namespace {

// The delay at the frame rate of a fresh game: 24 frames at 30 a second.
constexpr u32 NET_RESET_DELAY_FRAMES = 24;
constexpr u32 NET_DELAY_BASE_RATE = 30;

struct NetLatencyStep {
    i32 highestLevel;
    u32 serial;  // serial, modem and TCP/IP
    u32 ipx;
};
constexpr NetLatencyStep NET_LATENCY_STEPS[] = {
    {0, 8, 4}, {60, 12, 6}, {120, 16, 8}, {180, 24, 12}, {255, 32, 16}};

}  // namespace

i32 NetIsHost() {
    return Net_Session.host;
}

void Set_Net_Sync_Flag() {
    Net_Session.syncFlag = 1;
}

void DoNothing() {}

i32 NetReset() {
    // The state lock comes before the ring lock. Code that takes both in the opposite order could
    // deadlock with this.
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    std::lock_guard<std::recursive_mutex> ring(Net_Ring_Lock);
    NetHold_Reset();
    NetRing_Reset();
    NetSessionState& s = Net_Session;
    GameTick = 0;
    // Both start equal: 24 frames at a rate of 30, 12 at a rate of 15.
    s.netDelay = s.allowedFrame = Get_Frame_Rate() * NET_RESET_DELAY_FRAMES / NET_DELAY_BASE_RATE;
    s.gameStamp = 0;
    s.sentCount = s.lastBlockFrame = s.lastBlockFirstTick = 0;
    s.commandsSent = s.syncFlag = s.gameStarted = 0;
    s.leaving = s.paused = s.lost = s.stop = 0;
    s.sendCounter = 0;
    s.resendFirst = 0;
    s.resendMachine = 255;
    s.resendTime = 0;
    for (NetSlot& slot : s.gameSlots) slot = {};
    s.setup = {};
    for (u8& p : s.loadProgress) p = 0;
    s.received = s.sent = s.malformed = 0;
    Net_Reset_Send_Reports();
    NetLockstep_Reset();
    s.lastLostCheck = timeGetTime();
    NetReset_Switches(0);
    return 1;
}

// With GameTick 100 and a delay of 24 the frame starts at 124; a ring block whose first list is
// for tick 120 then lowers it to 119. The lowering comes last, so it can also take the frame below
// the local machine's own.
u32 NetCommandFrame() {
    std::lock_guard<std::recursive_mutex> ring(Net_Ring_Lock);
    u32 f = GameTick + Net_Session.netDelay;
    GameInfoManager* g = GetGameInfoManager();
    if (auto* local = g ? dynamic_cast<NetMachine*>(g->localMachine) : nullptr)
        if (local->frameCount > f) f = local->frameCount;
    NetRing_ForEach(
        [](const u8* m, void* context) {
            u32& frame = *static_cast<u32*>(context);
            // Skips the count byte that follows the header to reach the first list.
            const u8* list = m + NET_HEADER_SIZE + 1;
            if (m[NET_HEADER_SIZE] == 0 || CmdList_Code(list) == CMD_LIST_VOID_CODE) return;
            const u32 tick = static_cast<u32>(CmdList_Tick(list));
            // The ticks are unsigned, so tick 0 gives 0 instead of wrapping round.
            if (frame >= tick) frame = tick > 0 ? tick - 1 : 0;
        },
        &f);
    return f;
}

u32 Latency_Delay_Of(i32 level) {
    const u8 t = Net_Session.transport;
    if (t < TRANSPORT_SERIAL || t > TRANSPORT_IPX_DATAGRAM) return Net_Session.netDelay;
    // Preset to the highest step, which therefore also serves levels above 255.
    u32 k = t == TRANSPORT_IPX_DATAGRAM ? NET_LATENCY_STEPS[4].ipx : NET_LATENCY_STEPS[4].serial;
    for (const NetLatencyStep& step : NET_LATENCY_STEPS) {
        // The first step that reaches the level wins: level 100 falls under 120, giving 16 for
        // serial or 8 for IPX.
        if (level <= step.highestLevel) {
            k = t == TRANSPORT_IPX_DATAGRAM ? step.ipx : step.serial;
            break;
        }
    }
    // Multiplies first, because a rate below 30 divided by 30 would be 0. At a rate of 15, step 16
    // gives 8 frames.
    return Get_Frame_Rate() * k / NET_DELAY_BASE_RATE;
}

void Latency_Level_To_Delay(i32 level) {
    const u32 delay = Latency_Delay_Of(level);
    if (delay != Net_Session.netDelay) Net_Session.netDelay = delay;
}

u8 Net_Local_Sender() {
    GameInfoManager* g = GetGameInfoManager();
    if (!g || !g->localMachine) return 255;
    return static_cast<u8>(g->localMachine->Number());
}

i32 Net_Remote_Machines() {
    GameInfoManager* g = GetGameInfoManager();
    i32 n = 0;
    for (i32 i = 0; g && i < g->machineCount; ++i) {
        auto* m = dynamic_cast<NetMachine*>(g->machines[i]);
        if (m && !m->closed) ++n;
    }
    return n;
}
