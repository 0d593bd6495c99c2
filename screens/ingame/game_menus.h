// The game menus over the battle: the network game's (52) and the single
// game's (57), the briefing text (56) and the two leave confirmations (53,
// 59). Each flush chooses what follows; an unknown result rebuilds the panel.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr i32 SCREEN_NET_GAME_MENU = 52;
constexpr i32 SCREEN_LEAVE_NET_GAME = 53;
constexpr i32 SCREEN_NET_GAME_OPTIONS = 54;
constexpr i32 SCREEN_MORE_GAME_OPTIONS = 55;
constexpr i32 SCREEN_BRIEFING_TEXT = 56;
constexpr i32 SCREEN_SINGLE_GAME_MENU = 57;
constexpr i32 SCREEN_SINGLE_GAME_OPTIONS = 58;
constexpr i32 SCREEN_LEAVE_SINGLE_GAME = 59;

// Buttons of the network game menu.
constexpr u16 ID_NET_MENU_BACK = 10;
constexpr u16 ID_NET_MENU_PAUSE = 2;
constexpr u16 ID_NET_MENU_OPTIONS = 4;
constexpr u16 ID_NET_MENU_LEAVE = 8;
// Buttons of the single game menu.
constexpr u16 ID_SINGLE_MENU_BACK = 12;
constexpr u16 ID_SINGLE_MENU_LOAD = 2;
constexpr u16 ID_SINGLE_MENU_SAVE = 4;
constexpr u16 ID_SINGLE_MENU_OPTIONS = 6;
constexpr u16 ID_SINGLE_MENU_BRIEFING = 8;
constexpr u16 ID_SINGLE_MENU_LEAVE = 10;
// The leave confirmations' buttons: stay, and leave.
constexpr u16 ID_LEAVE_STAY = 1002;
constexpr u16 ID_LEAVE_GO = 1009;

// Labels of the pause button.
constexpr i32 TEXT_PAUSE = 4855;
constexpr i32 TEXT_RESUME = 4857;
// What the briefing shows when the game has no briefing of its own.
constexpr i32 TEXT_NO_BRIEFING_TEXT = 28091;

// Opens the game menu that fits the game: 52 in a network game, else 57.
void Open_Game_Menu();

Control* Create_Net_Game_Menu_Panel(i32 caller);
i32 Flush_Net_Game_Menu_Panel();
Control* Create_Single_Game_Menu_Panel(i32 caller);
i32 Flush_Single_Game_Menu_Panel();
Control* Create_Briefing_Panel(i32 caller);
i32 Flush_Briefing_Panel();
Control* Create_Leave_Net_Game_Panel(i32 caller);
i32 Flush_Leave_Net_Game_Panel();
Control* Create_Leave_Single_Game_Panel(i32 caller);
i32 Flush_Leave_Single_Game_Panel();
