// Construction, production, research, upgrade and change-of-kind orders in
// the demo battle: the scripted production of each camp's command centre and
// a housing it sells half built,
// across a save and load in the middle of it, and orders of any kind id,
// from any unit or none, sent through the players' command path, which
// stop nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "netgame/machine/machine_commands.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/save_run.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "tools/demo/demo_production.h"

namespace {

// The test's own generator: the orders never use the game's.
struct BuildOrderLcg {
    u32 state = 424242;
    i32 Next(i32 span) {
        state = state * 1664525u + 1013904223u;
        return static_cast<i32>((state >> 8) % static_cast<u32>(span));
    }
};

constexpr i32 BUILD_CODES[] = {5000, 5001, 5002, 5003, 5007, 5008, 5009, 5018, 6005, 8001, 9000};
constexpr i32 BUILD_CODE_COUNT = sizeof BUILD_CODES / sizeof BUILD_CODES[0];
constexpr u32 BUILD_FUZZ_TICKS = 1200;

Cmd Any_Build_Order(BuildOrderLcg& r, u32 tick) {
    Cmd c{};
    c.delivery = r.Next(2) == 0 ? CMD_REPLACE : CMD_APPEND;
    c.executeTick = static_cast<i32>(tick);
    c.code = BUILD_CODES[r.Next(BUILD_CODE_COUNT)];
    c.unit = r.Next(40);  // units, structures, bullets and free indexes alike
    // Kinds of the demo and around them, researches, and instance indexes.
    switch (r.Next(4)) {
        case 0:
            c.param1 = 1000 + r.Next(1000);
            break;
        case 1:
            c.param1 = 20000 + r.Next(1100);
            break;
        case 2:
            c.param1 = r.Next(48) - 4;
            break;
        default:
            c.param1 = r.Next(70000) - 5000;
            break;
    }
    c.x = static_cast<i16>(r.Next(1700) - 80);
    c.y = static_cast<i16>(r.Next(1700) - 80);
    return c;
}

TEST(BuildOrdersFuzz, AnyKindAndActorStopsNothing) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::vector<Cmd> demo = Demo_Orders();
    const ChildResult result = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        // A fatal stop is the failure this test looks for.
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) {
            throw test_support::Fatal{code};
        };
        BuildOrderLcg r;
        std::size_t next = 0;
        try {
            while (GameTick < BUILD_FUZZ_TICKS) {
                battle.Tick(demo, &next);
                for (i32 k = 0; k < 3; ++k) {
                    Cmd c = Any_Build_Order(r, GameTick + 1);
                    Queue_Team_Commands(&c, 1);
                }
            }
        } catch (const test_support::Fatal& f) {
            std::printf("fatal %d at tick %u\n", f.code, GameTick);
            std::fflush(stdout);
            std::_Exit(1);
        }
        std::_Exit(0);
    });
    EXPECT_TRUE(result.exited && result.status == 0) << result.status << result.out << result.err;
}

i32 Live_Units_Of(i32 team) {
    i32 n = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->IsUnit() && !o->IsStructure() && o->GetTeam() == team && o->GetLifeState() == 0)
            ++n;
    }
    return n;
}

TEST(DemoProduction, EachCentreTrainsTwoWorkersOfItsTribe) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::vector<Cmd> orders = Demo_Orders();
    const ChildResult result = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        K2Object* west = InstTbl[DEMO_WEST_CENTRE_INDEX];
        K2Object* east = InstTbl[DEMO_EAST_CENTRE_INDEX];
        std::printf("%d %d %d %d\n", west ? west->ID() : 0, east ? east->ID() : 0, Live_Units_Of(0),
                    Live_Units_Of(1));
        std::size_t next = 0;
        while (GameTick < DEMO_PRODUCTION_TICK + 2) battle.Tick(orders, &next);
        std::printf("%d %d\n", west->ProducerCountQueued(0), east->ProducerCountQueued(0));
        while (GameTick < 1400) battle.Tick(orders, &next);
        std::printf("%d %d %d %d\n", west->ProducerCountQueued(0), east->ProducerCountQueued(0),
                    Live_Units_Of(0), Live_Units_Of(1));
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(result.exited && result.status == 0) << result.status << result.err;
    int westId = 0, eastId = 0, west0 = 0, east0 = 0, westQ = 0, eastQ = 0, westQ2 = 0, eastQ2 = 0,
        west1 = 0, east1 = 0;
    ASSERT_EQ(std::sscanf(result.out.c_str(), "%d %d %d %d\n%d %d\n%d %d %d %d", &westId, &eastId,
                          &west0, &east0, &westQ, &eastQ, &westQ2, &eastQ2, &west1, &east1),
              10)
        << result.out;
    EXPECT_EQ(westId, 1515);
    EXPECT_EQ(eastId, 1550);
    EXPECT_EQ(westQ, 2) << "three queued, one cancelled";
    EXPECT_EQ(westQ2, 0);
    EXPECT_EQ(eastQ2, 0);
    EXPECT_EQ(west1, west0 + 2) << result.out;
    EXPECT_EQ(east1, east0 + 2) << result.out;
}

// Saved while both centres work on their second worker, loaded and run
// on, the battle prints the unbroken one's digests and the same end.
TEST(DemoProduction, ABattleSavedMidProductionGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = 900;
    run.endTick = 1400;
    run.orders = Demo_Orders();
    run.seedName = "production_mid.sav";
    run.atSave = [] {
        K2Object* west = InstTbl[DEMO_WEST_CENTRE_INDEX];
        return west && west->ProducerCountQueued(0) == 1 ? 0 : 7;
    };
    run.report = [] {
        return " " + std::to_string(Live_Units_Of(0)) + " " + std::to_string(Live_Units_Of(1));
    };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
}

}  // namespace

namespace {

// The live structures of a kind on a team: built ones, and those rising.
struct KindCount {
    i32 built = 0, rising = 0;
};
KindCount Structures_Of(i32 team, i32 kind) {
    KindCount n;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || !o->IsUnit() || o->GetTeam() != team || o->GetLifeState() != 0 || o->ID() != kind)
            continue;
        ++(o->IsBuilt() ? n.built : n.rising);
    }
    return n;
}

// Both camps' producers stand by then.
constexpr u32 DEMO_CONSTRUCTION_END = 1400;
// The test's own housing of each camp: once the producer stands (a centre
// builds one structure at a time) the centre places it beside the camp,
// clear of the housing its worker builds, and sells it half built.
constexpr i32 CENTRE_PLACES = 9000;
constexpr i32 SELL = 5018;
constexpr u32 CENTRE_HOUSING_TICK = 820;
constexpr u32 HOUSING_SALE_TICK = CENTRE_HOUSING_TICK + 296;
constexpr i16 CENTRE_HOUSING_SPOTS[2][2] = {{256, 64}, {1024, 640}};
constexpr i32 CENTRE_HOUSING_FUNDS = 1000;

std::string Construction_Report() {
    std::string s;
    for (i32 team = 0; team < 2; ++team) {
        const DemoTribe& t = Demo_Tribes()[static_cast<std::size_t>(team)];
        const KindCount producer = Structures_Of(team, t.producer);
        const KindCount housing = Structures_Of(team, t.housing);
        s += " " + std::to_string(Live_Units_Of(team)) + " " + std::to_string(producer.built) +
             " " + std::to_string(producer.rising) + " " + std::to_string(housing.built) + " " +
             std::to_string(housing.rising);
    }
    return s;
}

// The demo script with each centre placing the test's housing.
std::vector<Cmd> Orders_With_Centre_Housings() {
    std::vector<Cmd> orders = Demo_Orders();
    const i32 centres[2] = {DEMO_WEST_CENTRE_INDEX, DEMO_EAST_CENTRE_INDEX};
    for (i32 k = 0; k < 2; ++k) {
        Cmd c{};
        c.delivery = CMD_REPLACE;
        c.executeTick = static_cast<i32>(CENTRE_HOUSING_TICK) + k;
        c.code = CENTRE_PLACES;
        c.unit = centres[k];
        c.param1 = Demo_Tribes()[static_cast<std::size_t>(k)].housing;
        c.x = CENTRE_HOUSING_SPOTS[k][0];
        c.y = CENTRE_HOUSING_SPOTS[k][1];
        orders.push_back(c);
    }
    std::stable_sort(orders.begin(), orders.end(),
                     [](const Cmd& a, const Cmd& b) { return a.executeTick < b.executeTick; });
    return orders;
}

// The team's rising housing's index, or -1.
i32 Rising_Housing(i32 team) {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->IsUnit() && o->GetTeam() == team && o->GetLifeState() == 0 &&
            o->ID() == Demo_Tribes()[static_cast<std::size_t>(team)].housing && !o->IsBuilt())
            return i;
    }
    return -1;
}

// The battle's numbers at four moments, all on one line: at the start, as
// the producers rise, whether each camp has the centre's housing rising
// alone when it is sold, and at the end.
std::vector<int> Construction_Run(const std::string& data, u32 seed) {
    const std::vector<Cmd> orders = Orders_With_Centre_Housings();
    const ChildResult result = Run_In_Child([&] {
        Sim_Battle battle;
        SimOptions options = Demo_Battle_Options(data);
        options.seed = seed;
        if (!battle.Begin(options, stderr)) std::_Exit(2);
        std::size_t next = 0;
        std::printf("%s", Construction_Report().c_str());
        while (GameTick < DEMO_PLACE_TICK + 20) battle.Tick(orders, &next);
        std::printf("%s", Construction_Report().c_str());
        // The camps' ore goes into their workers' housings: the test pays
        // for its own.
        while (GameTick < CENTRE_HOUSING_TICK - 1) battle.Tick(orders, &next);
        for (i32 k = 0; k < 2; ++k) {
            Team_At(k)->AddOre(CENTRE_HOUSING_FUNDS);
            Team_At(k)->AddKi(CENTRE_HOUSING_FUNDS);
        }
        while (GameTick < HOUSING_SALE_TICK) battle.Tick(orders, &next);
        for (i32 k = 0; k < 2; ++k) {
            const i32 h = Rising_Housing(k);
            const KindCount housing =
                Structures_Of(k, Demo_Tribes()[static_cast<std::size_t>(k)].housing);
            std::printf(" %d", h >= 0 && housing.built == 1 && housing.rising == 1);
            Cmd sale{};
            sale.delivery = CMD_REPLACE;
            sale.executeTick = static_cast<i32>(GameTick) + 1;
            sale.code = SELL;
            sale.unit = h;
            if (h >= 0) Queue_Team_Commands(&sale, 1);
        }
        while (GameTick < DEMO_CONSTRUCTION_END) battle.Tick(orders, &next);
        std::printf("%s\n", Construction_Report().c_str());
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(result.exited && result.status == 0) << result.status << result.err;
    std::istringstream in(result.out);
    std::vector<int> v;
    for (int n = 0; in >> n;) v.push_back(n);
    return v;
}

// With the default seed and the one the builds' comparison runs with.
TEST(DemoConstruction, EachCampEndsWithMoreUnitsABuiltProducerAndHousingAndSellsARisingOne) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    for (u32 seed : {1u, 7u}) {
        const std::vector<int> v = Construction_Run(dir.file("demo"), seed);
        ASSERT_EQ(v.size(), 32u) << seed;
        for (std::size_t team = 0; team < 2; ++team) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " team " << team);
            const int* start = v.data() + 5 * team;
            const int* placed = v.data() + 10 + 5 * team;
            const int named = v[20 + team];
            const int* end = v.data() + 22 + 5 * team;
            EXPECT_EQ(start[1] + start[2] + start[3] + start[4], 0) << "nothing stands at first";
            EXPECT_EQ(placed[1], 0) << "the producer rises";
            EXPECT_EQ(placed[2], 1);
            EXPECT_EQ(named, 1) << "the worker's housing stands, the centre's rises";
            EXPECT_GT(end[0], start[0]) << "more units";
            EXPECT_EQ(end[1], 1) << "a built first producer";
            EXPECT_EQ(end[3], 1) << "the worker's housing stands";
            EXPECT_EQ(end[4], 0) << "the centre's rising housing is sold";
        }
    }
}

// Saved while both producers rise, loaded and run on, the battle prints the
// unbroken one's digests and the same end.
TEST(DemoConstruction, ABattleSavedMidConstructionGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = DEMO_PLACE_TICK + 200;
    run.endTick = 1400;
    run.orders = Demo_Orders();
    run.seedName = "construction_mid.sav";
    run.atSave = [] {
        const KindCount west = Structures_Of(0, Demo_Tribes()[0].producer);
        return west.rising == 1 && west.built == 0 ? 0 : 7;
    };
    run.report = Construction_Report;
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
}

}  // namespace
