// Three computer teams, one of each tribe, on the demo valley with a third
// camp, their production planners started as the computer players' start-up
// starts them. Nobody gathers yet, so every second the test gives each team
// what it spent. Over 6,000 ticks each grows its camp: a producer and a
// housing beside its centre, more workers and fighters; the third camp, which
// starts with only a mobile centre, first makes its centre. Saved at tick 3,000
// and loaded, the battle runs on as the unbroken one.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "ai/buildai/build_ai.h"
#include "ai/team/team.h"
#include "ai/team/team_result.h"
#include "ai/tribe/team_tribe.h"
#include "core/shell/game_players.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"
#include "tools/formats/map_writer.h"

namespace {

constexpr char MAP_NAME[] = "PLANNERS.MAP";
constexpr i32 TEAMS = 3;
constexpr u32 SAVE_TICK = 3000;
constexpr u32 END_TICK = 6000;
// What each team holds again at every top-up, and how often it comes.
constexpr i32 PURSE = 4000;
constexpr u32 TOP_UP_TICKS = 30;

// The team set-up kinds of tribes 2, 1 and 0 (the camps' demo kinds).
constexpr std::array<std::int32_t, TEAMS> SETUP_KINDS = {0, 1, 2};

struct Camp {
    std::int16_t x, y;
};
constexpr Camp THIRD_CAMP = {1200, 1200};
// The third tribe's centre walks to its site and becomes it.
constexpr std::int32_t MOBILE_CENTRE = 1127;

// The demo valley with its two camps and a third of the last demo tribe,
// without its centre, every team a computer player.
mapfile::MapFile Planner_Map() {
    mapfile::MapFile m = Demo_Map_File();
    const DemoTribe& third = Demo_Tribes()[2];
    m.players = TEAMS;
    m.starts.push_back({2, 1, THIRD_CAMP.x, static_cast<std::int16_t>(THIRD_CAMP.y - 50), 0});
    const std::int16_t x = THIRD_CAMP.x;
    const std::int16_t y = THIRD_CAMP.y;
    m.units.push_back({2, MOBILE_CENTRE, x, y, 0});
    for (int k = 0; k < 3; ++k)
        m.units.push_back({2, third.worker, static_cast<std::int16_t>(x + 40 + 30 * k),
                           static_cast<std::int16_t>(y - 60), 0});
    m.units.push_back({2, third.fighter, static_cast<std::int16_t>(x - 60), y, 0});
    m.units.push_back({8, DEMO_KI_SITE, static_cast<std::int16_t>(x + 200), y, 0});
    m.units.push_back({8, DEMO_ORE_SITE, x, static_cast<std::int16_t>(y + 200), 0});
    for (int k = 0; k < TEAMS; ++k) (*m.triggers.teamSetup)[k] = {1, 0, SETUP_KINDS[k]};
    return m;
}

// The planners started as the start-up starts them, once, on a new battle.
void Start_Planners() {
    BuildAI_Init();
    for (i32 k = 0; k < TEAMS; ++k) {
        TeamRecord* team = Team_At(k);
        team->RequestBuildOrder(0);
        team->plannerEnabled = 1;
    }
}

void Top_Up() {
    for (i32 k = 0; k < TEAMS; ++k) {
        TeamRecord* team = Team_At(k);
        if (team->GetKi() < PURSE) team->AddKi(PURSE - team->GetKi());
        if (team->GetOre() < PURSE) team->AddOre(PURSE - team->GetOre());
        if (team->GetFood() < PURSE) team->AddFood(PURSE - team->GetFood());
    }
}

struct Grown {
    i32 centres = 0, producers = 0, housings = 0, workers = 0, fighters = 0, lost = 0;
};

Grown Count(TeamRecord* team) {
    Grown g;
    g.centres = team->CountAllUnits(TeamTribe_BaseType(team->tribe));
    g.producers = team->CountAllUnits(TeamTribe_FirstProducerType(team->tribe));
    g.housings = team->CountAllUnits(TeamTribe_UnitType(team->tribe, 0));
    const i32 worker = TeamTribe_Table1(team->tribe);
    g.workers = team->CountAllUnits(worker);
    for (i32 id = 1001; id <= 1500; ++id)
        if (id != worker) g.fighters += team->CountAllUnits(id);
    g.lost = team->statistics[STAT_UNITS_LOST];
    return g;
}

std::string Report() {
    std::ostringstream out;
    for (i32 k = 0; k < TEAMS; ++k) {
        const Grown g = Count(Team_At(k));
        out << ' ' << g.centres << ' ' << g.producers << ' ' << g.housings << ' ' << g.workers
            << ' ' << g.fighters << ' ' << g.lost;
    }
    return out.str();
}

TEST(PlannerBattle, EachTribeGrowsItsCampAndALoadedBattleRunsOn) {
    save_run::SaveRun run;
    run.saveTick = SAVE_TICK;
    run.endTick = END_TICK;
    run.map = MAP_NAME;
    run.install = [](const std::string& data) {
        ASSERT_TRUE(mapfile::Build(Planner_Map()).save(data + "/Map/" + MAP_NAME));
    };
    run.beforeTick = [] {
        if (GameTick == 0) Start_Planners();
        if (GameTick % TOP_UP_TICKS == 0) Top_Up();
        return 0;
    };
    run.report = Report;
    run.seedName = "planners_mid.sav";
    const std::string out = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(save_run::Expect_Loaded_Battle_Goes_On(run), out) << "a second run runs as the first";

    std::istringstream in(out);
    unsigned long long chain = 0;
    in >> chain;
    // Each camp starts with three workers and its fighters (the mobile
    // centre counted among them), and with no producer or housing; the first
    // two with a centre.
    constexpr i32 START_WORKERS = 3;
    constexpr std::array<i32, TEAMS> START_FIGHTERS = {1 + DEMO_GROUP_SIZE, 1 + DEMO_GROUP_SIZE, 2};
    for (i32 k = 0; k < TEAMS; ++k) {
        Grown g;
        ASSERT_TRUE(in >> g.centres >> g.producers >> g.housings >> g.workers >> g.fighters >>
                    g.lost)
            << out;
        SCOPED_TRACE(k);
        EXPECT_GE(g.centres, 1);
        EXPECT_GE(g.producers, 1);
        EXPECT_GE(g.housings, 1);
        // The planners' waves may strike another camp before the end: its
        // workers lost count as made.
        EXPECT_GT(g.workers + g.lost, START_WORKERS);
        EXPECT_GT(g.fighters, START_FIGHTERS[static_cast<std::size_t>(k)]);
    }
}

}  // namespace
