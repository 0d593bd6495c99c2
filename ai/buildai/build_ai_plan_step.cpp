/*
 * Turns the build-order step at an index into items for the list builder and has the list built.
 * BuildAI_StepItems reads a single step or a whole block between its markers, then lets the
 * helpers append detectors, transports and a hero as the team's flags and the game time ask. The
 * transport check scans the items gathered so far, so it must run after they are read.
 * BuildAI_ExecuteStep hands the result to MfgList_Build and passes back how many steps were used,
 * or 0.
 */
#include <algorithm>

#include "ai/buildai/build_ai.h"
#include "ai/buildai/build_ai_plan_costs.h"
#include "ai/buildai/mfg_list.h"
#include "ai/team/hero_in_production.h"
#include "ai/team/team.h"
#include "ai/tribe/team_tribe.h"
#include "core/defs/definitions.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"

namespace plan_step {

// A block may hold this many items; the planner keeps the rest of the
// list builder's places for what it adds.
constexpr i32 BLOCK_ITEMS_MAX = 18;
// The list builder takes this many items: an addition that would pass it
// waits for a later step.
constexpr i32 STEP_ITEMS_MAX = 19;
constexpr i32 DETECTORS_WANTED = 4;
constexpr i32 TRANSPORTS_WANTED = 2;
// Units that cannot cross to another region on their own.
constexpr i32 DEF_FLAGS_NEED_TRANSPORT = 0x20 | 0x10 | 0x08;
// Heroes are added after ten game minutes.
constexpr u32 HERO_FIRST_SECOND = 600;

struct Items {
    BuildOrderStep at[MAX_CON_PRODUCE];
    i32 n = 0;
    // Flags of 0 leave STEP_FLAG_TOTAL clear, so the builder makes count on top of what the team
    // has. Callers therefore subtract existing units first.
    void Add(i32 id, i32 count) {
        // After a full block of 18 one addition fits, and a second is dropped without notice.
        if (n >= STEP_ITEMS_MAX) return;
        at[n++] = {static_cast<u32>(id), static_cast<i16>(count), 0};
    }
};

void Add_Detectors(TeamRecord* team, Items* items) {
    const i32 d = TeamTribe_DetectorType(team->tribe);
    // Units in production count too: one standing and one in training leave 2 to add.
    const i32 want = DETECTORS_WANTED - team->CountType(d) - team->CountInProduction(d);
    if (want > 0) items->Add(d, want);
}

void Add_Transports(TeamRecord* team, Items* items) {
    bool needed = false;
    for (i32 i = 0; i < items->n && !needed; ++i) {
        const u32 code = items->at[i].code;
        // Reserved codes such as the block markers have no definition to look up.
        if (code <= STEP_LAST_RESERVED) continue;
        const ObjectDef* def = Find_Definition(static_cast<i32>(code));
        if (!def) Report_System_Error(645242, "Load_Definition( %d ) error\n", code);
        needed = (def->GetFlags() & DEF_FLAGS_NEED_TRANSPORT) != 0;
    }
    if (!needed) return;
    const i32 t = TeamTribe_TransportType(team->tribe);
    const i32 have = team->CountInProduction(t) + team->CountType(t);
    if (have < TRANSPORTS_WANTED) items->Add(t, TRANSPORTS_WANTED - have);
}

// The first of the nation's heroes and their researches the team lacks,
// unless one of them is on its way.
void Add_Hero(TeamRecord* team, Items* items) {
    i32 heroes[2] = {};
    TeamNation_HeroTypes(team->nation, &heroes[0], &heroes[1]);
    i32 research[2][2] = {};
    for (i32 h = 0; h < 2; ++h) {
        HeroID_ResearchIds(heroes[h], &research[h][0], &research[h][1]);
        // Both heroes are checked before anything is added, so the second one being in production
        // also holds back the first.
        if (HeroInProduction_Has(team->teamNumber, heroes[h])) return;
    }
    for (const auto& pair : research)
        for (i32 r : pair)
            if (team->GetTechState(r)) return;
    for (i32 h = 0; h < 2; ++h) {
        // Returning at the first gap adds at most one item a step, in the order hero, its two
        // researches, next hero.
        if (!TeamHasUnitType(team->teamNumber, heroes[h])) return items->Add(heroes[h], 1);
        for (i32 r : research[h])
            if (team->GetTechCount(r) == 0) return items->Add(r, 1);
    }
}

}  // namespace plan_step

// Returns the steps used up, 0 for an index outside the list. The out array needs room for
// STEP_ITEMS_MAX items.
i32 BuildAI_StepItems(TeamRecord* team, const u8* steps, i32 index, BuildOrderStep* out, i32* n) {
    *n = 0;
    const i32 total = std::min(std::max(team->stepCount, 0), TEAM_STEPS);
    if (index < 0 || index >= total) return 0;
    i32 first = index;
    i32 makeCount = 1;
    i32 used = 1;
    if (BuildOrderStep_Read(steps + index * BUILD_ORDER_STEP_SIZE).code == STEP_BLOCK_BEGIN) {
        first = index + 1;
        i32 end = first;
        // With the begin marker at 3 and the end marker at 7, the items are 4 to 6 and 5 steps are
        // used. Without an end marker the block runs to the last step.
        while (end < total &&
               BuildOrderStep_Read(steps + end * BUILD_ORDER_STEP_SIZE).code != STEP_BLOCK_END)
            ++end;
        makeCount = end - first;
        used = makeCount + 2;
    }
    // Checked before the copy below, which writes into a fixed array without a test of its own.
    if (makeCount > plan_step::BLOCK_ITEMS_MAX)
        Report_System_Error(7564473, "INCREASE MAX_CON_PRODUCE, ( now:%d, makeCount%d )\n",
                            MAX_CON_PRODUCE, makeCount);
    plan_step::Items items;
    for (i32 i = 0; i < makeCount; ++i)
        items.at[items.n++] = BuildOrderStep_Read(steps + (first + i) * BUILD_ORDER_STEP_SIZE);
    if (team->needsDetectors) plan_step::Add_Detectors(team, &items);
    if (team->needsTransports) plan_step::Add_Transports(team, &items);
    // The division drops fractions, so this first holds at second 601.
    if (!BuildAI_InCampaign() && GameTick / TICKS_PER_SECOND > plan_step::HERO_FIRST_SECOND)
        plan_step::Add_Hero(team, &items);
    std::copy(items.at, items.at + items.n, out);
    *n = items.n;
    return used;
}

i32 BuildAI_ExecuteStep(TeamRecord* team, const u8* steps, i32 index, MfgEntry* list,
                        i32* listCount) {
    BuildOrderStep items[MAX_CON_PRODUCE];
    i32 n = 0;
    const i32 used = BuildAI_StepItems(team, steps, index, items, &n);
    // An index out of range leaves the list and its count untouched. A failed build also gives 0,
    // so the result alone does not tell the two apart.
    if (used == 0 || !MfgList_Build(team, items, n, list, listCount)) return 0;
    return used;
}
