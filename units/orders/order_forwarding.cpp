// Orders that do not simply join the queue: those of a unit that takes none,
// those that act the moment they arrive, and those passed between a rider
// and the carrier it rides on, which move as one.
#include "core/instance/instance_table.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {
// The orders that move a rider, and so its carrier.
bool Moves_The_Carrier(const Cmd* c) {
    switch (c->code) {
        case ORDER_MOVE:
        case ORDER_TELEPORT:
        case ORDER_MOVE_B:
        case ORDER_FOLLOW:
        case ORDER_VISIT_SHOP:
        case ORDER_BUILD_AT:
        case ORDER_BUILD:
            return true;
        default:
            return Is_Attack_Order(c->code) && c->param2 == 0;
    }
}

// The carrier's orders that its riding passenger shares.
bool Shared_With_Passenger(const Cmd* c, bool withFollow) {
    switch (c->code) {
        case ORDER_MOVE:
        case ORDER_MOVE_B:
        case ORDER_VISIT_SHOP:
        case ORDER_BUILD_AT:
        case ORDER_BUILD:
            return true;
        case ORDER_FOLLOW:
            return withFollow;
        default:
            return Is_Attack_Order(c->code) && c->param2 == 0;
    }
}
}  // namespace

bool Unit::Takes_No_Orders() {
    return IsDormant() || (IsLoaded() && !IsRiding());
}

i32 Unit::RunImmediateOrder(const Cmd* c) {
    if (!Is_Immediate_Order(c->code)) return 0;
    i32 done = Unit_Hooks.runImmediate ? Unit_Hooks.runImmediate(this, c) : 0;
    if (c->code == ORDER_SWITCH_WEAPON || c->code == ORDER_CHANGE_MODE) return done != 0;
    return 1;
}

K2Object* Unit::Carrier_Of_Rider(const Cmd* c, bool mayForward) {
    if (!mayForward || !IsRiding() || !Moves_The_Carrier(c) || carrierIndex < 0) return nullptr;
    return Index2Ptr(carrierIndex);
}

void Unit::Mirror_To_Passenger(const Cmd* c, Delivery deliver, i32 from) {
    if (!IsCarrier() || !cargo || c->delivery == CMD_NO_FORWARD) return;
    K2Object* passenger = cargo->GetFirstPassenger();
    if (!passenger || !passenger->IsRiding()) return;
    if (!Shared_With_Passenger(c, from != CMD_PUSH)) return;
    // A passenger changing its kind is not moved off before the change is done.
    if (from == CMD_REPLACE && c->code == ORDER_MOVE && passenger->IsUnit()) {
        auto* p = static_cast<Unit*>(passenger);
        if (p->currentOrder.code == ORDER_CHANGE && p->orderPhase != 0) return;
    }
    (passenger->*deliver)(c);
}
