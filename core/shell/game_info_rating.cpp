// The ladder rating after an online game: an Elo step against the average
// rating of the opponents, weighed with the average of the own side.
#include <cmath>

#include "core/shell/game_info.h"

namespace {

// Machines that left before the first three minutes (5400 ticks) of a game
// that had started do not count.
bool Rating_Query(const Machine* m, i32* rating) {
    if (!m || !Game_Info_Hooks.getPlayerRating) return false;
    // A last frame of 0 passes, 5399 is refused and 5400 passes again.
    if (m->LastFrame() != 0 && m->LastFrame() < 5400) return false;
    return Game_Info_Hooks.getPlayerRating(m->PlayerId(), rating) != 0;
}

bool Allied(const Team* t, i32 number) {
    return t && number >= 0 && number < MAX_TEAMS && t->IsAllied(number);
}

}  // namespace

// Averages the known ratings of both sides and moves the local player's rating by one step. For a
// result of 1 or 2, newRating is 0 until the end and stays so when the function gives up; details
// is filled only when it returns 1.
i32 Calc_Ladder_Rating(i32 me, i32 result, i32* newRating, LadderDetails* details) {
    if (result != 1 && result != 2) return 0;
    const i32 w = result == 1 ? 1 : 0;
    *newRating = 0;
    const GameInfoManager* gim = GetGameInfoManager();
    if (!gim) return 0;
    const Team* mine = me >= 0 && me < MAX_TEAMS ? gim->teams[me] : nullptr;

    i32 oppSum = 0, oppCount = 0, ownSum = 0, ownCount = 0;
    for (i32 i = 0; i < gim->teamCount && i < MAX_TEAMS; ++i) {
        const Team* t = gim->teams[i];
        if (!t || t->IsComputer() || t->Kind() == TEAM_KIND_NEUTRAL) continue;
        const i32 n = t->Number();
        // Mutual needs both flags. A team that only the local side counts as its ally is therefore
        // rated twice, among the opponents and in the own average.
        const bool mutual = n >= 0 && n < MAX_TEAMS && Allied(gim->teams[n], me) && Allied(mine, n);
        i32 rating = 0;
        if (!mutual && Rating_Query(gim->machines[i], &rating)) {
            oppSum += rating;
            ++oppCount;
        }
        if (Allied(mine, n) && Rating_Query(gim->machines[i], &rating)) {
            ownSum += rating;
            ++ownCount;
        }
    }
    if (oppCount == 0) return 0;
    const i32 opp = oppSum / oppCount;
    const i32 own = ownCount ? ownSum / ownCount : 0;
    const i32 r = Game_Info_Hooks.getLocalPlayerRating ? Game_Info_Hooks.getLocalPlayerRating() : 0;
    const i32 k = r >= 2400 ? 16 : (r >= 2100 ? 24 : 32);
    // The factor 0.0025 is Elo's usual 1/400. With own 1600 and opponents 1800 the exponent is 0.5
    // and e about 0.24, so at k 32 a win adds 24 points; a loss, halved to about -3.8, is cut to
    // -3.
    const double e = 1.0 / (1.0 + std::pow(10.0, (opp - own) * 0.0025));
    double delta = (w - e) * k;
    if (!w) delta /= 2;
    i32 value = r + static_cast<i32>(delta);
    // The cast drops fractions, so a small step could vanish; a win or a loss still moves the
    // rating by one point, though not below 0.
    if (value == r) value = w ? r + 1 : r - 1;
    if (value < 0) value = 0;
    *newRating = value;
    details->ownAverage = own;
    details->opponentAverage = opp;
    details->rating = r;
    details->sessionValue =
        Game_Info_Hooks.lobbySessionValue ? Game_Info_Hooks.lobbySessionValue() : 0;
    details->expected = static_cast<float>(e);
    details->k = static_cast<float>(k);
    return 1;
}
