// The demo battle on its order script, saved while both AsoozelMir bombers
// are out: the idle one's timer running, the other walking at the east
// centre, and the tribute van still the west camp's. The loaded battle
// saves the same bytes and goes on as the unbroken one, both bombers
// blowing up on the same ticks and the van going over to the east camp.
#include <gtest/gtest.h>

#include <string>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_final_scenes.h"
#include "tools/demo/demo_orders.h"
#include "units/asoozel/asoozel_mir_a.h"

namespace {

constexpr u32 FINAL_SAVE_TICK = 3650;
constexpr u32 FINAL_SAVE_END_TICK = 4150;

AsoozelMirA* Bomber_At(i32 index) {
    K2Object* o = InstTbl[index];
    return o && o->ID() == DEMO_SUMMONED ? dynamic_cast<AsoozelMirA*>(o) : nullptr;
}

// 0 when the save catches both bombers alive, the idle one waiting and the
// other on its way, and the van still the west camp's, else the child's
// status.
int Bombers_Under_Way() {
    AsoozelMirA* idle = Bomber_At(DEMO_IDLE_BOMBER_INDEX);
    AsoozelMirA* attacker = Bomber_At(DEMO_ATTACK_BOMBER_INDEX);
    if (!idle || idle->GetLifeState() != 0 || idle->IsCharging()) return 4;
    if (!attacker || attacker->GetLifeState() != 0 || !attacker->IsCharging()) return 5;
    K2Object* van = InstTbl[DEMO_VAN_INDEX];
    if (!van || van->ID() != DEMO_VAN || van->GetTeam() != 0) return 6;
    return 0;
}

// The ticks each bomber blew up on, as the watch saw them.
u32 finalBlown[2];

int Watch_Blasts() {
    const i32 index[2] = {DEMO_IDLE_BOMBER_INDEX, DEMO_ATTACK_BOMBER_INDEX};
    for (int k = 0; k < 2; ++k) {
        AsoozelMirA* b = Bomber_At(index[k]);
        if (b && b->GetLifeState() != 0 && !finalBlown[k]) finalBlown[k] = GameTick;
    }
    return 0;
}

TEST(DemoFinalScenesSave, SavedWithBothBombersOutGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = FINAL_SAVE_TICK;
    run.endTick = FINAL_SAVE_END_TICK;
    run.seedName = "final_scenes_mid.sav";
    run.orders = Demo_Orders();
    run.atSave = Bombers_Under_Way;
    run.beforeTick = Watch_Blasts;
    run.report = [] {
        return " blown " + std::to_string(finalBlown[0]) + " " + std::to_string(finalBlown[1]) +
               " van " + std::to_string(InstTbl[DEMO_VAN_INDEX]->GetTeam());
    };
    const std::string out = save_run::Expect_Loaded_Battle_Goes_On(run);
    EXPECT_NE(out.find(" blown 4050 3725 van 1\n"), std::string::npos) << out;
}

}  // namespace
