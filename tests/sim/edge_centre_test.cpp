// A computer team's command centre sited on each edge and in each corner of
// the demo map, as its planner may site it: the builder given the order
// places it and, whether it builds on from every spot it can reach beside
// it or walks off and another is sent to build on, the centre stands
// finished in the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/tribe/team_tribe.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_map.h"
#include "units/orders/order_codes.h"

namespace {

constexpr i32 COMPUTER_TEAM = 1;
// The computer team's first unit, a builder: the units of the skirmish's
// random starts take the instance indexes in team order, five a team.
constexpr i32 BUILDER = 5;
// The seed that gives the computer team the start near the map's middle.
constexpr u32 SEED = 1;
constexpr u32 ORDER_TICK = 10;
constexpr u32 LAST_TICK = 8000;
constexpr i32 MAP_WIDTH = DEMO_MAP_COLUMNS * 64;
constexpr i32 MAP_HEIGHT = DEMO_MAP_ROWS * 32;

struct Site {
    const char* name;
    i32 x, y;
};

const Site SITES[] = {
    {"Top", MAP_WIDTH / 2, 0},
    {"Bottom", MAP_WIDTH / 2, MAP_HEIGHT - 1},
    {"Left", 0, MAP_HEIGHT / 2},
    {"Right", MAP_WIDTH - 1, MAP_HEIGHT / 2},
    {"TopLeft", 0, 0},
    {"TopRight", MAP_WIDTH - 1, 0},
    {"BottomLeft", 0, MAP_HEIGHT - 1},
    {"BottomRight", MAP_WIDTH - 1, MAP_HEIGHT - 1},
};

// The team's structure of the kind standing at the site, or null.
K2Object* Centre_At(i32 kind, const Site& s) {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || !o->IsUnit() || o->GetTeam() != COMPUTER_TEAM || o->ID() != kind ||
            o->GetLifeState() == LIFE_DEAD)
            continue;
        i16 at[3];
        o->GetPosition(at);
        if (at[0] == s.x && at[1] == s.y) return o;
    }
    return nullptr;
}

class EdgeCentre : public ::testing::TestWithParam<Site> {};

TEST_P(EdgeCentre, TheComputerTeamsCentreThereIsFinished) {
    const Site site = GetParam();
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const ChildResult r = Run_In_Child([&] {
        Print_Fatal_Reports_And_Exit();
        SimOptions options = Demo_Battle_Options(dir.file("demo"));
        options.skirmish = true;
        options.seed = SEED;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::_Exit(2);
        K2Object* builder = InstTbl[BUILDER];
        if (!builder || builder->GetTeam() != COMPUTER_TEAM) std::_Exit(3);
        const i32 centre = TeamTribe_BaseType(1);
        Cmd c{};
        c.delivery = CMD_REPLACE;
        c.code = ORDER_BUILD;
        c.team = COMPUTER_TEAM;
        c.unit = BUILDER;
        c.param1 = centre;
        c.x = static_cast<i16>(site.x);
        c.y = static_cast<i16>(site.y);
        c.executeTick = ORDER_TICK;
        const std::vector<Cmd> orders{c};
        std::size_t next = 0;
        bool placed = false;
        u32 finished = 0;
        while (GameTick < LAST_TICK && !finished) {
            battle.Tick(orders, &next);
            K2Object* k = Centre_At(centre, site);
            placed = placed || k;
            if (k && k->IsBuilt()) finished = GameTick;
        }
        std::printf("%d %u\n", placed ? 1 : 0, finished);
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.out << r.err;
    int placed = 0;
    unsigned finished = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "%d %u", &placed, &finished), 2) << r.out;
    EXPECT_EQ(placed, 1) << "the builder places the centre at the site";
    EXPECT_GT(finished, 0u) << "the centre stands finished before tick " << LAST_TICK;
}

INSTANTIATE_TEST_SUITE_P(Sites, EdgeCentre, ::testing::ValuesIn(SITES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
