/*
 * Turns a table of kinds, each an id with a tribe and a role, into unit and structure rows, and a
 * range of ids into research rows. The role picks the base row, its health and cost and the fields
 * written over it; the tribe supplies the look's number and, for fighters and heroes, the weapon.
 * The table is also handed out as it stands, while one more hero appears in the rows alone.
 */
#include "tools/demo/demo_ai_kinds.h"

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_unit_rows.h"
#include "tools/formats/def_row_writer.h"

namespace {

constexpr std::int32_t AI_LAIR = 1510;
constexpr std::int32_t AI_PORTAL = 1512;
// Ai_Row_Of compares against this id to give 1549 a different amount of room from the other Room
// kinds.
constexpr std::int32_t AI_SAT_LINK = 1549;
// The east tribe's structures converted from its housing, which look like it.
constexpr std::int32_t AI_HOUSING_CONVERSIONS[] = {1521, 1534};

using AiRole = DemoAiRole;
// The order here is the order of the rows. The vector is filled during static initialisation, so
// another file's static initialiser must not rely on it.
const std::vector<DemoAiKind> AI_KINDS = {
    // Tribe 0: the halls down to its detector and heroes, the sat link its
    // tower needs, its first fighter, detector and heroes.
    {1540, 0, AiRole::Structure},
    {1544, 0, AiRole::Structure},
    {1547, 0, AiRole::Structure},
    {AI_SAT_LINK, 0, AiRole::Room},
    {1552, 0, AiRole::Structure},
    {1076, 0, AiRole::Fighter},
    {1123, 0, AiRole::Detector},
    {1055, 0, AiRole::Hero},
    {1058, 0, AiRole::Hero},
    {1061, 0, AiRole::Hero},
    {1067, 0, AiRole::Hero},
    // Tribe 1.
    {1521, 1, AiRole::Structure},
    {1522, 1, AiRole::Structure},
    {1527, 1, AiRole::Structure},
    {1534, 1, AiRole::Structure},
    {1535, 1, AiRole::Structure},
    {1116, 1, AiRole::Fighter},
    {1117, 1, AiRole::TowerUnit},
    {1023, 1, AiRole::Detector},
    {1009, 1, AiRole::Hero},
    {1012, 1, AiRole::Hero},
    {1018, 1, AiRole::Hero},
    // Tribe 2: the temple's buildings, the lair its worker raises.
    {1501, 2, AiRole::Structure},
    {1502, 2, AiRole::Structure},
    {1503, 2, AiRole::Structure},
    {1508, 2, AiRole::Structure},
    {1509, 2, AiRole::Structure},
    {AI_LAIR, 2, AiRole::Room},
    {1511, 2, AiRole::Structure},
    {AI_PORTAL, 2, AiRole::Room},
    {1030, 2, AiRole::Hero},
    {1042, 2, AiRole::Hero},
    {1045, 2, AiRole::Hero},
};

// The fourth hero of the POWER side: no build order names it, only a hero
// war places it.
constexpr DemoAiKind HERO_WAR_KINDS[] = {{1073, 1, AiRole::Hero}};

// The demo lists its tribes by group 1..3, the computer players' tribes 0..2
// the other way round.
const DemoTribe& Ai_Tribe_Of(int tribe) {
    // Tribe 0 takes element 2 and tribe 2 takes element 0. The tribe must be 0..2, as nothing here
    // checks it: 3 would give -1, which the cast turns into a huge index.
    return Demo_Tribes()[static_cast<std::size_t>(2 - tribe)];
}

// Joins the letters and the group number: "FT" for a tribe of group 3 gives "FT3".
std::string Ai_Look(const char* letters, const DemoTribe& t) {
    return letters + std::to_string(t.group);
}

bool Ai_Is_Housing_Conversion(std::int32_t id) {
    for (std::int32_t c : AI_HOUSING_CONVERSIONS)
        if (c == id) return true;
    return false;
}

std::string Ai_Row_Of(const DemoAiKind& k) {
    const DemoTribe& t = Ai_Tribe_Of(k.tribe);
    switch (k.role) {
        case AiRole::Structure:
            // Both looks keep the Structure values and give no room, hence the final 0. In tribe
            // 1, 1521 gets the "HS" look and 1522 the "PR" look.
            return Demo_Structure(k.id, Ai_Look(Ai_Is_Housing_Conversion(k.id) ? "HS" : "PR", t), t,
                                  DEMO_AI_STRUCTURE_HP, DEMO_AI_STRUCTURE_COST, 0)
                .i32_at(141, DEMO_AI_STRUCTURE_SECONDS);
        case AiRole::Room:
            // The sat link gives 4 places; the lair and the portal give 6 each.
            return Demo_Structure(k.id, Ai_Look("HS", t), t, DEMO_AI_STRUCTURE_HP,
                                  DEMO_AI_STRUCTURE_COST,
                                  k.id == AI_SAT_LINK ? DEMO_AI_TOWER_ROOM : DEMO_AI_LARGE_ROOM)
                .i32_at(141, DEMO_AI_STRUCTURE_SECONDS);
        case AiRole::Fighter:
            return Demo_Unit(k.id, Ai_Look("FT", t), t, DEMO_AI_UNIT_HP, DEMO_AI_UNIT_COST)
                .i32_at(UNIT_WEAPON_IDS_OFFSET, t.weapon)
                .i32_at(153, DEMO_FOOT_CLASS)
                .i32_at(141, DEMO_AI_UNIT_SECONDS);
        case AiRole::Detector:
            // Unlike the other unit roles, no weapon is written here, so the row keeps what
            // Demo_Unit put there.
            return Demo_Unit(k.id, Ai_Look("FT", t), t, DEMO_AI_UNIT_HP, DEMO_AI_UNIT_COST)
                .i32_at(141, DEMO_AI_UNIT_SECONDS);
        case AiRole::TowerUnit:
            // It fires the watchtower's gun.
            return Demo_Unit(k.id, Ai_Look("FT", t), t, DEMO_AI_UNIT_HP, DEMO_AI_UNIT_COST)
                .i32_at(UNIT_WEAPON_IDS_OFFSET, Demo_Towers().front().weapon)
                .i32_at(21, DEMO_AI_TOWER_UNIT_SPEED)
                .i32_at(141, DEMO_AI_UNIT_SECONDS);
        case AiRole::Hero:
            return Demo_Unit(k.id, Ai_Look("FT", t), t, DEMO_AI_HERO_HP, DEMO_AI_HERO_COST)
                .i32_at(UNIT_WEAPON_IDS_OFFSET, t.weapon)
                .i32_at(53, DEMO_AI_HERO_MP)
                .i32_at(141, DEMO_AI_HERO_SECONDS);
    }
    // Each role above returns, so this is reached only by a value outside them. A role added
    // without its own case would end here and yield an empty row.
    return {};
}

}  // namespace

const std::vector<DemoAiKind>& Demo_Ai_Kinds() {
    return AI_KINDS;
}

// Gives 34 rows, the 33 of AI_KINDS and then hero 1073, so the result is one longer than
// Demo_Ai_Kinds().
std::vector<std::string> Demo_Ai_Unit_Rows() {
    std::vector<std::string> rows;
    for (const DemoAiKind& k : AI_KINDS) rows.push_back(Ai_Row_Of(k));
    for (const DemoAiKind& k : HERO_WAR_KINDS) rows.push_back(Ai_Row_Of(k));
    return rows;
}

std::vector<std::string> Demo_Ai_Research_Rows() {
    std::vector<std::string> rows;
    // Both ends are included: 20045 to 20068 makes 24 rows, alike in cost and time.
    for (std::int32_t id = DEMO_AI_FIRST_RESEARCH; id <= DEMO_AI_LAST_RESEARCH; ++id)
        rows.push_back(Research_Row(id)
                           .i32_at(4, DEMO_AI_RESEARCH_KI)
                           .i32_at(8, DEMO_AI_RESEARCH_ORE)
                           .i32_at(16, DEMO_AI_RESEARCH_SECONDS)
                           .str());
    return rows;
}
