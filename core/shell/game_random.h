// The game's one random generator. Every machine of a network game seeds it
// alike, so its sequence is part of the lockstep: a plain 32-bit linear
// congruential step, giving 15 bits per draw.
#pragma once

#include "platform/types.h"

constexpr i32 GAME_RAND_MAX = 32767;

void Game_Srand(u32 seed);
// 0..32767.
i32 GameRandom();
// 0..n-1 from one draw; 0 without a draw for n below 1 (an empty range
// would divide by zero).
i32 Game_Random_Below(i32 n);
// The generator's whole state: Game_Srand of it goes on with the same
// sequence. Saved games do not hold it.
u32 Game_Rand_State();
