/*
 * Connects statistics, hero items, duels, surrender, drop-off searches and heroes in production to
 * the team records. Calls that name a team by index look it up with Team_At and do nothing, or
 * return an empty answer, when it is missing. The announcement of hero items works on the local
 * team instead. Resetting and saving heroes in production go directly to their own functions.
 */
#include "ai/team/hero_in_production.h"
#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_install.h"
#include "core/object/k2object.h"
#include "core/save/save_hooks.h"
#include "core/shell/game_info.h"
#include "core/shell/game_reset.h"
#include "core/shell/shell_hooks.h"
#include "units/orders/item_orders.h"
#include "units/unit/hero_fight.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

void Install_Team_Economy_Hooks() {
    Team_Hooks.addBuildingToBase = [](TeamRecord* t, K2Object* b) { t->AddBuildingToBase(b); };
    Unit_Hooks.recordKill = TeamStats_RecordKill;
    Unit_Place_Hooks.addBuiltStats = [](i32 team, K2Object* structure) {
        if (TeamRecord* t = Team_At(team)) t->AddBuiltStats(structure);
    };
    // The position is three values, x, y and z; x and y are packed into one word for the search.
    Unit_Hit_Hooks.findNearestDropOff = [](i32 team, const i16* at) -> K2Object* {
        const TeamRecord* t = Team_At(team);
        return t ? t->FindNearestDropOffAt(Pack_XY(at[0], at[1]), at[2]) : nullptr;
    };
    Unit_Hooks.equipHeroItems = [](i32 team, K2Object* unit) {
        if (TeamRecord* t = Team_At(team)) t->EquipHeroItems(unit);
    };
    Unit_Death_Hooks.reportReEducated = [](i32 team, i32 kind) {
        if (TeamRecord* t = Team_At(team)) t->ReportReEducated(kind);
    };
    // Returns 1 even when there is no local team and nothing was announced.
    Shell_Hooks.AnnounceHeroItems = [](i32) {
        GameInfoManager* gim = GetGameInfoManager();
        if (gim && gim->localTeam) static_cast<TeamRecord*>(gim->localTeam)->AnnounceHeroItems();
        return 1;
    };
    Hero_Fight_Hooks.surrenderUnits = [](i32 team, u32 xy, i32 z, i32 newTeam) {
        if (TeamRecord* t = Team_At(team)) t->SurrenderUnits(xy, z, newTeam);
    };
    // Only these two outcomes are counted, each in its own counter; other values change nothing.
    Hero_Fight_Hooks.countDuel = [](i32 team, i32 outcome) {
        TeamRecord* t = Team_At(team);
        if (!t) return;
        if (outcome == DUEL_WON) ++t->duelOutcome1;
        if (outcome == DUEL_LOCAL_LOST) ++t->duelOutcome0;
    };
    // A village hires a hero out only to a team that has one, or the
    // buildings that train heroes.
    Item_Order_Hooks.teamHasHero = [](i32 team) {
        // Room for one hero is enough, because only whether the count is above 0 matters.
        const TeamRecord* t = Team_At(team);
        K2Object* hero = nullptr;
        return t && t->CollectHeroes(&hero, nullptr, 1) > 0 ? 1 : 0;
    };
    // The fallback is -1 because 0 is a tribe of its own.
    Item_Order_Hooks.teamFaction = [](i32 team) {
        const TeamRecord* t = Team_At(team);
        return t ? t->tribe : -1;
    };
    Battle_Hooks.heroInProductionReset = HeroInProduction_Reset;
    Save_Game_Hooks.HeroInProduction_SL = HeroInProduction_SL;
}
