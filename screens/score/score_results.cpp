/*
 * Rebuilds the shared table of team results from the current game, leaving out missing and neutral
 * teams.
 */
#include "screens/score/score_results.h"

#include <cstring>

#include "ai/team/team.h"
#include "core/shell/game_info.h"

ScoreResultTable ScoreResults;

i32 Fill_Score_Results() {
    ScoreResultTable& t = ScoreResults;
    std::memset(t.records, 0, sizeof t.records);
    t.count = 0;
    t.tab = SCORE_TAB_OVERVIEW;
    const GameInfoManager* gim = GetGameInfoManager();
    if (!gim) return 0;
    for (i32 i = 0; i < gim->teamCount && i < MAX_TEAMS && t.count < SCORE_RECORD_MAX; ++i) {
        const TeamRecord* team = Team_At(i);
        if (!team || team->Kind() == TEAM_KIND_NEUTRAL) continue;
        // A slot counts only when the team fills it; otherwise the next team writes into it.
        if (team->GetResultInfo(&t.records[t.count])) ++t.count;
    }
    return t.count;
}
