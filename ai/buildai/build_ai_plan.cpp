#include "ai/buildai/build_ai.h"
#include "ai/team/team.h"

// Stand-ins until the planner lands: it plans nothing.
i32 BuildAI_PlanTeam(TeamRecord*) {
    return 1;
}
i32 BuildAI_ExecuteStep(TeamRecord*, const u8*, i32, MfgEntry*, i32* listCount) {
    *listCount = 0;
    return 0;
}
u8 BuildAI_WantExpansion(TeamRecord*) {
    return 0;
}
i32 BuildAI_PlanExpansion(TeamRecord*, MfgEntry*, i32* listCount) {
    *listCount = 0;
    return 0;
}
i32 BuildAI_KeepBase(TeamRecord*, Base*, i32) {
    return 1;
}
i32 BuildAI_BaseKit(i32, const BuildOrderStep** kit, i32* count) {
    *kit = nullptr;
    *count = 0;
    return 0;
}
i32 BuildAI_BusyTime(TeamRecord*, i32) {
    return 0;
}
i32 BuildAI_SpendSpare(TeamRecord*, i32, i32) {
    return 0;
}
i32 BuildAI_CheckOreWorkers(TeamRecord*, i32) {
    return 0;
}
i32 BuildAI_DepositsNearBases(TeamRecord*, i32* ki, i32* ore) {
    *ki = *ore = 0;
    return 0;
}
i32 BuildAI_DepositsInBase(Base*, i32* ki, i32* ore) {
    *ki = *ore = 0;
    return 0;
}
