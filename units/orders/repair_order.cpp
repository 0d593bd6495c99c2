// A worker repairing a unit or structure (4010): it asks whether its team
// can pay a repair step, walks to the target and leaves the repair itself
// to its repair work, walking closer again when that says it must.
#include <climits>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/work/work_orders.h"
#include "units/worker/worker.h"

namespace {

constexpr i32 KIND_MECH_ELEPHANT = 1117;
constexpr i32 REPAIRER_NO_FLYERS = STANLEY;
constexpr i32 CLASS_FLYER = 0x20;
constexpr i32 MSG_CANNOT_PAY_REPAIR = 28014;
constexpr u32 REPAIR_TARGET_TRACE = 74280016;
// A repair step's share of the target's missing hit points, against five
// times its maximum.
constexpr i64 REPAIR_SHARE = 5;

// The kind an advanced form was made from: its cost and time are added to
// the form's own. 0 for a kind made from nothing.
i32 Repair_Base_Kind(i32 kind) {
    switch (kind) {
        case 1002:
        case 1051:
            return 1001;
        case 1022:
            return 1024;
        case 1117:
        case 1526:
            return 1531;
        case 1126:
            return 1129;
        case 1135:
            return 1109;
        case 1519:
        case 1520:
        case 1521:
        case 1523:
        case 1528:
        case 1530:
        case 1534:
            return 1524;
        case 1529:
        case 1535:
            return 1518;
        case 1555:
            return 1127;
        default:
            return 0;
    }
}

struct RepairPrice {
    i64 ki = 0, ore = 0, time = 0;
};

void Add_Price(RepairPrice& p, const ObjectDef* d) {
    if (!d) return;
    p.ki += d->GetKiCost();
    p.ore += d->GetOreCost();
    p.time += d->GetBuildTime();
}

i32 To_Amount(float v) {
    if (!(v > static_cast<float>(INT_MIN))) return INT_MIN;
    if (!(v < static_cast<float>(INT_MAX))) return INT_MAX;
    return static_cast<i32>(v);
}

// What the team must hold for one repair step. An undamaged target, a kind
// built in no time or one without hit points gives no step to divide by:
// nothing is asked then.
void Step_Price(K2Object* target, i32* ki, i32* ore) {
    *ki = 0;
    *ore = 0;
    RepairPrice p;
    Add_Price(p, target->GetDefinition());
    if (const i32 base = Repair_Base_Kind(target->ID())) Add_Price(p, Find_Definition(base));
    const i64 maxHP = target->GetMaxHP();
    const i64 missing = maxHP - target->GetHP();
    const i64 whole = maxHP * REPAIR_SHARE;
    if (missing <= 0 || whole <= 0) return;
    const i64 kiPart = missing * p.ki / whole;
    const i64 orePart = missing * p.ore / whole;
    const float t = static_cast<float>(missing * p.time) / static_cast<float>(whole);
    if (!(t > 0.0f)) return;
    *ki = To_Amount(static_cast<float>(kiPart) / t);
    *ore = To_Amount(static_cast<float>(orePart) / t);
}

// Kinds that repair only some targets.
bool Refuses_Target(i32 repairer, K2Object* target) {
    if (repairer == MASON) return !target->IsStructure() && target->ID() != KIND_MECH_ELEPHANT;
    if (repairer == REPAIRER_NO_FLYERS) {
        const ObjectDef* d = target->GetDefinition();
        return d && (d->GetFlags() & CLASS_FLYER);
    }
    return false;
}

}  // namespace

void Unit::End_Repair() {
    target1.Release();
    End_Order_Now();
}

// An order from any machine may name no target, or reach a unit that
// cannot repair: it ends without effect.
i32 Unit::Start_Repair() {
    K2Object* target = Saved_Instance(currentOrder.param1);
    if (!GetWorkRepair() || !target || currentOrder.param1 == InstanceIndex() ||
        Refuses_Target(ID(), target)) {
        End_Order_Now();
        return 1;
    }
    i32 ki = 0, ore = 0;
    Step_Price(target, &ki, &ore);
    if (Unit_Place_Hooks.hasResources && !Unit_Place_Hooks.hasResources(team, ki, ore, 0)) {
        if (Unit_Hooks.showMessageToPlayer)
            Unit_Hooks.showMessageToPlayer(currentOrder.team, MSG_CANNOT_PAY_REPAIR);
        End_Order_Now();
        return 1;
    }
    target1.Release();
    if (!mover || !mover->MoveToObject(target, 0, MOVE_MODE)) {
        End_Order_Now();
        return 1;
    }
    orderPhase = 2;
    return 1;
}

// The repair work holds the target in the primary holder: once it has
// worked and gone idle the repair is over. Ending otherwise lets the
// target go as well, so that the next order finds the holder free.
i32 Unit::Run_Repair(WorkOrder* work) {
    if (target1.inUse && target1.unit && work->GetState() == WORK_IDLE) {
        if (holdCount != 0) {
            newOrder = 1;
            return 1;
        }
        End_Repair();
        return 1;
    }
    K2Object* target = Saved_Instance(currentOrder.param1);
    if (!target) {
        End_Repair();
        return 1;
    }
    if (work->GetState() == WORK_SIGNAL && Mover_State() == 0) {
        if (!mover || !mover->MoveToObject(target, 0, MOVE_MODE)) {
            End_Repair();
            return 1;
        }
        orderPhase = 2;
    }
    if (Mover_State() != 0 || work->GetState() != WORK_IDLE) return 1;
    if (!work->Start(currentOrder.param1)) {
        End_Repair();
        return 1;
    }
    target1.Release();
    target1.SetUnit(target, REPAIR_TARGET_TRACE);
    return 1;
}

i32 Unit::CmdRepair() {
    if (newOrder) {
        if (holdCount != 0) return 1;
        End_Repair();
        return 1;
    }
    if (orderPhase == 1) return Start_Repair();
    auto* work = static_cast<WorkOrder*>(GetWorkRepair());
    if (!work) {
        End_Repair();
        return 1;
    }
    return Run_Repair(work);
}
