// The trigger block of a map: triggers, locations, the team set-up, and the
// lookups the mission scripts share.
#include "ai/trigger/trigger_data.h"

#include <string>

#include "engine/memory/game_alloc.h"
#include "tests/support/fuzz_seed.h"
#include "tests/world/map_file_fixture.h"

namespace {

using mapfile::MapFile;

// Builds map files in memory, with this helper filling in a trigger, and checks what reading them
// leaves in the trigger, location, team set-up and list tables. Check takes a map through the
// reader and returns 1 when it is accepted; the tests then look at the global tables. Those tables
// outlast a map, so several tests load twice or free in between to show that nothing of the
// earlier one stays. The last test deals with maps that must be refused.
mapfile::Trigger Trigger_With(std::int32_t condition, std::int32_t action, std::int32_t fires) {
    mapfile::Trigger t;
    t.fireCount = fires;
    t.condition = condition;
    t.action = action;
    t.actionValue = 1003;
    return t;
}

class TriggerData : public map_test::MapEnv {};

TEST_F(TriggerData, TriggersAreReadWithTheirOldCodesRewritten) {
    MapFile m;
    // 303 becomes 901 and 11002 becomes 14001, while the neighbouring 302 and 11001 stay as they
    // are. Fire count -1 must come through with its sign.
    m.triggers.triggers = {Trigger_With(303, 11002, -1), Trigger_With(302, 11001, 2)};
    ASSERT_EQ(Check(m), 1);
    ASSERT_EQ(Trigger_Count, 2);
    EXPECT_EQ(Trigger_Table[0].conditionCode, 901);
    EXPECT_EQ(Trigger_Table[0].actionCode, 14001);
    EXPECT_EQ(Trigger_Table[0].fireCount, -1);
    EXPECT_EQ(Trigger_Table[1].conditionCode, 302);
    EXPECT_EQ(Trigger_Table[1].actionCode, 11001);
    EXPECT_EQ(Trigger_Table[1].actionValue, 1003);
}

TEST_F(TriggerData, LocationsFollowTheVersionsRecordForm) {
    struct Case {
        int version;
        bool triggerMarker;
        const char* name;
    };
    // Among these versions the location name is kept in version 0 alone. Versions 1 and 10 also
    // get a wrong marker before the triggers: the trigger is then passed over and the count is 0,
    // but the locations after it are still read.
    for (const Case& c : {Case{0, true, "gate"}, Case{1, false, ""}, Case{10, false, ""}}) {
        MapFile m;
        m.version = c.version;
        if (c.version == 0) m.objects = {{2, 0, 0, 0}};
        if (!c.triggerMarker) m.triggers.markers[mapfile::TRIGGERS] = 5;
        m.triggers.triggers = {Trigger_With(1, 2, 3)};
        m.triggers.locations = {{4, "gate", 1, 2, 300, 400}, {4, "second", 0, 0, 1, 1}};
        ASSERT_EQ(Check(m), 1) << c.version;
        EXPECT_EQ(Trigger_Count, c.triggerMarker ? 1 : 0);
        ASSERT_EQ(Location_Count, 2);
        EXPECT_STREQ(Location_Table[0].name, c.name);
        u32 a = 0;
        u32 b = 0;
        EXPECT_EQ(Trigger_LocationRect(4, &a, &b), 1);  // the first of one id
        EXPECT_EQ(a, Pack_XY(1, 2));
        EXPECT_EQ(b, Pack_XY(300, 400));
    }
}

TEST_F(TriggerData, AMissingLocationCoversTheWholeMap) {
    MapFile m;
    m.columns = 5;
    m.rows = 6;
    const std::string name = Save(m);
    ASSERT_EQ(Map_Create(name.c_str()), 1);
    // Starts both corners at a value that is not expected, so one left unwritten fails the test.
    u32 a = 1;
    u32 b = 1;
    Trigger_LocationRect(99, &a, &b);
    EXPECT_EQ(a, Pack_XY(0, 0));
    // A cell measures 64 each way, so 5 columns and 6 rows end at (320, 384).
    EXPECT_EQ(b, Pack_XY(5 * 64, 6 * 64));
}

TEST_F(TriggerData, TheTeamSetUpFillsTheNineRecords) {
    MapFile m;
    std::array<mapfile::TeamSetup, 8> setup{};
    setup[0] = {2, 1, 3};
    setup[1] = {1, 1, 0};
    setup[2] = {0, 0, 5};
    setup[3] = {7, 2, 9};
    m.triggers.teamSetup = setup;
    ASSERT_EQ(Check(m), 1);
    struct Want {
        i32 computer, tribe, nation;
    };
    // The records do not hold the file's numbers as they stand: {7, 2, 9} becomes computer 1,
    // tribe 2 and nation 0. Its middle number is kept unchanged as the alliance group in
    // Team_Setup_Table.
    const Want want[] = {{0, 2, 5}, {1, 2, 4}, {0, 0, 1}, {1, 2, 0}};
    for (int i = 0; i < 4; ++i) {
        // The unary plus makes a plain int of the field, so a failure prints a number whatever
        // narrow type the field has.
        EXPECT_EQ(+Map_Team_Setup[i].computer, want[i].computer) << i;
        EXPECT_EQ(+Map_Team_Setup[i].tribe, want[i].tribe) << i;
        EXPECT_EQ(+Map_Team_Setup[i].nation, want[i].nation) << i;
        EXPECT_EQ(+Map_Team_Setup[i].used, 0);
    }
    EXPECT_EQ(Team_Setup_Table[3].allianceGroup, 2);
    // The file's set-up has eight entries, so the ninth record gets none and stays a computer.
    EXPECT_EQ(+Map_Team_Setup[8].computer, 1);
    i32 count = -1;
    EXPECT_EQ(Map_GetPlayerSetup(&count), Map_Team_Setup);
    EXPECT_EQ(Map_GetPlayerSetup(nullptr), nullptr);

    // Without a set-up the records keep their defaults: record 0 a human.
    m.triggers.teamSetup.reset();
    // The load before gave record 0 tribe 2 and made record 2 a human. Both must be back at their
    // defaults, so a load may not build on what the last one left.
    ASSERT_EQ(Check(m), 1);
    EXPECT_EQ(+Map_Team_Setup[0].computer, 0);
    EXPECT_EQ(+Map_Team_Setup[0].tribe, 0);
    for (int i = 1; i < 9; ++i) EXPECT_EQ(+Map_Team_Setup[i].computer, 1) << i;
}

TEST_F(TriggerData, QuadListsAreReadFromVersion4) {
    for (int version : {3, 4}) {
        MapFile m;
        m.version = version;
        // Entry 0 of a list is for all teams and is found under -1; entry 1 is team 0, and so on.
        m.triggers.quadsA.teams[0] = {{20001, 3, 0, 0}};
        ASSERT_EQ(Check(m), 1);
        EXPECT_EQ(Team_Id_List.Find(-1, 20001), version >= 4 ? 3 : 0) << version;
        // Frees the list, so that an entry read for one version cannot answer for the next.
        Triggers_Free();
    }
}

TEST_F(TriggerData, EachBlockReplacesTheListsOfTheLastOneRead) {
    MapFile first;
    first.triggers.pairsA.teams[0] = {{1003, 1, 0, 0}};
    ASSERT_EQ(Check(first), 1);
    MapFile second;
    second.triggers.pairsA.teams[1] = {{20004, 2, 0, 0}};
    ASSERT_EQ(Check(second), 1);
    // If the first map's entry were still found, a map would take on the rules of the one loaded
    // before it.
    EXPECT_EQ(Team_Id_List.Find(-1, 1003), 0);
    EXPECT_EQ(Team_Id_List.Find(0, 20004), 2);
}

TEST_F(TriggerData, ResetAndFreeEmptyTheTables) {
    MapFile m;
    m.triggers.triggers = {Trigger_With(1, 2, 3)};
    m.triggers.messages = std::vector<mapfile::Message>{{1, "", "", "x"}};
    m.triggers.pairsA.teams[0] = {{1003, 1, 0, 0}};
    ASSERT_EQ(Check(m), 1);
    // The slot must hold something first, or the null check below would pass without Triggers_Free
    // having cleared anything.
    Trigger_Hook_Table[0] = Game_New(16);
    Trigger_Variables[3] = 5;
    Triggers_Free();
    EXPECT_EQ(Trigger_Count, 0);
    EXPECT_EQ(Trigger_Hook_Table[0], nullptr);
    EXPECT_EQ(Team_Id_List.Find(-1, 1003), 0);
    EXPECT_EQ(Map_Msg_Table, nullptr);
    // Fills the tables once more, so that Triggers_Reset has a trigger to clear; it also shows
    // that a load works after a free.
    ASSERT_EQ(Check(m), 1);
    Triggers_Reset();
    EXPECT_EQ(Trigger_Count, 0);
    EXPECT_EQ(Location_Count, 0);
    EXPECT_EQ(Trigger_Variables[3], 0);
    EXPECT_EQ(Trigger_Table[0].conditionCode, 0);
}

TEST(TriggerFilter, UnitClassesAreFlagMasksOrDefinitionIds) {
    struct Case {
        i32 unitClass, id, mask;
    };
    // Classes 0 to 4 become a flag mask with id 0, as 3 gives mask 8. Numbers from 5 up, and
    // negative ones, are passed on as an id with mask 0.
    for (const Case& c : {Case{0, 0, 2}, Case{1, 0, 1}, Case{2, 0, 0x800}, Case{3, 0, 8},
                          Case{4, 0, 4}, Case{5, 5, 0}, Case{1003, 1003, 0}, Case{-1, -1, 0}}) {
        // 7 is the expected result of no case, so an output that is not written is caught.
        i32 id = 7;
        i32 mask = 7;
        Trigger_UnitClassFilter(c.unitClass, &id, &mask);
        EXPECT_EQ(id, c.id) << c.unitClass;
        EXPECT_EQ(mask, c.mask) << c.unitClass;
    }
}

}  // namespace

namespace {

// Fields not named here keep their defaults, so a refusal can be laid to the codes and selectors
// given.
mapfile::Trigger Selecting(std::int32_t condition, std::int32_t conditionPlayer,
                           std::int32_t action, std::int32_t actionPlayer) {
    mapfile::Trigger t;
    t.condition = condition;
    t.conditionPlayer = conditionPlayer;
    t.action = action;
    t.actionPlayer = actionPlayer;
    return t;
}

// A selector or list state the battle would stop on is refused with the map;
// where a code does not read its selector, any value passes. The refused
// maps seed the map fuzz target.
TEST_F(TriggerData, MapsWithSelectorsOrStatesTheBattleCannotUseAreRefused) {
    struct Case {
        const char* seed;
        void (*change)(MapFile&);
        i32 valid;
    };
    const Case cases[] = {
        {"condition_selector_8",
         [](MapFile& m) { m.triggers.triggers = {Selecting(401, 8, 1001, 0)}; }, 0},
        {"condition_selector_negative",
         [](MapFile& m) { m.triggers.triggers = {Selecting(302, -1, 1001, 0)}; }, 0},
        {"action_selector_21",
         [](MapFile& m) { m.triggers.triggers = {Selecting(101, 0, 11001, 21)}; }, 0},
        {"action_selector_33",
         [](MapFile& m) { m.triggers.triggers = {Selecting(101, 0, 2001, 33)}; }, 0},
        {"unit_state_2",
         [](MapFile& m) {
             // For ids such as 1010 and 1999 the states 1 and 3 pass but 2 does not, and pairs and
             // quads are held to the same rule.
             m.triggers.pairsA.teams[3] = {{1010, 2, 0, 0}};
         },
         0},
        {"unit_state_2_in_quads",
         [](MapFile& m) {
             m.triggers.quadsA.teams[0] = {{1999, 2, 1, 1}};
         },
         0},
        {nullptr,
         [](MapFile& m) {
             // 204, 4001, 13001 and 5004 do not read their selector, so 99, 12, 500 and -7 pass
             // beside them. The others carry usable ones: 20, 32, 16 and 17.
             m.triggers.triggers = {Selecting(204, 99, 4001, 12), Selecting(401, 20, 13001, 500),
                                    Selecting(801, 32, 5004, -7), Selecting(301, 16, 9001, 17)};
             // State 2 is accepted for 20000, and in the next list for 1000 and 22000, since the
             // unit rule does not reach those ids.
             m.triggers.pairsA.teams[0] = {{1001, 1, 0, 0}, {1999, 3, 0, 0}, {20000, 2, 0, 0}};
             m.triggers.pairsB.teams[1] = {{21999, 1, 0, 0}, {22000, 2, 0, 0}, {1000, 2, 0, 0}};
         },
         1},
    };
    for (const Case& c : cases) {
        MapFile m;
        c.change(m);
        // The usable map has a null seed, so a name is put in its place before it is printed.
        EXPECT_EQ(Check(m), c.valid) << (c.seed ? c.seed : "usable");
        if (c.seed) EXPECT_TRUE(test_support::Keep_Fuzz_Seed("map", c.seed, mapfile::Str(m)));
    }
}

}  // namespace
