// The teams' limits, purse, technology, heroes in production, groups,
// bases and hero items, as construction, production, research and the
// change of kind reach them.
#include "ai/team/group.h"
#include "ai/team/hero_in_production.h"
#include "ai/team/team.h"
#include "ai/team/team_install.h"
#include "core/object/k2object.h"
#include "units/build/build_hooks.h"

void Install_Team_Build_Hooks() {
    // A team that is not there has room and nothing to be given.
    Build_Hooks.checkUnitLimit = [](i32 team, i32 id) {
        TeamRecord* t = Team_At(team);
        return t ? t->CheckUnitLimit(id) : 1;
    };
    Build_Hooks.addResources = [](i32 team, i32 ki, i32 ore, i32 food) {
        if (TeamRecord* t = Team_At(team)) t->AddResources(ki, ore, food);
    };
    Build_Hooks.addLimitCount = [](i32 team, i32 id, i32 delta) {
        if (TeamRecord* t = Team_At(team)) t->AddLimitCount(id, delta);
    };
    Build_Hooks.techState = [](i32 team, i32 id) {
        TeamRecord* t = Team_At(team);
        return t ? t->GetTechState(id) : 0;
    };
    Build_Hooks.techCount = [](i32 team, i32 id) {
        TeamRecord* t = Team_At(team);
        return t ? t->GetTechCount(id) : 0;
    };
    Build_Hooks.teamHasUnitType = TeamHasUnitType;
    Build_Hooks.heroInProductionHas = HeroInProduction_Has;
    Build_Hooks.heroInProductionAdd = HeroInProduction_Add;
    Build_Hooks.heroInProductionRemove = [](i32 team, i32 id) {
        if (!HeroInProduction_Has(team, id)) return 0;
        HeroInProduction_Remove(team, id);
        return 1;
    };
    Build_Hooks.unitLimitUse = GetUnitLimitUse;
    Build_Hooks.addBuiltStats = [](i32 team, K2Object* unit) {
        if (TeamRecord* t = Team_At(team)) t->AddBuiltStats(unit);
    };
    // The group is locked while its unit changes: losing the unit neither
    // moves its program on nor ends it.
    Build_Hooks.leaveGroup = [](K2Object* unit) -> void* {
        auto* group = static_cast<Group*>(unit->GetGroupInfo());
        if (group) {
            group->Lock();
            group->RemoveUnit(unit);
        }
        return group;
    };
    Build_Hooks.joinGroup = [](void* group, K2Object* unit) {
        auto* g = static_cast<Group*>(group);
        g->AddUnit(unit);
        g->Unlock();
    };
    Build_Hooks.addBuildingToBase = [](i32 team, K2Object* structure) {
        if (TeamRecord* t = Team_At(team)) t->AddBuildingToBase(structure);
    };
    Build_Hooks.letDoWork = [](i32 team) {
        if (TeamRecord* t = Team_At(team)) t->LetDoWork();
    };
    Build_Hooks.addHeroItem = [](i32 team, i32 heroKind, i32 item) {
        if (TeamRecord* t = Team_At(team)) t->AddHeroItem(item, heroKind);
    };
}
