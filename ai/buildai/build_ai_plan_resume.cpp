// Structures the team began and nobody builds: a builder that could not
// reach its next spot beside one walks off and leaves it waiting. The
// planner sends a free builder to resume it (8001) before it orders
// anything else, and such a structure is no longer counted as coming.
#include "ai/buildai/build_ai.h"
#include "ai/buildai/build_ai_make.h"
#include "ai/buildai/build_ai_make_orders.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "control/tech/tech_tree.h"
#include "units/build/build_bits.h"

namespace {

// Structures whose tech-tree row names a unit that builds them.
constexpr u8 RESUME_KIND_BUILT = 1;
constexpr i32 RESUME_FIRST_UNIT = 1001;
constexpr i32 RESUME_LAST_UNIT = 1500;

bool Resume_Is_Build_Order(i32 code) {
    return code == ORDER_BUILD || code == ORDER_MOVE_THEN_CHANGE || code == ORDER_BUILD_AT;
}

// A builder of no command group that is neither building nor on its way
// to build: taking it would leave another structure waiting.
bool Resume_Free_Builder(K2Object* u, i32 builderType) {
    return u->ID() == builderType && u->GetLifeState() != LIFE_DEAD &&
           BuildAI_GroupPriority(u) == 0 && !u->TestEffect(STATUS_CONSTRUCTING, 0) &&
           !Resume_Is_Build_Order(Current_Order(u));
}

}  // namespace

bool BuildAI_BuilderBoundFor(const TeamRecord* team, K2Object* site) {
    const i32 index = site->InstanceIndex();
    return Walk_Run(team, NULL_IN_RUN, [&](UnitNode* node) {
               i32 param = 0;
               return Current_Order(node->unit, &param) == ORDER_BUILD_AT && param == index;
           }) != nullptr;
}

bool BuildAI_WaitsForBuilder(const TeamRecord* team, K2Object* site) {
    return site->GetLifeState() != LIFE_DEAD && site->TestEffect(0, BIT_WAITS_FOR_BUILDER) &&
           !BuildAI_BuilderBoundFor(team, site);
}

i32 BuildAI_CountComing(const TeamRecord* team, i32 id) {
    i32 n = 0;
    for (const ConstructionNode* c = team->constructionList; c; c = c->next)
        if (c->structure->ID() == id && !BuildAI_WaitsForBuilder(team, c->structure)) ++n;
    return n;
}

i32 BuildAI_ResumeWaiting(TeamRecord* team) {
    for (const ConstructionNode* c = team->constructionList; c; c = c->next) {
        K2Object* site = c->structure;
        if (!BuildAI_WaitsForBuilder(team, site)) continue;
        u8 kind = 0;
        const i32 builderType = GetProducerOf(site->ID(), &kind);
        if (kind != RESUME_KIND_BUILT || builderType < RESUME_FIRST_UNIT ||
            builderType > RESUME_LAST_UNIT)
            continue;
        i16 at[3];
        site->GetPosition(at);
        K2Object* builder = BuildAI_NearestBuilder(team, builderType, at, Resume_Free_Builder);
        if (!builder) continue;
        BuildAI_GiveOrder(builder, team->teamNumber, ORDER_BUILD_AT, site->InstanceIndex(),
                          nullptr);
        return 1;
    }
    return 0;
}
