// The room's rows and board: whose row is whose, who may change which
// control, the standard slot a name/state choice writes, and the open room
// board the hooks reach.
#pragma once

#include "platform/types.h"

class Control;

// The room's board while it is open (from its init callback to its exit),
// else null.
Control* Room_Board();
void Set_Room_Board(Control* board);
// Closes the open board with the result (nothing when none is open).
void Close_Room_Board(i32 result);

// The local player's own human row.
bool Room_Own_Row(i32 row);
// Whether this machine may change the row's control of the group (1300,
// 1310, 1320, 1330, 1340) under the row access rules.
bool Room_May_Change(i32 row, i32 group);
// Slot i becomes the standard open, closed or computer slot of the name
// choice 0, 1, 2 (the allowed sides stay).
void Room_Standard_Slot(i32 i, i32 choice);
// The slot state a name choice gives.
i32 Room_Choice_State(i32 choice);
// Every control of the row disabled.
void Room_Disable_Row(i32 row);
