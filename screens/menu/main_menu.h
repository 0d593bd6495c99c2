// The main menu (screen 1): the shared front-end frame with its menu-bar row
// and the version panel in the side frame; the function keys stand for the
// main-menu buttons.
#pragma once

#include "platform/types.h"

class Control;

// The version the side frame shows.
inline constexpr char MAIN_MENU_VERSION[] = "v1.10d";

// The argument is not used; null when the board could not be built.
Control* Create_Main_Menu_Panel(i32 argument);
void Flush_Main_Menu_Panel();

// Registers screen 1.
void Install_MainMenu();
