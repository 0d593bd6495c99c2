// The game-over panel (screen 71): names the outcome the battle ended with;
// its OK ends the battle, readies the score screen's result table and, in a
// campaign, the next campaign screen.
#pragma once

#include "platform/types.h"

class Control;

// Outcomes the shell's pump sets before it requests the panel.
constexpr i32 OUTCOME_VICTORY = 1;
constexpr i32 OUTCOME_VICTORY_UNREPORTED = -1;
constexpr i32 OUTCOME_DEFEAT = 0;
constexpr i32 OUTCOME_NO_ENEMY = 2;
constexpr i32 OUTCOME_RULED_OUT = -2;
constexpr i32 OUTCOME_OBSERVER = 4;

// Titles by outcome.
constexpr i32 TEXT_VICTORY = 4927;
constexpr i32 TEXT_DEFEAT = 4928;
constexpr i32 TEXT_NO_ENEMY = 4929;
constexpr i32 TEXT_RULED_OUT = 28132;
constexpr i32 TEXT_OBSERVER_END = 28136;
constexpr i32 TEXT_VICTORY_UNREPORTED = 28217;

// Raised when an online game's panel opens, so that the front end after the
// battle returns to the lobby.
extern i32 ReturnToLobbyFlag;

// The panel's title text id for an outcome; any unknown outcome is a
// defeat's.
i32 Game_Over_Title(i32 outcome);

Control* Create_Game_Over_Panel(i32 caller);
i32 Flush_Game_Over_Panel();
