/*
 * Keeps one base supplied: first the centre and workers of its tribe's kit, if the base holds a
 * garrison, then enough gatherers against its peak. BuildAI_KeepBase gives at most one order per
 * call and returns 0 when it did, which makes the planner stop for that call; 1 means the base
 * needed nothing or nothing could be ordered.
 */
#include <iterator>

#include "ai/buildai/build_ai.h"
#include "ai/buildai/build_ai_make.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/tribe/team_tribe.h"

namespace plan_base {

constexpr u32 COMMAND_CENTER = 1555;
constexpr u32 ALLOY_EXTRACTOR = 1548;
constexpr u32 STANLEY = 1124;
constexpr u32 CASTLE = 1550;
constexpr u32 MASON = 1026;
constexpr u32 TEMPLE = 1515;
constexpr u32 GOBLIN = 1080;

// What every base that keeps its garrison holds, by tribe: its centre
// (with tribe 0's drop-off) and six workers.
constexpr BuildOrderStep KIT_0[] = {
    {COMMAND_CENTER, 1, 0}, {ALLOY_EXTRACTOR, 1, 0}, {STANLEY, 6, 0}};
constexpr BuildOrderStep KIT_1[] = {{CASTLE, 1, 0}, {MASON, 6, 0}};
constexpr BuildOrderStep KIT_2[] = {{TEMPLE, 1, 0}, {GOBLIN, 6, 0}};

struct Kit {
    const BuildOrderStep* entries;
    i32 count;
};
// Indexed by tribe; each count must match the length of its array.
constexpr Kit BASE_KITS[] = {{KIT_0, 3}, {KIT_1, 2}, {KIT_2, 2}};

// A base with fewer gatherers than 7 in 10 of its peak trains more.
constexpr i64 WORKERS_KEPT_TENTHS = 7;

bool Ordered(i32 r) {
    return r == BUILD_AI_MADE || r == BUILD_AI_SUBSTITUTE;
}

}  // namespace plan_base

i32 BuildAI_BaseKit(i32 tribe, const BuildOrderStep** kit, i32* count) {
    // An unknown tribe leaves both outputs untouched, so BuildAI_KeepBase, starting from a count
    // of 0, skips the kit.
    if (tribe < 0 || tribe >= static_cast<i32>(std::size(plan_base::BASE_KITS))) return 0;
    *kit = plan_base::BASE_KITS[tribe].entries;
    *count = plan_base::BASE_KITS[tribe].count;
    return 1;
}

i32 BuildAI_KeepBase(TeamRecord* team, Base* base, i32 slot) {
    i32 extra = 0;
    if (base->keepGarrison) {
        const BuildOrderStep* kit = nullptr;
        i32 count = 0;
        BuildAI_BaseKit(team->tribe, &kit, &count);
        for (i32 i = 0; i < count; ++i) {
            const i32 type = static_cast<i32>(kit[i].code);
            // An entry that cannot be ordered does not block the ones after it.
            if (base->CountTypePlanned(type) < kit[i].value &&
                plan_base::Ordered(BuildAI_Make(type, team->teamNumber, team, slot, base, &extra)))
                return 0;
        }
    }
    const i64 gatherers = base->CountKiWorkers() + base->CountOreWorkers();
    const i32 worker = TeamTribe_Table1(team->tribe);
    // With a peak of 10, six gatherers give 70 > 60 and train one more, while seven give 70 > 70
    // and do not. A worker in production anywhere in the team holds this back, so bases do not all
    // order at once.
    if (plan_base::WORKERS_KEPT_TENTHS * base->peakWorkers > 10 * gatherers &&
        team->CountInProduction(worker) == 0 &&
        plan_base::Ordered(BuildAI_Make(worker, team->teamNumber, team, slot, base, &extra)))
        return 0;
    return 1;
}
