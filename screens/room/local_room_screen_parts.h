// What the room screen's files share: its board declaration.
#pragma once

#include "netgame/room/room_controls.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// Declares container 1001 and everything in it; the descriptor stays valid
// until the next declaration.
const ControlDesc* LocalRoom_Declare();
