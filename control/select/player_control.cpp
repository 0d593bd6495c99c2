/*
 * Answers from the live game info whether the local player may command a team, refusing a defeated
 * local team before ownership is weighed.
 */
#include "control/select/player_control.h"

#include "core/shell/game_info.h"

namespace {
constexpr i32 SHARED_CONTROL_MODE = 2;
}

bool Local_Team_Defeated() {
    GameInfoManager* info = GetGameInfoManager();
    return info && info->localTeam && info->localTeam->IsDefeated() != 0;
}

i32 CanUsePlayerControl(i32 n) {
    GameInfoManager* info = GetGameInfoManager();
    if (!info || !info->localTeam || n < 0 || n >= info->teamCount || n >= MAX_TEAMS) return 0;
    if (Local_Team_Defeated()) return 0;
    const i32 local = info->localTeam->Number();
    if (n == local) return 1;
    if (info->subType != SHARED_CONTROL_MODE || local < 0 || local >= MAX_TEAMS) return 0;
    Team* other = info->teams[n];
    // Both directions are asked, so an alliance declared by one side alone gives no control.
    if (!other || !info->localTeam->IsAllied(n) || !other->IsAllied(local)) return 0;
    return other->IsComputer() ? 0 : 1;
}
