// The team AI's gift to a computer team: what a new producer can research
// is known at once, except the three researches that must be earned.
#include "ai/search/team_queries.h"
#include "ai/team/team.h"
#include "control/tech/tech_tree.h"

namespace {

constexpr u8 RESEARCH_KIND = 6;
constexpr i32 FREE_RESEARCH_MAX = 10;

bool Must_Be_Earned(i32 id) {
    return id == 20001 || id == 20022 || id == 20043;
}

}  // namespace

i32 AI_GrantFreeResearch(i32 team, i32 producer) {
    i32 ids[FREE_RESEARCH_MAX];
    i32 count = 0;
    if (!ListProductsOf(producer, RESEARCH_KIND, ids, FREE_RESEARCH_MAX, &count) || count < 1)
        return 0;
    TeamRecord* t = Team_At(team);
    if (!t) return 0;
    for (i32 i = 0; i < count; ++i) {
        const i32 id = ids[i];
        if (Must_Be_Earned(id)) continue;
        if (t->GetTechCount(id) == 0 && t->GetTechState(id) == 0) t->AddTechCount(id, 1);
    }
    return 1;
}
