// A research and an upgrade: progress in steps toward a total taken from
// the definition's time, shown on the battle panel while the unit is
// selected; at the end the research gives its result.
#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/shell/fatal_error.h"
#include "core/tables/game_tables.h"
#include "engine/base/game_services.h"
#include "units/build/build_bits.h"
#include "units/build/build_hooks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/work/work_hooks.h"
#include "units/work/work_orders.h"
#include "world/events/map_events.h"
#include "world/world_hooks.h"

// Counts researches and upgrades off in steps and announces them to the panel, the computer
// players and the speakers. Setup turns the definition's time into total and clears progress; Step
// then gives up if the unit died or lost its status bit, moves WORK_STARTED on to WORK_RUNNING and
// adds to progress. A finished research goes through Complete, which tells trades, items and other
// researches apart by id. Both works end by clearing the unit's bit and going back to WORK_IDLE.
// Hooks may be empty, so each is tested before it is called.
WorkHooks Work_Hooks;

namespace {
constexpr i32 RESEARCH_SECOND_TICKS = 30;
constexpr i32 KI_INTO_ORE = 20500;
constexpr i32 ORE_INTO_KI = 20501;
constexpr i32 FIRST_ITEM_RESEARCH = 21100;
constexpr i32 LAST_ITEM_RESEARCH = 21147;
constexpr i32 RESTORING_POTION_RESEARCH = 21105;
constexpr i32 SECOND_SOUND_RESEARCH = 21137;
constexpr i32 KIND_1121 = 1121;
constexpr i32 FAST_TRADE_TECH = 20032;
constexpr i32 TRADE_AMOUNT = 200;
constexpr i32 RESEARCH_SPEED_STEP = 10;
// The panel's events.
constexpr i32 PANEL_RESEARCH = 9;
constexpr i32 PANEL_RESEARCH_DONE = 10;
constexpr i32 PANEL_UPGRADE = 11;
constexpr i32 PANEL_TRADE = 24;
constexpr i32 PANEL_TRADE_DONE = 25;
// The computer players' events.
constexpr i32 GM_WORK_STARTED = 20;
constexpr i32 GM_WORK_ENDED = 21;

// The position stays 0, 0, 0 unless at is set; without the hook nothing is posted.
void Post(i32 kind, Unit* u, i32 id, i32 index, bool at) {
    if (!World_Hooks.PostGmEvent) return;
    i16 p[3] = {};
    if (at) u->GetPosition(p);
    const GmEvent e{kind, u->GetTeam(), id, index, p[0], p[1], p[2]};
    World_Hooks.PostGmEvent(&e);
}

void Unit_Sound(i32 sound, Unit* u) {
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(sound, u);
}

void Screen_Sound(i32 sound) {
    if (Unit_Hit_Hooks.playSound) Unit_Hit_Hooks.playSound(sound);
}

// The ratio done; a total of 0 is done at once rather than divided by.
float Done(i16 progress, i16 total) {
    return total > 0 ? static_cast<float>(progress) / static_cast<float>(total) : 1.0f;
}

bool Local(Unit* u) {
    return u->GetTeam() == Build_Local_Team();
}
}  // namespace

// False for the two trades and the item range, the same ids that Complete pays out as resources or
// items. The range includes both of its ends.
bool Research_Records_Id(i32 id) {
    return id != KI_INTO_ORE && id != ORE_INTO_KI &&
           !(id >= FIRST_ITEM_RESEARCH && id <= LAST_ITEM_RESEARCH);
}

void Research::Setup(i32 researchId) {
    if (researchId == RESTORING_POTION_RESEARCH) Unit_Sound(432, unit);
    if (researchId == SECOND_SOUND_RESEARCH) Unit_Sound(433, unit);
    const ObjectDef* d = Load_Definition(static_cast<u16>(researchId));
    if (!d)
        Report_System_Error(899842, "Load_Definition ERROR[%d] in Research::Init\n", researchId);
    // For UNIT_1105 the time is fixed and the definition's is ignored. For others a build time of
    // 20 gives 600 ticks, which at an interval of 4 makes 150 steps.
    const i32 steps = unit->ID() == UNIT_1105 ? 600 : d->GetBuildTime() * RESEARCH_SECOND_TICKS;
    total = static_cast<i16>(interval > 0 ? steps / interval : steps);
    progress = 0;
    id = static_cast<u16>(researchId);
}

// Counts steps, not ticks, and gives 0 for an idle research even if progress was left part way.
i32 Research::Remaining() {
    return state == WORK_IDLE || progress >= total ? 0 : total - progress;
}

void Research::Step() {
    // The status bit is what keeps a research alive: clearing it from outside cancels the work at
    // the next step. A new order alone does not.
    if (unit->GetLifeState() == LIFE_DEAD || !unit->TestEffect(BIT_RESEARCHING, 0)) {
        Post(GM_WORK_ENDED, unit, id, 0, false);
        if (Selected()) Panel(PANEL_SHOWN_CHANGED);
        state = WORK_IDLE;
        return;
    }
    // The start is announced at the first step that runs, and the change of state keeps it from
    // being posted twice.
    if (state == WORK_STARTED) {
        Post(GM_WORK_STARTED, unit, id, 0, false);
        state = WORK_RUNNING;
    }
    // A fast research of 150 steps ends after 15. Progress may pass total, which Done and
    // Remaining both allow for.
    progress = static_cast<i16>(progress + (FastResearch ? RESEARCH_SPEED_STEP : 1));
    if (Done(progress, total) < 1.0f) {
        if (Selected())
            Panel(id == KI_INTO_ORE || id == ORE_INTO_KI ? PANEL_TRADE : PANEL_RESEARCH);
        return;
    }
    Complete();
}

void Research::Complete() {
    // Cleared before the result is given, so the hooks called below already find the unit no
    // longer researching.
    unit->ClearEffect(BIT_RESEARCHING, 0);
    const i32 team = unit->GetTeam();
    if (id == KI_INTO_ORE || id == ORE_INTO_KI) {
        Post(GM_EVENT_UPGRADE_DONE, unit, id, unit->InstanceIndex(), true);
        const bool fast = Unit_Hooks.checkTech && Unit_Hooks.checkTech(unit, FAST_TRADE_TECH);
        // A trade yields 100, or 150 once the team has the faster trade.
        const i32 amount = static_cast<i32>(TRADE_AMOUNT * (fast ? 0.75 : 0.5));
        if (Build_Hooks.addResources) {
            // The two trades differ only in which resource argument receives the amount.
            if (id == KI_INTO_ORE)
                Build_Hooks.addResources(team, 0, amount, 0);
            else
                Build_Hooks.addResources(team, amount, 0, 0);
        }
        if (Selected()) Panel(PANEL_TRADE_DONE);
    } else if (id >= FIRST_ITEM_RESEARCH && id <= LAST_ITEM_RESEARCH) {
        unit->AddItemCount(id, 1);
        if (Selected()) Panel(PANEL_RESEARCH_DONE);
    } else {
        Post(GM_EVENT_UPGRADE_DONE, unit, id, unit->InstanceIndex(), true);
        unit->UpdateAssignmentInfo(id);
        // Asks about the kind of the selected unit, not this unit, so the panel also refreshes
        // when another unit of that kind is selected.
        if (Work_Hooks.isResearchOfSelectedUnit && Work_Hooks.isResearchOfSelectedUnit(id))
            Panel(PANEL_RESEARCH_DONE);
    }
    Post(GM_WORK_ENDED, unit, id, 0, true);
    // Only the local player hears the end. Two kinds have a sound of their own, played at the
    // unit; the others use their tribe's, 183 to 185, and a tribe outside 1 to 3 stays silent.
    if (Local(unit)) {
        if (unit->ID() == UNIT_1105) {
            Unit_Sound(432, unit);
        } else if (unit->ID() == KIND_1121) {
            Unit_Sound(433, unit);
        } else {
            const i32 tribe = GetTribeById(unit->ID());
            if (tribe >= 1 && tribe <= 3) Screen_Sound(182 + tribe);
        }
    }
    // Set last, because this is what ends the work: Remaining gives 0 from here on.
    state = WORK_IDLE;
}

// The upgrade's id is its order's first parameter, which the order passes.
void Upgrade::Setup(i32 upgradeId) {
    progress = 0;
    id = static_cast<u16>(upgradeId);
    const ObjectDef* d = Load_Definition(id);
    if (!d) Report_System_Error(899843, "Load_Definition ERROR[%d] in Upgrade::Init\n", upgradeId);
    // Without the hook the level counts as 0, which leaves just the definition's own build time.
    const i32 level = Build_Hooks.techCount ? Build_Hooks.techCount(unit->GetTeam(), id) : 0;
    const ObjectDef* own = unit->GetDefinition();
    const i32 step = GetUpgradeTimeStep(own ? own->GetSizeClass() : 0, 0);
    // Each level already reached makes the next one longer: a step of 10, level 2 and a build time
    // of 40 give 60 * 30 = 1800 ticks, or 450 steps at an interval of 4.
    const i32 ticks = (step * level + d->GetBuildTime()) * RESEARCH_SECOND_TICKS;
    total = static_cast<i16>(interval > 0 ? ticks / interval : ticks);
}

void Upgrade::Step() {
    // Unlike a research, an upgrade is also given up when the unit gets a new order.
    if (unit->GetLifeState() == LIFE_DEAD || unit->HasNewOrder() ||
        !unit->TestEffect(BIT_UPGRADING, 0)) {
        Post(GM_WORK_ENDED, unit, id, 0, false);
        state = WORK_IDLE;
        return;
    }
    if (state == WORK_STARTED) {
        Post(GM_WORK_STARTED, unit, id, 0, false);
        state = WORK_RUNNING;
    }
    // FastResearch has no effect here; an upgrade moves one step at a time.
    ++progress;
    // A total of 0 counts as done, so such an upgrade completes at its first step.
    if (Done(progress, total) < 1.0f) {
        if (Selected()) Panel(PANEL_UPGRADE);
        return;
    }
    unit->ClearEffect(BIT_UPGRADING, 0);
    const i32 tribe = GetTribeById(unit->ID());
    if (Local(unit) && tribe >= 1 && tribe <= 3) Screen_Sound(185 + tribe);
    state = WORK_IDLE;
}
