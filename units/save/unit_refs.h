// The units' share of the reference census of a loaded game.
#pragma once

// Adds the counter of the units' holders to the census, and the checks of
// the units' order holds and queued orders to the checks of a loaded game.
void Install_Unit_Ref_Counter();

// The load check of the order holds: 1 when every live unit's hold count is
// at least the holds its parts' running tasks will give back.
i32 Order_Holds_Covered();

// The load check of the queued orders: 1 when every unit's queued orders
// name objects of the table.
i32 Queued_Orders_Named_Exist();
