/*
 * Translates callbacks to ids and back. The lookups scan from the start and stop at id 0, while
 * the ById functions index directly, so the entry for an id must stand at position id - 1.
 * AlwaysTrue, for example, looks up as 1, although ids 5, 8, 9 and 10 also lead to it.
 */
#include "ai/gmai/ai_tables.h"

#include "ai/gmai/ai_callbacks.h"
#include "engine/base/game_services.h"

const AITrueEntry AITrueTable[AI_TRUE_IDS + 1] = {
    {1, AlwaysTrue}, {2, AI_IsAttackEvent},      {3, AI_IsEvent7Open},    {4, AlwaysFalse},
    {5, AlwaysTrue}, {6, BuildAI_HasSpareUnits}, {7, GroupAI_Condition},  {8, AlwaysTrue},
    {9, AlwaysTrue}, {10, AlwaysTrue},           {11, Trigger_Condition}, {0, nullptr},
};

// Ids 14, 15, 17 and 18 keep their places; no hook runs their callbacks.
const AIRunEntry AIRunTable[AI_RUN_IDS + 1] = {
    {1, AlwaysTrue_Run},           {2, AI_OnUnitAttacked},     {3, AI_OnEvent7},
    {4, AlwaysTrue_Run},           {5, BuildAI_KeepUpgrades},  {6, BuildAI_Reaction},
    {7, BuildAI_RegisterGroupAIs}, {8, BuildAI_CounterAttack}, {9, BuildAI_RegisterGroupAIs},
    {10, BuildAI_CounterAttack},   {11, BuildAI_Reaction},     {12, BuildAI_OnEvent},
    {13, GroupAI_OnEvent},         {14, AlwaysTrue_Run},       {15, AlwaysTrue_Run},
    {16, TeamAI_OnEvent},          {17, AlwaysTrue_Run},       {18, AlwaysTrue_Run},
    {19, Trigger_Action},          {20, Countdown_Tick},       {0, nullptr},
};

// A null condition is fatal too: the scan ends at the closing entry before comparing its null.
i32 LookupAITrue(AITrueFn condition) {
    for (const AITrueEntry* e = AITrueTable; e->id != 0; ++e)
        if (e->condition == condition) return e->id;
    Report_System_Error(4663621, "LookupAITrue ERROR");
}

i32 LookupAIRun(AIRunFn run) {
    for (const AIRunEntry* e = AIRunTable; e->id != 0; ++e)
        if (e->run == run) return e->id;
    Report_System_Error(4663625, "LookupAIRun ERROR");
}

// The range is tested before indexing, so an id of 0 or 12 gives null.
AITrueFn AITrueById(i32 id) {
    return id >= 1 && id <= AI_TRUE_IDS ? AITrueTable[id - 1].condition : nullptr;
}

AIRunFn AIRunById(i32 id) {
    return id >= 1 && id <= AI_RUN_IDS ? AIRunTable[id - 1].run : nullptr;
}
