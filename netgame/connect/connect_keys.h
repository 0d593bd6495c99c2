// Typing on a connection screen: a key pressed while no text field is open
// opens the screen's field for typing, so the player need not click it first.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// Scan codes and modifier masks of the screens' hot keys.
constexpr i16 CONNECT_KEY_ANY = 0, CONNECT_KEY_ESC = 1, CONNECT_KEY_1 = 2, CONNECT_KEY_2 = 3,
              CONNECT_KEY_3 = 4, CONNECT_KEY_4 = 5, CONNECT_KEY_5 = 6, CONNECT_KEY_TAB = 15,
              CONNECT_KEY_ENTER = 28;
constexpr i16 CONNECT_MASK_NONE = 0, CONNECT_MASK_CTRL_OR_ALT = 60, CONNECT_MASK_EVERY = 255;

// Opens the board's field id for typing unless a field of the board is open
// already (a press on the field, as a click would). 1 when it opened.
i32 Connect_Open_Field(Control* root, u16 id);

// Callbacks of the any-key control 1406: a key without Ctrl or Alt opens
// the player-name field 1017 (screen 4) or the game-name field 1220 (host
// screens).
i32 Connect_NameKey_Callback(const InputEvent* event, Control* control, i32 code);
i32 Connect_GameNameKey_Callback(const InputEvent* event, Control* control, i32 code);
