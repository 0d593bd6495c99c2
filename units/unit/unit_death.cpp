// A unit's death and its removal from the map. Death undoes, in a fixed
// order, everything that ties the unit to the selection, the groups, its
// team, its orders, its rider or carrier and the registries.
#include "core/instance/instance_table.h"
#include "core/object/cmd_refs.h"
#include "core/shell/fatal_error.h"
#include "units/unit/construction_list.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hooks.h"
#include "world/registry/destealth_units.h"

UnitDeathHooks Unit_Death_Hooks;

namespace {
constexpr i32 PANEL_UNIT_LEFT = 3;
constexpr i32 PANEL_SELECTION_CHANGED = 1;
constexpr i32 GM_EVENT_DESTROYED = 3;
constexpr u32 ATTACHED_RELEASE_SITE = 99995325;
constexpr i32 MARK_BUILDING = 0x20000;  // effect mask 1
constexpr i32 PENDING_RESERVATION = 0x800;

void Raise_Panel(i32 event) {
    if (Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(event);
}

// The panel shows the first selected unit next: its index must name one.
void Panel_After_Leaving() {
    Raise_Panel(PANEL_UNIT_LEFT);
    const UnitDeathHooks& h = Unit_Death_Hooks;
    if (!h.selectedCount || h.selectedCount() == 0) return;
    const i32 first = h.firstSelectedIndex ? h.firstSelectedIndex() : -1;
    if (first < 0 || first >= _gMaxInstances) System_Error(2053586);
    if (!Index2Ptr(first)) System_Error(2053587);
    Raise_Panel(PANEL_SELECTION_CHANGED);
}
}  // namespace

void Unit::Post_Unit_Event(i32 kind, i32 forTeam) {
    if (!Unit_Hooks.postGmEvent) return;
    Unit_Hooks.postGmEvent(kind, forTeam, InstanceIndex(), x, y, z);
}

void Unit::Release_Reservation() {
    if (!(pendingEffects & PENDING_RESERVATION)) return;
    if (Unit_Hooks.releaseReservation) Unit_Hooks.releaseReservation(team, this);
    pendingEffects &= ~static_cast<u32>(PENDING_RESERVATION);
}

i32 Unit::Destroy() {
    const UnitDeathHooks& h = Unit_Death_Hooks;
    SetLifeState(1);
    if (markerShown) {
        LeaveSelection();
        Panel_After_Leaving();
    }
    if (producer && Is_Kind_Of(ID(), {1509, 1522, 1547}) && h.releaseProducerQueue)
        h.releaseProducerQueue(this);
    if (upgradeBits != 0 && h.removeUnitFromGroups) h.removeUnitFromGroups(this);
    if (shadow && h.destroyShadow) h.destroyShadow(this);
    if (watchFlag) StopWatch();
    if (detector) RemoveDeStealthUnit(this);
    if (built) Post_Unit_Event(GM_EVENT_DESTROYED, team);
    // A structure that falls while it is being built leaves the construction
    // lists at once rather than at the fog's next recompute: the lists hold
    // no reference on it, and a game saved in between must load.
    if (IsStructure()) RemoveFromConstructionList(this);
    for (i32 i = 0; i < queuedCount; ++i) Cmd_ReleaseTargetRefs(&queue[i]);
    const i32 result = K2ObjChild::Destroy();
    if (attachedObject) {
        K2Object* attached = attachedObject;
        attachedObject = nullptr;
        attached->Release(0, ATTACHED_RELEASE_SITE);
    }
    ClearOrders();
    if (Is_Kind_Of(ID(), {1104, 1140, 1141}) && h.cleanUpParts) h.cleanUpParts(this);
    // A hold keeps no reference on its passengers: one that dies aboard
    // must not stay named there.
    if (loaded && !ridingFlag && h.leaveHold) h.leaveHold(this);
    if (ridingFlag)
        Leave_Carrier();
    else if (!carrierFlag && cargo && h.releaseCargo)
        h.releaseCargo(this);
    if (IsCarrier()) Free_Passenger();
    if (attacker && h.dropVisualWeapons) h.dropVisualWeapons(this);
    Release_Reservation();
    if (h.forgetFollowed) h.forgetFollowed(InstanceIndex());
    if (h.leavePlacement) h.leavePlacement(InstanceIndex());
    return result;
}

// A rider's death frees its carrier; a carrier of a building rider takes
// commands again.
void Unit::Leave_Carrier() {
    K2Object* carrier = carrierIndex == -1 ? nullptr : Index2Ptr(carrierIndex);
    if (carrier) {
        if (TestEffect(MARK_BUILDING, 0)) carrier->Select();
        carrier->UnloadPassenger(0);
        carrier->ClearMark();
        carrier->SetCarrier(0);
    }
    ClearCarrierIndex();
    ridingFlag = 0;
}

// A carrier's death sets its passenger down, standing.
void Unit::Free_Passenger() {
    if (K2Object* passenger = GetFirstPassenger()) {
        passenger->SetRiding(0);
        passenger->ClearCarrierIndex();
        passenger->SetLoaded(0);
        passenger->SetAction(ACTION_STAND);
    }
    UnloadPassenger(0);
    ClearMark();
    SetCarrier(0);
}

i32 Unit::RemoveIfInserted() {
    if (markerShown) LeaveSelection();
    if (shadow) shadow->RemoveIfInserted();
    if (watchFlag) StopWatch();
    return K2ObjChild::RemoveIfInserted();
}
