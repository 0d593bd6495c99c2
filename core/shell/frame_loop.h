// The battle's frame loop: messages, the player's commands, bursts of logic
// ticks and a drawing after each burst.
#pragma once

#include "platform/types.h"

constexpr i32 LOCAL_TICKS_PER_BURST = 4;
// A burst gives way to drawing after an odd tick while drawing and logic
// took less than this much of the current second.
constexpr u32 BURST_BUDGET_MS = 800;

// Runs until a message or the state ends the battle.
void Run_Frame_Loop(i32 ticksPerBurst);
// One tick of the in-game screens and the game-over check.
void Step_Game_Screens();
