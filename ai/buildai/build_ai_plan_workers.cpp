#include <algorithm>

#include "ai/buildai/build_ai.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "ai/teamai/team_ai.h"
#include "ai/tribe/team_tribe.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/base/rect.h"

namespace plan_workers {

constexpr u32 WORKER_CHECK_TICKS = 300;
// What the make operation names as missing when ore is short.
constexpr i32 ORE_SITE = 1559;
constexpr i32 DEPOSIT_FIRST = 1556;
constexpr i32 DEPOSIT_LAST = 1559;
constexpr i32 WORKERS_SENT_MAX = 2;
// Workers that may gather, in no group of priority 1 or more.
constexpr i32 FLAG_GATHERER = 0x1000;
constexpr i32 PRIORITY_BELOW = 1;
constexpr i32 JOB_ORE = 2;
constexpr i64 DEPOSIT_SUM_MAX = 0x3FFFFFFF;

// A worker on its way to a structure or raising one stays there: taken off
// to ore it would leave the structure waiting for a builder nobody sends.
i32 Not_Constructing(K2Object* worker) {
    return !worker->TestEffect(STATUS_CONSTRUCTING, 0);
}

// A running total that passes the cap or overflows into the negative
// stays at the cap.
i32 Add_Capped(i32 total, i64 amount) {
    const i64 sum = total + amount;
    return static_cast<i32>(sum > DEPOSIT_SUM_MAX || sum < 0 ? DEPOSIT_SUM_MAX : sum);
}

}  // namespace plan_workers

i32 BuildAI_CheckOreWorkers(TeamRecord* team, i32 missing) {
    if (GameTick - static_cast<u32>(team->lastWorkerCheck) < plan_workers::WORKER_CHECK_TICKS)
        return 0;
    team->lastWorkerCheck = static_cast<i32>(GameTick);
    if (missing != plan_workers::ORE_SITE || team->CountOreWorkers() != 0) return 1;
    K2Object* workers[plan_workers::WORKERS_SENT_MAX] = {};
    const i32 n =
        CollectUnitsFiltered(team, TeamTribe_Table1(team->tribe), plan_workers::FLAG_GATHERER, 0,
                             plan_workers::PRIORITY_BELOW, nullptr, workers,
                             plan_workers::WORKERS_SENT_MAX, plan_workers::Not_Constructing);
    for (i32 i = 0; i < n; ++i) TeamAI_AssignWorker(team, workers[i], plan_workers::JOB_ORE);
    return 1;
}

i32 BuildAI_DepositsInBase(Base* base, i32* ki, i32* ore) {
    *ki = 0;
    *ore = 0;
    const GameInfoManager* gim = GetGameInfoManager();
    const Team* neutral = gim ? gim->FindNeutralTeam() : nullptr;
    TeamRecord* owner = neutral ? Team_At(neutral->Number()) : nullptr;
    if (!base || !owner) return 0;
    Walk_Run(owner, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        const i32 id = u->ID();
        if (id < plan_workers::DEPOSIT_FIRST || id > plan_workers::DEPOSIT_LAST ||
            !Rect_HasPoint(base->area[0], base->area[1], Unit_Point(u)))
            return false;
        *ki = plan_workers::Add_Capped(*ki, u->GetResource2());
        *ore = plan_workers::Add_Capped(*ore, u->GetResource1());
        return false;
    });
    return 1;
}

i32 BuildAI_DepositsNearBases(TeamRecord* team, i32* ki, i32* ore) {
    *ki = 0;
    *ore = 0;
    if (!team) return 0;
    for (Base* base : team->bases) {
        if (!base) continue;
        i32 baseKi = 0;
        i32 baseOre = 0;
        BuildAI_DepositsInBase(base, &baseKi, &baseOre);
        *ki = plan_workers::Add_Capped(*ki, baseKi);
        *ore = plan_workers::Add_Capped(*ore, baseOre);
    }
    return 1;
}
