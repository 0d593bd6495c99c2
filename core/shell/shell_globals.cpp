/*
 * Defines the shell's shared globals, which start at zero.
 */
#include "core/shell/shell_globals.h"

u32 GameTick = 0;
i32 SchedulerFreeze = 0;
u16 GameMouseX = 0;
u16 GameMouseY = 0;
