#include "online/ranking/ranking_view.h"

// Every step is stored to a float of its own: the rate is the same
// single-precision result in every build, whatever the compiler would fuse
// or keep wider. 53 wins in 100 games give 52, 29 in 100 give 29.
i32 Ranking_Win_Rate(i64 wins, i64 losses, i64 draws) {
    const i64 games = wins + losses + draws;
    // Counts from the service may be negative on the guild ladder: no games
    // in all is no rate rather than a division by zero.
    if (games == 0) return 0;
    volatile float won = static_cast<float>(wins);
    volatile float total = static_cast<float>(games);
    volatile float share = won / total;
    volatile float percent = share * 100.0f;
    const float p = percent;
    if (!(p > -2147483648.0f && p < 2147483648.0f)) return 0;
    return static_cast<i32>(p);
}
