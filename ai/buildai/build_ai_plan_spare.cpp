/*
 * Spends surplus ki and ore while the list's current entry waits for a busy producer, and measures
 * how long the team's running work still takes. BuildAI_SpendSpare tries a structure from the
 * list, then a tower, then a random unit, and ends at the first attempt that claims the call.
 * Costs are compared with the spare amounts passed in, not with the team's stock.
 */
#include <algorithm>

#include "ai/buildai/build_ai.h"
#include "ai/buildai/build_ai_make.h"
#include "ai/buildai/build_ai_plan_costs.h"
#include "ai/buildai/mfg_list.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "ai/tribe/team_tribe.h"
#include "control/tech/tech_tree.h"
#include "core/defs/definitions.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/unit_parts.h"

namespace plan_spare {

constexpr i32 STRUCTURE_FIRST = 1501;
constexpr i32 STRUCTURE_LAST = 1999;
constexpr i32 FARM = 1507;
constexpr i32 LAIR = 1510;
constexpr i32 COMM_LINK = 1541;
constexpr i32 CASTLE = 1550;
constexpr i32 TEMPLE = 1515;
constexpr i32 COMMAND_CENTER = 1555;
// Towers are spent on after ten game minutes, at most three to a base.
constexpr u32 TOWER_FIRST_SECOND = 599;
constexpr i32 TOWERS_PER_BASE = 3;
constexpr i32 SPARE_PRODUCERS_MAX = 10;
constexpr i32 SPARE_PRODUCTS_MAX = 10;
constexpr u8 PRODUCT_KIND_UNIT = 2;

bool Is_Housing(i32 id) {
    return id == FARM || id == LAIR || id == COMM_LINK;
}

// A kind without a definition never fits: spending is optional.
bool Fits(i32 id, i32 spareKi, i32 spareOre) {
    const ObjectDef* def = Find_Definition(id);
    return def && def->GetKiCost() <= spareKi && def->GetOreCost() <= spareOre;
}

i32 Make_Item(TeamRecord* team, i32 id, i32 baseSlot, i32* reason) {
    i32 detail = 0;
    i32 extra = 0;
    return BuildAI_MakeItem(id, team->teamNumber, team, baseSlot, team, reason, &detail, &extra);
}

// A structure further down the list is ordered ahead of its turn.
bool Spend_On_Early_Structure(TeamRecord* team, i32 spareKi, i32 spareOre) {
    // The search starts at the current entry, and a negative index is read as 0.
    for (i32 i = std::max(team->mfgIndex, 0); i < team->mfgCount; ++i) {
        MfgEntry& e = team->mfgList[i];
        if (e.id < STRUCTURE_FIRST || e.id > STRUCTURE_LAST || e.state == MFG_DONE ||
            Is_Housing(e.id) || !Fits(e.id, spareKi, spareOre))
            continue;
        i32 reason = 0;
        if (Make_Item(team, e.id, -1, &reason) == 1) {
            // Marking the entry done makes BuildAI_PlanTeam step over it later; otherwise the
            // structure would be ordered a second time.
            e.state = MFG_DONE;
            return true;
        }
    }
    return false;
}

bool Spend_On_Tower(TeamRecord* team, i32 spareKi, i32 spareOre) {
    // Whole seconds are compared, so tick 17999 (second 599) is still too early and tick 18000 is
    // the first to pass.
    if (GameTick / TICKS_PER_SECOND <= TOWER_FIRST_SECOND) return false;
    const i32 tower = TeamTribe_TowerType(team->tribe);
    i32 missing = 0;
    if (!Fits(tower, spareKi, spareOre) || team->CheckUnitLimit(tower) != 1 ||
        CanTeamMakeWithReason(team->teamNumber, tower, &missing) != 1)
        return false;
    // Only the first occupied slot is considered; the loop ends there whether or not that base has
    // room for a tower.
    for (i32 slot = 0; slot < TEAM_BASES; ++slot) {
        Base* base = team->bases[slot];
        if (!base) continue;
        i32 extra = 0;
        if (base->CountTypePlanned(tower) < TOWERS_PER_BASE)
            BuildAI_Make(tower, team->teamNumber, team, slot, team, &extra);
        break;
    }
    // True means a tower was affordable and permitted, not that one was ordered.
    // BuildAI_SpendSpare then leaves units alone for this call.
    return true;
}

// Picks at random among idle producers, then among the units that producer makes. Returns 0 when
// no producer is idle or the chosen unit costs too much, and 1 otherwise, even if the order itself
// was refused.
i32 Spend_On_Units(TeamRecord* team, i32 spareKi, i32 spareOre) {
    K2Object* idle[SPARE_PRODUCERS_MAX] = {};
    i32 n = 0;
    Walk_Run(team, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        const i32 id = u->ID();
        // The three centres are left out, so spare resources never go into what they train.
        if (u->GetProducer() && u->ProducerCountQueued(0) == 0 && id != CASTLE && id != TEMPLE &&
            id != COMMAND_CENTER)
            idle[n++] = u;
        // Stopping at ten keeps the writes inside the array; producers later in the walk are not
        // considered.
        return n >= SPARE_PRODUCERS_MAX;
    });
    if (n == 0) return 0;
    K2Object* producer = idle[Game_Random_Below(n)];
    i32 products[SPARE_PRODUCTS_MAX] = {};
    i32 count = 0;
    if (!ListProductsOf(producer->ID(), PRODUCT_KIND_UNIT, products, SPARE_PRODUCTS_MAX, &count) ||
        count <= 0)
        return 1;
    // The bound keeps the index inside the array even if the reported count is larger.
    const i32 product = products[Game_Random_Below(std::min(count, SPARE_PRODUCTS_MAX))];
    if (!Fits(product, spareKi, spareOre)) return 0;
    i32 reason = 0;
    Make_Item(team, product, 0, &reason);
    // At its limit, the product is replaced by the kind the tribe table gives for it. This second
    // attempt is made once and its result is not looked at.
    if (reason == BUILD_AI_UNIT_LIMIT)
        Make_Item(team, TeamTribe_UnitType(team->tribe, product), 0, &reason);
    return 1;
}

}  // namespace plan_spare

// Returns the longest remaining time of any change, research or production in the team, or 0 when
// nothing runs, which lets an attack wave leave at once.
i32 BuildAI_BusyTime(TeamRecord* team, i32 skipHeroes) {
    i32 longest = 0;
    Walk_Run(team, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        longest = std::max({longest, u->MutateRemaining(), u->ResearchRemaining()});
        auto* producer = static_cast<Producer*>(u->GetProducer());
        // Skipping heroes drops only the production time; a change or research on the same unit
        // still counts.
        if (producer && !(skipHeroes && IsHeroKind(producer->CurrentId())))
            longest = std::max(longest, u->ProducerRemainingTime());
        return false;
    });
    return longest;
}

// The order of attempts is the priority: list structures first, since they are needed anyway, and
// units last.
i32 BuildAI_SpendSpare(TeamRecord* team, i32 spareKi, i32 spareOre) {
    if (BuildAI_InCampaign()) return 0;
    if (plan_spare::Spend_On_Early_Structure(team, spareKi, spareOre)) return 1;
    if (plan_spare::Spend_On_Tower(team, spareKi, spareOre)) return 1;
    return plan_spare::Spend_On_Units(team, spareKi, spareOre);
}
