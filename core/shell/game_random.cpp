/*
 * Holds a single state that every draw advances, so the number and order of draws matter as much
 * as the seed.
 */
#include "core/shell/game_random.h"

namespace {
u32 state = 0;
}

void Game_Srand(u32 seed) {
    state = seed;
}

i32 GameRandom() {
    state = state * 1103515245u + 12345u;
    return static_cast<i32>((state >> 16) & GAME_RAND_MAX);
}

i32 Game_Random_Below(i32 n) {
    return n < 1 ? 0 : GameRandom() % n;
}

u32 Game_Rand_State() {
    return state;
}
