// Conversion drains another team over 100 steps and pays once at the end;
// transformation turns the unit into kind 1131 for 900 ticks and then puts
// it back as its former kind on a free spot.
#include "core/instance/instance_table.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "units/build/build_hooks.h"
#include "units/status/control_effects.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"
#include "world/place/placement.h"
#include "world/registry/sdi_registry.h"

namespace {

constexpr i32 CONVERT_ACTION = 3;
constexpr i32 SOUND_CONVERTED = 442;
constexpr float CONVERT_STEP = 0.01f;
constexpr i32 TRANSFORM_TICKS = 900;
constexpr i32 VISUAL_TRANSFORMED = 27;
constexpr i32 LAYER_AIR = 1;
constexpr i32 LAND_NOT_STRICT = 0;

}  // namespace

i32 Unit::StartConvert(i32 targetIndex) {
    if (TestEffectLock(EFFECT_CONVERTING, 0)) return 0;
    // A conversion needs a team to draw from: an index that names no unit
    // is refused.
    K2Object* target = Saved_Instance(targetIndex);
    if (!target || !target->IsUnit()) return 0;
    if (!Add_Control_Task(JOB_CONVERT, 0)) return 0;
    SetEffect(Effect_Bits(EFFECT_CONVERTING), 0);
    Deselect();
    convertTeam = static_cast<u8>(target->GetTeam());
    SetEffectLock(EFFECT_CONVERTING, 0);
    if (GetSubKind() != CONVERT_ACTION) SetAction(CONVERT_ACTION);
    return 1;
}

i32 Unit::Step_Convert(i32 count) {
    if (!TestEffect(Effect_Bits(EFFECT_CONVERTING), 0)) {
        Select();
        return 0;
    }
    actionProgress = static_cast<float>(count) * CONVERT_STEP;
    if (actionProgress < 1.0f) {
        Panel_Event_If_Selected(this, CONTROL_PANEL_PROGRESS);
        return 1;
    }
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(SOUND_CONVERTED, this);
    Select();
    if (Unit_Place_Hooks.spendResources)
        Unit_Place_Hooks.spendResources(convertTeam, CONVERT_AMOUNT, CONVERT_AMOUNT,
                                        CONVERT_AMOUNT);
    if (Build_Hooks.addResources)
        Build_Hooks.addResources(team, CONVERT_AMOUNT, CONVERT_AMOUNT, CONVERT_AMOUNT);
    ClearEffect(Effect_Bits(EFFECT_CONVERTING), 0);
    Panel_Event_If_Selected(this, CONTROL_PANEL_CONVERTED);
    return 0;
}

void Unit::Lift_Off_Map() {
    if (shadow) shadow->RemoveIfInserted();
    if (selector) selector->RemoveIfInserted();
    RemoveIfInserted();
}

void Unit::Marker_Over_Unit() {
    if (selector && markerShown) selector->Place(Pack_XY(x, y), z + 1);
}

void Unit::Rerun_Running_Order() {
    if (orderPhase == 0) return;
    newOrder = 1;
    Process();
}

i32 Unit::StartTransformation() {
    if (IsStructure() || TestEffectLock(EFFECT_TRANSFORMED, 0) ||
        TestEffect(Effect_Bits(EFFECT_TRANSFORMED), 0))
        return 0;
    if (!Add_Control_Task(JOB_TRANSFORMATION, static_cast<i32>(GameTick) + TRANSFORM_TICKS))
        return 0;
    SetEffect(Effect_Bits(EFFECT_TRANSFORMED), 0);
    Show_Effect_Code(this, VISUAL_TRANSFORMED);
    SetEffectLock(EFFECT_TRANSFORMED, 0);
    Lift_Off_Map();
    kindCopy = ID();
    id = static_cast<u16>(TRANSFORMED_KIND);
    const bool wasGround = IsGroundUnit() != 0;
    ChangeElements(TRANSFORMED_KIND);
    const bool rise = GetLayer() == LAYER_AIR && wasGround;
    PlaceEx(Pack_XY(x, y), rise ? z + AIR_RISE : z);
    Marker_Over_Unit();
    Panel_Event_If_Selected(this, CONTROL_PANEL_CHANGED);
    if (effects1 & EFFECT_SDI_LOCKED) {
        SetAnimationHold(0);
        ClearEffect(Effect_Bits(EFFECT_SDI_LOCKED), 0);
        SDI_ReleaseTarget(this);
    }
    Rerun_Running_Order();
    return 1;
}

// The former kind lands on a free spot near where the unit is: at the
// ground height there (a flyer 120 above it).
i32 Unit::Land_Transformed() {
    MapPos spot{};
    if (!Map_FindPlaceNear(Pack_XY(x, y), z, ID(), &spot, LAND_NOT_STRICT)) return 0;
    i32 landZ = spot.z;
    if (CurrentMap && (GetLayer() == LAYER_AIR || IsGroundUnit())) {
        const i32 ground = CurrentMap->GetGroundHeight(Packed_X(spot.xy), Packed_Y(spot.xy));
        landZ = GetLayer() == LAYER_AIR ? ground + AIR_RISE : ground;
    }
    PlaceEx(spot.xy, landZ);
    Marker_Over_Unit();
    Panel_Event_If_Selected(this, CONTROL_PANEL_CHANGED);
    Rerun_Running_Order();
    SetPitch(0.0f);
    SetRoll(0.0f);
    return 1;
}

// Without a free spot the unit, already its former kind, waits off the map
// and tries again each step; it never stays lost there.
i32 Unit::Step_Transformation(Task* task) {
    if (task->word1 == LANDING_PENDING) {
        if (!Land_Transformed()) return 1;
        task->word1 = -1;
        return 0;
    }
    if (!TestEffect(Effect_Bits(EFFECT_TRANSFORMED), 0)) return 0;
    if (static_cast<i64>(GameTick) < static_cast<i64>(task->word0)) return 1;
    ClearEffect(Effect_Bits(EFFECT_TRANSFORMED), 0);
    Lift_Off_Map();
    id = kindCopy;
    ChangeElements(kindCopy);
    if (Land_Transformed()) return 0;
    task->word1 = LANDING_PENDING;
    return 1;
}
