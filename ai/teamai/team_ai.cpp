#include "ai/teamai/team_ai.h"

#include "ai/gmai/ai_callbacks.h"
#include "ai/teamai/ai_values.h"

// Stand-ins until the team AI lands: workers get no order.
void AI_Init() {}
void AI_StartNewGame() {}
void AI_Reset() {
    AI_DistantExpansionBudget = 0;
    AI_OneOnOne = 0;
}
i32 AI_IsOneOnOne() {
    return AI_OneOnOne;
}
void TeamAI_Init() {}
void TeamAI_AssignWorker(TeamRecord*, K2Object*, i32) {}
void TeamAI_OnAttacked(TeamRecord*, K2Object*, K2Object*) {}
void TeamAI_NeedsTransport(TeamRecord*, Base*) {}
void TeamAI_OnBaseCreated(Base*) {}
i32 TeamAI_BaseRegions(TeamRecord*, i32*) {
    return 0;
}
void TeamAI_OnEvent(const GmEvent*, GmAI*) {}
