/*
 * Keeps one fixed row of hero ids per team, in which 0 marks a free entry. For that reason an id
 * of 0 is neither found nor added. Removing leaves a hole that the next addition fills, so the
 * order of a row means nothing.
 */
#include "ai/team/hero_in_production.h"

#include <cstring>

#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"

i32 Hero_In_Production[HERO_PRODUCTION_TEAMS][HERO_PRODUCTION_ENTRIES] = {};

namespace {

// The team's row; null for an index that names no team.
i32* Row_Of(i32 team) {
    return team >= 0 && team < HERO_PRODUCTION_TEAMS ? Hero_In_Production[team] : nullptr;
}

// Serves both searches: with a hero id it finds that hero, with 0 the first free entry.
i32* Find_Entry(i32* row, i32 heroId) {
    for (i32 i = 0; i < HERO_PRODUCTION_ENTRIES; ++i)
        if (row[i] == heroId) return &row[i];
    return nullptr;
}

}  // namespace

i32 HeroInProduction_Reset() {
    std::memset(Hero_In_Production, 0, sizeof Hero_In_Production);
    return 1;
}

i32 HeroInProduction_Has(i32 team, i32 heroId) {
    i32* row = Row_Of(team);
    return row && heroId != 0 && Find_Entry(row, heroId) ? 1 : 0;
}

void HeroInProduction_Add(i32 team, i32 heroId) {
    i32* row = Row_Of(team);
    if (!row || heroId == 0) return;
    if (i32* free = Find_Entry(row, 0)) *free = heroId;
}

void HeroInProduction_Remove(i32 team, i32 heroId) {
    i32* row = Row_Of(team);
    i32* entry = row && heroId != 0 ? Find_Entry(row, heroId) : nullptr;
    if (entry) {
        *entry = 0;
        return;
    }
    // Only a full row excuses a missing id. A team outside 0..8, or an id of 0 while an entry is
    // free, goes on to the fatal report.
    if (row && !Find_Entry(row, 0)) return;
    Report_System_Error(2053510, "HeroInProduction_Remove: team %d hero %d\n", team, heroId);
}

i32 HeroInProduction_SL(SaveLoadManager* s) {
    for (auto& row : Hero_In_Production)
        for (i32& id : row)
            if (!s->SL4(&id)) return 0;
    return 1;
}
