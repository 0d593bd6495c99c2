// Skirmishes against the computer as torv-sim --skirmish plays them, from
// every start the demo map can give its computer team (the seed draws it:
// seed 1 gives it the east start, seed 3 the west one under the map's top
// edge) and on the demo's four-player map with three computer teams: each
// time team 0 gives no orders and the computer players build, gather, train
// and destroy it before tick 30,000. More seeds are for runs by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "ai/team/team_result.h"
#include "ai/tribe/team_tribe.h"
#include "core/instance/instance_table.h"
#include "core/shell/frame_loop.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "world/map/map_file.h"

namespace {

constexpr u32 LAST_TICK = 30000;
// The game's result: the battle over, the local team beaten.
constexpr i32 OVER = 7;
constexpr i32 BEATEN = 0;
constexpr i32 PLAYER = 0;

struct StartCase {
    const char* name;
    const char* map;
    u32 seed;
    i32 computers;
    i32 start;  // the map's start the first computer team draws
};

const StartCase START_CASES[] = {
    {"DemoEastStart", "DEMO.MAP", 1, 1, 1},
    {"DemoWestStart", "DEMO.MAP", 3, 1, 0},
    {"QuadThreeComputers", "QUAD.MAP", 1, 3, -1},
};

// The map's start record nearest to the team's first unit (its start).
i32 Start_Of(i32 team) {
    const MapStartSection* s = Map_Start_Section;
    for (i32 i = 0; i < _gMaxInstances && s && s->players; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || !o->IsUnit() || o->GetTeam() != team) continue;
        i16 at[3];
        o->GetPosition(at);
        for (i32 k = 0; k < s->playerCount && k < MAX_PLAYER_STARTS; ++k)
            if (s->players[k] && s->players[k]->x == at[0] && s->players[k]->y == at[1]) return k;
        return -1;
    }
    return -1;
}

i32 Live_Units(i32 team) {
    i32 n = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        n += o && o->IsUnit() && o->GetTeam() == team && o->GetLifeState() != LIFE_DEAD;
    }
    return n;
}

class SkirmishStarts : public ::testing::TestWithParam<StartCase> {};

TEST_P(SkirmishStarts, TheComputerPlayersDestroyTheIdlePlayerBeforeTick30000) {
    const StartCase c = GetParam();
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const ChildResult r = Run_In_Child([&] {
        SimOptions options;
        options.data = dir.file("demo");
        options.map = c.map;
        options.skirmish = true;
        options.seed = c.seed;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::_Exit(2);
        const i32 start = Start_Of(1);
        std::vector<Cmd> none;
        std::size_t next = 0;
        while (GameTick < LAST_TICK) {
            battle.Tick(none, &next);
            if (Game_Over_Result(GameLoopState, &GameResult)) break;
        }
        // What each computer team built and trained, beside the end.
        i32 built = 1, trained = 1;
        for (i32 t = 1; t <= c.computers; ++t) {
            const TeamRecord* team = Team_At(t);
            if (!team) std::_Exit(3);
            built = built && team->CountAllUnits(TeamTribe_FirstProducerType(team->tribe)) > 0;
            trained = trained && team->statistics[STAT_UNITS_BUILT] > 0;
        }
        std::printf("%d %u %d %d %d %d %d\n", start, GameTick, GameLoopState, GameResult,
                    Live_Units(PLAYER), built, trained);
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.out << r.err;
    int start = -2, state = 0, result = -1, left = -1, built = 0, trained = 0;
    unsigned decided = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "%d %u %d %d %d %d %d", &start, &decided, &state, &result,
                          &left, &built, &trained),
              7)
        << r.out;
    if (c.start >= 0) EXPECT_EQ(start, c.start) << "the seed gives the computer team that start";
    EXPECT_EQ(built, 1) << "every computer team built its first producer";
    EXPECT_EQ(trained, 1) << "every computer team trained units";
    EXPECT_LT(decided, LAST_TICK);
    EXPECT_EQ(state, OVER);
    EXPECT_EQ(result, BEATEN);
    EXPECT_EQ(left, 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, SkirmishStarts, ::testing::ValuesIn(START_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
