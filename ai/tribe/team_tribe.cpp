/*
 * Resolves fixed roles to type ids from constant tables, ending in a fatal report when the
 * argument has no entry. A tribe number indexes a three-entry row directly, while nations and hero
 * types are found by scanning rows for an equal key. The exported functions just pick a table and
 * its report code; two private helpers do the checking and searching. No state changes here, so
 * calls may come in any order.
 */
#include "ai/tribe/team_tribe.h"

#include <cstddef>

#include "engine/base/game_services.h"

namespace {

constexpr i32 TRIBES = 3;

// The tribe number is the index into ids, so the order of the columns is part of the data: tribe 1
// in WORKER gives 1026.
struct TribeTable {
    i32 ids[TRIBES];
    i32 fatalCode;
};

constexpr TribeTable WORKER = {{1124, 1026, 1080}, 444373};
constexpr TribeTable BASE_BUILDING = {{1555, 1550, 1515}, 34373};
constexpr TribeTable HOUSING = {{1541, 1524, 1507}, 37362};
constexpr TribeTable TRANSPORT = {{1110, 1101, 1102}, 343273};
constexpr TribeTable DETECTOR = {{1123, 1023, 1108}, 732625};
// The tower and detector tables share their fatal code.
constexpr TribeTable TOWER = {{1546, 1117, 1517}, 732625};
constexpr TribeTable FIRST_PRODUCER = {{1542, 1518, 1516}, 372362};

constexpr i32 LAIR = 1510;
constexpr i32 LARGE_MONSTERS[] = {1052, 1054, 1108, 1112, 1115, 1120, 1121};

// The range test must come before the indexing, and it relies on the report not returning.
i32 Tribe_Lookup(const TribeTable& table, i32 tribe) {
    if (tribe < 0 || tribe >= TRIBES)
        Report_System_Error(table.fatalCode, "Invalid TeamTribe( %d )\n", tribe);
    return table.ids[tribe];
}

struct HeroPair {
    i32 key;
    i32 first;
    i32 second;
};

constexpr HeroPair NATION_HEROES[] = {{0, 1055, 1058}, {1, 1067, 1061}, {2, 1006, 1009},
                                      {3, 1018, 1012}, {4, 1030, 1027}, {5, 1045, 1042}};

// The row of 1061 names the higher research first.
constexpr HeroPair HERO_RESEARCH[] = {
    {1006, 20059, 20060}, {1009, 20053, 20054}, {1012, 20055, 20056}, {1018, 20057, 20058},
    {1027, 20045, 20046}, {1030, 20047, 20048}, {1042, 20049, 20050}, {1045, 20051, 20052},
    {1055, 20061, 20062}, {1058, 20063, 20064}, {1061, 20066, 20065}, {1067, 20067, 20068}};

template <std::size_t N>
i32 Pair_Lookup(const HeroPair (&table)[N], i32 key, i32* first, i32* second, i32 code,
                const char* format) {
    for (const HeroPair& row : table) {
        if (row.key != key) continue;
        *first = row.first;
        *second = row.second;
        return 1;
    }
    *first = 0;
    *second = 0;
    // The report does not return, which is why no value follows it; 1 is the one result a caller
    // can receive.
    Report_System_Error(code, format, key);
}

}  // namespace

i32 TeamTribe_Table1(i32 tribe) {
    return Tribe_Lookup(WORKER, tribe);
}
i32 TeamTribe_BaseType(i32 tribe) {
    return Tribe_Lookup(BASE_BUILDING, tribe);
}

i32 TeamTribe_UnitType(i32 tribe, i32 unitType) {
    // Tested before the tribe, so a listed monster gets its answer even with a tribe outside 0..2.
    // Type 1108 is also tribe 2's detector: it yields 1510, not that tribe's 1507.
    for (i32 monster : LARGE_MONSTERS)
        if (unitType == monster) return LAIR;
    return Tribe_Lookup(HOUSING, tribe);
}

i32 TeamTribe_TransportType(i32 tribe) {
    return Tribe_Lookup(TRANSPORT, tribe);
}
i32 TeamTribe_DetectorType(i32 tribe) {
    return Tribe_Lookup(DETECTOR, tribe);
}
i32 TeamTribe_TowerType(i32 tribe) {
    return Tribe_Lookup(TOWER, tribe);
}
i32 TeamTribe_FirstProducerType(i32 tribe) {
    return Tribe_Lookup(FIRST_PRODUCER, tribe);
}

i32 TeamNation_HeroTypes(i32 nation, i32* first, i32* second) {
    return Pair_Lookup(NATION_HEROES, nation, first, second, 6254442, "Invalid TeamNation( %d )\n");
}

i32 HeroID_ResearchIds(i32 heroType, i32* first, i32* second) {
    return Pair_Lookup(HERO_RESEARCH, heroType, first, second, 137262, "Invalid HeroID( %d )\n");
}
