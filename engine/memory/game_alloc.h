// The program-wide object allocation: every object of the program lives in
// the engine memory.
#pragma once

#include "platform/types.h"

// n bytes through New_Mem (the current arena in arena mode), or null.
void* Game_New(u32 n);
// Frees a block from Game_New; a block inside an arena is left alone.
void Game_Delete(void* block);
