// What the computer players' decisions ask of the game: which teams are
// computer teams (team_ai.h) and whether a campaign runs.
#pragma once

#include "ai/team/team.h"
#include "ai/teamai/team_ai.h"
#include "core/shell/game_info.h"

inline bool TeamAI_IsCampaign() {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->gameType == GAME_CAMPAIGN;
}
