// Machines A, B and C over the two-team command world for the votes: their
// teams named, the machine hooks installed, and the defeats, hero items
// released and error reports recorded; messages sent are answered as a
// leave's would be.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/command/cmd_list.h"
#include "core/object/cmd.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "netgame/lockstep/lockstep_install.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/lockstep/net_frame.h"
#include "netgame/lockstep/net_leave.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/machine_drop.h"
#include "netgame/vote/net_vote.h"
#include "tests/netgame/lockstep_texts.h"
#include "tests/netgame/machine_fixture.h"

namespace vote_test {

using namespace machine_test;
using lockstep_test::Set_Lockstep_Texts;
using lockstep_test::Shown_Lines;

inline constexpr const char* NAMES[] = {"Ann", "Bob", "Cid"};

class PlayerTeam : public StubTeam {
  public:
    PlayerTeam(i32 n, const char* name) : StubTeam(n, 0), name(name) {}
    const char* PlayerName() const override { return name; }
    const char* name;
};

struct Defeat {
    i32 team, delay, silent;
};
inline std::vector<std::string> g_errors;
inline std::vector<i32> g_errorCodes;  // the code of each report, in order
inline std::vector<Defeat> g_defeats;
inline std::vector<i32> g_released;

class Vote : public cmd_test::CmdWorld {
  protected:
    void SetUp() override {
        CmdWorld::SetUp();
        ASSERT_EQ(Scheduler_Init(500), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 100000);
        g_errors.clear();
        g_errorCodes.clear();
        g_defeats.clear();
        g_released.clear();
        Machine_Hooks = {};
        Install_Machines();
        Install_Net_Lockstep();
        Machine_Hooks.sendErrorReport = [](i32 code, const char* t) {
            g_errors.push_back(t);
            g_errorCodes.push_back(code);
        };
        Lockstep_Hooks.defeatTeam = [](i32 t, i32 d, i32 s) { g_defeats.push_back({t, d, s}); };
        Lockstep_Hooks.releaseHeroItems = [](i32 t) { g_released.push_back(t); };
        Net_Session.sendToMachine = [](u8* m, i32 machine) {
            if (Net_Message_Type(m) == NETMSG_LEAVE) Net_Leave_Answered(machine);
            return 1;
        };
        Set_Lockstep_Texts();
        ResetMessageLines();
        GameLoopState = LOOP_NEW_GAME;
    }
    void TearDown() override {
        Net_Session = {};
        NetReset();
        GameTick = 0;
        GameLoopState = LOOP_NEW_GAME;
        Lockstep_Hooks = {};
        Machine_Hooks = {};
        ResetMessageLines();
        ErrorMsgCount = 0;
        Scheduler_Shutdown();
        CmdWorld::TearDown();
    }

    // Machines A, B, C as seen on the machine of number local: the others
    // are live; the frame counter at 20.
    void Make_Game(i32 local) {
        NetReset();
        GameInfoManager* g = GetGameInfoManager();
        g->teamCount = g->machineCount = 0;
        for (i32 i = 0; i < 3; ++i) {
            g->AddTeam(new PlayerTeam(i, NAMES[i]));
            MakeTeamInfo slot{};
            slot.teamNumber = i;
            slot.local = i == local;
            m[i] = new NetMachine(slot);
            m[i]->closed = i == local;
        }
        g->localTeam = g->teams[local];
        g->remoteMachineCount = 2;
        GameTick = 20;
    }
    // A network command of machine k due at tick, put straight into k's
    // queue as its block would.
    void Queue_From(i32 k, i32 code, i32 mask, i32 weight, i32 tick) {
        Cmd c = {};
        c.code = code;
        c.team = static_cast<u8>(k);
        c.unit = k;
        c.param2 = mask;
        c.param3 = weight;
        c.executeTick = tick;
        u8 list[CMD_LIST_ROOM] = {};
        Cmd2CmdList(&c, list, 1);
        m[k]->Enqueue(list);
    }
    // Runs n ticks: the machines' lists, then the scheduler.
    void Run_Ticks(i32 n) {
        for (i32 i = 0; i < n; ++i) {
            ++GameTick;
            Machines_ProcessCommands();
            ProcessAllTasks();
        }
    }
    // The network commands of a code waiting in machine k's queue.
    std::vector<Cmd> Queued(i32 k, i32 code) {
        std::vector<Cmd> out;
        MachineCmdQueue* q = m[k]->Queue();
        for (i32 i = q->readIndex; i != q->writeIndex; i = (i + 1) % MACHINE_QUEUE_ENTRIES) {
            Cmd cmds[CMD_UNPACK_ROOM] = {};
            i32 n = 0;
            if (CmdList_Code(q->entries[i]) != code) continue;
            if (CmdList2Cmd(cmds, q->entries[i], CMD_LIST_ROOM, &n) && n == 1)
                out.push_back(cmds[0]);
        }
        return out;
    }

    NetMachine* m[3] = {};
};

}  // namespace vote_test
