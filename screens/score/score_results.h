// The score screen's result table: one result row per team of the finished
// battle, filled by the screens that end a battle and shown by the score
// screen after it.
#pragma once

#include "ai/team/team_result.h"
#include "platform/types.h"

constexpr i32 SCORE_RECORD_MAX = 9;
// The score screen's tabs; a battle's end selects the first.
constexpr i32 SCORE_TAB_OVERVIEW = 1425;
constexpr i32 SCORE_TAB_RESOURCE = 1429;

struct ScoreResultTable {
    TeamResultInfo records[SCORE_RECORD_MAX];
    i32 count;
    i32 tab;
};
extern ScoreResultTable ScoreResults;

// One record per team of the game, in team order, whose faction is not the
// neutral faction 3 and that gives one; the count of records written, also
// kept as the table's count, and the first tab selected.
i32 Fill_Score_Results();
