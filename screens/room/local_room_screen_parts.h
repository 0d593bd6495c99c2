// What the room screen's files share: its board declaration, the nine
// player colours in the display's form and the row of a row control.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr i32 ROOM_COLOUR_COUNT = 9;
// The nine player colours as the display draws them; filled by the
// declaration.
extern u32 Room_Colours[ROOM_COLOUR_COUNT];

// Declares container 1001 and everything in it; the descriptor stays valid
// until the next declaration.
const ControlDesc* LocalRoom_Declare();

// Options 1376..1385 shown by a check box (the others are numbers).
bool Room_Option_Is_Box(u16 id);

// For ids 1300..1349: the row (id mod 10 from 1300) and the group (the id of
// row 0's control of that kind); false for other ids.
bool Room_Row_Control(u16 id, i32* row, i32* group);
