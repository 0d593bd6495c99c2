// What the computer players' decisions ask of the game: which teams are
// computer teams and whether a campaign runs.
#pragma once

#include "ai/team/team.h"
#include "core/shell/game_info.h"

// A team that exists, is led by the computer and is not the neutral team.
inline bool TeamAI_IsComputerTeam(const TeamRecord* t) {
    return t && t->isComputer == 1 && t->tribe != TEAM_KIND_NEUTRAL;
}

inline bool TeamAI_IsCampaign() {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->gameType == GAME_CAMPAIGN;
}
