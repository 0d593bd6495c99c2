// Putting a computer team's worker to work: ki or ore by how many of its
// base already gather each, the sites near it and the team's shortfall.
#include "ai/team/base.h"
#include "ai/team/group.h"
#include "ai/team/team.h"
#include "ai/teamai/team_ai.h"
#include "ai/teamai/team_ai_orders.h"

namespace {

enum WorkerJob : i32 { JOB_STAND = 0, JOB_KI = 1, JOB_ORE = 2 };
// Ore gatherers one ORE site takes before a worker goes elsewhere.
constexpr i32 ORE_GATHERERS_PER_SITE = 3;

// Ore first while the team is short of it and few of the base gather it.
i32 Decide_Job(const TeamRecord* team, i32 k, i32 o, i32 kiSites) {
    const bool shortOfOre = team->oreShortfall != 0;
    if (shortOfOre && ((k >= 5 && o == 0) || (k >= 7 && o <= 1) || (k >= 9 && o <= 2)))
        return JOB_ORE;
    return k >= kiSites ? JOB_ORE : JOB_KI;
}

void Stand(TeamRecord* team, K2Object* worker) {
    const Cmd c = TeamAI_Order(TEAM_AI_ORDER_STAND, team->teamNumber, worker);
    worker->SetCmd(&c);
}

// No order when the search finds no site.
void Gather(TeamRecord* team, K2Object* worker, i32 code, K2Object* site) {
    if (!site) return;
    Cmd c = TeamAI_Order(code, team->teamNumber, worker);
    c.param1 = site->InstanceIndex();
    worker->SetCmd(&c);
}

void Gather_Ki(TeamRecord* team, K2Object* worker) {
    Gather(team, worker, TEAM_AI_ORDER_GATHER_KI, TeamRecord::FindNearestKiSite(worker, 1));
}

void Gather_Ore(TeamRecord* team, K2Object* worker) {
    Gather(team, worker, TEAM_AI_ORDER_GATHER_ORE, TeamRecord::FindNeutralOreSite(worker, 1));
}

}  // namespace

void TeamAI_AssignWorker(TeamRecord* team, K2Object* worker, i32 job) {
    if (!team || !worker) return;
    const auto* group = static_cast<const Group*>(worker->GetGroupInfo());
    // Every group of a team is a child of one of its bases.
    auto* base = group ? static_cast<Base*>(group->parent) : nullptr;
    // The worker itself is what is being decided: the gathering it stopped
    // (its order may still read as current) does not count.
    const i32 own = TeamAI_Current_Order(worker).code;
    const bool ownKi = own == TEAM_AI_ORDER_GATHER_KI;
    const bool ownOre = own == TEAM_AI_ORDER_GATHER_ORE || own == TEAM_AI_ORDER_RETURN_ORE;
    const i32 k = base ? base->CountKiWorkers() - (ownKi ? 1 : 0) : 0;
    const i32 o = base ? base->CountOreWorkers() - (ownOre ? 1 : 0) : 0;
    if (base && k + o > base->peakWorkers) base->peakWorkers = k + o;
    const i32 kiSites = TeamRecord::CountKiSitesNear(worker, 1);
    const i32 oreSites = TeamRecord::CountOreSitesNear(worker, 1);
    if (job == TEAM_AI_JOB_DECIDE) job = Decide_Job(team, k, o, kiSites);
    const bool oreFull = o >= ORE_GATHERERS_PER_SITE * oreSites;
    if (k >= kiSites) {
        if (oreFull)
            Stand(team, worker);
        else
            Gather_Ore(team, worker);
    } else if (oreFull || job == JOB_KI) {
        Gather_Ki(team, worker);
    } else if (job == JOB_STAND) {
        Stand(team, worker);
    } else {
        Gather_Ore(team, worker);
    }
}
