// Screen 36, the custom game against the computer: the map folder's maps in
// a list; start checks the marked map and leads to the skirmish room
// (screen 37) with this screen to return to.
#pragma once

#include "platform/types.h"

class Control;

constexpr i32 SCREEN_CUSTOM_GAME = 36;
// Where the screen leads.
constexpr i32 CUSTOM_TO_MAIN_MENU = 1;
constexpr i32 CUSTOM_TO_NETWORK_MENU = 4;
constexpr i32 CUSTOM_TO_SKIRMISH_ROOM = 37;

// The names the screen starts with.
inline constexpr char CUSTOM_DEFAULT_NAME[] = "Player1";
// The status text of a map the check refuses.
constexpr i32 TEXT_MAP_NOT_VALID = 28207;
// Help texts of the two buttons.
constexpr i32 TEXT_HELP_CUSTOM_EXIT = 4021;
constexpr i32 TEXT_HELP_CUSTOM_START = 4002;

Control* Create_CustomGame_Panel(i32 argument);
void Exit_CustomGame_Panel();

// Registers screen 36.
void Install_CustomGame();
