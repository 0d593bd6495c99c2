// Orders 5008 and 5009: queue or cancel an item of the unit's production.
#include "units/unit/unit.h"

i32 Unit::CmdProduce() {
    ProducerMake(currentOrder.param1);
    End_Order_Now();
    return 1;
}

i32 Unit::CmdCancelProduce() {
    ProducerCancel(currentOrder.param1);
    End_Order_Now();
    return 1;
}
