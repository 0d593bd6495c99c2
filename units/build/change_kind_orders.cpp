// Orders 5000 (change into another kind through the Mutate work) and 5003
// (change in place through the Clone work), and the limit message of a
// refused change.
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "units/build/build_bits.h"
#include "units/build/build_hooks.h"
#include "units/build/build_orders.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"

namespace {

constexpr i32 MSG_CHANGE_BLOCKED = 28071;
constexpr i32 CLONE_DONE = 3;

bool Changes_Free(i32 kind) {
    return Is_Kind_Of(
        kind, {1024, 1026, 1109, 1116, 1117, 1126, 1127, 1129, 1135, 1518, 1529, 1535, 1555});
}

bool Is_Plain_Unit(i32 kind) {
    return kind >= 1001 && kind <= 1499 && kind != KIND_COPIER;
}

i32 Population_Of(i32 kind) {
    const ObjectDef* d = Find_Definition(kind);
    return d ? d->GetPopulation() : 0;
}

void Add_Limit(i32 team, i32 kind, i32 delta) {
    if (Build_Hooks.addLimitCount) Build_Hooks.addLimitCount(team, kind, delta);
}

void Change_Panel(i32 event) {
    if (Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(event);
}

}  // namespace

void ShowLimitMessage(i32 team, i32 result) {
    const i32 message = Limit_Message(result);
    if (message != 0 && Unit_Hooks.showMessageToPlayer)
        Unit_Hooks.showMessageToPlayer(team, message);
}

// The limit counts move from the unit's kind to the target's while the
// change runs, and back when it ends or is interrupted.
void Unit::Move_Change_Limits(i32 target, i32 sign) {
    Add_Limit(team, ID(), -sign * Population_Of(ID()));
    Add_Limit(team, target, sign * Population_Of(target));
}

i32 Unit::Change_Refused() {
    newOrder = 1;
    if (holdCount == 0) End_Order_Now();
    return 1;
}

i32 Unit::cmdChange() {
    const i32 target = currentOrder.param1;
    changeFlag = 0;
    if ((effects1 & BIT_PRODUCING) && Is_Kind_Of(ID(), {1518, 1529, 1535})) {
        if (Unit_Hooks.showMessageToPlayer)
            Unit_Hooks.showMessageToPlayer(currentOrder.team, MSG_CHANGE_BLOCKED);
        newOrder = 1;
    }
    if (newOrder || ID() == target) {
        if (effects1 & BIT_CHANGING) {
            WorkOrder* m = workOrders[WORK_MUTATE];
            const i32 pending = m ? static_cast<u16>(m->TargetId()) : 0;
            if (ID() != KIND_COPIER && pending) Move_Change_Limits(pending, -1);
            if (pending && !Changes_Free(pending)) {
                const ObjectDef* d = Load_Definition(static_cast<u16>(pending));
                if (Build_Hooks.addResources)
                    Build_Hooks.addResources(team, d->GetKiCost(), d->GetOreCost(),
                                             d->GetFoodCost());
            }
        }
        ClearEffect(BIT_CHANGING, 0);
        if (holdCount != 0) return 0;
        End_Order_Now();
        Select();
        return 1;
    }
    if (orderPhase == 1) return Start_Change(target);
    return Finish_Change(target);
}

i32 Unit::Start_Change(i32 target) {
    const ObjectDef* d = Load_Definition(static_cast<u16>(target));
    const i32 own = ID();
    if (Is_Plain_Unit(own) && Population_Of(own) < d->GetPopulation()) {
        Add_Limit(team, own, -Population_Of(own));
        const i32 room = Build_Hooks.checkUnitLimit ? Build_Hooks.checkUnitLimit(team, target) : 1;
        Add_Limit(team, own, Population_Of(own));
        if (room != 1) {
            ShowLimitMessage(currentOrder.team, room);
            return Change_Refused();
        }
    }
    const bool free = Changes_Free(target);
    if (!free) {
        if (Unit_Place_Hooks.hasResources &&
            !Unit_Place_Hooks.hasResources(team, d->GetKiCost(), d->GetOreCost(), d->GetFoodCost()))
            return Change_Refused();
        if (Unit_Place_Hooks.spendResources)
            Unit_Place_Hooks.spendResources(team, d->GetKiCost(), d->GetOreCost(),
                                            d->GetFoodCost());
    }
    orderPhase = 2;
    WorkOrder* m = workOrders[WORK_MUTATE];
    const bool changeable = own >= 1001 && own <= 1999;
    if (changeable && (!m || !m->Start(0))) {
        // Nothing was changed: what was paid comes back.
        if (!free && Build_Hooks.addResources)
            Build_Hooks.addResources(team, d->GetKiCost(), d->GetOreCost(), d->GetFoodCost());
        return Change_Refused();
    }
    Deselect();
    if (changeable) {
        m->SetTargetId(target);
        SetEffect(BIT_CHANGING, 0);
        if (own < 1500 && own != KIND_COPIER) Move_Change_Limits(target, 1);
    }
    if (markerShown) Change_Panel(PANEL_SHOWN_CHANGED);
    return 1;
}

i32 Unit::Finish_Change(i32 target) {
    WorkOrder* m = workOrders[WORK_MUTATE];
    if (m && m->GetState() != 0) return 1;
    const bool structure = IsStructure() != 0;
    if (!structure && ID() != KIND_COPIER) Move_Change_Limits(target, -1);
    ClearEffect(BIT_CHANGING, 0);
    i16 at[3];
    GetPosition(at);
    RemoveIfInserted();
    kindCopy = static_cast<u16>(ID());
    id = static_cast<u16>(target);
    ChangeElements(target);
    if (structure)
        ProcessBuild(Pack_XY(at[0], at[1]), at[2], 0, 1);
    else
        PlaceEx(Pack_XY(at[0], at[1]), at[2]);
    Select();
    if (markerShown) Change_Panel(PANEL_KIND_CHANGED);
    return Change_Refused();
}

i32 Unit::CmdChangeInPlace() {
    if (newOrder) {
        ClearEffect(BIT_CHANGING_IN_PLACE, 0);
        if (holdCount == 0) End_Order_Now();
        Select();
        return 1;
    }
    if (orderPhase == 1) {
        i16 at[3];
        GetPosition(at);
        if (CurrentMap && CurrentMap->CellHasRaisedTile(at[0] / 64, at[1] / 32))
            return Change_Refused();
        orderPhase = 2;
        WorkOrder* clone = workOrders[WORK_CLONE];
        if (!clone || !clone->Start(currentOrder.param1)) return Change_Refused();
        Deselect();
        SetEffect(BIT_CHANGING_IN_PLACE, 0);
        return 1;
    }
    WorkOrder* clone = workOrders[WORK_CLONE];
    if (!clone || clone->GetState() != CLONE_DONE) return 1;
    const i16 keptHP = hp, keptMP = mp;
    i16 at[3];
    GetPosition(at);
    RemoveIfInserted();
    kindCopy = static_cast<u16>(ID());
    id = static_cast<u16>(currentOrder.param1);
    ChangeElements(id);
    hp = keptHP;
    mp = keptMP;
    PlaceEx(Pack_XY(at[0], at[1]), GetLayer() == 1 ? at[2] + AIR_RISE : at[2]);
    SetEffect(BIT_CHANGED_IN_PLACE, 0);
    ClearEffect(BIT_CHANGING_IN_PLACE, 0);
    Select();
    if (markerShown) Change_Panel(PANEL_CHANGED_IN_PLACE);
    return Change_Refused();
}
