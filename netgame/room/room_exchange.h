// The data exchange both game rooms share: a settings control or one of a
// row's colour, faction, team and ready controls against its field of the
// set-up block (read 1: control to field).
#pragma once

#include "platform/types.h"

class Control;

// The settings controls 1370..1385 and 1023. 1 (a control of another id
// does nothing).
i32 Exchange_Room_Setting(Control* control, void* data, i32 size, i32 read);
// The row controls of group 1300, 1320, 1330 or 1340 (0 for another group).
// Reading the faction of the local player's own row maps the choice
// through the local faction list.
i32 Exchange_Room_Row_Field(Control* control, i32 group, i32* value, i32 read, bool ownRow);
