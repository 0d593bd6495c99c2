// The declaration of screen 20's board and the colour blocks its controls
// draw with.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

// Text colours of the board, the two alternating colours of chat lines and
// the colour of system lines; filled by the declaration.
extern u32 Room_Text_Colours[COLOR_COUNT];
extern u32 Room_Chat_Colours[2][COLOR_COUNT];
extern u32 Room_System_Colours[COLOR_COUNT];
// The five ping levels' colours (0 none .. 4 lost).
constexpr i32 ROOM_PING_LEVELS = 5;
extern u32 Room_Ping_Colours[ROOM_PING_LEVELS];

// The board's root; valid until the next declaration. gameName is shown in
// the menu bar (a single blank for none).
const ControlDesc* NetRoom_Declare(const char* gameName);
