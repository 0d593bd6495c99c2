/*
 * Ties order codes to the Unit methods that carry them out through one table, then registers the
 * construction job and installs production; a result of 0 means one of these was refused.
 */
#include "units/build/build_orders.h"

#include "units/build/construction.h"
#include "units/build/producer.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/unit/unit.h"

namespace {

// Wraps a method in a plain function, so the table can hold ordinary function pointers.
template <i32 (Unit::*Handler)()>
i32 Run(Unit* u) {
    return (u->*Handler)();
}

struct HandlerEntry {
    i32 code;
    OrderHandler handler;
};

constexpr HandlerEntry HANDLERS[] = {
    {ORDER_BUILD_AT, Run<&Unit::CmdBuildAt>},
    {ORDER_BUILD, Run<&Unit::CmdBuild>},
    {ORDER_CHANGE, Run<&Unit::cmdChange>},
    {ORDER_CHANGE_IN_PLACE, Run<&Unit::CmdChangeInPlace>},
    {ORDER_UPGRADE, Run<&Unit::CmdUpgrade>},
    {ORDER_RESEARCH, Run<&Unit::CmdResearch>},
    {ORDER_CANCEL_RESEARCH, Run<&Unit::CmdCancelResearch>},
    {ORDER_CANCEL_UPGRADE, Run<&Unit::CmdCancelUpgrade>},
    {ORDER_PRODUCE, Run<&Unit::CmdProduce>},
    {ORDER_CANCEL_PRODUCE, Run<&Unit::CmdCancelProduce>},
    {ORDER_CANCEL_WORK, Run<&Unit::CmdCancelWork>},
};

}  // namespace

i32 Register_Build_Orders() {
    // Stops at the first refusal; handlers set before it stay set.
    for (const HandlerEntry& e : HANDLERS)
        if (!Set_Order_Handler(e.code, e.handler)) return 0;
    return Register_Construction_Job() && Install_Production();
}
