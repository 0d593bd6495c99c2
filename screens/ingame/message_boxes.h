// The error box (screen 72) and the notice box (screen 73): one message and
// an OK button, back to the screen that asked. The error box is also the
// panel manager's fallback when a requested screen cannot be built.
#pragma once

#include "platform/types.h"

class Control;

// What the error box shows when no message is pending.
constexpr char NO_ERROR_MESSAGE[] = "Error message...\n";
// The popup's width range outside a battle.
constexpr i32 ERROR_BOX_NARROW = 222;
constexpr i32 ERROR_BOX_NARROW_WIDTH = 262;
constexpr i32 ERROR_BOX_MAX_WIDTH = 800;

// The popup's width for a message of that many pixels in the popup font.
i32 Error_Box_Width(i32 textWidth);

Control* Create_Error_Message_Panel(i32 caller);
Control* Create_Notice_Message_Panel(i32 caller);
// Shared by every message box: back to the caller, the battle cursor
// restored. 1.
i32 Flush_Message_Box_Panel();
