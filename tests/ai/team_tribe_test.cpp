// The role tables of the tribes, nations and heroes, checked row by row
// against the ids the computer players plan with, and the fatal report of
// an argument outside each table.
#include "ai/tribe/team_tribe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/shell/fatal_error.h"
#include "tests/core/defs_fixture.h"

namespace {

class TeamTribeTables : public ::testing::Test {
  protected:
    // The tests for arguments outside the tables wait for a fatal report, so the reporter is
    // installed before each test.
    void SetUp() override { Install_Fatal_Report(); }
};

struct TribeRow {
    const char* name;
    i32 (*lookup)(i32 tribe);
    // Indexed by tribe, 0 to 2.
    i32 ids[3];
    i32 fatalCode;
};

// Detector and tower share the code 732625, so the code alone does not tell which lookup failed;
// the trace with the row's name does.
const TribeRow TRIBE_ROWS[] = {
    {"worker", TeamTribe_Table1, {1124, 1026, 1080}, 444373},
    {"base", TeamTribe_BaseType, {1555, 1550, 1515}, 34373},
    {"transport", TeamTribe_TransportType, {1110, 1101, 1102}, 343273},
    {"detector", TeamTribe_DetectorType, {1123, 1023, 1108}, 732625},
    {"tower", TeamTribe_TowerType, {1546, 1117, 1517}, 732625},
    {"first producer", TeamTribe_FirstProducerType, {1542, 1518, 1516}, 372362},
};

TEST_F(TeamTribeTables, EachTribeHasItsRoleKinds) {
    for (const TribeRow& row : TRIBE_ROWS) {
        SCOPED_TRACE(row.name);
        for (i32 tribe = 0; tribe < 3; ++tribe) EXPECT_EQ(row.lookup(tribe), row.ids[tribe]);
    }
}

TEST_F(TeamTribeTables, TheNeutralTribeAndNegativeTribesAreFatalInEveryTable) {
    for (const TribeRow& row : TRIBE_ROWS) {
        SCOPED_TRACE(row.name);
        // The neutral tribe 3 is the first value past the table, and -1 lies just below it.
        for (i32 tribe : {3, -1}) {
            char text[40];
            std::snprintf(text, sizeof text, "Invalid TeamTribe( %d )", tribe);
            defs_test::Expect_Fatal([&] { row.lookup(tribe); }, row.fatalCode, text);
        }
    }
}

TEST_F(TeamTribeTables, HousingIsTheTribesExceptALairForTheLargeMonsters) {
    struct Case {
        i32 tribe, unit, housing;
    };
    // For the first three rows the tribe decides. For the large monsters the unit is looked at
    // before the tribe, so even tribes 3 and -7 give 1510 without a fatal report.
    const Case cases[] = {{0, 1076, 1541},
                          {1, 1116, 1524},
                          {2, 1001, 1507},
                          // The large monsters' lair, whatever the tribe,
                          // the neutral one and nonsense included.
                          {2, 1052, 1510},
                          {0, 1054, 1510},
                          {1, 1108, 1510},
                          {3, 1112, 1510},
                          {-7, 1115, 1510},
                          {2, 1120, 1510},
                          {0, 1121, 1510}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(TeamTribe_UnitType(c.tribe, c.unit), c.housing);
    }
    // With an ordinary unit the tribe is needed again, and 3 is refused.
    defs_test::Expect_Fatal([] { TeamTribe_UnitType(3, 1001); }, 37362, "Invalid TeamTribe( 3 )");
}

TEST_F(TeamTribeTables, EachNationHasTwoHeroes) {
    // Indexed by nation. The pairs follow no ascending order, so first and second must not be
    // swapped or sorted.
    const i32 heroes[6][2] = {{1055, 1058}, {1067, 1061}, {1006, 1009},
                              {1018, 1012}, {1030, 1027}, {1045, 1042}};
    for (i32 nation = 0; nation < 6; ++nation) {
        // Start at -1, which is no hero id, so an output that was not written fails the
        // comparison.
        i32 first = -1, second = -1;
        EXPECT_EQ(TeamNation_HeroTypes(nation, &first, &second), 1);
        EXPECT_EQ(first, heroes[nation][0]) << nation;
        EXPECT_EQ(second, heroes[nation][1]) << nation;
    }
    // Six nations make 0 to 5 valid; 6 and -1 are the nearest values outside.
    for (i32 nation : {6, -1}) {
        char text[40];
        std::snprintf(text, sizeof text, "Invalid TeamNation( %d )", nation);
        defs_test::Expect_Fatal(
            [&] {
                i32 first = -1, second = -1;
                TeamNation_HeroTypes(nation, &first, &second);
            },
            6254442, text);
    }
}

TEST_F(TeamTribeTables, EachHeroHasTwoResearchesTheOneOf1061HigherFirst) {
    // Hero, first research, second research. In eleven rows the lower id comes first; 1061 gives
    // 20066 and then 20065.
    const i32 rows[12][3] = {{1006, 20059, 20060}, {1009, 20053, 20054}, {1012, 20055, 20056},
                             {1018, 20057, 20058}, {1027, 20045, 20046}, {1030, 20047, 20048},
                             {1042, 20049, 20050}, {1045, 20051, 20052}, {1055, 20061, 20062},
                             {1058, 20063, 20064}, {1061, 20066, 20065}, {1067, 20067, 20068}};
    for (const auto& row : rows) {
        i32 first = -1, second = -1;
        EXPECT_EQ(HeroID_ResearchIds(row[0], &first, &second), 1);
        EXPECT_EQ(first, row[1]) << row[0];
        EXPECT_EQ(second, row[2]) << row[0];
    }
    // The heroes of every nation have their researches.
    for (i32 nation = 0; nation < 6; ++nation) {
        i32 heroes[2], research[2];
        TeamNation_HeroTypes(nation, &heroes[0], &heroes[1]);
        // Ties the two tables together: whatever hero a nation returns must be accepted here, or
        // the lookup would end in the fatal report. The research ids themselves are compared
        // above, so the return value is enough.
        for (i32 hero : heroes) EXPECT_EQ(HeroID_ResearchIds(hero, &research[0], &research[1]), 1);
    }
    // 1073 is made where heroes are, but is no hero of a nation.
    defs_test::Expect_Fatal(
        [] {
            i32 first = -1, second = -1;
            HeroID_ResearchIds(1073, &first, &second);
        },
        137262, "Invalid HeroID( 1073 )");
}

}  // namespace
