// Shell globals: the game tick that every timed thing counts in, the pause
// switch that stops the scheduler, and the mouse position saved with a game.
#pragma once

#include "platform/types.h"

// The current game tick, advanced once per logic tick by the frame timing;
// due ticks are compared with it unsigned.
extern u32 GameTick;
// While non-zero the scheduler runs no task and its pass number stands still.
extern i32 SchedulerFreeze;
// The mouse position the window procedure keeps; saved with the shell values.
extern u16 GameMouseX;
extern u16 GameMouseY;
