#include "ai/teamai/team_ai_waves.h"

#include "ai/cmdgroup/cmd_group.h"

// Stand-ins until expansions and waves land: no site, no expansion, a wave
// that starts nothing.
i32 AI_FindExpansionSite(TeamRecord*, i16*) {
    return 0;
}
i32 AI_FindResourceClusterIn(i32, u32, u32, u32*, u32*, u32, i32) {
    return 0;
}
i32 AI_FindExpansionSiteOnMap(i32, u32*, u32*, u32, i32, i32) {
    return 0;
}
i32 TeamAI_OrderExpansion(i32, i32) {
    return 0;
}
i32 TeamAI_MayExpandFar() {
    return 0;
}
void TeamAI_CollectEnemyBases(TeamRecord*, Base**, i32, i32* count) {
    *count = 0;
}
i32 CmdGroup::GetNewWaitData(i32, i32) {
    return 1;
}
