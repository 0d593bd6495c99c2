// The handlers of the order codes: Process runs the one of the current
// order's code each time the order starts and each time one of the unit's
// activities finishes or changes state. A code without a handler ends at
// once, as an unknown one.
#pragma once

#include "platform/types.h"

class Unit;

using OrderHandler = i32 (*)(Unit* unit);

constexpr i32 MAX_ORDER_HANDLERS = 96;

// Puts the handler under the code (null takes it away): 0 when the table
// is full.
i32 Set_Order_Handler(i32 code, OrderHandler handler);
OrderHandler Find_Order_Handler(i32 code);
void Clear_Order_Handlers();
