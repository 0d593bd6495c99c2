// The late scenes of the demo's order script, run from the DEMO.ORD file
// torv-mkdemo writes: the west centre trains, behind the blade hero, a
// patrolling flyer, two shooters and a mothership, at the indexes the
// script orders them by. The flyer bobs along its patrol and lands at its
// ends; the shooters' bolts fly in arcs and home in on their targets; the
// mothership launches its escorts and takes them aboard again.
#include "tools/demo/demo_late_scenes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "effects/bullet/bullet.h"
#include "sim/sim_orders.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/move/move_bird.h"
#include "units/move/move_projectiles.h"
#include "units/unit/unit.h"

namespace {

constexpr i32 LATE_NEAR = 64;  // a patrol end is reached this close
constexpr i32 LATE_LANDING = 3;
constexpr i32 LATE_TAKE_OFF = 4;
constexpr i32 LATE_BOB = 1;

class DemoLateScenes : public DemoBattleFixture {
  protected:
    // The script's battle to its end; watch runs after every tick.
    template <class F>
    std::string Run_Script(F watch) {
        const std::string script = dir.file("demo/") + DEMO_ORDERS;
        return In_Battle([&](Sim_Battle& battle) {
            std::vector<Cmd> orders;
            std::string error;
            if (!Load_Sim_Orders(script, &orders, &error)) std::_Exit(4);
            std::size_t next = 0;
            while (GameTick < static_cast<u32>(DEMO_ORDER_TICKS)) {
                battle.Tick(orders, &next);
                watch();
            }
        });
    }
};

// The unit of the kind at the index, once it is there.
template <class T = Unit>
T* Late_Unit(i32 index, i32 kind) {
    K2Object* o = InstTbl[index];
    return o && o->IsUnit() && o->ID() == kind ? dynamic_cast<T*>(o) : nullptr;
}

// A parabola's bolt lies above (a smaller y than) the straight line from
// where it left to where it lands, which its mover keeps as the baseline.
bool Arc_Above_Its_Line(Bullet* b) {
    auto* m = static_cast<MoveParabola*>(static_cast<Movement*>(b->GetMover()));
    i16 at[3];
    b->GetPosition(at);
    return at[1] < static_cast<i32>(m->GetBaselineY()) - 1;
}

bool Near(const i16* at, const i16* point) {
    return std::abs(at[0] - point[0]) <= LATE_NEAR && std::abs(at[1] - point[1]) <= LATE_NEAR;
}

TEST_F(DemoLateScenes, TheFlyerBobsAlongItsPatrolAndLandsAtItsEnds) {
    const std::string out = Run_Script([] {
        static u32 made = 0;
        static bool bird = false, bob = false, landed = false, rose = false;
        static bool from = false, to = false;
        static i16 start[3];
        Unit* flyer = Late_Unit(DEMO_PATROL_FLYER_INDEX, DEMO_PATROL_FLYER);
        if (flyer && !made) made = GameTick;
        if (flyer && GameTick == static_cast<u32>(DEMO_PATROL_TICK)) flyer->GetPosition(start);
        if (flyer && GameTick > static_cast<u32>(DEMO_PATROL_TICK)) {
            auto* m = dynamic_cast<MoveBird*>(static_cast<Movement*>(flyer->GetMover()));
            bird = bird || m;
            if (m) {
                bob = bob || m->GetPattern() == LATE_BOB;
                landed = landed || m->GetSegmentKind() == LATE_LANDING;
                rose = rose || m->GetSegmentKind() == LATE_TAKE_OFF;
            }
            i16 at[3];
            flyer->GetPosition(at);
            // Back where it started, once it has been to the far end.
            to = to || Near(at, DEMO_PATROL_TO);
            from = from || (to && Near(at, start));
        }
        if (GameTick == static_cast<u32>(DEMO_ORDER_TICKS))
            std::printf("before patrol %d | flies %d bobs %d lands %d rises %d | ends %d %d\n",
                        made != 0 && made < static_cast<u32>(DEMO_PATROL_TICK), bird, bob, landed,
                        rose, from, to);
    });
    EXPECT_EQ(out, "before patrol 1 | flies 1 bobs 1 lands 1 rises 1 | ends 1 1\n");
}

// Each shooter's bolts fly with their own mover: the arcing ones rise above
// the line to their target. (Their targets fall to the east fight before
// slow bolts arrive, so where bolts end is shown on targets that stay, in
// demo_shooter_bolts_test.cpp.)
TEST_F(DemoLateScenes, TheShootersBoltsArcAndHomeInOnTheirTargets) {
    const std::string out = Run_Script([] {
        static bool made[2] = {}, flew[2] = {}, rose = false;
        const i32 index[2] = {DEMO_ARC_SHOOTER_INDEX, DEMO_HOMING_SHOOTER_INDEX};
        const i32 kind[2] = {DEMO_ARC_SHOOTER, DEMO_HOMING_SHOOTER};
        const i32 bolt[2] = {DEMO_ARC_BULLET, DEMO_HOMING_BULLET};
        for (i32 k = 0; k < 2; ++k) made[k] = made[k] || Late_Unit(index[k], kind[k]);
        for (i32 i = 0; i < MAX_INSTANCES; ++i) {
            auto* b = dynamic_cast<Bullet*>(InstTbl[i]);
            if (!b || (b->ID() != bolt[0] && b->ID() != bolt[1])) continue;
            auto* mover = static_cast<Movement*>(b->GetMover());
            if (b->ID() == bolt[0] && dynamic_cast<MoveParabola*>(mover)) {
                flew[0] = true;
                rose = rose || Arc_Above_Its_Line(b);
            }
            if (b->ID() == bolt[1] && dynamic_cast<MoveHoming*>(mover)) flew[1] = true;
        }
        if (GameTick == static_cast<u32>(DEMO_ORDER_TICKS))
            std::printf("made %d %d | arcs %d rises %d homes %d\n", made[0], made[1], flew[0], rose,
                        flew[1]);
    });
    EXPECT_EQ(out, "made 1 1 | arcs 1 rises 1 homes 1\n");
}

// Aboard from the start, out on the map to its sides after the launch, aboard
// again after the recall.
TEST_F(DemoLateScenes, TheMothershipLaunchesItsEscortsAndTakesThemBackAboard) {
    const std::string out = Run_Script([] {
        static i32 aboard = -1, busy = 0, seen = 0, outAtRecall = -1;
        auto* m = Late_Unit<AsoozelMirB>(DEMO_MOTHERSHIP_INDEX, DEMO_MOTHERSHIP);
        if (!m) return;
        if (GameTick == static_cast<u32>(DEMO_LAUNCH_TICK) - 1) aboard = m->CountPartsReady();
        if (GameTick == static_cast<u32>(DEMO_RECALL_TICK) - 1) outAtRecall = m->CountPartsBusy();
        if (GameTick > static_cast<u32>(DEMO_LAUNCH_TICK)) {
            busy = std::max(busy, m->CountPartsBusy());
            for (i32 k = 0; k < 2; ++k)
                if (m->Part(k) && m->Part(k)->IsInserted() && m->Part(k)->ID() == DEMO_ESCORTS[k])
                    seen |= 1 << k;
        }
        if (GameTick == static_cast<u32>(DEMO_ORDER_TICKS))
            std::printf("aboard %d | out %d on the map %d | out at the recall %d, back %d\n",
                        aboard, busy, seen, outAtRecall, m->CountPartsReady());
    });
    EXPECT_EQ(out, "aboard 2 | out 2 on the map 3 | out at the recall 2, back 2\n");
}

}  // namespace
