// Attack orders of any kind, slot and target, from any unit or none, sent
// through the players' command path into the demo fight: whatever they name
// (a slot outside the set, a target that is a bullet, gone or never was),
// the battle goes on without a fatal stop, and the fight still ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_commands.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_fight.h"

namespace {

using test_support::Fatal;

// The test's own generator: the orders never use the game's.
struct Lcg {
    u32 state = 12345;
    i32 Next(i32 span) {
        state = state * 1664525u + 1013904223u;
        return static_cast<i32>((state >> 8) % static_cast<u32>(span));
    }
};

constexpr i32 ATTACK_CODES[] = {2000, 2001, 2008, 7000, 8000, 12000, 5013};
constexpr u8 DELIVERIES[] = {CMD_REPLACE, CMD_APPEND, CMD_PUSH, CMD_NO_FORWARD};
constexpr u32 FUZZ_TICKS = 1500;
constexpr i32 PER_TICK = 3;

Cmd Any_Attack(Lcg& r, u32 tick) {
    Cmd c{};
    c.delivery = DELIVERIES[r.Next(4)];
    c.executeTick = static_cast<i32>(tick);
    c.code = ATTACK_CODES[r.Next(7)];
    c.unit = r.Next(40);  // units, bullets and free indexes alike
    // Targets and slots around and far outside what exists.
    c.param1 = r.Next(4) == 0 ? r.Next(70000) - 5000 : r.Next(48) - 4;
    c.param2 = r.Next(4) == 0 ? r.Next(2000000) - 1000000 : r.Next(14) - 3;
    c.param3 = r.Next(3) - 1;
    c.x = static_cast<i16>(r.Next(1700) - 80);
    c.y = static_cast<i16>(r.Next(1700) - 80);
    return c;
}

TEST(AttackOrdersFuzz, AnySlotAndTargetStopsNothing) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::vector<Cmd> fight = Demo_Fight_Orders();
    // In a child: the battle enters its installation and leaves the engine
    // started, which the other tests' battles must not find.
    const ChildResult result = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        // A fatal stop is the failure this test looks for.
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) { throw Fatal{code}; };
        Lcg r;
        std::size_t next = 0;
        try {
            while (GameTick < FUZZ_TICKS) {
                battle.Tick(fight, &next);
                for (i32 k = 0; k < PER_TICK; ++k) {
                    Cmd c = Any_Attack(r, GameTick + 1);
                    Queue_Team_Commands(&c, 1);
                }
            }
        } catch (const Fatal& f) {
            std::printf("fatal %d at tick %u\n", f.code, GameTick);
            std::fflush(stdout);
            std::_Exit(1);
        }
        std::_Exit(0);
    });
    EXPECT_TRUE(result.exited && result.status == 0) << result.status << result.out << result.err;
}

}  // namespace
