/*
 * Ties upgrade ids to unit kinds through one fixed table and turns a team's upgrade counts into
 * bonuses. They take effect in two ways: ApplyUpgradeToUnits changes the hit points or mana of
 * units already in the team, while the three getters work out the bonus from the current count at
 * each call. Both use the step for the kind's size class and the same column mapping, so a change
 * to one must be matched in the other. Damage is only ever read through its getter.
 */
#include "ai/team/team.h"
#include "ai/team/team_tech.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "core/tables/game_tables.h"

namespace {

// The columns stand as damage, hit points, mana, which is not the order of the ids: kind 1001 has
// 21003 for damage, 21001 for hit points and 21002 for mana.
struct UpgradeRow {
    i32 unit;
    i32 ids[3];  // by UpgradeColumn; 0: the kind has none
};

// Searched in this order, the first match wins: kinds 1109 and 1135 share
// their upgrades, which therefore raise kind 1109 only.
constexpr UpgradeRow UPGRADE_ROWS[] = {
    {1001, {21003, 21001, 21002}}, {1002, {21006, 21004, 21005}}, {1051, {21009, 21007, 21008}},
    {1108, {21024, 21022, 21023}}, {1112, {21012, 21010, 21011}}, {1120, {21026, 21025, 0}},
    {1121, {21028, 21027, 0}},     {1053, {21018, 21017, 0}},     {1102, {0, 21016, 0}},
    {1125, {21015, 21013, 21014}}, {1115, {21021, 21019, 21020}}, {1052, {0, 21082, 21083}},
    {1024, {21031, 21029, 21030}}, {1119, {21038, 21037, 0}},     {1101, {0, 21056, 21057}},
    {1122, {21053, 21052, 0}},     {1022, {21034, 21032, 21033}}, {1025, {21036, 21035, 0}},
    {1023, {0, 21039, 21040}},     {1116, {21042, 21041, 0}},     {1117, {21044, 21043, 0}},
    {1113, {21047, 21045, 21046}}, {1021, {21049, 21048, 0}},     {1114, {21051, 21050, 0}},
    {1111, {21055, 21054, 0}},     {1076, {21059, 21058, 0}},     {1139, {21061, 21060, 0}},
    {1109, {21063, 21062, 0}},     {1135, {21063, 21062, 0}},     {1123, {0, 21064, 21065}},
    {1110, {0, 21066, 0}},         {1106, {0, 21067, 0}},         {1126, {21070, 21068, 21069}},
    {1129, {21070, 21068, 21069}}, {1103, {0, 21071, 21072}},     {1079, {21075, 21073, 21074}},
    {1104, {21078, 21076, 21077}}, {1105, {21081, 21079, 21080}}, {1077, {21084, 21085, 0}},
};

// APPLY_END itself is excluded. The range keeps out the 20000 research ids, which
// Team_ProcessTechEvent passes on as well.
constexpr i32 APPLY_FIRST = 21001;
constexpr i32 APPLY_END = 21099;

const UpgradeRow* Find_Unit_Row(i32 unitId) {
    for (const UpgradeRow& row : UPGRADE_ROWS)
        if (row.unit == unitId) return &row;
    return nullptr;
}

// The bonus table's kind of each column: hit points 0, mana 1, damage 2.
i32 Step_Kind(i32 column) {
    return column == UPGRADE_DAMAGE ? 2 : column == UPGRADE_HIT_POINTS ? 0 : 1;
}

// The search goes by kind, not by id, so kind 1135 finds its own row and gets the bonus of the ids
// it shares with 1109. The bonus grows evenly with the count: level 2 at a step of 25 gives 50. A
// kind without a row, upgrade, count or definition gets 0.
i32 Upgrade_Bonus(const TeamRecord& team, i32 unitId, i32 column) {
    const UpgradeRow* row = Find_Unit_Row(unitId);
    if (!row || row->ids[column] == 0) return 0;
    const i32 level = team.GetTechCount(row->ids[column]);
    const ObjectDef* def = Find_Definition(unitId);
    if (level == 0 || !def) return 0;
    return level * GetUpgradeBonusStep(def->GetSizeClass(), Step_Kind(column));
}

}  // namespace

// The outputs are written only when the result is 1. Id 21068 gives kind 1126 and the hit point
// column, although 1129 names it too.
i32 FindUpgradeRow(i32 id, i32* unitId, i32* column) {
    if (id == 0) return 0;
    for (const UpgradeRow& row : UPGRADE_ROWS)
        for (i32 c = 0; c < 3; ++c)
            if (row.ids[c] == id) {
                *unitId = row.unit;
                *column = c;
                return 1;
            }
    return 0;
}

i32 Upgrade_Row_Names(i32 unitId, i32 id) {
    const UpgradeRow* row = Find_Unit_Row(unitId);
    // Id 0 must be refused, since 0 also fills the empty columns and would match a row such as
    // 1120's.
    if (!row || id == 0) return 0;
    return row->ids[0] == id || row->ids[1] == id || row->ids[2] == id ? 1 : 0;
}

float UnitFactorOne(i32, i32) {
    return 1.0f;
}

void TeamRecord::ApplyUpgradeToUnits(i32 id, i32 delta) {
    if (id < APPLY_FIRST || id >= APPLY_END) return;
    i32 unitId = 0;
    i32 column = 0;
    // Damage stops here, as GetDamageUpgrade works it out from the count when asked.
    if (!FindUpgradeRow(id, &unitId, &column) || column == UPGRADE_DAMAGE) return;
    const ObjectDef* def = Find_Definition(unitId);
    if (!def) return;
    // The delta scales the step, so a negative one takes the bonus back.
    const i32 change = GetUpgradeBonusStep(def->GetSizeClass(), Step_Kind(column)) * delta;
    UnitNode* node = firstNode;
    // The unit count ends the walk, not a null next.
    for (i32 i = 0; i < count; ++i, node = node->next) {
        K2Object* unit = node->unit;
        if (unit->ID() != unitId) continue;
        if (column == UPGRADE_HIT_POINTS)
            unit->ChangeHP(change);
        else
            unit->ChangeMP(change, 0);
    }
}

i32 TeamRecord::GetDamageUpgrade(i32 unitId) const {
    return Upgrade_Bonus(*this, unitId, UPGRADE_DAMAGE);
}

i32 TeamRecord::GetHitPointUpgrade(i32 unitId) const {
    return Upgrade_Bonus(*this, unitId, UPGRADE_HIT_POINTS);
}

i32 TeamRecord::GetManaUpgrade(i32 unitId) const {
    return Upgrade_Bonus(*this, unitId, UPGRADE_MANA);
}
