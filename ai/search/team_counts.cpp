/*
 * Counts the teams by who leads them, through one helper that stops at the game's team count or
 * MAX_TEAMS, whichever is smaller. Without game info both counts are 0.
 */
#include "ai/search/team_queries.h"
#include "ai/team/team.h"
#include "core/shell/game_info.h"

namespace {

constexpr i32 NEUTRAL_TRIBE = 3;

i32 Count_Teams_Led_By(i32 computer) {
    const GameInfoManager* info = GetGameInfoManager();
    if (!info) return 0;
    i32 n = 0;
    for (i32 i = 0; i < info->teamCount && i < MAX_TEAMS; ++i) {
        const TeamRecord* team = Team_At(i);
        if (team && team->isComputer == computer && team->tribe != NEUTRAL_TRIBE) ++n;
    }
    return n;
}

}  // namespace

i32 CountComputerTeams() {
    return Count_Teams_Led_By(1);
}
i32 CountHumanTeams() {
    return Count_Teams_Led_By(0);
}
