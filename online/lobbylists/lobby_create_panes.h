// The creation panes' descriptors, placed in the lobby window's form area.
// The window sets their labels from its message texts when it is created.
#pragma once

#include "ui/controls/control_desc.h"

constexpr i32 CREATE_GAME_PANE_COUNT = 7;
constexpr i32 CREATE_GUILD_PANE_COUNT = 10;
constexpr i32 CREATE_CHANNEL_PANE_COUNT = 7;
extern ControlDesc Create_Game_Pane_Desc[CREATE_GAME_PANE_COUNT];
extern ControlDesc Create_Guild_Pane_Desc[CREATE_GUILD_PANE_COUNT];
extern ControlDesc Create_Channel_Pane_Desc[CREATE_CHANNEL_PANE_COUNT];
