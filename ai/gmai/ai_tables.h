// The two fixed tables of the callbacks a hook may hold. A saved hook names
// its callbacks by their ids here; the ids and their order are part of the
// saved-game format. Several ids name the same callback; saving writes the
// first.
#pragma once

#include "ai/gmai/gm_ai.h"

struct AITrueEntry {
    i32 id;  // 0 ends the table
    AITrueFn condition;
};
struct AIRunEntry {
    i32 id;
    AIRunFn run;
};

constexpr i32 AI_TRUE_IDS = 11;
constexpr i32 AI_RUN_IDS = 20;

extern const AITrueEntry AITrueTable[AI_TRUE_IDS + 1];
extern const AIRunEntry AIRunTable[AI_RUN_IDS + 1];

// The first id of the callback; a callback not in the table is fatal.
i32 LookupAITrue(AITrueFn condition);
i32 LookupAIRun(AIRunFn run);
// The callback of an id, or null for an id outside the table.
AITrueFn AITrueById(i32 id);
AIRunFn AIRunById(i32 id);
