// A camp worker ordered to place its camp's housing walks to the build
// spot beside it, places it, builds it and is done when it stands.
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
// the end, and whether the worker's order is over. The east housing is the
// kind measured with another kind's motion.
TEST_P(WorkerBuild, CampWorkerArrivesBuildsItsHousingAndEnds) {
    const BuildCamp camp = GetParam();
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const ChildResult r = Run_In_Child([&] {
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char* text) {
            std::printf("fatal %d %s\n", code, text ? text : "");
            std::fflush(stdout);
            std::_Exit(98);
        };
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
                    Order_Code(w) != PLACE_STRUCTURE ? 1 : 0);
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
    EXPECT_EQ(done, 1) << "the worker's order is over";
}

INSTANTIATE_TEST_SUITE_P(Camps, WorkerBuild,
                         ::testing::Values(BuildCamp{0, WEST_WORKER, 0, 96, 160},
                                           BuildCamp{1, EAST_WORKER, 1, 896, 512}));

}  // namespace
