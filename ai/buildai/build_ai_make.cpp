// Making one id, and the chain of substitutes BuildAI_Make walks when the
// id waits for its housing, its producer or a prerequisite.
#include "ai/buildai/build_ai_make.h"

#include "ai/buildai/build_ai.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "ai/tribe/team_tribe.h"
#include "ai/trigger/mission_script.h"
#include "control/tech/tech_tree.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 MAKE_KIND_BUILD = 1;
constexpr i32 MAKE_KIND_TRAIN = 2;
constexpr i32 MAKE_KIND_UPGRADE = 3;
constexpr i32 MAKE_KIND_CHANGE = 5;
constexpr i32 MAKE_KIND_RESEARCH = 6;
constexpr i32 MAKE_FIRST_STRUCTURE = 1501;
constexpr i32 MAKE_LAST_STRUCTURE = 1999;
constexpr i32 MAKE_ATTEMPTS = 19;

// Rows of units and structures share their producer column; which of the
// two a row is follows from its id.
i32 Make_Merged_Kind(i32 id, u8 kind) {
    if (kind != MAKE_KIND_BUILD && kind != MAKE_KIND_TRAIN) return kind;
    return id >= MAKE_FIRST_STRUCTURE && id <= MAKE_LAST_STRUCTURE ? MAKE_KIND_BUILD
                                                                   : MAKE_KIND_TRAIN;
}

// Something of the id is already coming: a builder holds an order for it,
// it is queued, under construction by someone (a structure waiting for a
// builder nobody sends is not coming), or a unit is changing into it.
bool Make_On_Its_Way(TeamRecord* team, i32 id) {
    return team->SumUnitValue(id) > 0 || team->CountInProduction(id) > 0 ||
           BuildAI_CountComing(team, id) > 0 || BuildAI_CountWorkingOn(team, id) > 0;
}

}  // namespace

i32 BuildAI_MakeItem(i32 id, i32 teamIndex, TeamRecord* team, i32 baseSlot,
                     UnitContainer* container, i32* reason, i32* detail, i32* extra) {
    *reason = BUILD_AI_NO_REASON;
    *detail = 0;
    *extra = 0;
    u8 rowKind = 0;
    const i32 producer = GetProducerOf(id, &rowKind);
    if (producer == 0)
        Report_System_Error(BUILD_AI_FATAL_NO_PRODUCER, "BuildAI_MakeItem: no producer of %d\n",
                            id);
    i32 missing = 0;
    if (!CanTeamMakeWithReason(teamIndex, id, &missing)) {
        if (!IsAllowedByMapSettings(teamIndex, id)) {
            *reason = BUILD_AI_FORBIDDEN;
        } else {
            *reason = BUILD_AI_PREREQUISITE;
            *detail = missing;
        }
        return 0;
    }
    switch (Make_Merged_Kind(id, rowKind)) {
        case MAKE_KIND_BUILD:
            return BuildAI_ConstructBuilding(team, container, baseSlot, producer, id, reason,
                                             detail);
        case MAKE_KIND_TRAIN:
            return BuildAI_TrainUnit(team, container, producer, id, reason, detail, extra);
        case MAKE_KIND_UPGRADE:
            return BuildAI_UpgradeStructure(team, container, producer, id, reason, detail);
        case MAKE_KIND_CHANGE:
            return BuildAI_ChangeUnitKind(team, teamIndex, container, baseSlot, producer, id,
                                          reason, detail);
        case MAKE_KIND_RESEARCH:
            return BuildAI_StartResearch(team, teamIndex, container, producer, id, reason, detail);
        default:
            return 1;  // a spell: nothing to make
    }
}

i32 BuildAI_Make(i32 id, i32 teamIndex, TeamRecord* team, i32 baseSlot, UnitContainer* container,
                 i32* extra) {
    i32 cur = id;
    for (i32 attempt = 0; attempt < MAKE_ATTEMPTS; ++attempt) {
        i32 reason = 0;
        i32 detail = 0;
        if (BuildAI_MakeItem(cur, teamIndex, team, baseSlot, container, &reason, &detail, extra))
            return cur == id ? BUILD_AI_MADE : BUILD_AI_SUBSTITUTE;
        switch (reason) {
            case BUILD_AI_UNIT_LIMIT:
                cur = TeamTribe_UnitType(team->tribe, cur);
                break;
            case BUILD_AI_SHORT_OF_RESOURCES:
                BuildAI_CheckOreWorkers(team, detail);
                return BUILD_AI_SHORT_OF_RESOURCES;
            case BUILD_AI_NO_PRODUCER:
            case BUILD_AI_PREREQUISITE:
                if (detail == 0) return reason;
                cur = detail;
                break;
            default:
                return reason;
        }
        if (Make_On_Its_Way(team, cur)) return BUILD_AI_PRODUCERS_BUSY;
    }
    return BUILD_AI_CHAIN_OUT;
}

i32 BuildAI_CountWorkingOn(TeamRecord* team, i32 id) {
    i32 n = 0;
    Walk_Run(team, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        if (!u->TestEffect(STATUS_CHANGING_KIND, 0)) return false;
        i32 param = 0;
        Current_Order(u, &param);
        n += id == 0 || param == id ? 1 : 0;
        return false;
    });
    return n;
}
