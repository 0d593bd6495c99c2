// The game's one random generator. Every machine of a network game seeds it
// alike, so its sequence is part of the lockstep: a plain 32-bit linear
// congruential step, giving 15 bits per draw.
#pragma once

#include "platform/types.h"

constexpr i32 GAME_RAND_MAX = 32767;

void Game_Srand(u32 seed);
// 0..32767.
i32 GameRandom();
// The generator's whole state: Game_Srand of it goes on with the same
// sequence. Saved games do not hold it.
u32 Game_Rand_State();
