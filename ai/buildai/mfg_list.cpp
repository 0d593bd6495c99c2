/*
 * Answers the list builder's interface with nothing planned: building sets the count to 0, the
 * numeric answers are 0, and the scheduling and insertion calls leave the list as they got it.
 */
#include "ai/buildai/mfg_list.h"

#include "ai/team/team.h"

// Stand-ins until the list builder lands: no list is built.
i32 MfgList_Build(TeamRecord*, const BuildOrderStep*, i32, MfgEntry*, i32* listCount) {
    *listCount = 0;
    // The header gives 0 for a cycle of prerequisites; BuildAI_ExecuteStep turns it into 0 steps
    // used.
    return 0;
}
i32 MfgSlot_Reparent(MfgSlot*, i32, i32, i32, i32) {
    return 0;
}
void MfgList_SetDueTicks(MfgEntry*, i32) {}
void MfgList_Append(MfgEntry*, i32*, i32, i32) {}
void MfgList_InsertAt(MfgEntry*, i32*, i32, i32, i32) {}
void MfgList_ScheduleUnits(TeamRecord*, MfgEntry*, i32*, const i32*, const i32*, const i32*, i32) {}
void MfgList_ScheduleTransforms(TeamRecord*, MfgEntry*, i32*, i32, i32, i32, i32) {}
void MfgList_ScheduleConversions(TeamRecord*, MfgEntry*, i32*, i32, i32, i32) {}
void MfgList_AddWorkers(TeamRecord*, MfgEntry*, i32*) {}
void MfgList_AddHousing(TeamRecord*, MfgEntry*, i32*) {}
i32 BuildAI_ProducersWanted(TeamRecord*, i32, i32, i32, i32) {
    return 0;
}
i32 BuildAI_WorkersWanted(TeamRecord*, i32, i32, i32, i32) {
    return 0;
}
