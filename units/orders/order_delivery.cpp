// The three deliveries of an order (append, replace, push to the front) and
// their raw forms, which neither filter nor forward.
#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd_refs.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {
constexpr u32 PENDING_BUILD_COST = 0x800;  // the build cost is reserved
constexpr u32 EFFECT_CHANGING = 0x800;     // mask 1: a change of kind runs
constexpr i32 IDLE_WAITING = 2;

bool Kept_By_Replace(i32 code) {
    return code == ORDER_BUY_ITEM || code == ORDER_SELL_ITEM || code == ORDER_LAND;
}
}  // namespace

void Unit::Wake_Idle_Task(bool alsoTurret) {
    if (!idleTask) return;
    if (idleTask->GetState() == IDLE_WAITING || (alsoTurret && IsTurretKind()))
        idleTask->NextEvenTick();
}

i32 Unit::AddCmd(const Cmd* c) {
    if (Takes_No_Orders() || RunImmediateOrder(c)) return 1;
    if (K2Object* carrier = Carrier_Of_Rider(c, true)) return carrier->AddCmd(c);
    Start_Fetch_If_Idle();
    if (queuedCount >= MAX_UNIT_ORDERS) return 0;
    Insert_Order(queuedCount, c, true);
    if (Is_Standing()) newOrder = 1;
    Mirror_To_Passenger(c, &K2Object::AppendOrder, CMD_APPEND);
    if (Is_Standing()) Wake_Idle_Task(false);
    return 1;
}

i32 Unit::SetCmd(const Cmd* c) {
    if (Takes_No_Orders()) return 1;
    // A running change of kind is not started again.
    if ((effects1 & EFFECT_CHANGING) && orderPhase == 2 && ID() >= 1001 && ID() <= 1999 &&
        c->code == ORDER_CHANGE)
        return 1;
    if (RunImmediateOrder(c)) return 1;
    bool mayForward = c->delivery != CMD_NO_FORWARD;
    if (K2Object* carrier = Carrier_Of_Rider(c, mayForward)) return carrier->SetCmd(c);
    Cmd own = *c;
    if (mayForward && IsRiding() && Is_Attack_Order(c->code) && carrierIndex >= 0) {
        // The rider's own weapon: the carrier is told, marked, and the rider
        // takes the order as well.
        if (K2Object* carrier = Index2Ptr(carrierIndex)) {
            own.param3 = 1;
            carrier->SetCmd(&own);
            own.param3 = 0;
        }
    }
    Start_Fetch_If_Idle();
    for (i32 i = queuedCount - 1; i >= 0; --i)
        if (!Kept_By_Replace(queue[i].code)) RemoveOrderAt(i);
    // A queue full of orders a replacement keeps gives up its newest one,
    // as a pushed order makes room, rather than writing past its end.
    if (queuedCount >= MAX_UNIT_ORDERS) RemoveOrderAt(queuedCount - 1);
    Insert_Order(queuedCount, &own, true);
    newOrder = 1;
    if (mayForward) Mirror_To_Passenger(&own, &K2Object::ReplaceOrders, CMD_REPLACE);
    if (pendingEffects & PENDING_BUILD_COST) {
        if (Unit_Hooks.releaseReservation) Unit_Hooks.releaseReservation(team, this);
        pendingEffects &= ~PENDING_BUILD_COST;
    }
    Reserve_Build_Cost(&own);
    Wake_Idle_Task(true);
    return 1;
}

// A computer team's worker keeps the cost of the structure it is sent to
// build. When the team's reservation slots are all in use the order still
// runs, unreserved: the cost is then checked when building starts.
void Unit::Reserve_Build_Cost(const Cmd* c) {
    if (c->code != ORDER_BUILD || IsStructure()) return;
    if (c->param1 < 1501 || c->param1 > 1999) return;
    if (!Unit_Hooks.isComputerTeam || Unit_Hooks.isComputerTeam(team) != 1) return;
    ObjectDef* def = Load_Definition(static_cast<u16>(c->param1));
    if (!def) Report_System_Error(321213, "Load_Definition( %d ) error\n", c->param1);
    if (!Unit_Hooks.reserveResource) return;
    if (Unit_Hooks.reserveResource(team, InstanceIndex(), def->GetKiCost(), def->GetOreCost(),
                                   def->GetFoodCost()))
        pendingEffects |= PENDING_BUILD_COST;
}

i32 Unit::PushCmd(const Cmd* c) {
    if (Takes_No_Orders() || RunImmediateOrder(c)) return 1;
    if (K2Object* carrier = Carrier_Of_Rider(c, true)) return carrier->PushCmd(c);
    Start_Fetch_If_Idle();
    if (queuedCount >= MAX_UNIT_ORDERS) RemoveOrderAt(queuedCount - 1);
    Insert_Order(0, c, true);
    newOrder = 1;
    Mirror_To_Passenger(c, &K2Object::PushOrder, CMD_PUSH);
    Wake_Idle_Task(false);
    return 1;
}

i32 Unit::AppendOrder(const Cmd* c) {
    Start_Fetch_If_Idle();
    if (queuedCount >= MAX_UNIT_ORDERS) return 0;
    Insert_Order(queuedCount, c, true);
    return 1;
}

i32 Unit::ReplaceOrders(const Cmd* c) {
    if (effects1 & EFFECT_CHANGING) return 0;
    Start_Fetch_If_Idle();
    Drop_Queue();
    Insert_Order(0, c, false);
    newOrder = 1;
    return 1;
}

i32 Unit::PushOrder(const Cmd* c) {
    Start_Fetch_If_Idle();
    if (queuedCount >= MAX_UNIT_ORDERS) RemoveOrderAt(queuedCount - 1);
    Insert_Order(0, c, false);
    newOrder = 1;
    return 1;
}
