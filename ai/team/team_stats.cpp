// What a team counts of its battle (built, destroyed, lost, gathered and
// spent, and its heroes' kills) and the result row made from it.
#include <algorithm>
#include <cstring>

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_result.h"
#include "core/defs/le_bytes.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"

namespace {

// A cut must not exceed RESULT_TEXT_SIZE, or Copy_Cut would write past the field; only a smaller
// cut leaves a zero byte after a name of full length.
constexpr i32 PLAYER_NAME_CUT = 40;
constexpr i32 HERO_NAME_CUT = 34;

// Counts wrap as 32-bit sums do; an overflow is no reason to stop a battle.
void Add_To(i32& stat, i32 n) {
    // The sum is made unsigned because signed overflow is undefined in C++: 2147483647 plus 1
    // becomes -2147483648 here.
    stat = static_cast<i32>(static_cast<u32>(stat) + static_cast<u32>(n));
}

// The ki and ore cost of the object's definition; 0 without one.
i32 Value_Of(K2Object* o) {
    const ObjectDef* d = o->GetDefinition();
    return d ? d->GetKiCost() + d->GetOreCost() : 0;
}

// Clears the whole field before copying, so no stale bytes remain for Pack_Result_Info, which
// copies fields at full size. A null text leaves the field all zero. The cut counts bytes, not
// characters.
void Copy_Cut(char* out, const char* text, i32 cut) {
    std::memset(out, 0, RESULT_TEXT_SIZE);
    if (text) std::memcpy(out, text, strnlen(text, static_cast<std::size_t>(cut)));
}

}  // namespace

// The object must not be null. One without a definition still counts as built, with a value of 0.
// A hero worth 500 adds 500 to the unit score and 500 to the hero score; an object that is neither
// structure nor unit changes nothing.
void TeamRecord::AddBuiltStats(K2Object* unit) {
    const i32 value = Value_Of(unit);
    if (unit->IsStructure()) {
        Add_To(statistics[STAT_STRUCTURES_BUILT], 1);
        Add_To(statistics[STAT_STRUCTURE_SCORE], value);
    } else if (unit->IsUnit()) {
        Add_To(statistics[STAT_UNITS_BUILT], 1);
        Add_To(statistics[STAT_UNIT_SCORE], value);
        if (unit->IsHero()) Add_To(statistics[STAT_HERO_SCORE], value);
    }
}

void TeamRecord::AddGatheredStats(i32 gatheredKi, i32 gatheredOre) {
    Add_To(statistics[STAT_KI_GATHERED], gatheredKi);
    Add_To(statistics[STAT_ORE_GATHERED], gatheredOre);
}

// Ki and ore share one counter: 300 ki and 200 ore raise it by 500.
void TeamRecord::AddSpentStats(i32 spentKi, i32 spentOre) {
    Add_To(statistics[STAT_RESOURCES_SPENT], spentKi);
    Add_To(statistics[STAT_RESOURCES_SPENT], spentOre);
}

// A victim without a definition is not counted at all, unlike in AddBuiltStats, where it still
// counts as one built.
void TeamRecord::RecordKill(K2Object* killer, K2Object* victim) {
    if (!victim->GetDefinition()) return;
    const i32 value = Value_Of(victim);
    if (victim->IsStructure()) {
        Add_To(statistics[STAT_STRUCTURES_KILLED], 1);
        Add_To(statistics[STAT_STRUCTURE_SCORE], value);
    } else if (victim->IsUnit()) {
        Add_To(statistics[STAT_UNITS_KILLED], 1);
        Add_To(statistics[STAT_UNIT_SCORE], value);
    }
    // Up to here the kill counts whoever made it; only a hero's kill goes on to the hero table.
    if (!killer || !killer->IsHero()) return;
    Add_To(statistics[STAT_HERO_SCORE], value);
    // The hero's kind keeps the row it first claimed, in order of first kill.
    const i32 kind = killer->ID();
    // Rows are claimed from the front and none is freed here, so a kind meets its own row before
    // the first free one. With A and B in the table, a kill by B stops at row two and a kill by C
    // claims row three. When every row belongs to another kind, the kill enters no row.
    for (HeroRecord& row : heroTable) {
        if (row.id == 0) row.id = kind;
        if (row.id != kind) continue;
        Add_To(statistics[STAT_HERO_SCORE], value);
        Add_To(row.kills, 1);
        // Keeps the highest level the kind had at a kill: one at level 7 and a later one at level
        // 3 leave 7.
        row.bestLevel = std::max(row.bestLevel, killer->GetLevel());
        return;
    }
}

// Applies the same definition test as RecordKill, so one death is counted or skipped alike on both
// sides. A loss lowers no score.
void TeamRecord::RecordLoss(K2Object* victim) {
    if (!victim->GetDefinition()) return;
    if (victim->IsStructure())
        Add_To(statistics[STAT_STRUCTURES_LOST], 1);
    else if (victim->IsUnit())
        Add_To(statistics[STAT_UNITS_LOST], 1);
}

// Books one death on both sides, the kill for the killer's team and the loss for the victim's. The
// loss is booked even without a killer, and a side whose team is not found is passed over.
void TeamStats_RecordKill(K2Object* killer, K2Object* victim) {
    if (!GetGameInfoManager() || !victim) return;
    if (killer)
        if (TeamRecord* t = Team_At(killer->GetTeam())) t->RecordKill(killer, victim);
    if (TeamRecord* t = Team_At(victim->GetTeam())) t->RecordLoss(victim);
}

i32 TeamRecord::GetResultInfo(TeamResultInfo* info) const {
    if (!info) return 0;
    Copy_Cut(info->playerName, playerName, PLAYER_NAME_CUT);
    const i32* s = statistics;
    info->unitScore = s[STAT_UNIT_SCORE];
    info->heroScore = s[STAT_HERO_SCORE];
    info->structureScore = s[STAT_STRUCTURE_SCORE];
    // Gathered and spent amounts all add up, so ore that is gathered and then spent counts in
    // both: 500 spent, 800 ki and 300 ore gathered give 1600.
    info->resourceScore = static_cast<i32>(static_cast<u32>(s[STAT_RESOURCES_SPENT]) +
                                           static_cast<u32>(s[STAT_KI_GATHERED]) +
                                           static_cast<u32>(s[STAT_ORE_GATHERED]));
    // Sums the four scores written just above, so it must come after them.
    info->totalScore = static_cast<i32>(
        static_cast<u32>(info->resourceScore) + static_cast<u32>(info->structureScore) +
        static_cast<u32>(info->heroScore) + static_cast<u32>(info->unitScore));
    info->unitsBuilt = s[STAT_UNITS_BUILT];
    info->unitsKilled = s[STAT_UNITS_KILLED];
    info->unitsLost = s[STAT_UNITS_LOST];

    // Kills compare unsigned; ties keep the earlier row.
    const HeroRecord* best = nullptr;
    const HeroRecord* second = nullptr;
    for (const HeroRecord& row : heroTable) {
        // Rows fill from the front, so the first free one ends the table.
        if (row.id == 0) break;
        const u32 kills = static_cast<u32>(row.kills);
        // A new best pushes the old one down to second. Kills of 3, 5, 5 run so: row one is best,
        // row two replaces it and row one becomes second, then row three fails against 5 but beats
        // 3 and becomes second. A row with 0 kills is never chosen, as the bar starts at 0.
        if (kills > (best ? static_cast<u32>(best->kills) : 0u)) {
            second = best;
            best = &row;
        } else if (kills > (second ? static_cast<u32>(second->kills) : 0u)) {
            second = &row;
        }
    }
    auto name = [](const HeroRecord* h) {
        // Without a hero or a name hook the result is null, which Copy_Cut turns into an empty
        // field.
        return h && Team_Hooks.unitName ? Team_Hooks.unitName(h->id) : nullptr;
    };
    Copy_Cut(info->bestHeroName, name(best), HERO_NAME_CUT);
    Copy_Cut(info->secondHeroName, name(second), HERO_NAME_CUT);
    // Level -1 with 0 kills marks that no hero took this place.
    info->bestHeroLevel = best ? best->bestLevel : -1;
    info->bestHeroKills = best ? best->kills : 0;
    info->secondHeroLevel = second ? second->bestLevel : -1;
    info->secondHeroKills = second ? second->kills : 0;
    info->structuresBuilt = s[STAT_STRUCTURES_BUILT];
    info->structuresKilled = s[STAT_STRUCTURES_KILLED];
    info->structuresLost = s[STAT_STRUCTURES_LOST];
    info->resourcesSpent = s[STAT_RESOURCES_SPENT];
    info->kiGathered = s[STAT_KI_GATHERED];
    info->oreGathered = s[STAT_ORE_GATHERED];
    return 1;
}

// Writes three texts and 18 words in a fixed order, so out must hold 3 * RESULT_TEXT_SIZE + 72
// bytes. The order of the calls is the layout: moving one shifts the fields after it.
void Pack_Result_Info(const TeamResultInfo& r, u8* out) {
    u8* at = out;
    auto text = [&](const char* s) {
        std::memcpy(at, s, RESULT_TEXT_SIZE);
        at += RESULT_TEXT_SIZE;
    };
    auto word = [&](i32 v) {
        Poke_I32(at, v);
        at += 4;
    };
    text(r.playerName);
    for (i32 v : {r.unitScore, r.heroScore, r.structureScore, r.resourceScore, r.totalScore,
                  r.unitsBuilt, r.unitsKilled, r.unitsLost})
        word(v);
    text(r.bestHeroName);
    text(r.secondHeroName);
    for (i32 v :
         {r.bestHeroLevel, r.bestHeroKills, r.secondHeroLevel, r.secondHeroKills, r.structuresBuilt,
          r.structuresKilled, r.structuresLost, r.resourcesSpent, r.kiGathered, r.oreGathered})
        word(v);
}
