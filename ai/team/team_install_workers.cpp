// The teams behind the workers: their drop-offs and sites, their purses and
// gathering statistics, and what an idle worker gathers.
#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_install.h"
#include "core/object/k2object.h"
#include "units/worker/worker_hooks.h"

namespace {

template <class F>
void With_Team(i32 team, F f) {
    if (TeamRecord* t = Team_At(team)) f(t);
}

}  // namespace

void Install_Team_Worker_Hooks() {
    WorkerHooks& h = Worker_Hooks;
    h.findDropOff = [](i32 team, K2Object* unit) -> K2Object* {
        const TeamRecord* t = Team_At(team);
        return t && unit ? t->FindNearestDropOff(unit) : nullptr;
    };
    h.findDropOffAt = [](i32 team, u32 xy, i32 z) -> K2Object* {
        const TeamRecord* t = Team_At(team);
        return t ? t->FindNearestDropOffAt(xy, z) : nullptr;
    };
    h.findKiSite = TeamRecord::FindNearestKiSite;
    h.findOreSite = TeamRecord::FindNearestOreSite;
    h.teamKi = [](i32 team) {
        const TeamRecord* t = Team_At(team);
        return t ? t->GetKi() : 0;
    };
    h.teamOre = [](i32 team) {
        const TeamRecord* t = Team_At(team);
        return t ? t->GetOre() : 0;
    };
    h.teamFood = [](i32 team) {
        const TeamRecord* t = Team_At(team);
        return t ? t->GetFood() : 0;
    };
    h.addKi = [](i32 team, i32 n) { With_Team(team, [&](TeamRecord* t) { t->AddKi(n); }); };
    h.addOre = [](i32 team, i32 n) { With_Team(team, [&](TeamRecord* t) { t->AddOre(n); }); };
    h.addFood = [](i32 team, i32 n) { With_Team(team, [&](TeamRecord* t) { t->AddFood(n); }); };
    h.subKi = [](i32 team, i32 n) { With_Team(team, [&](TeamRecord* t) { t->SubKi(n); }); };
    h.subOre = [](i32 team, i32 n) { With_Team(team, [&](TeamRecord* t) { t->SubOre(n); }); };
    h.subFood = [](i32 team, i32 n) { With_Team(team, [&](TeamRecord* t) { t->SubFood(n); }); };
    h.addGatheredStats = [](i32 team, i32 ki, i32 ore) {
        With_Team(team, [&](TeamRecord* t) { t->AddGatheredStats(ki, ore); });
    };
    // A worker's resource total is its work kind: 1 ore, 2 ki.
    Team_Hooks.gatheringKind = [](K2Object* unit) { return unit->GetResourceTotal(); };
    // The planners must see a structure that a builder is walking to build.
    Team_Hooks.countBuildOrders = [](K2Object* unit, i32 id) { return unit->CountBuildOrders(id); };
}
