// The lobby's password prompt: one board shared by the screens that ask for
// the password of a protected game (83), channel (84) or guild (85). It
// shows a masked entry field, a close, a cancel and an OK button; OK copies
// the typed password into the shared entry text and closes the board with
// 1000. Each screen's exit closes the board with Close_LobbyConfirm_Panel
// and acts on the result.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr u16 ID_PROMPT_PANEL = 1396;
constexpr u16 ID_PROMPT_ENTRY = 1220;
constexpr u16 ID_PROMPT_CLOSE = 1002;
constexpr u16 ID_PROMPT_CANCEL = 1072;
constexpr u16 ID_PROMPT_OK = 1000;
// The label before the field: "password".
constexpr i32 TEXT_PROMPT_PASSWORD = 4622;

// Empties the shared entry text and builds the prompt; null when the board
// cannot be built. The argument is not used.
Control* Create_LobbyConfirm_Panel(i32 argument);
// The OK button: on a click copies the entry's text (256 characters at
// most) into the shared entry text, closes the board with 1000; 1.
i32 Confirm_OnOK(const InputEvent* event, Control* control, i32 code);
// What every prompt's exit does first: clears the screen's control slots,
// releases its background image and closes the open board; the board's
// result id (1002 when no board is open).
i32 Close_LobbyConfirm_Panel();
