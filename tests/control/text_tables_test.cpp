// The text tables as the definitions loader fills them from a written
// database: the code page's column, texts cut to what a row shows, lookups
// over tables filled in part, the fatal reports of bad rows, and the demo's
// own texts.
#include "control/text/text_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/repaint/repaint_layers.h"
#include "control/text/text_install.h"
#include "core/defs/data_file.h"
#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_front_end_texts.h"
#include "tools/demo/demo_net_end.h"
#include "tools/demo/demo_net_texts.h"
#include "tools/demo/demo_skirmish_texts.h"
#include "tools/formats/dbx_writer.h"
#include "tools/formats/def_row_writer.h"
#include "units/unit/unit_ops_hooks.h"

namespace {

using test_support::Fatal_Of;

// A text per column, each naming its column, so a wrong column shows.
CodePageTexts Texts_By_Column(const std::string& text) {
    return {text + " en", text + " ko", text + " ru", text + " th", text + " tw", text + " cn"};
}

std::vector<std::string> Text_Table_Rows(const std::vector<std::int32_t>& ids) {
    std::vector<std::string> rows;
    for (std::int32_t id : ids) rows.push_back(Text_Row(id, Texts_By_Column(std::to_string(id))));
    return rows;
}

class TextTables : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(16 << 20, 16 << 20, 20000), 0u);
        std::memcpy(builtIn, UnitNameList, sizeof builtIn);
        Set_Code_Page(1252);
        Data_Load_Hooks = {};
        Clear_Definitions();
        Install_Text_Tables();
        System_Error_Msg_Hook = test_support::Throw_Fatal;
    }
    void TearDown() override {
        System_Error_Msg_Hook = nullptr;
        FreeDataFile();
        Clear_Definitions();
        Data_Load_Hooks = {};
        Repaint_Layers.GetErrorMsg = nullptr;
        Unit_Ops_Hooks.getErrorMsg = nullptr;
        std::memcpy(UnitNameList, builtIn, sizeof builtIn);
        std::memset(errorMsgList, 0, sizeof errorMsgList);
        std::memset(ResearchNameList, 0, sizeof ResearchNameList);
        std::memset(UpgradeNameList, 0, sizeof UpgradeNameList);
        ResearchNameCount = UpgradeNameCount = ErrorMsgCount = 0;
        Set_Code_Page(1252);
        End_Mem();
    }
    i32 Load(const DbxWriter& db) {
        EXPECT_TRUE(db.save(dir.file(DATA_FILE_NAME)));
        return LoadDataFile();
    }
    // A database of a few rows in each of the four tables.
    i32 Load_Small_Database() {
        DbxWriter db;
        db.rows_table("UnitName", Text_Table_Rows({1024, 1555}))
            .rows_table("ResearchName", Text_Table_Rows({20001, 20005, 20500}))
            .rows_table("UpgradeName", Text_Table_Rows({21001, 21137}))
            .rows_table("ErrorMsg", Text_Table_Rows({4920, 28011, 28015, 28135, 28147}));
        EXPECT_TRUE(test_support::Keep_Fuzz_Seed("dbx", "text_tables", db.build().str()));
        return Load(db);
    }

    TextRow builtIn[UNIT_NAME_ROWS];
    TempDir dir{true};
};

TEST_F(TextTables, TheBuiltInUnitNamesCoverTheKindsInAscendingOrder) {
    // The ranges of ids that have a name; a lookup finds every one of them.
    const std::vector<std::pair<i32, i32>> ranges = {{1001, 1080}, {1101, 1127}, {1129, 1129},
                                                     {1131, 1132}, {1134, 1142}, {1501, 1593},
                                                     {1701, 1711}, {1801, 1811}};
    i32 row = 0;
    for (auto [first, last] : ranges)
        for (i32 id = first; id <= last; ++id, ++row) {
            ASSERT_EQ(UnitNameList[row].id, id);
            ASSERT_NE(GetUnitName(id), nullptr) << id;
            EXPECT_GT(std::strlen(GetUnitName(id)), 0u) << id;
        }
    EXPECT_EQ(row, UNIT_NAME_ROWS - 1);
    EXPECT_EQ(UnitNameList[row].id, 0);
    EXPECT_STREQ(UnitNameList[row].text, "End..");

    const std::vector<std::pair<i32, const char*>> names = {
        {1001, "ACOLYTE"}, {1024, "SHAOLIN"},  {1127, "M.C.C."},         {1140, "FIGHTER"},
        {1141, "FIGHTER"}, {1142, "MOTOCYLE"}, {1503, "AUTOMATION LAB"}, {1555, "COMMAND CENTER"},
        {1557, "KI"},      {1560, "Ore"},      {1593, "Tree"},           {1811, "VILLAGE"}};
    for (auto [id, name] : names) EXPECT_STREQ(GetUnitName(id), name) << id;
    // Between the ranges, and the closing row's id, there is no name.
    for (i32 id : {0, 1000, 1081, 1128, 1130, 1133, 1500, 1594, 1712, 1812})
        EXPECT_EQ(GetUnitName(id), nullptr) << id;
}

TEST_F(TextTables, EachCodePageReadsItsOwnColumn) {
    const std::vector<std::pair<i32, const char*>> pages = {
        {1252, "en"}, {437, "en"}, {949, "ko"}, {866, "ru"}, {874, "th"}, {950, "tw"}, {936, "cn"}};
    for (auto [page, suffix] : pages) {
        SCOPED_TRACE(page);
        Set_Code_Page(page);
        ASSERT_EQ(Load_Small_Database(), 1);
        const std::string s = suffix;
        EXPECT_EQ(std::string(GetUnitName(1555)), "1555 " + s);
        EXPECT_EQ(std::string(GetErrorMsg(28135)), "28135 " + s);
        EXPECT_EQ(std::string(GetResearchName(20005)), "20005 " + s);
        EXPECT_EQ(std::string(GetUpgradeName(21137)), "21137 " + s);
        // A name the database leaves out keeps its built-in text.
        EXPECT_STREQ(GetUnitName(1503), "AUTOMATION LAB");
    }
}

TEST_F(TextTables, EveryRowLoadedIsFoundInTablesFilledInPart) {
    ASSERT_EQ(Load_Small_Database(), 1);
    EXPECT_EQ(ErrorMsgCount, 5);
    for (i32 id : {4920, 28011, 28015, 28135, 28147})
        EXPECT_EQ(std::string(GetErrorMsg(id)), std::to_string(id) + " en");
    for (i32 id : {20001, 20005, 20500})
        EXPECT_EQ(std::string(GetResearchName(id)), std::to_string(id) + " en");
    for (i32 id : {21001, 21137})
        EXPECT_EQ(std::string(GetUpgradeName(id)), std::to_string(id) + " en");

    // Absent numbers: an empty message, no name; the empty rows after the
    // loaded ones hold id 0, which is no text either.
    for (i32 id : {0, 1, 28012, 28148, 99999}) {
        const char* text = GetErrorMsg(id);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "") << id;
        EXPECT_EQ(GetResearchName(id), nullptr);
        EXPECT_EQ(GetUpgradeName(id), nullptr);
    }
    EXPECT_EQ(TextTable_Find(errorMsgList, 0, 4920), nullptr);
    EXPECT_EQ(TextTable_Find(errorMsgList, -3, 4920), nullptr);
}

TEST_F(TextTables, AShorterDatabaseLoadedLaterLeavesNoRowsOfTheFirst) {
    ASSERT_EQ(Load_Small_Database(), 1);
    DbxWriter db;
    db.rows_table("ErrorMsg", Text_Table_Rows({28015}))
        .rows_table("ResearchName", Text_Table_Rows({20500}));
    ASSERT_EQ(Load(db), 1);
    EXPECT_EQ(ErrorMsgCount, 1);
    EXPECT_EQ(std::string(GetErrorMsg(28015)), "28015 en");
    EXPECT_STREQ(GetErrorMsg(28135), "");
    EXPECT_EQ(GetResearchName(20005), nullptr);
    EXPECT_EQ(std::string(GetResearchName(20500)), "20500 en");
}

TEST_F(TextTables, AFullLengthTextShowsItsFirst34BytesInEveryTable) {
    const std::string full(TEXT_SIZE, 'W');
    const CodePageTexts texts = {full, full, full, full, full, full};
    DbxWriter db;
    db.rows_table("UnitName", {Text_Row(1024, texts)})
        .rows_table("ResearchName", {Text_Row(20001, texts)})
        .rows_table("UpgradeName", {Text_Row(21001, texts)})
        .rows_table("ErrorMsg", {Text_Row(28011, texts), Text_Row(28012, Texts_By_Column("next"))});
    ASSERT_EQ(Load(db), 1);
    const std::string shown(TEXT_SIZE - 1, 'W');
    EXPECT_EQ(std::string(GetUnitName(1024)), shown);
    EXPECT_EQ(std::string(GetErrorMsg(28011)), shown);
    // Research and upgrade names end there too, not in the next row.
    EXPECT_EQ(std::string(GetResearchName(20001)), shown);
    EXPECT_EQ(std::string(GetUpgradeName(21001)), shown);
    EXPECT_EQ(std::string(GetErrorMsg(28012)), "next en");
}

// A Korean text filling its column: the 34-byte cut leaves no lead byte
// without its trail byte, and a text of whole characters keeps them all.
TEST_F(TextTables, AFullKoreanTextIsCutBeforeASplitCharacter) {
    Set_Code_Page(949);
    std::string syllables;
    while (syllables.size() < TEXT_SIZE) syllables += "\xB0\xA1";
    // A letter, then syllables: the 34th byte begins the 17th syllable.
    const std::string split = "x" + syllables.substr(0, TEXT_SIZE - 1);
    const std::string whole = syllables.substr(0, TEXT_SIZE);
    const CodePageTexts splitTexts = {split, split, split, split, split, split};
    const CodePageTexts wholeTexts = {whole, whole, whole, whole, whole, whole};
    DbxWriter db;
    db.rows_table("UnitName", {Text_Row(1024, splitTexts)})
        .rows_table("ErrorMsg", {Text_Row(28011, splitTexts), Text_Row(28012, wholeTexts)});
    ASSERT_EQ(Load(db), 1);
    EXPECT_EQ(std::string(GetUnitName(1024)), split.substr(0, 33));
    EXPECT_EQ(std::string(GetErrorMsg(28011)), split.substr(0, 33));
    EXPECT_EQ(std::string(GetErrorMsg(28012)), whole.substr(0, 34));
}

// Each bad row stops the load with its fatal report; the row count of a
// row-numbered table is one past its capacity.
TEST_F(TextTables, BadRowsEndInTheirFatalReports) {
    struct Case {
        const char* table;
        std::vector<std::string> rows;
        i32 code;
        const char* report;
    };
    const std::string shortRow = Text_Row(1024, Texts_By_Column("a")).substr(0, TEXT_ROW_SIZE - 1);
    const std::string longRow = Text_Row(28011, Texts_By_Column("a")) + "x";
    auto many = [](i32 n) {
        std::vector<std::int32_t> ids;
        for (i32 i = 0; i < n; ++i) ids.push_back(28000 + i);
        return Text_Table_Rows(ids);
    };
    const std::vector<Case> cases = {
        {"UnitName", {shortRow}, 898812732, "not Matched Size[214,213] in AddUnitName\n"},
        {"UnitName", Text_Table_Rows({1024, 1143}), 9819723,
         "Cannot Find Unit in [1143] AddUnitName\n"},
        {"UnitName", Text_Table_Rows({1500}), 9819723, "Cannot Find Unit in [1500] AddUnitName\n"},
        {"ResearchName", {shortRow}, 898812732, "not Matched Size[214,213] in AddResearchName\n"},
        {"UpgradeName", {longRow}, 898812732, "not Matched Size[214,215] in AddResearchName\n"},
        {"ErrorMsg", {longRow}, 5465325, "not Matched Size[214,215] in AddErrorMsgList\n"},
        {"ErrorMsg", many(ERROR_MSG_ROWS + 1), 98743214,
         "errorMsgList Maximum Count = 621, Current Index = 621\n"},
        {"ResearchName", many(RESEARCH_NAME_ROWS + 1), 98743215,
         "ResearchNameList Maximum Count = 70, Current Index = 70\n"},
        {"UpgradeName", many(UPGRADE_NAME_ROWS + 1), 98743216,
         "UpgradeNameList Maximum Count = 85, Current Index = 85\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.report);
        DbxWriter db;
        db.rows_table(c.table, c.rows);
        ASSERT_TRUE(db.save(dir.file(DATA_FILE_NAME)));
        SystemErrorText[0] = 0;
        EXPECT_EQ(Fatal_Of([] { LoadDataFile(); }), c.code);
        EXPECT_STREQ(SystemErrorText, c.report);
    }
    // A full table is no fault.
    DbxWriter full;
    full.rows_table("ErrorMsg", many(ERROR_MSG_ROWS))
        .rows_table("ResearchName", many(RESEARCH_NAME_ROWS))
        .rows_table("UpgradeName", many(UPGRADE_NAME_ROWS));
    ASSERT_EQ(Load(full), 1);
    EXPECT_EQ(std::string(GetErrorMsg(28620)), "28620 en");
    EXPECT_EQ(std::string(GetResearchName(28069)), "28069 en");
    EXPECT_EQ(std::string(GetUpgradeName(28084)), "28084 en");
}

TEST_F(TextTables, TheDemoDatabaseLoadsItsNamesAndMessages) {
    Copy_Demo_Installation(".");
    ASSERT_EQ(LoadDataFile(), 1) << "every name row is of a kind of the built-in table";
    for (i32 id :
         {28011, 28012, 28013, 28014, 28015, 28016, 28071, 28131, 28135, 28138, 28139, 28140,
          28141, 28142, 28143, 28144, 28145, 28146, 28147, 28227, 28234, 28235, 4920,  4922})
        EXPECT_GT(std::strlen(GetErrorMsg(id)), 0u) << id;
    // Sorted by number, or the search would miss some.
    for (i32 i = 1; i < ErrorMsgCount; ++i) EXPECT_LT(errorMsgList[i - 1].id, errorMsgList[i].id);
    EXPECT_STREQ(GetResearchName(20500), "Ki trade");
    EXPECT_STREQ(GetUnitName(1080), "Gatherer");
    EXPECT_EQ(GetUnitName(1090), nullptr) << "a spell caster has no name";
    Set_Code_Page(949);
    ASSERT_EQ(LoadDataFile(), 1);
    EXPECT_GT(std::strlen(GetErrorMsg(28135)), 0u);
    // The layers and the units read the same table.
    EXPECT_EQ(Repaint_Layers.GetErrorMsg(28135), GetErrorMsg(28135));
    EXPECT_EQ(Unit_Ops_Hooks.getErrorMsg(28227), GetErrorMsg(28227));
}

// The messages the map list, the set-up room, the message boxes and the
// game-over box show, each whole.
TEST_F(TextTables, TheDemoDatabaseHoldsTheSkirmishScreensMessages) {
    Copy_Demo_Installation(".");
    ASSERT_EQ(LoadDataFile(), 1);
    const struct {
        const char* screen;
        std::vector<i32> ids;
    } screens[] = {
        {"map list", {4002, 4021, 28207, 4252, 4253, 4255, 4256, 4257, 4121}},
        {"set-up room", {4201, 4202, 4205, 4206, 4207, 4251, 4131, 4225, 4245, 4021, 4002}},
        {"error and notice boxes", {4001, 4880}},
        {"game over", {4001, 4927, 4928, 4929, 28132, 28136, 28217}},
        {"result report",
         {4121, 4210, 4211, 4212, 4213, 4214, 4215, 4226, 4227, 4228, 4229, 4231, 4232, 4233, 4234,
          4235, 4236, 4237, 4238}},
        {"skirmish briefing", {28091}},
    };
    for (const auto& s : screens)
        for (i32 id : s.ids) EXPECT_GT(std::strlen(GetErrorMsg(id)), 0u) << s.screen << ": " << id;
    for (const DemoText& t : Demo_Skirmish_Texts()) EXPECT_STREQ(GetErrorMsg(t.id), t.text);
}

// The messages a network battle shows (delay changes, pause, a lost
// connection, a machine leaving), each whole: a number another set of the
// demo's texts also claimed would show that set's words here.
TEST_F(TextTables, TheDemoDatabaseHoldsTheNetworkBattlesMessages) {
    Copy_Demo_Installation(".");
    ASSERT_EQ(LoadDataFile(), 1);
    for (i32 id : {4918, 4919, 28017, 28018, 28019, 28020, 28021, 28072, 28074, 28215, 28216})
        EXPECT_GT(std::strlen(GetErrorMsg(id)), 0u) << id;
    for (const DemoText& t : Demo_Net_Texts()) EXPECT_STREQ(GetErrorMsg(t.id), t.text) << t.id;
}

// The texts of the waiting screen, its drop notice, the drop lines and the
// game-over titles, each there and the waiting screen's own whole.
TEST_F(TextTables, TheDemoDatabaseHoldsTheEndOfANetworkBattle) {
    Copy_Demo_Installation(".");
    ASSERT_EQ(LoadDataFile(), 1);
    for (i32 id :
         {4892, 4918, 4919, 4920, 4927, 4928, 4929, 28132, 28136, 28217, 28218, 28219, 28220})
        EXPECT_GT(std::strlen(GetErrorMsg(id)), 0u) << id;
    for (const DemoText& t : Demo_Net_End_Texts()) EXPECT_STREQ(GetErrorMsg(t.id), t.text) << t.id;
}

// The messages of the briefing, the movie retry prompts, the load and save
// screens and the options screens, each whole.
TEST_F(TextTables, TheDemoDatabaseHoldsTheFrontEndScreensMessages) {
    Copy_Demo_Installation(".");
    ASSERT_EQ(LoadDataFile(), 1);
    const struct {
        const char* screen;
        std::vector<i32> ids;
    } screens[] = {
        {"briefing", {28153, 4002, 4021}},
        {"movie retry prompts", {28240, 28241, 28242, 28243, 4002, 4021}},
        {"load and save", {4401, 4404, 4408, 4410, 4021, 4022, 4026, 28092, 28151, 28152}},
        {"options",
         {4110, 4111, 4112, 4113, 4120, 4121, 4122, 4123, 4124, 4125, 4126, 4135, 4153, 4002,
          4021}},
    };
    for (const auto& s : screens)
        for (i32 id : s.ids) EXPECT_GT(std::strlen(GetErrorMsg(id)), 0u) << s.screen << ": " << id;
    for (const DemoText& t : Demo_Front_End_Texts()) EXPECT_STREQ(GetErrorMsg(t.id), t.text);
}

}  // namespace
