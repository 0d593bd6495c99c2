// One tick of a network game against the same tick of a single game. The
// network tick: the frame timer's step, the command frame over 99 command
// blocks waiting in the outgoing ring for acknowledgement, a frame report
// to each of 8 remote machines, a command block from each of them through
// the dispatch (sequence, frame, queueing, acknowledgement), and every
// machine's lists due at the frame. The single game runs the same 9
// machines' lists, queued directly, at the same frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "bench/ratio.h"
#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/base/engine_clock.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/lockstep/net_frame.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/receive/net_sync.h"
#include "netgame/ring/net_ring.h"
#include "netgame/session/net_install.h"
#include "netgame/session/net_session.h"
#include "platform/clock.h"
#include "world/map/team_setup.h"

namespace {

constexpr i32 kMachines = 9;
constexpr i32 kPending = 99;
constexpr i32 kLocalId = 100;
constexpr u32 kStamp = 0x1234;
constexpr u32 kFarTick = 0x40000000;

// One list of one network command of machine k due at tick: the machine
// drop's hero-item return, which runs nothing without the teams.
void Make_List(i32 k, u32 tick, u8* list) {
    Cmd c = {};
    c.code = 11005;
    c.team = static_cast<u8>(k);
    c.executeTick = static_cast<i32>(tick);
    Cmd2CmdList(&c, list, 1);
}

// A whole command block of machine k: one list, sequence and command frame.
i32 Make_Block(i32 k, u32 sequence, u32 frame, u32 tick, u8* out) {
    u8 list[CMD_LIST_ROOM] = {};
    Make_List(k, tick, list);
    const i32 size = Cmd_PacketSize(list);
    const i32 length = NET_HEADER_SIZE + 1 + size;
    NetMessageHeader h = {NET_MAGIC,
                          kStamp,
                          NETMSG_COMMAND_BLOCK,
                          static_cast<u8>(k),
                          0,
                          sequence,
                          frame,
                          static_cast<u16>(length),
                          0,
                          0};
    Net_Write_Header(out, h);
    out[NET_HEADER_SIZE] = 1;
    std::memcpy(out + NET_HEADER_SIZE + 1, list, static_cast<size_t>(size));
    return length;
}

void Make_Game(bool network) {
    if (!GetGameInfoManager()) CreateGameInfoManager();
    GameInfoManager* g = GetGameInfoManager();
    g->DeleteAll();
    g->Reset();
    g->gameType = network ? GAME_NETWORK : GAME_SKIRMISH;
    Machine_Hooks = {};
    Install_Net_Session();
    Net_Session = {};
    NetReset();
    Net_Session.localPlayerId = kLocalId;
    Net_Session.gameStamp = kStamp;
    Net_Session.netDelay = 6;
    Net_Session.sendToMachine = [](u8* m, i32) { return m[0] != 0 ? 1 : 0; };
    Net_Session.syncFlag = 1;
    for (i32 k = 0; k < kMachines; ++k) {
        MakeTeamInfo t{};
        t.teamNumber = k;
        t.playerId = k == 0 ? kLocalId : 200 + k;
        t.local = k == 0;
        auto* m = new NetMachine(t);
        m->SetFrame(0, 0);
    }
    GameTick = 0;
}

void Fill_Ring() {
    NetRing_Reset();
    u8 m[NET_MESSAGE_SIZE] = {};
    for (i32 i = 0; i < kPending; ++i) {
        Make_Block(0, static_cast<u32>(i + 1), 0, kFarTick + static_cast<u32>(i), m);
        NetRing_Push(m);
    }
}

void BM_LockstepTick(benchmark::State& state) {
    Platform_Clock_Drive(1000);
    Set_Frame_Rate(24);
    const u32 period = 1000 / Get_Frame_Rate();
    // The single game: every machine's list for the next frame queued
    // straight into it, then the frame's lists run.
    auto single = [] {
        ++GameTick;
        u8 list[CMD_LIST_ROOM] = {};
        for (i32 k = 0; k < kMachines; ++k) {
            Make_List(k, GameTick, list);
            Queue_Machine_Command(k, list);
        }
        Machines_Tick();
    };
    Make_Game(false);
    const double referenceNs = Reference_Ns(single);
    Make_Game(true);
    Fill_Ring();
    Net_Session.allowedFrame = 1u << 30;
    u8 block[NET_MESSAGE_SIZE] = {};
    GameInfoManager* g = GetGameInfoManager();
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Platform_Clock_Advance(period);
        const u32 before = GameTick;
        Net_Game_Frame_Update();
        benchmark::DoNotOptimize(NetCommandFrame());
        NetReportPass();
        for (i32 k = 1; k < kMachines; ++k) {
            auto* m = static_cast<NetMachine*>(g->machines[k]);
            const u32 due = before + 1 + Net_Session.netDelay;
            const i32 length = Make_Block(k, m->received + 1, due, due, block);
            Net_Dispatch_Message(block, length, NET_PATH_DATAGRAM, 0);
            m->lastHeard = timeGetTime();
        }
        u8 list[CMD_LIST_ROOM] = {};
        Make_List(0, GameTick + Net_Session.netDelay, list);
        Queue_Machine_Command(0, list);
        Machines_ProcessCommands();
        spent += Clock::now() - start;
        if (GameTick != before + 1) {
            state.SkipWithError("the frame clock did not advance");
            break;
        }
    }
    const double ns = std::chrono::duration<double, std::nano>(spent).count() /
                      static_cast<double>(state.iterations());
    state.counters["ratio"] = ns / referenceNs;
    state.counters["reference_ns"] = referenceNs;
    if (NetRing_Count() != kPending) state.SkipWithError("the ring lost its blocks");
    GetGameInfoManager()->DeleteAll();
    Platform_Clock_Release();
}
BENCHMARK(BM_LockstepTick);

}  // namespace
