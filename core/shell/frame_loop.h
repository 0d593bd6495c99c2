// The battle's frame loop: messages, the player's commands, bursts of logic
// ticks and a drawing after each burst.
#pragma once

#include "platform/types.h"

constexpr i32 LOCAL_TICKS_PER_BURST = 4;
// A burst gives way to drawing after an odd tick while drawing and logic
// took less than this much of the current second.
constexpr u32 BURST_BUDGET_MS = 800;
// The longest pause of a loop pass that found nothing to do before it looks
// again (a message or an event of the window system ends it sooner): far
// below a tick, and the processor is free in between.
constexpr u32 IDLE_PASS_MS = 1;

// Runs until a message or the state ends the battle.
void Run_Frame_Loop(i32 ticksPerBurst);
// 1 when the outer loop's state ends the battle, with the game result it
// gives (1 victory, -1 one after a lost peer's wait, 0 defeat, 2 no enemy
// left, -2, 4 the end for an observer); else 0, the result untouched.
i32 Game_Over_Result(i32 state, i32* result);
// One tick of the in-game screens and the game-over check.
void Step_Game_Screens();
