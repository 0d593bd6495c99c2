// The mothership's escorts coming home, its death and capture, and the
// targets it takes on.
#include "core/defs/object_def.h"
#include "core/shape/shape.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/asoozel/escort_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_hooks.h"

namespace {

constexpr u32 PART_GONE_SITE = 99996789;
constexpr u32 ABOARD_DEATH_SITE = 99996790;
// The reference a unit is made with, which its death lets go of.
constexpr i32 ESCORT_CREATED_REF = 0;
// The shape's node kind that holds the escorts' points.
constexpr i32 PART_NODE_KIND = 3;
// The kinds of target a mothership attacks: more with an escort aboard.
constexpr i32 TARGETS_WITH_ESCORT = 63;
constexpr i32 TARGETS_ALONE = 57;

}  // namespace

i32 AsoozelMirB::Take_Aboard(i32 unitIndex) {
    const i32 i = PartIndexOf(unitIndex);
    if (i < 0 || places[i].state != PART_OUT || !Escort_Live(places[i].part)) return 0;
    Unit* part = places[i].part;
    part->ClearOrders();
    part->RemoveFromMap();
    part->SetLoaded(1);
    places[i].state = PART_ABOARD;
    return 1;
}

i32 AsoozelMirB::DockPart(i32 unitIndex) {
    return Take_Aboard(unitIndex);
}

i32 AsoozelMirB::PartReturned(i32 unitIndex) {
    if (!Take_Aboard(unitIndex)) return 0;
    if (markerShown && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_PARTS_CHANGED);
    return 1;
}

// A shape without escort points docks them at the mothership's position.
i32 AsoozelMirB::GetDockPoint(i16* out, i32 unitIndex) {
    const i32 i = unitIndex == -1 ? 0 : PartIndexOf(unitIndex);
    if (!out || i < 0) return 0;
    i32 ox = 0, oy = 0, oz = 0;
    if (shape && !shape->GetNodePoint(PART_NODE_KIND, i, &ox, &oy, &oz)) ox = oy = oz = 0;
    out[0] = static_cast<i16>(x + ox);
    out[1] = static_cast<i16>(y + oy);
    out[2] = static_cast<i16>(z + oz);
    return 1;
}

// An escort aboard dies as one killed does; its own clean-up empties its
// place. A dead mothership's places name no escort, so that its saved
// record stays whole.
i32 AsoozelMirB::ReleaseParts() {
    for (Place& p : places) {
        Unit* part = p.part;
        if (!part) continue;
        if (p.state == PART_ABOARD && Escort_Live(part)) {
            part->Destroy();
            part->Release(ESCORT_CREATED_REF, ABOARD_DEATH_SITE);
        } else {
            part->MothershipGone();
        }
        // Unless the escort's clean-up let go of it already.
        if (p.part == part) {
            p.part = nullptr;
            part->Release(ESCORT_REF, PART_GONE_SITE);
        }
        p.state = PART_EMPTY;
    }
    return 1;
}

// The escorts' own change of team would take them off the mothership: they
// change as plain units.
i32 AsoozelMirB::ChangeTeam(i32 t) {
    const i32 r = Unit::ChangeTeam(t);
    for (const Place& p : places) {
        Unit* part = p.part;
        if (!part) continue;
        if (p.state == PART_OUT) {
            part->Unit::ChangeTeam(t);
            i16 at[3];
            part->GetPosition(at);
            Order_Escort(part, ORDER_STAND, part->GetTeam(), at[0], at[1], at[2]);
        } else if (p.state == PART_ABOARD) {
            part->Unit::ChangeTeam(t);
        }
    }
    if (Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_PARTS_CHANGED);
    return r;
}

i32 AsoozelMirB::Attack_Filter(i32 result, K2Object* target) {
    if (!result || !target) return result;
    const ObjectDef* def = target->GetDefinition();
    const i32 mask = CountPartsReady() > 0 ? TARGETS_WITH_ESCORT : TARGETS_ALONE;
    return def && (def->GetFlags() & mask) ? result : 0;
}

i32 AsoozelMirB::CanAttack(i32 code, K2Object* target, i32 slot) {
    return Attack_Filter(Unit::CanAttack(code, target, slot), target);
}

i32 AsoozelMirB::GetDefaultOrder(K2Object* target, i32 unused) {
    return Attack_Filter(Unit::GetDefaultOrder(target, unused), target);
}
