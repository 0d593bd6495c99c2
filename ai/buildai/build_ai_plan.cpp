#include <algorithm>

#include "ai/buildai/build_ai.h"
#include "ai/buildai/build_ai_make.h"
#include "ai/buildai/build_ai_plan_costs.h"
#include "ai/buildai/mfg_list.h"
#include "ai/cmdgroup/cmd_group.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/teamai/team_ai_waves.h"
#include "ai/tribe/team_tribe.h"
#include "core/defs/definitions.h"
#include "core/shell/shell_globals.h"

namespace plan_team {

// Gatherers' income per tick and worker, ki and ore: what the team earns
// while a busy producer finishes.
constexpr float KI_PER_WORKER_TICK = 0.044333335f;
constexpr float ORE_PER_WORKER_TICK = 0.046f;
// Waves launched in game minutes 11 to 19 attack alone.
constexpr u32 ALONE_FIRST_MINUTE = 10;
constexpr u32 ALONE_LAST_MINUTE = 20;

constexpr i32 STOP = 1;

// The wave scheduled for now or earlier goes out.
bool Launch_Pending_Wave(TeamRecord* team) {
    i32 tick = 0;
    i32 flags = 0;
    if (!team->GetPendingWaitData(&tick, &flags) || static_cast<u32>(tick) > GameTick) return false;
    CmdGroup::GetNewWaitData(team->teamNumber, BuildAI_WaveFlags(flags, GameTick));
    team->ClearPendingWaitData();
    return true;
}

// The expansion's list is made entry by entry; once it is done and the
// team's queues and changes of kind are over, the expansion is ordered.
void Work_Expansion(TeamRecord* team) {
    if (team->expansionIndex < team->expansionCount) {
        i32 extra = 0;
        const i32 id = team->expansionList[team->expansionIndex].id;
        if (BuildAI_Make(id, team->teamNumber, team, -1, team, &extra) == BUILD_AI_MADE)
            ++team->expansionIndex;
        return;
    }
    if (team->CountInProduction(0) != 0 || BuildAI_CountWorkingOn(team, 0) != 0) return;
    const ObjectDef* centre = Find_Definition(TeamTribe_BaseType(team->tribe));
    if (!centre) return;
    if (!team->HasResources(centre->GetKiCost(), centre->GetOreCost(), centre->GetFoodCost()))
        return;
    const i32 distant = team->expansionFlags & EXPANSION_FAR_BIT ? 1 : 0;
    if (TeamAI_OrderExpansion(team->teamNumber, distant)) {
        team->expansionIndex = 0;
        team->expansionStartTick = static_cast<i32>(GameTick);
        team->expansionFlags =
            static_cast<u8>((team->expansionFlags & ~EXPANSION_LIST_BIT) | EXPANSION_ORDERED_BIT);
    } else {
        team->expansionFlags = 0;
    }
}

void Expansion_Test(TeamRecord* team) {
    const u8 f = BuildAI_WantExpansion(team);
    if (f == 0) return;
    team->expansionIndex = 0;
    BuildAI_PlanExpansion(team, team->expansionList, &team->expansionCount);
    team->expansionFlags = static_cast<u8>(f | EXPANSION_LIST_BIT);
}

// Every producer that could make the entry is busy: what the gatherers
// bring in meanwhile, beyond the entry's cost, may be spent now.
void Spend_While_Busy(TeamRecord* team, i32 id, i32 busyTicks) {
    i32 spareKi = 0;
    i32 spareOre = 0;
    BuildAI_SpareWhileBusy(team, id, busyTicks, &spareKi, &spareOre);
    if (spareKi > 0 || spareOre > 0) BuildAI_SpendSpare(team, spareKi, spareOre);
}

void Work_List(TeamRecord* team) {
    const i32 id = team->mfgList[team->mfgIndex].id;
    i32 extra = 0;
    switch (BuildAI_Make(id, team->teamNumber, team, -1, team, &extra)) {
        case BUILD_AI_MADE:
        case BUILD_AI_FORBIDDEN:
            ++team->mfgIndex;
            return;
        case BUILD_AI_NO_SITE:
            Expansion_Test(team);
            return;
        case BUILD_AI_PRODUCERS_BUSY:
            Spend_While_Busy(team, id, extra);
            return;
        default:
            return;
    }
}

void Run_Wave_Step(TeamRecord* team, i32 flags) {
    const i32 busy = BuildAI_BusyTime(team, 1);
    if (busy == 0)
        CmdGroup::GetNewWaitData(team->teamNumber, flags);
    else
        team->SetPendingWaitData(static_cast<i32>(GameTick + static_cast<u32>(busy)), flags);
    ++team->stepIndex;
}

void Run_Wait_Step(TeamRecord* team, i32 seconds) {
    if (team->waitUntil == 0) {
        // A negative wait is no wait: it must not arm an end tick that has
        // already passed or reads as "none".
        const u32 ticks = static_cast<u32>(std::max(seconds, 0)) * TICKS_PER_SECOND;
        team->waitUntil = static_cast<i32>(GameTick + ticks);
        return;
    }
    if (static_cast<u32>(team->waitUntil) < GameTick) {
        team->waitUntil = 0;
        ++team->stepIndex;
    }
}

// The new list's costs against what the team holds and what is left in
// the deposits of its bases.
void Note_Needs(TeamRecord* team) {
    i32 kiNeed = 0;
    i32 oreNeed = 0;
    BuildAI_ListCosts(team->mfgList, team->mfgCount, &kiNeed, &oreNeed, __LINE__);
    const i64 ki = team->GetKi();
    const i64 ore = team->GetOre();
    team->kiShortfall = static_cast<i32>(std::max<i64>(0, kiNeed - ki));
    team->oreShortfall = static_cast<i32>(std::max<i64>(0, oreNeed - ore));
    i32 kiLeft = 0;
    i32 oreLeft = 0;
    BuildAI_DepositsNearBases(team, &kiLeft, &oreLeft);
    if (ki + kiLeft < kiNeed) team->shortageFlags |= SHORT_OF_KI;
    if (ore + oreLeft < oreNeed) team->shortageFlags |= SHORT_OF_ORE;
}

}  // namespace plan_team

void BuildAI_SpareWhileBusy(TeamRecord* team, i32 id, i32 busyTicks, i32* ki, i32* ore) {
    i32 costKi = 0;
    i32 costOre = 0;
    BuildAI_CostOf(id, &costKi, &costOre, __LINE__);
    const float kiWorkers = static_cast<float>(team->CountKiWorkers());
    const float oreWorkers = static_cast<float>(team->CountOreWorkers());
    const float ticks = static_cast<float>(busyTicks);
    *ki = BuildAI_Truncate(kiWorkers * (ticks * plan_team::KI_PER_WORKER_TICK) +
                           static_cast<float>(BuildAI_AddClamped(team->GetKi(), -costKi)));
    *ore = BuildAI_Truncate(oreWorkers * (ticks * plan_team::ORE_PER_WORKER_TICK) +
                            static_cast<float>(BuildAI_AddClamped(team->GetOre(), -costOre)));
}

i32 BuildAI_WaveFlags(i32 flags, u32 tick) {
    const u32 minute = tick / TICKS_PER_MINUTE;
    if (minute > plan_team::ALONE_FIRST_MINUTE && minute < plan_team::ALONE_LAST_MINUTE)
        return flags | static_cast<i32>(STEP_FLAG_ALONE);
    return flags;
}

i32 BuildAI_PlanTeam(TeamRecord* team) {
    // A structure left waiting is built on before anything new is begun.
    if (BuildAI_ResumeWaiting(team)) return plan_team::STOP;
    for (i32 slot = 0; slot < TEAM_BASES; ++slot) {
        Base* base = team->bases[slot];
        if (base && base->count > 0 && BuildAI_KeepBase(team, base, slot) == 0)
            return plan_team::STOP;
    }
    if (plan_team::Launch_Pending_Wave(team)) return plan_team::STOP;
    if (team->expansionFlags & EXPANSION_LIST_BIT) {
        plan_team::Work_Expansion(team);
        return plan_team::STOP;
    }
    while (team->mfgIndex < team->mfgCount && team->mfgList[team->mfgIndex].state == MFG_DONE)
        ++team->mfgIndex;
    if (team->mfgIndex < team->mfgCount) {
        plan_team::Work_List(team);
        return plan_team::STOP;
    }
    if (team->stepIndex >= team->stepTotal) team->RequestBuildOrder(0);
    // The library gave nothing: the team asks again at its next call.
    if (team->stepIndex < 0 || team->stepIndex >= team->stepTotal) return plan_team::STOP;
    const BuildOrderStep step = BuildOrderStep_Read(team->steps[team->stepIndex]);
    switch (step.code) {
        case STEP_ATTACK_WAVE:
            plan_team::Run_Wave_Step(team, static_cast<i32>(step.flags));
            return plan_team::STOP;
        case STEP_WAIT:
            plan_team::Run_Wait_Step(team, step.value);
            return plan_team::STOP;
        default:
            break;
    }
    team->mfgCount = 0;
    team->mfgIndex = 0;
    const i32 used =
        BuildAI_ExecuteStep(team, team->steps[0], team->stepIndex, team->mfgList, &team->mfgCount);
    if (used == 0) return 0;
    // A block left open at the order's end counts an end step that is not
    // there: the index stops at the order's end, where a save can hold it.
    team->stepIndex = std::min(team->stepIndex + used, team->stepTotal);
    plan_team::Note_Needs(team);
    plan_team::Expansion_Test(team);
    return plan_team::STOP;
}
