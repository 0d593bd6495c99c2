// The builder's work beside a structure under construction: it turns to
// the structure, then plays its work action through once; the build order
// starts it again while the structure is being built.
#include "core/object/k2object.h"
#include "core/tables/game_tables.h"
#include "units/build/build_bits.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_place_hooks.h"
#include "units/work/work_orders.h"

namespace {
constexpr i32 ACTION_WALK = 2;
constexpr i32 WORK_CUT = 2;
constexpr i32 BUILD_START_INTERVAL = 1;

// The building sound of the builder's tribe; the third tribe has none.
i32 Building_Sound(i32 tribe) {
    return tribe == 1 ? 464 : tribe == 2 ? 431 : 0;
}
}  // namespace

void WorkBuild::Setup(i32) {
    facing = 0;
    interval = BUILD_START_INTERVAL;
}

void WorkBuild::Step() {
    K2Object* site = Target();
    if (unit->GetLifeState() == LIFE_DEAD || !unit->TestEffect(BIT_BUILDING, 0) || !site ||
        site->GetLifeState() == LIFE_DEAD || site->IsBuilt()) {
        state = WORK_IDLE;
        return;
    }
    if (unit->TestEffect(BIT_STUNNED, 0)) return;
    if (state == WORK_STARTED) {
        unit->SetAction(ACTION_WALK);
        interval = BUILD_START_INTERVAL;
        state = WORK_RUNNING;
    }
    if (!facing) {
        i16 at[3];
        site->GetPosition(at);
        if (!Turn_Toward(unit, at)) return;
        facing = 1;
        if (unit->HasMotionCut(ACTION_WORK, WORK_CUT))
            unit->SetMotionCut(ACTION_WORK, WORK_CUT);
        else
            unit->SetAction(ACTION_WORK);
    }
    i32 hx = 0, hy = 0, hz = 0;
    const i32 sound = Building_Sound(GetTribeById(unit->ID()));
    if (unit->ShapeTest(0, &hx, &hy, &hz) && sound != 0 && Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(sound, unit);
    if (!unit->StepAnimation()) state = WORK_IDLE;
}
