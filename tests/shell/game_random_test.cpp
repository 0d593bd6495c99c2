// The game's random generator: a seed gives one sequence, in range, and
// ResetGame seeds it with 0.
#include "core/shell/game_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<i32> Draws(u32 seed, int n) {
    Game_Srand(seed);
    std::vector<i32> out;
    for (int i = 0; i < n; ++i) out.push_back(GameRandom());
    return out;
}

TEST(GameRandom, OneSequencePerSeedWithinRange) {
    const std::vector<i32> a = Draws(0, 1000);
    EXPECT_EQ(a, Draws(0, 1000));
    EXPECT_NE(a, Draws(1, 1000));
    i32 low = GAME_RAND_MAX, high = 0;
    for (i32 v : a) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 0);
    EXPECT_LE(high, GAME_RAND_MAX);
    EXPECT_GT(high - low, GAME_RAND_MAX / 2);  // spread over the range
    // The first draws of seed 0, fixed: saved games and network peers rely on them.
    EXPECT_EQ(std::vector<i32>(a.begin(), a.begin() + 4),
              (std::vector<i32>{0, 21468, 9988, 22117}));
}

}  // namespace
