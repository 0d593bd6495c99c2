// The compiled-in tables: effect lookups over stand-in rows and their save
// form, tribes, resource values, upgrade steps, angles and the input mode.
#include "core/tables/game_tables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/defs/definitions.h"
#include "core/tables/angles.h"
#include "core/tables/sfx_tables.h"
#include "tests/core/defs_fixture.h"
#include "tools/formats/def_row_writer.h"

using namespace defs_test;

namespace {

// Stand-in effect rows: only their addresses matter here.
constexpr int ROW_BYTES = 151;
// Room for rows 0 to 39. Row 30 serves as the substitute, and row 39 is put in no table, which
// makes it the list that cannot be found.
u8 RowData[40 * ROW_BYTES];
const SFXDef* R(int i) {
    return reinterpret_cast<const SFXDef*>(RowData + i * ROW_BYTES);
}

// Replaces row 0 by row 30 and hands back every other list unchanged, so a test can tell a
// substituted result from one passed through.
const SFXDef* Swap_Shared_Default(const SFXDef* list) {
    return list == R(0) ? R(30) : list;
}

class SfxTables : public DefsEnv {
  protected:
    // The tables are emptied before the rows go in, so keyed slots such as 3 and 5 stay null and
    // cover the lookups of a list that was not supplied. The scenario arrays count from 0 while
    // the lookups number those tables from 1: scenario[0] is table 1.
    void SetUp() override {
        DefsEnv::SetUp();
        SFX_Tables = {};
        SFX_Substitute_Hook = nullptr;
        SFX_Tables.keyed[1] = weapons;
        SFX_Tables.keyed[2] = weapons2;
        SFX_Tables.keyed[4] = bullets;
        SFX_Tables.keyed[6] = bullets3;
        SFX_Tables.keyed[10] = codes;
        SFX_Tables.keyed[11] = units;
        SFX_Tables.scenario[0][6][0] = R(20);
        SFX_Tables.scenario[1][0][5] = R(21);
        for (int c = 0; c < SFX_SCENARIO_COLUMNS; ++c) SFX_Tables.scenario[2][6][c] = R(22 + c);
    }
    // The global tables point at arrays inside this fixture object, so they must be emptied before
    // it is destroyed, or the next user would follow dangling pointers.
    void TearDown() override {
        SFX_Tables = {};
        SFX_Substitute_Hook = nullptr;
        DefsEnv::TearDown();
    }

    // A row with id 0 ends each list, since the tables hold a bare pointer and no length.
    const SFXKeyedRow weapons[3] = {{2001, {R(0), nullptr}}, {2140, {R(1), nullptr}}, {0, {}}};
    // The ids are out of order on purpose of the lookup: 2202 stands after 2204 and must still be
    // found. Row 2203 exists but holds no effect list.
    const SFXKeyedRow weapons2[5] = {{2201, {R(2), nullptr}},
                                     {2204, {R(3), nullptr}},
                                     {2202, {R(4), nullptr}},
                                     {2203, {}},
                                     {0, {}}};
    // The 3000 range fills both pointers of a row, which columns 0 and 1 select.
    const SFXKeyedRow bullets[3] = {{3001, {R(5), R(6)}}, {3140, {R(7), R(8)}}, {0, {}}};
    const SFXKeyedRow bullets3[2] = {{3946, {R(9), R(10)}}, {0, {}}};
    const SFXKeyedRow codes[3] = {{1, {R(11), nullptr}}, {92, {R(12), nullptr}}, {0, {}}};
    const SFXKeyedRow units[3] = {{1104, {R(13), nullptr}}, {1140, {R(14), nullptr}}, {0, {}}};
};

TEST_F(SfxTables, LookupsByIdCodeAndUnit) {
    struct Case {
        i32 id, column;
        const SFXDef* want;
    };
    // Column 2 reads the first pointer of a 2000-range row, and columns 0 and 1 read the two
    // pointers of a 3000-range row. So 2001 gives row 0 with column 2 but null with column 0, and
    // 3001 gives null with column 2's neighbours 3 and -1. An id between two listed ones, such as
    // 3002, also gives null.
    const Case cases[] = {
        {3000, 0, nullptr}, {3001, 0, R(5)},     {3001, 1, R(6)},    {3140, 0, R(7)},
        {3140, 1, R(8)},    {3140, 2, nullptr},  {3141, 0, nullptr}, {3946, 1, R(10)},
        {3947, 1, nullptr}, {3002, 0, nullptr},  {2001, 2, R(0)},    {2001, 0, nullptr},
        {2140, 2, R(1)},    {2202, 2, R(4)},     {2203, 2, nullptr}, {2000, 2, nullptr},
        {3001, 3, nullptr}, {3001, -1, nullptr}, {2401, 2, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSFXDefById(c.id, c.column), c.want) << c.id << " " << c.column;
    EXPECT_EQ(GetSFXDefByCode(92), R(12));
    EXPECT_EQ(GetSFXDefByCode(2), nullptr);
    EXPECT_EQ(GetSFXDefByUnitId(1140), R(14));
    EXPECT_EQ(GetSFXDefByUnitId(1105), nullptr);
    SFX_Tables = {};  // before the effects library fills them, nothing is found
    EXPECT_EQ(GetSFXDefById(3001, 0), nullptr);
    EXPECT_EQ(GetSFXDefByCode(1), nullptr);
}

TEST_F(SfxTables, ScenarioColumnsAndBounds) {
    struct Case {
        i32 row, column, table;
        const SFXDef* want;
    };
    // Table 2 takes the column as a plain index from 0 to 5. Table 3 also accepts a single bit: 8
    // means column 3 and gives row 25, and 32 means column 5 and gives row 27. Where a value is no
    // such bit it counts as an index, so 3 gives row 25 as well, while 6 lies past the last column
    // and gives null. Tables 0 and 4 do not exist.
    const Case cases[] = {
        {6, 32, 3, R(27)},  {6, 1, 3, R(22)},     {6, 2, 3, R(23)},     {6, 4, 3, R(24)},
        {6, 8, 3, R(25)},   {6, 16, 3, R(26)},    {6, 0, 3, R(22)},     {6, 3, 3, R(25)},
        {6, 5, 3, R(27)},   {6, 6, 3, nullptr},   {6, 64, 3, nullptr},  {6, 0, 1, R(20)},
        {7, 0, 1, nullptr}, {255, 0, 1, nullptr}, {0, 255, 2, nullptr}, {0, 5, 2, R(21)},
        {0, 6, 2, nullptr}, {0, 5, 4, nullptr},   {0, 5, 0, nullptr},   {-1, 0, 1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSFXDefByScenario(c.row, c.column, c.table), c.want)
            << c.row << " " << c.column << " " << c.table;
}

// The hook applies to all three kinds of lookup, and a list it does not replace comes back as it
// was: 2140 still gives row 1.
TEST_F(SfxTables, SharedDefaultsGiveTheirSubstitute) {
    SFX_Substitute_Hook = Swap_Shared_Default;
    SFX_Tables.scenario[0][0][0] = R(0);
    // A local list is enough because the lookups that read it finish before the test body returns.
    const SFXKeyedRow code[2] = {{5, {R(0), nullptr}}, {0, {}}};
    SFX_Tables.keyed[10] = code;
    EXPECT_EQ(GetSFXDefById(2001, 2), R(30));
    EXPECT_EQ(GetSFXDefByScenario(0, 0, 1), R(30));
    EXPECT_EQ(GetSFXDefByCode(5), R(30));
    EXPECT_EQ(GetSFXDefById(2140, 2), R(1));
}

TEST_F(SfxTables, SaveFormRoundTrip) {
    struct Case {
        const SFXDef* list;
        i32 table, key, column;
    };
    // Tables 1 to 6 save the id itself as the key, and 7 to 9 save the scenario row. Tables 10 and
    // 11 save one less than the code or unit id: 92 becomes 91 and 1140 becomes 1139. The way back
    // has to add that one again.
    const Case cases[] = {
        {R(8), 4, 3140, 1},  {R(1), 1, 2140, 0}, {R(4), 2, 2202, 0},
        {R(10), 6, 3946, 1}, {R(20), 7, 6, 0},   {R(21), 8, 0, 5},
        {R(27), 9, 6, 5},    {R(12), 10, 91, 0}, {R(14), 11, 1139, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes an output that the call leaves unwritten show up as a mismatch.
        i32 table = -1, key = -1, column = -1;
        GetIndexByScenario(c.list, &table, &key, &column);
        EXPECT_EQ(table, c.table);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(column, c.column);
        // Feeds the values just produced back in, so the two directions are checked against each
        // other as well as against the table.
        EXPECT_EQ(GetScenarioByIndex(table, key, column), c.list) << c.table;
    }
}

TEST_F(SfxTables, BrokenSaveFormsAreFatal) {
    Expect_Fatal(
        [] {
            // These can stay unset, since row 39 is in no table and the call ends in the report.
            i32 table, key, column;
            GetIndexByScenario(R(39), &table, &key, &column);
        },
        891231, "GetIndexByScenario ERROR");
    struct Case {
        i32 table, key, column, code;
        const char* text;
    };
    // Each row breaks one part of the saved triple. Table 6 with column 2 names an existing id but
    // a pointer past the row's two; table 9 with column 6 passes the last scenario column; table
    // 12 does not exist. For table 11 the largest i32 key has no successor, so adding the one
    // would overflow, and it must still end as an ordinary unknown unit.
    const Case cases[] = {
        {1, 9999, 0, 621823, "GetScenarioByIndex ERROR0"},
        {3, 2401, 0, 621823, "GetScenarioByIndex ERROR2"},
        {4, 3002, 0, 621823, "GetScenarioByIndex ERROR4"},
        {6, 3946, 2, 621823, "GetScenarioByIndex ERROR6"},
        {7, 7, 0, 21532, "GetScenarioByIndex ERROR7"},
        {9, 0, 6, 21532, "GetScenarioByIndex ERROR7"},
        {10, 500, 0, 621823, "GetScenarioByIndex ERROR8"},
        {11, 5, 0, 3245345, "GetScenarioByIndex ERROR9"},
        {11, 2147483647, 0, 3245345, "GetScenarioByIndex ERROR9"},
        {12, 0, 0, 21532, "GetScenarioByIndex ERROR7"},
    };
    for (const Case& c : cases)
        Expect_Fatal([&] { GetScenarioByIndex(c.table, c.key, c.column); }, c.code, c.text);
}

TEST(GameTables, TribeGroups) {
    struct Case {
        i32 id, tribe;
    };
    // The ids sit around the edges of the groups, which are not one run each: 1045 gives 1, 1046
    // gives 3 and 1048 gives 2. The listed ids 1000, 1500 and 2001 belong to no tribe and give 0.
    const Case cases[] = {
        {1000, 0}, {2001, 0}, {1500, 0}, {1001, 1}, {1002, 1}, {1003, 2}, {1026, 2},
        {1027, 1}, {1045, 1}, {1046, 3}, {1048, 2}, {1080, 1}, {1124, 3}, {1515, 1},
        {1517, 1}, {1518, 2}, {1535, 2}, {1536, 3}, {1550, 2}, {1548, 3}, {2000, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(GetTribeById(c.id), c.tribe) << c.id;
}

TEST(GameTables, UpgradeStepsAndInputMode) {
    EXPECT_EQ(GetUpgradeBonusStep(1, 2), 3);
    EXPECT_EQ(GetUpgradeBonusStep(2, 0), 40);
    EXPECT_EQ(GetUpgradeBonusStep(0, 1), 10);
    EXPECT_EQ(GetUpgradeCostStep(3, 0), 0);
    EXPECT_EQ(GetUpgradeCostStep(2, 2), 50);
    EXPECT_EQ(GetUpgradeTimeStep(0, 0), 10);
    // A row of -1, like column 3 below, gives 0 instead of reading beside the table.
    EXPECT_EQ(GetUpgradeTimeStep(-1, 0), 0);
    EXPECT_EQ(GetUpgradeBonusStep(0, 3), 0);
    EXPECT_EQ(Set_Input_Mode(2), 1);
    EXPECT_EQ(Get_Input_Mode(), 2);
    // The mode is global, so the reset also keeps mode 2 from reaching later tests in the same
    // process.
    Reset_Input_Mode();
    EXPECT_EQ(Get_Input_Mode(), 0);
}

// The extended-precision bits of an angle result, high byte first.
std::string Bits(long double v) {
    unsigned char b[sizeof v] = {};
    // An x87 extended value has ten meaningful bytes; the rest of a long double is padding with no
    // fixed content, so it is left out of the comparison.
    std::memcpy(b, &v, 10);
    char text[21];
    // Counts down from byte 9 because the value is stored low byte first. Each write ends in a
    // terminator that the next pair of digits overwrites, and the last one fills text[20].
    for (int i = 0; i < 10; ++i) std::snprintf(text + 2 * i, 3, "%02x", b[9 - i]);
    return text;
}

TEST(GameTables, AnglesAreTheSameBitsInEveryBuild) {
    // 7 less a full turn of 6.283185 is 0.716815. Turning up from -0.1 to 0.1 covers 0.2, and
    // turning down covers the rest of the circle, 6.083185.
    EXPECT_NEAR(static_cast<double>(Normalize_Angle(7.0f)), 0.716815, 1e-6);
    EXPECT_NEAR(static_cast<double>(Angle_Turn_Up(-0.1f, 0.1f)), 0.2, 1e-7);
    EXPECT_NEAR(static_cast<double>(Angle_Turn_Down(-0.1f, 0.1f)), 6.083185, 1e-6);
    // The same extended-precision bits come out of the debug, sanitizer and
    // release builds.
    EXPECT_EQ(Bits(Normalize_Angle(7.0f)), "3ffeb7812aefba2f0000");
    EXPECT_EQ(Bits(Normalize_Angle(-7.0f)), "bffeb7812aefba2f0000");
    // 4 is above pi, so it wraps to 4 - 6.283185 = -2.283185, and the leading c carries the minus
    // sign.
    EXPECT_EQ(Bits(Normalize_Angle(4.0f)), "c000921fb54411744000");
    EXPECT_EQ(Bits(Normalize_Angle(-4.0f)), "4000921fb54411744000");
    EXPECT_EQ(Bits(Angle_Turn_Up(-0.1f, 0.1f)), "3ffccccccd0000000000");
    EXPECT_EQ(Bits(Angle_Turn_Down(-0.1f, 0.1f)), "4001c2a9743a08ba2000");
    EXPECT_EQ(static_cast<double>(Angle_Turn_Up(1.0f, 1.0f)), 0.0);
    // Equal angles give 0 in both directions, not a full turn.
    EXPECT_EQ(static_cast<double>(Angle_Turn_Down(1.0f, 1.0f)), 0.0);
}

using ResourceValues = DefsEnv;

TEST_F(ResourceValues, ReadFromTheirDefinitions) {
    ASSERT_EQ(Create_Definition(23000,
                                GlobalResource_Row(23000)
                                    .i32_at(4, 8)
                                    .i32_at(8, 9)
                                    .i32_at(12, 10)
                                    .i32_at(16, 11)
                                    .i32_at(20, 12)
                                    .str()
                                    .data(),
                                GLOBAL_RESOURCE_ROW_SIZE),
              1);
    // The steps have to exist before SetGlobalResourceData runs. Each column gets its own multiple
    // of i, so a swapped row or column would show: step 6 holds 6, 60 and 600. The 99 at offset 16
    // must not turn up in the three values checked.
    for (int i = 0; i < RESOURCE_STEPS; ++i) {
        DefRow step = ResourceStep_Row(22000 + i);
        step.i32_at(4, i).i32_at(8, 10 * i).i32_at(12, 100 * i).i32_at(16, 99);
        ASSERT_EQ(Create_Definition(22000 + i, step.str().data(), RESOURCE_STEP_ROW_SIZE), 1);
    }
    SetGlobalResourceData();
    // The first four values are taken from the row as they stand; the fifth comes out as 300
    // although the row holds 12.
    const i32 want[GLOBAL_RESOURCE_VALUES] = {8, 9, 10, 11, 300};
    for (int i = 0; i < GLOBAL_RESOURCE_VALUES; ++i) EXPECT_EQ(GlobalResourceValues[i], want[i]);
    EXPECT_EQ(ResourceStepTable[6][0], 6);
    EXPECT_EQ(ResourceStepTable[6][1], 60);
    EXPECT_EQ(ResourceStepTable[6][2], 600);
    // Comes after the checks above. With the definitions gone, the same call must stop at the
    // first id it asks for, 23000.
    Clear_Definitions();
    Expect_Fatal([] { SetGlobalResourceData(); }, 2053359, "id[23000]");
}

}  // namespace
