// Two machines of one demo battle, each with another local team: the second
// player's worker walks up to the neutral fighter that sleeps on the map,
// and both machines wake it on the same tick and print the same digest every
// tick, though only the second player's machine has that sight in its fog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/demo_units.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_lines.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"
#include "units/orders/order_codes.h"
#include "world/fog/fog.h"

namespace {

constexpr u32 WAKE_TICKS = 1200;
constexpr i32 SECOND_PLAYERS_WORKER = 2;
// The demo map's sleeper lies within the two fighting groups' sight; here it
// lies in the north-east, out of every unit's sight.
constexpr i16 SLEEPER_X = 1300;
constexpr i16 SLEEPER_Y = 300;

// The worker's walk alone: the first player's units stay in their camp.
std::vector<Cmd> Orders() {
    Cmd walk{};
    walk.delivery = CMD_REPLACE;
    walk.executeTick = 2;
    walk.code = ORDER_MOVE;
    walk.unit = SECOND_PLAYERS_WORKER;
    walk.x = SLEEPER_X - 40;
    walk.y = SLEEPER_Y + 40;
    return {walk};
}

// One machine's run: a line "tick digest" a tick, then "woken T" (0 when
// the sleeper slept on) and whether its fog shows the sleeper's cell.
std::string Run_Machine(const std::string& data, u32 localTeam) {
    ChildResult r = Run_In_Child([&] {
        SimOptions options = Demo_Battle_Options(data);
        options.ticks = WAKE_TICKS;
        options.localTeam = localTeam;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::exit(2);
        // The neutral team's fighter, the demo map's only sleeper.
        K2Object* sleeper = Demo_Unit(Demo_Tribes()[2].fighter, DEMO_NEUTRAL_TEAM);
        if (!sleeper || !sleeper->IsDormant()) std::exit(3);
        const std::vector<Cmd> orders = Orders();
        std::size_t next = 0;
        u32 woken = 0;
        while (GameTick < WAKE_TICKS) {
            battle.Tick(orders, &next);
            if (!woken && !sleeper->IsDormant()) woken = GameTick;
            std::printf("%u %016llx\n", GameTick,
                        static_cast<unsigned long long>(Hash_Game_State()));
        }
        std::printf("woken %u seen %d\n", woken, Fog_IsVisible(Pack_XY(SLEEPER_X, SLEEPER_Y)));
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

TEST(DormantWake, TwoLocalTeamsWakeTheSleeperAliveAndPrintTheSameDigests) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    mapfile::MapFile map = Demo_Map_File();
    mapfile::PresetUnit& sleeper = map.units[5];
    ASSERT_EQ(sleeper.dormant, 1);
    sleeper.x = SLEEPER_X;
    sleeper.y = SLEEPER_Y;
    ASSERT_TRUE(mapfile::Build(map).save(dir.file("demo/") + DEMO_MAP));
    const std::vector<std::string> first = Text_Lines(Run_Machine(dir.file("demo"), 0));
    const std::vector<std::string> second = Text_Lines(Run_Machine(dir.file("demo"), 1));
    ASSERT_EQ(first.size(), WAKE_TICKS + 1);
    ASSERT_EQ(second.size(), WAKE_TICKS + 1);
    for (u32 t = 0; t < WAKE_TICKS; ++t) ASSERT_EQ(first[t], second[t]) << "tick " << t + 1;
    // Woken on both machines on one tick; only the walker's own machine has
    // the sleeper's place in its fog.
    u32 woken = 0;
    int seen = 0;
    ASSERT_EQ(std::sscanf(first.back().c_str(), "woken %u seen %d", &woken, &seen), 2);
    EXPECT_GT(woken, 0u);
    EXPECT_EQ(seen, 0);
    ASSERT_EQ(std::sscanf(second.back().c_str(), "woken %u seen %d", &woken, &seen), 2);
    EXPECT_EQ(first.back().substr(0, first.back().find(" seen")),
              second.back().substr(0, second.back().find(" seen")));
    EXPECT_EQ(seen, 1);
}

}  // namespace
