// A camp worker ordered to place its camp's housing walks to the build
// spot beside it, places it, builds it and is done when it stands; under
// the demo script each camp's builder does so and goes on to its village.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/demo_camp_units.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_gather.h"
#include "tools/demo/demo_orders.h"

namespace {

constexpr i32 PLACE_STRUCTURE = 9000;
constexpr u32 BUILD_TICKS = 1500;

// The team's live structure of the kind, or null.
K2Object* Structure_Of(i32 team, i32 kind) {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->IsUnit() && o->GetTeam() == team && o->GetLifeState() == 0 && o->ID() == kind)
            return o;
    }
    return nullptr;
}

i32 Order_Code(K2Object* u) {
    Cmd c{};
    return u->GetOrder(&c) ? c.code : 0;
}

// A camp: its team, its worker, its tribe and the free spot beside it.
struct BuildCamp {
    i32 team, worker, tribe, x, y;
};

class WorkerBuild : public ::testing::TestWithParam<BuildCamp> {};

// Per camp: the tick the worker stood still under its order, whether the
// housing rose with the worker as its builder, whether it stands built at
// the end, and whether the worker's order is over and its mark cleared (a
// worker left marked could dock nowhere again). The east housing is the
// kind measured with another kind's motion.
TEST_P(WorkerBuild, CampWorkerArrivesBuildsItsHousingAndEnds) {
    const BuildCamp camp = GetParam();
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const ChildResult r = Run_In_Child([&] {
        Print_Fatal_Reports_And_Exit();
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        const i32 housing = Demo_Tribes()[camp.tribe].housing;
        Cmd c{};
        c.delivery = CMD_REPLACE;
        c.code = PLACE_STRUCTURE;
        c.unit = camp.worker;
        c.param1 = housing;
        c.x = camp.x;
        c.y = camp.y;
        c.executeTick = static_cast<i32>(GameTick) + 10;
        const std::vector<Cmd> orders{c};
        std::size_t next = 0;
        u32 arrived = 0;
        bool builder = false;
        K2Object* w = InstTbl[camp.worker];
        for (u32 t = 1; t <= BUILD_TICKS; ++t) {
            battle.Tick(orders, &next);
            if (!arrived && Order_Code(w) == PLACE_STRUCTURE && !w->IsMoverActive()) arrived = t;
            K2Object* h = Structure_Of(camp.team, housing);
            if (h && !h->IsBuilt() && h->GetBuilderIndex() == camp.worker) builder = true;
        }
        K2Object* h = Structure_Of(camp.team, housing);
        std::printf("%u %d %d %d\n", arrived, builder ? 1 : 0, h && h->IsBuilt() ? 1 : 0,
                    Order_Code(w) != PLACE_STRUCTURE && w->GetMark() == 0 ? 1 : 0);
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.out << r.err;
    unsigned arrived = 0;
    int builder = 0, built = 0, done = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "%u %d %d %d", &arrived, &builder, &built, &done), 4)
        << r.out;
    EXPECT_GT(arrived, 0u) << "the walk to the build spot ends";
    EXPECT_LT(arrived, 300u);
    EXPECT_EQ(builder, 1) << "the housing rises with the worker building it";
    EXPECT_EQ(built, 1) << "the housing stands built";
    EXPECT_EQ(done, 1) << "the worker's order is over, its work's mark gone";
}

INSTANTIATE_TEST_SUITE_P(Camps, WorkerBuild,
                         ::testing::Values(BuildCamp{0, WEST_WORKER, 0, 96, 160},
                                           BuildCamp{1, EAST_WORKER, 1, 896, 512}));

// The demo script: each camp's builder places the camp's housing at its
// spot, builds it and has it standing by the tick the script's deliveries
// count on; then it works the village.
TEST(WorkerBuildDemo, EachCampsBuilderRaisesItsHousingUnderTheScript) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::vector<Cmd> orders = Demo_Orders();
    const ChildResult r = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        const int* builders[2] = {DEMO_WEST_WORKERS, DEMO_EAST_WORKERS};
        bool rose[2] = {false, false};
        u32 built[2] = {0, 0};
        std::size_t next = 0;
        while (GameTick < static_cast<u32>(DEMO_HOUSING_BUILT_TICK) + 100) {
            battle.Tick(orders, &next);
            for (i32 t = 0; t < 2; ++t) {
                K2Object* h = Structure_Of(t, Demo_Tribes()[static_cast<std::size_t>(t)].housing);
                if (!h) continue;
                rose[t] = rose[t] || (!h->IsBuilt() && h->GetBuilderIndex() == builders[t][2]);
                if (h->IsBuilt() && !built[t]) built[t] = GameTick;
            }
        }
        for (i32 t = 0; t < 2; ++t) {
            K2Object* h = Structure_Of(t, Demo_Tribes()[static_cast<std::size_t>(t)].housing);
            i16 at[3] = {};
            if (h) h->GetPosition(at);
            std::printf("%d %u %d %d %d\n", rose[t] ? 1 : 0, built[t], at[0], at[1],
                        Order_Code(InstTbl[builders[t][2]]));
        }
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.out << r.err;
    int v[2][5] = {};
    ASSERT_EQ(
        std::sscanf(r.out.c_str(), "%d %d %d %d %d\n%d %d %d %d %d", &v[0][0], &v[0][1], &v[0][2],
                    &v[0][3], &v[0][4], &v[1][0], &v[1][1], &v[1][2], &v[1][3], &v[1][4]),
        10)
        << r.out;
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(v[t][0], 1) << "the housing rose with the camp's builder building it";
        EXPECT_GT(v[t][1], 0) << "the housing stands";
        EXPECT_LE(v[t][1], DEMO_HOUSING_BUILT_TICK) << r.out;
        EXPECT_EQ(v[t][2], DEMO_HOUSING_SPOTS[t].x);
        EXPECT_EQ(v[t][3], DEMO_HOUSING_SPOTS[t].y);
        EXPECT_EQ(v[t][4], 4003) << "the builder works the village";
    }
}

}  // namespace
