// A three-machine network game on a driven clock for the lockstep tests:
// machine 0 is the local player's, 1 and 2 remote humans, TCP/IP at 24
// frames a second. What the local machine sends goes to a recorder; the
// machines in `answering` answer pause and leave notices at once, as their
// receive side would. The scheduler runs, so leave jobs can be stepped.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/command/command_queue.h"
#include "control/message/message_lines.h"
#include "control/text/text_tables.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_state.h"
#include "engine/base/engine_clock.h"
#include "engine/memory/heap.h"
#include "netgame/lockstep/lockstep_install.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/lockstep/net_frame.h"
#include "netgame/lockstep/net_leave.h"
#include "netgame/lockstep/net_pause.h"
#include "platform/clock.h"
#include "tests/netgame/lockstep_texts.h"
#include "tests/netgame/net_session_fixture.h"

namespace lockstep_test {

constexpr u32 CLOCK_START = 100000;

struct Sent {
    i32 type;
    i32 machine;
};
inline std::vector<Sent> g_sent;
inline std::set<i32> g_answering;

class HumanTeam : public Team {
  public:
    explicit HumanTeam(i32 n) : number(n) {}
    i32 Number() const override { return number; }
    i32 Kind() const override { return 0; }
    i32 IsComputer() const override { return 0; }
    i32 IsAllied(i32) const override { return 0; }
    void DrawStatusLine(i32, i32, i32, i32) override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 number;
};

class Lockstep : public net_test::NetGame {
  protected:
    void SetUp() override {
        NetGame::SetUp();
        ASSERT_NE(Init_Mem(16 << 20, 16 << 20, 20000), 0u);
        ASSERT_EQ(Scheduler_Init(500), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 1000);
        savedRate = EngineClock.fps;
        savedMs = EngineClock.msPerFrame;
        Set_Frame_Rate(24);
        Platform_Clock_Drive(CLOCK_START);
        Install_Net_Lockstep();
        Net_Session.transport = TRANSPORT_UDP;
        NetLockstep_Reset();
        Set_Lockstep_Texts();
        Message_Lines = {};
        ResetMessageLines();
        gCommandQueue.Reset(0);
        gCommandQueue.Open();
        g_sent.clear();
        g_answering.clear();
        Net_Session.sendToMachine = [](u8* m, i32 machine) {
            const i32 type = Net_Message_Type(m);
            g_sent.push_back({type, machine});
            if (!g_answering.count(machine)) return 1;
            if (type == NETMSG_PAUSE || type == NETMSG_RESUME) Net_Pause_Acknowledged(machine);
            if (type == NETMSG_LEAVE) Net_Leave_Answered(machine);
            return 1;
        };
        for (i32 i = 0; i < 3; ++i) gim->AddTeam(new HumanTeam(i));
        gim->localTeam = gim->teams[0];
        local = Add_Machine(net_test::LOCAL_ID);
        gim->localMachine = local;
        b = Add_Machine(601);
        c = Add_Machine(602);
        GameLoopState = LOOP_NEW_GAME;
    }
    void TearDown() override {
        gCommandQueue.Reset(0);
        ResetMessageLines();
        ErrorMsgCount = 0;
        Platform_Clock_Release();
        EngineClock.fps = savedRate;
        EngineClock.msPerFrame = savedMs;
        GameLoopState = LOOP_NEW_GAME;
        Scheduler_Shutdown();
        End_Mem();
        NetGame::TearDown();
    }

    // The battle's start with delay 6 at frame f: every machine at f + 6 and
    // heard from now, the clock allowed to run.
    void Start_At(u32 f) {
        GameTick = f;
        Net_Session.netDelay = 6;
        for (NetMachine* m : {local, b, c}) m->SetFrame(f + 6, 0);
        Machines_Start();
        Net_Session.allowedFrame = f;
        Set_Net_Sync_Flag();
    }
    // One tick's network step after ms milliseconds; the remote machines
    // were heard from meanwhile unless silent.
    void Step(u32 ms, std::initializer_list<NetMachine*> heard = {}) {
        SchedulerLastTick = GameTick;  // the tick's pass has run
        Platform_Clock_Advance(ms);
        for (NetMachine* m : heard) m->lastHeard = timeGetTime();
        Net_Game_Frame_Update();
    }
    // Runs the scheduler's passes for n ticks.
    void Run_Ticks(u32 n) {
        for (u32 i = 0; i < n; ++i) {
            ++GameTick;
            ProcessAllTasks();
        }
    }
    std::vector<Sent> Sent_Of(i32 type) const {
        std::vector<Sent> out;
        for (const Sent& s : g_sent)
            if (s.type == type) out.push_back(s);
        return out;
    }

    NetMachine* local = nullptr;
    NetMachine* b = nullptr;
    NetMachine* c = nullptr;

  private:
    u32 savedRate = 0;
    u32 savedMs = 0;
};

}  // namespace lockstep_test
