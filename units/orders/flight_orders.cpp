// Taking off (6023) and landing (6024): the unit climbs 120 above its spot
// and 50 north, changes to the flying mover and goes 1.3 times as fast; the
// landing comes down near the spot south of it and undoes every change.
#include "core/defs/definitions.h"
#include "core/tables/sfx_tables.h"
#include "units/move/movement.h"
#include "units/orders/special_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"
#include "world/place/placement.h"

namespace {

constexpr i32 TAKE_OFF_NORTH = 50;
constexpr i32 SHADOW_EAST = 5;
constexpr i32 SHADOW_SOUTH = 45;
constexpr i32 SOUND_TAKE_OFF = 459;
constexpr i32 EFFECT_AIRBORNE_START = 84;
constexpr i32 EFFECT_LANDING = 83;
constexpr i32 FLYING_MOVEMENT = 4;
constexpr i32 LANDING_KIND = 1002;  // whose footprint the landing spot must fit
constexpr float TAKE_OFF_SPEED = 1.3f;
constexpr float LANDING_SPEED = 0.7692307692307692f;

constexpr i32 Flying_Bit() {
    return static_cast<i32>(EFFECT2_AIRBORNE);
}

void Flight_Effect(const SFXDef* effect, Unit* u) {
    if (Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(effect, u);
}

}  // namespace

i32 Unit::CmdTakeOff() {
    if (newOrder) {
        End_Unless_Held();
        Select();
        return 1;
    }
    if (orderPhase == 1) {
        // A unit that flies already would climb again and keep the order.
        if (mp < 1 || IsRiding() || !mover || TestEffect(0, Flying_Bit())) {
            End_Order_Now();
            return 1;
        }
        Flight_Effect(GetSFXDefByUnitId(ID()), this);
        const i16 to[3] = {x, static_cast<i16>(y - TAKE_OFF_NORTH), static_cast<i16>(z + AIR_RISE)};
        if (!mover->MoveTo(to, 0, MOVE_MODE)) {
            End_Order_Now();
            return 1;
        }
        Deselect();
        if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(SOUND_TAKE_OFF, this);
        orderPhase = 2;
        return 1;
    }
    if (Mover_State() != 0) return 1;
    if (TestEffect(0, Flying_Bit()) || !mover) {
        End_Order_Now();
        return 1;
    }
    if (shadow) shadow->SetPosition(Pack_XY(x + SHADOW_EAST, y + SHADOW_SOUTH), z);
    SetEffect(0, Flying_Bit());
    Flight_Effect(GetSFXDefByCode(EFFECT_AIRBORNE_START), this);
    mover->Stop();
    delete mover;
    mover = nullptr;
    SetMover(Unit_Hooks.createMovement ? Unit_Hooks.createMovement(FLYING_MOVEMENT) : nullptr);
    UpdatePathBlock();
    End_Order_Now();
    StartAirborne();
    Select();
    speedMultiplier *= TAKE_OFF_SPEED;
    if (markerShown && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
    return 1;
}

i32 Unit::CmdLand() {
    if (!TestEffect(0, Flying_Bit()) || newOrder) {
        End_Unless_Held();
        Select();
        return 1;
    }
    if (orderPhase == 1) {
        if (!mover) {
            End_Order_Now();
            return 1;
        }
        // The spot is searched on the ground the unit rose from.
        MapPos place{Pack_XY(x, y + TAKE_OFF_NORTH), static_cast<i16>(z - AIR_RISE)};
        MapPos found{};
        if (Find_Definition(LANDING_KIND) &&
            Map_FindPlaceNear(place.xy, place.z, LANDING_KIND, &found, 0))
            place = found;
        Flight_Effect(GetSFXDefByCode(EFFECT_LANDING), this);
        const i16 to[3] = {Packed_X(place.xy), Packed_Y(place.xy), place.z};
        if (!mover->MoveTo(to, 0, MOVE_MODE)) {
            End_Unless_Held();
            Select();
            return 1;
        }
        orderPhase = 2;
        Deselect();
        HoldOrder();
        return 1;
    }
    if (Mover_State() != 0) return 1;
    if (!mover) {
        End_Order_Now();
        return 1;
    }
    // A flyer keeps its cruising height to the end of its journey: the unit
    // is set down on the ground under it.
    const i16 ground = static_cast<i16>(CurrentMap ? CurrentMap->GetGroundHeight(x, y) : z);
    if (shadow) shadow->SetPosition(Pack_XY(x, y), ground);
    ClearEffect(0, Flying_Bit());
    SetPosition(Pack_XY(x, y), ground);
    SetPitch(0.0f);
    SetRoll(0.0f);
    mover->Stop();
    delete mover;
    mover = nullptr;
    if (definition && Unit_Hooks.createMovement)
        SetMover(Unit_Hooks.createMovement(definition->GetMovementKind()));
    UpdatePathBlock();
    End_Order_Now();
    Select();
    speedMultiplier *= LANDING_SPEED;
    if (Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
    ReleaseOrder();
    return 1;
}
