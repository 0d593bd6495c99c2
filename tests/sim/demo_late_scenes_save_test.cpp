// The demo battle on its order script, saved in the middle of the late
// scenes: the flyer on its patrol, the shooters' arcing and homing bolts in
// the air and the mothership's escorts out. The loaded battle saves the same
// bytes and goes on as the unbroken one.
#include <gtest/gtest.h>

#include <string>

#include "core/instance/instance_table.h"
#include "effects/bullet/bullet.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_late_scenes.h"
#include "tools/demo/demo_orders.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/move/move_bird.h"

namespace {

constexpr u32 LATE_SAVE_TICK = 3170;
constexpr u32 LATE_SAVE_END_TICK = 3450;

// 0 when the save catches every late scene under way, else the child's
// status.
int Late_Scenes_Under_Way() {
    auto* flyer = dynamic_cast<Unit*>(InstTbl[DEMO_PATROL_FLYER_INDEX]);
    if (!flyer || flyer->ID() != DEMO_PATROL_FLYER) return 4;
    auto* bird = dynamic_cast<MoveBird*>(static_cast<Movement*>(flyer->GetMover()));
    if (!bird || bird->GetSegmentKind() < 0) return 5;
    auto* m = dynamic_cast<AsoozelMirB*>(InstTbl[DEMO_MOTHERSHIP_INDEX]);
    if (!m || m->CountPartsBusy() != 2) return 6;
    bool arc = false, homing = false;
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (auto* b = dynamic_cast<Bullet*>(InstTbl[i])) {
            arc = arc || b->ID() == DEMO_ARC_BULLET;
            homing = homing || b->ID() == DEMO_HOMING_BULLET;
        }
    return arc && homing ? 0 : 7;
}

TEST(DemoLateScenesSave, SavedWithTheFlyerOutBoltsInTheAirAndEscortsOutGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = LATE_SAVE_TICK;
    run.endTick = LATE_SAVE_END_TICK;
    run.seedName = "late_scenes_mid.sav";
    run.orders = Demo_Orders();
    run.atSave = Late_Scenes_Under_Way;
    EXPECT_FALSE(save_run::Expect_Loaded_Battle_Goes_On(run).empty());
}

}  // namespace
