// The battle executor: drains the ring each frame and runs every record.
#pragma once

#include "platform/types.h"

struct UserCmd;

// 0 when the ring ran empty, 1 when a command asked to stop.
i32 RunUserCommands();
// Executes one record during a battle; 1 for every record.
i32 ExecUserCommand(const UserCmd* cmd);

// Switches of the battle the executor reads and toggles.
extern i32 UnitListMode;  // the single-player unit-list switch

// Game speed in ticks per second, and its limits for the speed keys.
constexpr i32 GAME_SPEED_MIN = 12;
constexpr i32 GAME_SPEED_MAX = 36;
constexpr i32 GAME_SPEED_STEP = 5;

// The chat line's screen, opened by RETURN.
constexpr i32 SCREEN_CHAT_LINE = 60;
