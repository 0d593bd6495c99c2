// Two closed machines over the two-team command world: machine 0 the local
// player's, machine 1 a computer player's, each with its team. Reports of
// bad lists are recorded, and a hash of what the lists can change (the
// units' positions and orders, the instance count) shows a refused list
// changed nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/save/save_load_manager.h"
#include "core/shell/shell_globals.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "tests/control/cmd_world.h"
#include "tools/records/command_records.h"
#include "world/map/team_setup.h"

namespace machine_test {

using cmd_test::OrderedUnit;

class StubTeam : public Team {
  public:
    explicit StubTeam(i32 n = 0, i32 computer = 0) : number(n), computer(computer) {}
    i32 Number() const override { return number; }
    i32 Kind() const override { return 0; }
    i32 IsComputer() const override { return computer; }
    i32 IsAllied(i32) const override { return 0; }
    void DrawStatusLine(i32, i32, i32, i32) override {}
    i32 SL(SaveLoadManager* s) override { return s->SL4(&number) && s->SL4(&computer); }
    i32 number;
    i32 computer;
};

inline std::vector<std::pair<i32, i32>> g_reports;  // (suspect, code)

class MachineWorld : public cmd_test::CmdWorld {
  protected:
    void SetUp() override {
        CmdWorld::SetUp();
        g_reports.clear();
        Machine_Hooks = {};
        Machine_Hooks.informCheater = [](i32 s, i32 code) { g_reports.push_back({s, code}); };
        Install_Machines();
        GameInfoManager* g = GetGameInfoManager();
        g->teamCount = 0;
        g->machineCount = 0;
        g->AddTeam(new StubTeam(0, 0));
        g->AddTeam(new StubTeam(1, 1));
        g->localTeam = g->teams[0];
        MakeTeamInfo slot{};
        slot.local = 1;
        slot.teamNumber = 0;
        m0 = new NetMachine(slot);
        slot.local = 0;
        slot.computer = 1;
        slot.teamNumber = 1;
        m1 = new NetMachine(slot);
    }
    void TearDown() override {
        Machine_Hooks = {};
        GameTick = 0;
        CmdWorld::TearDown();
    }

    // One list as a command block from the machine, run at the frame (lists
    // run at the game's frame).
    void Receive_And_Run(i32 machine, const std::string& list, u32 frame, i32 cut = 0) {
        std::string payload = std::string(1, '\1') + list;
        Queue_Net_Command_Batch(machine, reinterpret_cast<const u8*>(payload.data()),
                                static_cast<i32>(payload.size()) - cut);
        GameTick = frame;
        Machines_SetClosedFrames(frame);
        Machines_ProcessCommands();
    }

    u64 State_Hash() const {
        u64 h = 1469598103934665603ull;
        auto mix = [&h](i64 v) {
            for (int i = 0; i < 8; ++i) {
                h ^= static_cast<u8>(v >> (8 * i));
                h *= 1099511628211ull;
            }
        };
        mix(_InstCount);
        for (const auto& u : units) {
            i16 at[3];
            u->GetPosition(at);
            mix(at[0]);
            mix(at[1]);
            mix(at[2]);
            if (auto* o = dynamic_cast<OrderedUnit*>(u.get())) {
                for (const OrderedUnit::Order& order : o->orders) {
                    mix(order.how);
                    mix(order.cmd.code);
                    mix(order.cmd.unit);
                    mix(order.cmd.param1);
                    mix(order.cmd.x);
                    mix(order.cmd.y);
                }
            }
        }
        return h;
    }

    NetMachine* m0 = nullptr;
    NetMachine* m1 = nullptr;
};

// A list of one code from the issuer for the actors, tick and tail given.
inline CmdListRecord List(i32 issuer, i32 code, std::vector<u16> actors, i32 tick,
                          std::string tail = "", u8 kind = 0) {
    CmdListRecord r;
    r.n = static_cast<u8>(actors.size());
    r.issuer = static_cast<u8>(issuer);
    r.tick = tick;
    r.kind = kind;
    r.code = code;
    r.actors = std::move(actors);
    r.tail = std::move(tail);
    return r;
}

// One command of a code that carries no actor list (categories 1 and 11).
inline CmdListRecord Single(i32 issuer, i32 code, i32 tick, std::string tail) {
    CmdListRecord r = List(issuer, code, {}, tick, std::move(tail));
    r.n = 1;
    return r;
}

}  // namespace machine_test
