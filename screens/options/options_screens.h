// The front end's options screens: screen 6 shows the renderer in use and
// offers the resolution and the 3D sound provider through the device options
// record; screen 74 chooses the installed face the menu fonts are made from.
// Only a result 1250 of screen 6 leads to 74, and no control of 6 gives it:
// the screen table keeps 74 for whoever asks for it.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr i32 SCREEN_FONT_CHOOSER = 74;

// Control ids of screen 6's window in the side frame.
constexpr u16 ID_OPTIONS_WINDOW = 1396;
constexpr u16 ID_RENDERER_NAME = 1240;
constexpr u16 ID_RESOLUTION_CHOICE = 1202;
constexpr u16 ID_PROVIDER_CHOICE = 1201;
constexpr u16 ID_OPTIONS_BACK = 1002;
constexpr u16 ID_OPTIONS_APPLY = 1000;
// The board result that asks for the font chooser.
constexpr i32 RESULT_FONT_CHOOSER = 1250;

// Control ids of screen 74.
constexpr u16 ID_FONT_FRAME = 1396;
constexpr u16 ID_FONT_LIST = 1200;
constexpr u16 ID_FONT_SCROLL_BAR = 1232;
constexpr u16 ID_FONT_SCROLL_UP = 1230;
constexpr u16 ID_FONT_SCROLL_DOWN = 1231;
constexpr u16 ID_FONT_BACK = 1002;
constexpr u16 ID_FONT_TAKE = 1251;

// Screen 6. The argument is not used; null when the board was refused.
Control* Create_Options_Menu_Panel(i32 argument);
// Back and apply return to the main menu, a main-menu button does its
// command, 1250 opens the font chooser.
void Flush_Options_Menu_Panel();
// Names the renderer, selects the current resolution and provider and
// disables the choices the machine does not offer. 0 refuses the board.
i32 Options_Init(const ControlDesc* desc, Control* root);
// Apply (1000) on code 6: the chosen radios become the device options.
i32 Options_Apply_Callback(const InputEvent* event, Control* control, i32 code);

// Screen 74. The argument is not used; null when the board was refused.
Control* Create_Options_More_Panel(i32 argument);
// A face taken rebuilds the menu fonts; every ending returns to screen 6.
void Flush_Options_More_Panel();
// One line per installed face, the current one chosen and scrolled into
// view. 0 when the frame, the scroll bar or the list is missing.
i32 Font_List_Init(const ControlDesc* desc, Control* root);
// Take (1251) on code 6: the chosen line becomes the menu font face.
i32 Font_Select_Callback(const InputEvent* event, Control* control, i32 code);

// Registers screens 6 and 74.
void Install_OptionsScreens();
