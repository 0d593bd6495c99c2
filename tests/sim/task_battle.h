// The demo battle for the tests of the units' long tasks: run in a child
// process, its units found by team and kind, ticks run without scripted
// orders, orders given as a player's command gives them, and the sounds the
// units play kept in order.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "units/unit/unit.h"
#include "units/unit/unit_place_hooks.h"

namespace task_battle {

// The demo's neutral horse, a carrier a rider takes over.
constexpr u16 HORSE = 1137;

inline std::vector<std::string>& Sounds() {
    static std::vector<std::string> sounds;
    return sounds;
}

// The first live unit (not a structure) that passes the test, by index.
inline Unit* Find_Unit(const std::function<bool(Unit*)>& test) {
    for (i32 i = 0; i < MAX_INSTANCES; ++i) {
        auto* u = dynamic_cast<Unit*>(InstTbl[i]);
        if (u && u->GetLifeState() == 0 && !u->IsStructure() && test(u)) return u;
    }
    return nullptr;
}

// A fighter of the team: a unit with MP to spend.
inline Unit* Fighter(i32 team) {
    Unit* u = Find_Unit([&](Unit* f) { return f->GetTeam() == team && f->GetMaxMP() > 0; });
    if (!u) std::_Exit(4);
    return u;
}

inline void Set_MP(Unit* u, i32 mp) {
    u->ChangeMP(mp - u->GetMP(), 1);
}

// An order of the unit's own team as a command gives it: immediate orders
// act at once, the others replace its queue.
inline void Order(Unit* u, i32 code, i32 param1 = 0) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = static_cast<i32>(GameTick);
    c.code = code;
    c.team = static_cast<u8>(u->GetTeam());
    c.unit = u->InstanceIndex();
    c.param1 = param1;
    SetCmd2Instance(&c);
}

class Battle {
  public:
    explicit Battle(const std::string& data) {
        Begin_Demo_Battle(battle, data);
        Unit_Place_Hooks.playUnitSound = [](i32 sound, K2Object* unit) {
            Sounds().push_back(std::to_string(sound) + "@" + std::to_string(unit->InstanceIndex()) +
                               "@" + std::to_string(GameTick));
        };
    }
    // One tick: a scheduler pass, and the check after it.
    void Run(
        u32 ticks, const std::function<void()>& after = [] {}) {
        for (u32 i = 0; i < ticks; ++i) {
            battle.Tick(none, &next);
            after();
        }
    }

    // Runs the script's orders on the battle up to the tick.
    void Run_Script(const std::vector<Cmd>& script, u32 until) {
        while (GameTick < until) battle.Tick(script, &scriptNext);
    }

  private:
    Sim_Battle battle;
    std::size_t scriptNext = 0;
    std::vector<Cmd> none;
    std::size_t next = 0;
};

// The body in a child on a fresh demo installation; its standard output.
inline std::string In_Battle(const std::function<void(Battle&)>& body) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::string data = dir.file("demo");
    const ChildResult r = Run_In_Child([&] {
        Battle battle(data);
        body(battle);
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

}  // namespace task_battle
