// The two ways a handler ends its order, shared by the order handlers.
#include "units/unit/unit.h"

void Unit::End_Order_Now() {
    orderPhase = 0;
    EndOrder();
}

i32 Unit::End_Unless_Held() {
    newOrder = 1;
    if (holdCount != 0) return 0;
    End_Order_Now();
    return 1;
}

i32 Unit::Mover_State() {
    return mover ? mover->GetState() : 0;
}
