// Graphics modes: the front end runs at 800 x 600 (mode 5), battles in the
// game mode, 640 x 480 (mode 2) unless the options chose mode 5.
#pragma once

#include "platform/types.h"

constexpr i32 FRONT_END_MODE = 5;
constexpr i32 DEFAULT_GAME_MODE = 2;

extern i32 Game_Graphics_Mode;
// The battle layout size.
extern i32 Layout_Width;
extern i32 Layout_Height;

// 1; a mode that cannot be set is fatal.
i32 Change_Graphics_Mode(i32 mode);
// 1 when accepted or unchanged; 0 when the renderer lacks the mode.
i32 Set_Game_Graphics_Mode(i32 mode);
void Set_Screen_Layout(i32 mode);
// Dispatches every waiting window message.
void Dispatch_Pending_Messages();
