// Loading the definitions database: which tables feed which loader, which
// rows become definitions and preload motions, and which rows fail the load.
#include "core/defs/data_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/def_classes.h"
#include "core/defs/skeleton.h"
#include "tests/core/defs_fixture.h"
#include "tools/formats/def_row_writer.h"

using namespace defs_test;

namespace {

// Collects the hook calls in one list, so that the order between different loaders can be checked
// as well as their arguments.
std::vector<std::string> Log;

void Note(const std::string& line) {
    Log.push_back(line);
}
i32 Record_Progress(i32 percent) {
    Note("progress " + std::to_string(percent));
    return 1;
}
// The returned address is only a non-null mark of success and must never be dereferenced. A null
// result would fail the load, as Refuse_Skeleton shows.
Motion* Record_Skeleton(i32 id, const SkeletonRec* record) {
    Note("skeleton " + std::to_string(id) + " actions " + std::to_string(record->actionCount));
    return reinterpret_cast<Motion*>(1);
}
Motion* Refuse_Skeleton(i32, const SkeletonRec*) {
    return nullptr;
}
// Null is harmless here: a preload that yields no motion does not fail the load, unlike a skeleton
// that cannot be built.
Motion* Record_Motion(i32 id, const char* file) {
    Note("motion " + std::to_string(id) + " " + file);
    return nullptr;
}
void Record_Clear() {
    Note("clear motions");
}
i32 Record_Unit_Name(i32 id, const u8* row, i32 size) {
    Note("unit name " + std::to_string(id) + " " + Text_Row_Text(row));
    return 1;
}
// n is the row's number within its table, starting at 0, so two research rows log 0 and 1 and the
// upgrade row after them starts at 0 again.
i32 Record_Research(i32 n, i32 id, const u8*, i32) {
    Note("research " + std::to_string(n) + " " + std::to_string(id));
    return 1;
}
i32 Record_Upgrade(i32 n, i32 id, const u8*, i32) {
    Note("upgrade " + std::to_string(n) + " " + std::to_string(id));
    return 1;
}
i32 Record_Error(i32 n, i32 id, const u8*, i32) {
    Note("error " + std::to_string(n) + " " + std::to_string(id));
    return 1;
}
// Stands in for a text loader that turns a row down; its 0 makes LoadDataFile return 0.
i32 Refuse_Row(i32, i32, const u8*, i32) {
    return 0;
}
i32 No_Glow() {
    return 0;
}

// One text for each code page column. Page 1252 reads the first and page 949 the second; the
// single letters fill the columns no test selects.
const CodePageTexts NAMES = {"Walker", "Korean", "c", "d", "e", "f"};

class DataFileTest : public DefsEnv {
  protected:
    // The log is global and outlives a test, so it is emptied before the recording hooks are put
    // in.
    void SetUp() override {
        DefsEnv::SetUp();
        Log.clear();
        Data_Load_Hooks.drawProgress = Record_Progress;
        Data_Load_Hooks.addUnitName = Record_Unit_Name;
        Data_Load_Hooks.addResearchName = Record_Research;
        Data_Load_Hooks.addResearchName2 = Record_Upgrade;
        Data_Load_Hooks.addErrorMsgList = Record_Error;
        Motion_Hooks.clearMotionTables = Record_Clear;
        Motion_Hooks.createSkeletonMotion = Record_Skeleton;
        Motion_Hooks.getMotion = Record_Motion;
    }
    // Writes the database with the tables and loads it.
    i32 Load(const DbxWriter& db) {
        Save_Data(db);
        return LoadDataFile();
    }
};

TEST_F(DataFileTest, PassesInOrderWithTheirHooks) {
    DbxWriter db;
    // Table names are matched without regard to case when loaders are chosen, as "tilelist",
    // "researchname" and "skeleton" show. The skeleton table is written last yet its hook runs
    // before the text hooks: the loader's passes set the order, not the file.
    db.rows_table("TileList", {Tile_Row(5, "T05")})
        .rows_table("tilelist", {Tile_Row(6, "T06")})
        .rows_table("UnitName", {Text_Row(1001, NAMES)})
        .rows_table("researchname", {Text_Row(20001, NAMES), Text_Row(20002, NAMES)})
        .rows_table("UpgradeName", {Text_Row(21001, NAMES)})
        .rows_table("ErrorMsg", {Text_Row(7, NAMES)})
        .rows_table("EditorMsg", {std::string(3, 'x')})
        .rows_table("BImgList", {std::string(18, 'b'), std::string(18, 'c')})
        .rows_table("Units",
                    {Unit_Row(1001, "WALK"), Unit_Row(1999, "NULL"), Unit_Row(1002, "null")})
        .rows_table("skeleton", {Skeleton_Row(1005, {{{1}}, {{2}, {3}}})});
    // Unit 1999 has the motion name "NULL" and gets no preload, while "null" in small letters
    // counts as an ordinary name and asks for null.MOT.
    ASSERT_EQ(Load(db), 1);
    const std::vector<std::string> want = {
        "clear motions",
        "progress 60",
        "skeleton 1005 actions 2",
        "unit name 1001 Walker",
        "research 0 20001",
        "research 1 20002",
        "upgrade 0 21001",
        "error 0 7",
        "progress 70",
        // "TileList" rows never preload motions; rows of any other table do.
        "motion 6 T06.MOT",
        "motion 1001 WALK.MOT",
        "motion 1002 null.MOT",
    };
    EXPECT_EQ(Log, want);
    // A row without a motion is still registered as a definition.
    EXPECT_EQ(Load_Definition(1999)->GetID(), 1999);  // slot 999 of category 1
    EXPECT_EQ(Load_Definition(5)->GetID(), 5);
    // Starting at 7 makes both writes visible: 0 for the skeleton found and -1 for the one that is
    // not.
    i32 slot = 7;
    EXPECT_EQ(FindSkeletonIndex(1005, &slot), 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(FindSkeletonIndex(1006, &slot), 0);
    EXPECT_EQ(slot, -1);
    EXPECT_NE(BImgTable, nullptr);
}

TEST_F(DataFileTest, CodePageChoosesTheTextColumn) {
    DbxWriter db;
    db.rows_table("UnitName", {Text_Row(1001, NAMES)})
        .rows_table("ButList", {Button_Row(3, 4, {"Go", "Ka", "", "", "", ""},
                                           {"Go help", "Ka help", "", "", "", ""})})
        .rows_table("Item", {Item_Row(60, 2, 30, 40, {"Sword", "Kal", "", "", "", ""},
                                      {11, 22, 0, 0, 0, 0})});
    // The same database is loaded under both pages, so any difference in the results comes from
    // the code page alone.
    for (i32 page : {1252, 949}) {
        Log.clear();
        Set_Code_Page(page);
        ASSERT_EQ(Load(db), 1);
        const bool korean = page == 949;
        // The four entries are the motion clear, progress 60, the unit name and progress 70, which
        // puts the unit name at index 2. No definition rows means no motion entries.
        ASSERT_EQ(Log.size(), 4u);
        EXPECT_EQ(Log[2], korean ? "unit name 1001 Korean" : "unit name 1001 Walker");
        ASSERT_NE(ButtonTable, nullptr);
        EXPECT_EQ(ButtonTable[0].id, 3);
        EXPECT_EQ(ButtonTable[0].value, 4);
        EXPECT_STREQ(ButtonTable[0].name, korean ? "Ka" : "Go");
        EXPECT_STREQ(ButtonTable[0].help, korean ? "Ka help" : "Go help");
        ASSERT_EQ(ItemCount, 1);
        EXPECT_EQ(ItemTable[0].id, 60);
        EXPECT_EQ(ItemTable[0].kiCost, 30);
        EXPECT_EQ(ItemTable[0].oreCost, 40);
        EXPECT_STREQ(ItemTable[0].name, korean ? "Kal" : "Sword");
        // The item's number follows the code page too, not only its name: 11 under 1252, 22 under
        // 949.
        EXPECT_EQ(ItemTable[0].value, korean ? 22 : 11);
        // Gives the tables back before the next round loads them again.
        FreeDataFile();
    }
}

TEST_F(DataFileTest, RowsThatFailTheLoad) {
    struct Case {
        const char* what;
        DbxWriter db;
    };
    std::vector<Case> cases;
    cases.push_back({"category without a class", {}});
    // 11005 falls in category 11, for which no definition class exists.
    cases.back().db.rows_table("Defs", {Effect_Row(11005, "E")});
    cases.push_back({"226-byte unit row", {}});
    // One byte short of the 227 that a unit row needs.
    cases.back().db.rows_table("Defs", {Unit_Row(1001, "U").str().substr(0, 226)});
    cases.push_back({"row shorter than its id", {}});
    // An id takes four bytes, so three cannot even tell which class the row belongs to.
    cases.back().db.rows_table("Defs", {std::string("\x01\x02\x03", 3)});
    cases.push_back({"id beyond 16 bits", {}});
    // The id is 74005. Cut to 16 bits it would become 8469 and pass for an id of category 8, so
    // the range has to be checked on the full value.
    cases.back().db.rows_table("Defs", {Effect_Row(70000 + 4005, "E")});
    cases.push_back({"negative id", {}});
    // Integer division gives -996 / 1000 = 0, so the category alone would not reveal the sign.
    cases.back().db.rows_table("Defs", {Effect_Row(-996, "E")});
    cases.push_back({"skeleton row shorter than its id", {}});
    cases.back().db.rows_table("Skeleton", {std::string("\x01\x02", 2)});
    cases.push_back({"text loader refuses", {}});
    cases.back().db.rows_table("ErrorMsg", {Text_Row(7, NAMES)});
    for (Case& c : cases) {
        // Only the last case has an ErrorMsg table and so reaches this hook; the others fail on
        // their own rows.
        Data_Load_Hooks.addErrorMsgList = Refuse_Row;
        EXPECT_EQ(Load(c.db), 0) << c.what;
    }
    // The rows before a failing one stay registered.
    DbxWriter db;
    // The good row comes first, so it is already registered when 11005 fails the load. A failed
    // load is not rolled back.
    db.rows_table("Defs", {Effect_Row(4001, "E"), Effect_Row(11005, "E")});
    EXPECT_EQ(Load(db), 0);
    EXPECT_EQ(Load_Definition(4001)->GetID(), 4001);
    // A skeleton motion that cannot be built fails the load.
    Motion_Hooks.createSkeletonMotion = Refuse_Skeleton;
    DbxWriter skeletons;
    skeletons.rows_table("Skeleton", {Skeleton_Row(1005, {})});
    EXPECT_EQ(Load(skeletons), 0);
}

TEST_F(DataFileTest, EmptyTablesAndANonStandardSkeletonRow) {
    DbxWriter db;
    // These tables have columns but no rows. That is a valid database, and the button and item
    // tables simply stay empty.
    db.table("ButList", {BUTTON_ROW_SIZE}).table("Item", {ITEM_ROW_SIZE}).table("Defs", {17});
    // Five extra bytes make the row the wrong size. Unlike a definition row of a wrong size, it
    // does not fail the load.
    db.rows_table("Skeleton", {Skeleton_Row(1007, {{{1}}}) + "extra"});
    ASSERT_EQ(Load(db), 1);
    EXPECT_EQ(ButtonTable, nullptr);
    EXPECT_EQ(ItemCount, 0);
    // A skeleton row of another size keeps only its id.
    EXPECT_EQ(SkeletonTable[0]->id, 1007);
    EXPECT_EQ(SkeletonTable[0]->actionCount, 0);
}

TEST_F(DataFileTest, WithoutTheFileOnlyTheGlowImageDecides) {
    // A missing database is no failure by itself; the load still answers 1 until the glow image
    // hook returns 0.
    EXPECT_EQ(LoadDataFile(), 1);
    Data_Load_Hooks.loadGlowImage = No_Glow;
    EXPECT_EQ(LoadDataFile(), 0);
    // Nothing was registered, so looking up an id of a known category stops with the id in the
    // text.
    Expect_Fatal([] { Load_Definition(1001); }, 2053359, "Error, returnPtr == NULL, id[1001] \n");
}

TEST_F(DataFileTest, FatalRowsAndLookups) {
    DbxWriter effects;
    // A row of category 5 stops the program during the load, where one of category 11 only makes
    // it return 0.
    effects.rows_table("Defs", {Effect_Row(5010, "E")});
    Save_Data(effects);
    Expect_Fatal([] { LoadDataFile(); }, 2053310);
    // Each lookup stops with its own code, so the number tells which kind of bad id was asked for.
    Expect_Fatal([] { Load_Definition(5010); }, 2053339);
    Expect_Fatal([] { Load_Definition(11005); }, 2053358);
    Expect_Fatal([] { Load_Definition(300); }, 2053337);

    DbxWriter buttons;
    // The text gives the size wanted and then the size found: 968 against 967 here, and 316
    // against 317 for the item row with one byte too many.
    buttons.rows_table("ButList", {Button_Row(1, 2, {}, {}).substr(0, 967)});
    Save_Data(buttons);
    Expect_Fatal([] { LoadDataFile(); }, 89243432,
                 "Not Mached Res Size[968,967] in ButtonDef::SetRes\n");

    DbxWriter items;
    items.rows_table("Item", {Item_Row(1, 2, 3, 4, {}, {}) + "x"});
    Save_Data(items);
    Expect_Fatal([] { LoadDataFile(); }, 12321564,
                 "Not Mached Res Size[316,317] in ItemDef::SetRes\n");

    std::vector<std::string> many;
    // The loop includes MAX_SKELETONS itself and so makes one row more than the table takes, with
    // ids from 1000 upward.
    for (int i = 0; i <= MAX_SKELETONS; ++i) many.push_back(Skeleton_Row(1000 + i, {}));
    DbxWriter skeletons;
    skeletons.rows_table("Skeleton", many);
    Save_Data(skeletons);
    Expect_Fatal([] { LoadDataFile(); }, 987600);
}

TEST_F(DataFileTest, SkeletonRowDecoding) {
    // Indexed by action, then minor, then frame. Actions left unset stay empty, so of the 13 only
    // 0, 2 and 12 count as present.
    SkeletonCodes codes(13);
    codes[0] = {{4}};
    codes[1] = {{0}, {6}};  // the first minor is absent
    // The gaps are deliberate: a zero frame between others and an empty minor between two filled
    // ones.
    codes[2] = {{1, 2, 0, 4}, {}, {9, 9, 9, 9}};
    codes[12] = {{13}};
    const std::string row = Skeleton_Row(1005, codes);
    SkeletonRec r;
    Decode_Skeleton_Row(reinterpret_cast<const u8*>(row.data()), SKELETON_ROW_SIZE, &r);
    EXPECT_EQ(r.id, 1005);
    // Action 2's first byte is zero: the action is absent.
    EXPECT_EQ(r.actionCount, 3);
    EXPECT_EQ(r.minorCount[0], 1);
    EXPECT_EQ(r.minorCount[1], 0);
    // Counts give the number of non-empty entries, not the last index. Minors 0 and 2 are filled,
    // so the count is 2 although the highest index is 2 as well.
    EXPECT_EQ(r.minorCount[2], 2);
    // Codes 1, 2, 0, 4 count as 3 frames, yet each code keeps its position, so the 4 is still
    // found at index 3.
    EXPECT_EQ(r.frameCount[2][0], 3);
    EXPECT_EQ(r.frameCode[2][0][3], 4);
    EXPECT_EQ(r.frameCode[2][0][2], 0);
    EXPECT_EQ(r.frameCount[2][2], 4);
    EXPECT_EQ(r.minorCount[12], 1);
    EXPECT_EQ(r.frameCode[12][0][0], 13);
}

}  // namespace
