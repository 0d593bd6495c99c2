// The battle panel's built-in tables: the button rows and their commands,
// the picture entries they name, the pages of every kind of object, the
// palette, type and portrait tables and their lookups.
#include "control/panel/panel_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "control/panel/panel_commands.h"

namespace {

// Every sub-menu row and the page it opens.
const std::map<i32, i32>& Sub_Menu_Pages() {
    // Built once, on the first call, then shared by the tests. It holds 26 rows for page 2, 26 for
    // page 3 and 2 for page 4, and these 54 match the Btn_SubMenu count checked below.
    static const std::map<i32, i32> pages = [] {
        std::map<i32, i32> m;
        for (i32 r : {34,  52,  70,  88,  106, 124, 145, 160, 178, 196, 214, 232, 250,
                      268, 286, 310, 328, 346, 364, 382, 400, 418, 516, 611, 624, 1077})
            m[r] = 2;
        for (i32 r : {40,  58,  76,  94,  112, 130, 152, 166, 184, 202, 220, 238, 256,
                      274, 292, 316, 334, 352, 370, 388, 406, 424, 522, 617, 629, 1083})
            m[r] = 3;
        for (i32 r : {528, 636}) m[r] = 4;
        return m;
    }();
    return pages;
}

i32 Rows_With(ControlCallback callback) {
    i32 n = 0;
    // Adds 1 for each row whose handler is this very function, as the comparison yields 0 or 1.
    for (const PanelButtonDef& row : ButtonList) n += row.callback == callback;
    return n;
}

TEST(PanelButtonTable, RowsAreNumberedByTheirIdAndNameAPictureOfTheImageTable) {
    for (i32 i = 0; i < BUTTON_COUNT; ++i) {
        const PanelButtonDef& row = ButtonList[i];
        // Other tests use an id directly as an index into ButtonList, which holds only while every
        // row sits at the position of its id. The assertion ends the test at the first row that
        // doesn't.
        ASSERT_EQ(row.id, i);
        // Entry 0 of the image table has no picture, so a row must name an entry from 1 up. The
        // upper bound keeps the lookup in ImageList below within the table.
        ASSERT_GT(row.image, 0) << i;
        ASSERT_LT(row.image, IMAGE_COUNT) << i;
        EXPECT_NE(ImageList[row.image].kind, IMG_NONE) << i;
        // Checks both directions at once: a plain CT_CONTROL row has no handler, and a row of
        // another control type must have one.
        EXPECT_EQ(row.callback == nullptr, row.controlType == CT_CONTROL) << i;
        EXPECT_NE(row.label, nullptr) << i;
        EXPECT_NE(row.help, nullptr) << i;
    }
}

TEST(PanelButtonTable, CommandsCountByHandler) {
    struct Case {
        ControlCallback callback;
        i32 rows;
    };
    // Production has one button for each structure a builder of the tech
    // tree makes and each unit a structure trains.
    const Case cases[] = {
        {Btn_Produce, 84},     {Btn_ProduceCaptured, 4},
        {Btn_Summon, 19},      {Btn_ChangeKind, 19},
        {Btn_Spell, 109},      {Btn_Research, 70},
        {Btn_Upgrade, 112},    {Btn_HeroWeapon, 139},
        {Btn_HeroArmour, 154}, {Btn_SubMenu, 54},
        {Btn_Stealth, 26},     {Btn_Palette, 178},
        {Btn_GameMenu, 3},     {Btn_Chat, 3},
        {Btn_Alliance, 3},     {Btn_Cancel, 1},
        {Btn_KiToOre, 1},      {Btn_OreToKi, 1},
        {Btn_LoadKi, 1},       {Btn_TakeOff, 1},
        {Btn_Landing, 1},      {Btn_EquipWeapon, 1},
        {Btn_Stop, 1},         {Btn_BuildBomb, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Rows_With(c.callback), c.rows);
    // Of the 84 Btn_Produce rows, 37 use the dual push button, and those have parameters below
    // 1500.
    i32 rightButton = 0;
    for (const PanelButtonDef& row : ButtonList)
        if (row.callback == Btn_Produce && row.controlType == CT_DUAL_PUSH_BUTTON) {
            ++rightButton;
            EXPECT_LT(row.param, 1500) << row.id;  // structures are placed, not queued
        }
    EXPECT_EQ(rightButton, 37);
}

TEST(PanelButtonTable, NamedRowsHoldTheirCommands) {
    struct Case {
        i32 row;
        ControlCallback callback;
        i32 param;
    };
    const Case cases[] = {
        {1, Btn_GameMenu, 0},      {4, Btn_Chat, 0},          {7, Btn_Alliance, 0},
        {13, Btn_LeaveGame, 0},    {14, Btn_Cancel, 0},       {15, Btn_HoldPosition, 0},
        {16, Btn_Patrol, 0},       {17, Btn_Repair, 0},       {18, Btn_Attack, 0},
        {19, Btn_UnloadAll, 0},    {20, Btn_RallyPoint, 0},   {21, Btn_Sell, 0},
        {22, Btn_DropWeapon, 0},   {9, nullptr, 0},           {645, nullptr, 0},
        {896, nullptr, 0},         {944, Btn_LoadKi, 0},      {945, Btn_LoadOre, 0},
        {946, Btn_LoadFood, 0},    {947, Btn_LoadVirus, 0},   {949, Btn_EquipWeapon, 0},
        {950, nullptr, 0},         {951, nullptr, 0},         {952, Btn_Stop, 0},
        {1062, Btn_TakeOff, 2802}, {1063, Btn_Landing, 2802}, {1071, Btn_Upgrade, 21001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonList[c.row].callback, c.callback) << c.row;
        EXPECT_EQ(ButtonList[c.row].param, c.param) << c.row;
    }
    EXPECT_EQ(ButtonList[948].callback, Btn_Spell);
    // Rows 953 to 1035 run in step with parameters 21001 to 21083. For k = 40, row 993 must hold
    // 21041.
    for (i32 k = 0; k < 83; ++k) {
        EXPECT_EQ(ButtonList[953 + k].callback, Btn_Upgrade);
        EXPECT_EQ(ButtonList[953 + k].param, 21001 + k);
    }
    // Rows 1036 to 1059 hold 20045 to 20068 in the same way, so inserting a row inside the block
    // would shift every later pair.
    for (i32 k = 0; k < 24; ++k) {
        EXPECT_EQ(ButtonList[1036 + k].callback, Btn_Research);
        EXPECT_EQ(ButtonList[1036 + k].param, 20045 + k);
    }
    // These 178 rows all carry parameter 0, so the parameter can't say which unit a palette button
    // stands for. Palette_Unit_Of finds it from the button number instead.
    for (i32 r = 653; r <= 830; ++r) {
        EXPECT_EQ(ButtonList[r].callback, Btn_Palette) << r;
        EXPECT_EQ(ButtonList[r].param, 0) << r;
    }
    for (i32 r = 831; r <= 931; ++r) EXPECT_EQ(ButtonList[r].callback, nullptr) << r;
    for (i32 r = 1091; r <= 1119; ++r) EXPECT_EQ(ButtonList[r].callback, Btn_HeroWeapon) << r;
    // every research from 20000 to 20069 has exactly one button
    std::set<i32> researches;
    // insert reports false for a number already in the set, so a second button for the same
    // research fails here.
    for (const PanelButtonDef& row : ButtonList)
        if (row.callback == Btn_Research) EXPECT_TRUE(researches.insert(row.param).second);
    // With no duplicates and the 70 rows counted in CommandsCountByHandler, these two ends leave
    // no gap: 20000 to 20069 is exactly 70 numbers.
    EXPECT_EQ(*researches.begin(), 20000);
    EXPECT_EQ(*researches.rbegin(), 20069);
}

TEST(PanelButtonTable, SubMenusAreExactlyTheListedRowsAndOpenTheirPage) {
    for (const PanelButtonDef& row : ButtonList) {
        // Looks from the table towards the list, so a sub-menu row missing from the list fails as
        // surely as a listed row with another handler or page.
        auto it = Sub_Menu_Pages().find(row.id);
        if (it == Sub_Menu_Pages().end()) {
            EXPECT_NE(row.callback, Btn_SubMenu) << row.id;
            continue;
        }
        EXPECT_EQ(row.callback, Btn_SubMenu) << row.id;
        EXPECT_EQ(row.param, it->second) << row.id;
    }
}

TEST(PanelButtonTable, HeroBlocksHoldFiveWeaponsAndSevenArmourItemsBehindTheirSubMenus) {
    for (const auto& [row, page] : Sub_Menu_Pages()) {
        // The sub-menus from row 516 on don't head hero blocks, so the item layout checked below
        // doesn't apply to them.
        if (row > 431) continue;
        if (page == 2) {
            // The items follow their sub-menu row directly, numbered from 1. Row 34 opens page 2
            // and is followed by weapons in rows 35 to 39; row 40 then opens page 3 for the
            // armour.
            for (i32 k = 1; k <= 5; ++k) {
                EXPECT_EQ(ButtonList[row + k].callback, Btn_HeroWeapon) << row;
                EXPECT_EQ(ButtonList[row + k].param, k) << row;
            }
        } else {
            // Row 40 is followed by armour in rows 41 to 47. The 22 such blocks give 22 x 7 = 154
            // rows, the whole Btn_HeroArmour count. The weapon blocks give 110, and rows 1091 to
            // 1119 add 29 to reach 139.
            for (i32 k = 1; k <= 7; ++k) {
                EXPECT_EQ(ButtonList[row + k].callback, Btn_HeroArmour) << row;
                EXPECT_EQ(ButtonList[row + k].param, k) << row;
            }
        }
    }
}

TEST(PanelImageTable, EntriesAreNumberedAndSharedOnesShowALoadedKindsPicture) {
    for (i32 i = 0; i < IMAGE_COUNT; ++i) {
        const ImageEntry& image = ImageList[i];
        ASSERT_EQ(image.number, i);
        // Holds only while no pictures are loaded, so a test that loads them must free them again
        // before this one runs in the same process.
        EXPECT_EQ(image.picture, nullptr);
        switch (image.kind) {
            case IMG_FILE:
                EXPECT_EQ(Image_Picture_Type(&image), PT_IMAGE);
                EXPECT_NE(image.name, nullptr);
                break;
            case IMG_SHAPE:
                EXPECT_EQ(Image_Picture_Type(&image), PT_SHAPE);
                EXPECT_NE(image.name, nullptr);
                break;
            case IMG_SHARED:
            case IMG_SHARED_BY_NAME:
                // A shared entry has no type of its own and takes that of the entry it refers to.
                // PT_NONE here would mean that the reference leads to no picture.
                EXPECT_TRUE(Image_Picture_Type(&image) == PT_IMAGE ||
                            Image_Picture_Type(&image) == PT_SHAPE)
                    << i;
                break;
            default:
                EXPECT_EQ(image.kind, IMG_NONE) << i;
        }
    }
    std::set<u8> kinds;
    for (const ImageEntry& image : ImageList) kinds.insert(image.kind);
    // Comparing whole sets also demands that each of the five kinds occurs, so every branch of the
    // switch above has been exercised.
    EXPECT_EQ(kinds, (std::set<u8>{IMG_NONE, IMG_FILE, IMG_SHARED_BY_NAME, IMG_SHAPE, IMG_SHARED}));
}

TEST(PanelImageTable, SharedEntriesNamingNoPictureHaveNoPictureType) {
    ImageEntry byNumber{0, nullptr, 0, IMG_SHARED, 0, nullptr};  // entry 0 has no picture
    // IMAGE_COUNT is one past the last valid index, the smallest number that must be refused.
    ImageEntry outside{0, nullptr, IMAGE_COUNT, IMG_SHARED, 0, nullptr};
    // atoi would read 12 from this name and accept it, so the type lookup has to reject a name
    // with anything after its digits.
    ImageEntry notANumber{0, "12x", 0, IMG_SHARED_BY_NAME, 0, nullptr};
    ImageEntry noName{0, nullptr, 0, IMG_SHARED_BY_NAME, 0, nullptr};
    for (const ImageEntry* image : {&byNumber, &outside, &notANumber, &noName})
        EXPECT_EQ(Image_Picture_Type(image), PT_NONE);
}

// ---------------------------------------------------------------- pages

struct GroupShape {
    i32 objectId;
    i32 pages;
};

// Folds neighbouring rows with the same object id into one entry and counts them. Two rows for
// 1001, pages 0 and 1, become {1001, 2}. A group whose rows were split by another would show up
// twice, and its second part would fail the page check.
std::vector<GroupShape> Groups_Of_Table() {
    std::vector<GroupShape> groups;
    for (const ButtonPage& row : ButtonPages) {
        if (groups.empty() || groups.back().objectId != row.objectId)
            groups.push_back({row.objectId, 0});
        // The count so far is also the page number expected next, so pages must run 0, 1, 2
        // without gaps or repeats.
        EXPECT_EQ(row.page, groups.back().pages) << row.objectId;
        ++groups.back().pages;
    }
    return groups;
}

TEST(PanelPageTable, GroupsAndPageCountsAreThoseOfEveryKind) {
    std::vector<GroupShape> want;
    // Adds every id from the first to the last inclusive, each with the same page count. The calls
    // must follow table order, because the lists are compared position by position.
    auto add = [&](i32 from, i32 to, i32 pages) {
        for (i32 id = from; id <= to; ++id) want.push_back({id, pages});
    };
    for (i32 id : {100, 101, 102}) add(id, id, 2);
    add(1000, 1000, 48);
    add(1001, 1002, 2);
    for (i32 id : {1009, 1012, 1018}) add(id, id, 4);
    add(1021, 1025, 2);
    add(1026, 1027, 4);
    for (i32 id : {1030, 1042, 1045}) add(id, id, 4);
    add(1051, 1054, 2);
    for (i32 id : {1055, 1058, 1061, 1067, 1073}) add(id, id, 4);
    add(1076, 1077, 2);
    add(1078, 1078, 4);
    add(1079, 1080, 2);
    add(1101, 1127, 2);
    add(1129, 1129, 2);
    add(1131, 1142, 2);
    add(1501, 1505, 2);
    add(1507, 1512, 2);
    add(1514, 1514, 2);
    add(1515, 1515, 5);
    add(1516, 1531, 2);
    add(1533, 1553, 2);
    add(1555, 1555, 5);
    for (i32 id : {1903, 1904, 1909, 1912, 1914, 1922, 1929, 1933, 1940, 1943, 1944, 1947, 1953})
        add(id, id, 2);
    add(1955, 1955, 5);

    const std::vector<GroupShape> have = Groups_Of_Table();
    // Stops the test on a length mismatch, since the loop indexes both lists by the same number.
    ASSERT_EQ(have.size(), want.size());
    i32 rows = 0;
    for (size_t g = 0; g < want.size(); ++g) {
        EXPECT_EQ(have[g].objectId, want[g].objectId) << g;
        EXPECT_EQ(have[g].pages, want[g].pages) << want[g].objectId;
        rows += want[g].pages;
    }
    // The page counts add up to the row constant, so a row added to the table needs both the
    // constant and the list above changed.
    EXPECT_EQ(rows, PAGE_ROW_COUNT);
}

TEST(PanelPageTable, TellingRowsHoldTheirButtons) {
    struct Case {
        i32 objectId;
        i32 page;
        i32 buttons[PAGE_SLOTS];
    };
    // A 0 stands for an empty slot, and the position in the list is the slot number. Object 101
    // therefore has no button in slot 7 of page 0, while 1001 keeps just button 14 on page 1.
    const Case cases[] = {
        {1001, 0, {23, 25, 26, 948, 22, 16, 15, 18}}, {1001, 1, {0, 0, 0, 0, 0, 0, 0, 14}},
        {100, 0, {0, 0, 0, 0, 22, 16, 15, 18}},       {101, 0, {0, 0, 0, 0, 19, 16, 15, 0}},
        {102, 0, {0, 0, 0, 0, 19, 16, 15, 18}},
    };
    for (const Case& c : cases) {
        const ButtonPage* found = nullptr;
        for (const ButtonPage& row : ButtonPages)
            if (row.objectId == c.objectId && row.page == c.page) found = &row;
        ASSERT_NE(found, nullptr) << c.objectId;
        for (i32 s = 0; s < PAGE_SLOTS; ++s)
            EXPECT_EQ(found->buttons[s], c.buttons[s]) << c.objectId << " slot " << s;
    }
}

TEST(PanelPageTable, PaletteGroupFillsFourSlotsWithThePaletteInOrder) {
    // Runs on across pages, so the palette must fill slots 0 to 3 of one page before going on to
    // the next.
    i32 next = 653;
    for (const ButtonPage& row : ButtonPages) {
        if (row.objectId != 1000) continue;
        for (i32 s = 0; s < PAGE_SLOTS; ++s) {
            // Takes the next palette button while any are left, and 0 otherwise. 178 buttons at
            // four to a page fill 44 pages and put two on page 44; the remaining pages of the 48
            // must be empty.
            const i32 want = s < 4 && next <= 830 ? next++ : 0;
            EXPECT_EQ(row.buttons[s], want) << "page " << row.page << " slot " << s;
        }
    }
    // Fails if the group ran out of pages before button 830 had been placed.
    EXPECT_EQ(next, 831);
}

TEST(PanelPageTable, EveryPageIsReachableAndEndsItsListsWithCancel) {
    for (const GroupShape& group : Groups_Of_Table()) {
        // The palette group is left out because its pages are full of palette buttons instead of
        // following the sub-menu and cancel layout.
        if (group.objectId == 1000) continue;
        // Pages 0 and 1 count as reached from the start, as no sub-menu button has to lead to
        // them. Further pages are added as the buttons that open them are found.
        std::set<i32> opened = {0, 1};
        std::vector<const ButtonPage*> pages;
        for (const ButtonPage& row : ButtonPages)
            if (row.objectId == group.objectId) pages.push_back(&row);
        for (const ButtonPage* page : pages)
            for (i32 b : page->buttons) {
                ASSERT_GE(b, 0);
                ASSERT_LT(b, BUTTON_COUNT);
                if (b && ButtonList[b].callback == Btn_SubMenu) {
                    // a sub-menu opens a page of its own group
                    EXPECT_LT(ButtonList[b].param, group.pages) << group.objectId << " " << b;
                    opened.insert(ButtonList[b].param);
                }
            }
        // The parameters were checked to be below the page count, so an equal number of distinct
        // pages means that none is left out. A four-page group needs buttons for pages 2 and 3.
        EXPECT_EQ(static_cast<i32>(opened.size()), group.pages) << group.objectId;
        // the busy page and the lists return with the cancel button
        for (size_t p = 1; p < pages.size(); ++p)
            EXPECT_EQ(pages[p]->buttons[7], 14) << group.objectId << " page " << p;
        // Page 1 has nothing in slots 0 to 6, which leaves cancel in slot 7 as its single button.
        EXPECT_EQ(std::count(pages[1]->buttons, pages[1]->buttons + 7, 0), 7) << group.objectId;
    }
}

// ---------------------------------------------------------------- page index

class PanelPageIndex : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(Build_Page_Index(), 1); }
    // Some tests replace the global index with one built from a few rows of their own, so the
    // index of the real table is built again afterwards.
    void TearDown() override { Build_Page_Index(); }
};

TEST_F(PanelPageIndex, EveryGroupIsFoundWithItsFirstRowAndPageCount) {
    const std::vector<GroupShape> groups = Groups_Of_Table();
    ASSERT_EQ(PageIndexCount, static_cast<i32>(groups.size()));
    for (const GroupShape& shape : groups) {
        const PageGroup* group = Find_Page_Group(shape.objectId);
        ASSERT_NE(group, nullptr) << shape.objectId;
        EXPECT_EQ(group->objectId, shape.objectId);
        EXPECT_EQ(group->pageCount, shape.pages);
        // The pointer and the row number describe the same row and must agree.
        EXPECT_EQ(group->first, &ButtonPages[group->firstRow]);
        EXPECT_EQ(group->first->objectId, shape.objectId);
        EXPECT_EQ(group->first->page, 0);
    }
    // The missing ids lie below the first group, in gaps between groups and above the last one, so
    // the search has to end properly in each position.
    for (i32 absent : {0, 99, 103, 1003, 1128, 1506, 1513, 1532, 1554, 1556, 1902, 1956})
        EXPECT_EQ(Find_Page_Group(absent), nullptr) << absent;
}

TEST_F(PanelPageIndex, TableOutOfOrderFailsAndLeavesNoGroups) {
    const ButtonPage rows[] = {{5, 0, {}}, {7, 0, {}}, {6, 0, {}}};
    // Group 5 is in order when it is read, yet it must not stay findable: a failed build leaves a
    // count of 0, not a partial index.
    EXPECT_EQ(Build_Page_Index_Of(rows, 3), 0);
    EXPECT_EQ(PageIndexCount, 0);
    EXPECT_EQ(Find_Page_Group(5), nullptr);
    // a group that comes back after another is out of order too
    const ButtonPage split[] = {{5, 0, {}}, {7, 0, {}}, {5, 1, {}}};
    EXPECT_EQ(Build_Page_Index_Of(split, 3), 0);
}

TEST_F(PanelPageIndex, SearchStopsAtTheGroupsOfTheTableBuilt) {
    // the slots after a smaller table's groups still hold the larger one's
    const ButtonPage rows[] = {{5, 0, {}}, {5, 1, {}}, {7, 0, {}}, {9, 0, {}}};
    ASSERT_EQ(Build_Page_Index_Of(rows, 4), 1);
    // Four rows make three groups, because the two rows of 5 belong together. The group of 9
    // starts at row 3 for the same reason.
    EXPECT_EQ(PageIndexCount, 3);
    EXPECT_EQ(Find_Page_Group(5)->pageCount, 2);
    EXPECT_EQ(Find_Page_Group(9)->firstRow, 3);
    for (i32 stale : {1001, 1555, 1955}) EXPECT_EQ(Find_Page_Group(stale), nullptr) << stale;
}

TEST_F(PanelPageIndex, MoreGroupsThanTheIndexHoldsFail) {
    // One row for each group, with ascending ids from 1, so the order is valid and the limit is
    // the single reason to fail. The same rows are used with the full count and with one more.
    std::vector<ButtonPage> rows(MAX_PAGE_GROUPS + 1);
    for (i32 i = 0; i <= MAX_PAGE_GROUPS; ++i) rows[i] = {i + 1, 0, {}};
    EXPECT_EQ(Build_Page_Index_Of(rows.data(), MAX_PAGE_GROUPS), 1);
    EXPECT_EQ(Build_Page_Index_Of(rows.data(), MAX_PAGE_GROUPS + 1), 0);
}

TEST(PanelSideGroups, SidesPickTheirAlternativeGroups) {
    struct Case {
        i32 objectId;
        i32 side;
        i32 group;
    };
    const Case cases[] = {
        {1503, 5, 1903}, {1504, 5, 1904}, {1509, 5, 1909}, {1512, 5, 1912}, {1514, 5, 1914},
        {1503, 4, 1503}, {1503, 1, 1503}, {1522, 3, 1922}, {1529, 3, 1929}, {1533, 3, 1933},
        {1522, 5, 1522}, {1543, 1, 1943}, {1544, 1, 1944}, {1547, 1, 1947}, {1553, 1, 1953},
        {1555, 1, 1955}, {1555, 0, 1555}, {1540, 1, 1540}, {1001, 5, 1001},
    };
    // These tests run without the page index fixture, so the index is built here before
    // Find_Page_Group is asked.
    ASSERT_EQ(Build_Page_Index(), 1);
    for (const Case& c : cases) {
        // A side-specific group has the object's id plus 400 and applies to one side: 1503 gives
        // 1903 for side 5 but stays 1503 for sides 4 and 1. The ids can't simply be shifted, as
        // 1540 keeps its own group for side 1.
        EXPECT_EQ(Side_Page_Group_Id(c.objectId, c.side), c.group) << c.objectId;
        // Whatever id is picked must have pages, or the panel would be sent to a group that can't
        // be found.
        EXPECT_NE(Find_Page_Group(Side_Page_Group_Id(c.objectId, c.side)), nullptr);
    }
}

// ---------------------------------------------------------------- lookups

TEST(PanelLookups, PaletteButtonsGiveTheirUnits) {
    std::vector<i32> units;
    for (i32 b = 653; b <= 830; ++b) units.push_back(Palette_Unit_Of(b));
    EXPECT_EQ(units.front(), 1001);
    EXPECT_EQ(units[3], 1012);
    EXPECT_EQ(units.back(), 1812);
    EXPECT_TRUE(std::is_sorted(units.begin(), units.end()));
    // Together with the sorted order this makes the units strictly ascending, so no two of the 178
    // buttons give the same one.
    EXPECT_EQ(std::set<i32>(units.begin(), units.end()).size(), 178u);
    EXPECT_EQ(std::count(units.begin(), units.end(), 1503), 1);
    EXPECT_EQ(std::count(units.begin(), units.end(), 1141), 0);
    // 652 and 831 are the direct neighbours of the palette range, and the answer for a button
    // outside it is 0.
    for (i32 b : {0, 14, 652, 831, 1119}) EXPECT_EQ(Palette_Unit_Of(b), 0) << b;
    // The last pair is the end mark. The loop in the next test stops at unit 0 and would run past
    // the table without it.
    EXPECT_EQ(PalettePairs[PALETTE_PAIRS - 1].unitId, 0);
}

TEST(PanelLookups, TypeAndPortraitButtonsAreFoundByDefinition) {
    for (const PalettePair* pair = PalettePairs; pair->unitId; ++pair) {
        const PanelButtonDef* portrait = Find_Portrait_Button(pair->unitId);
        ASSERT_NE(portrait, nullptr) << pair->unitId;
        // A portrait row's id is the unit's definition number, unlike a ButtonList row, whose id
        // is its index. Portrait rows therefore have to be found through the lookup.
        EXPECT_EQ(portrait->id, pair->unitId);
        // 1503 is in the palette and has a portrait but no type button, so the type checks below
        // would fail for it.
        if (pair->unitId == 1503) continue;
        const PanelButtonDef* type = Find_Unit_Type_Button(pair->unitId);
        ASSERT_NE(type, nullptr) << pair->unitId;
        EXPECT_EQ(type->callback, Btn_TypeIcon);
        EXPECT_EQ(type->param, pair->unitId);
    }
    EXPECT_EQ(Find_Unit_Type_Button(1503), nullptr);
    // The opposite case: 1141 isn't in the palette, yet both lookups find it, so the palette is no
    // complete list of what they cover.
    ASSERT_NE(Find_Unit_Type_Button(1141), nullptr);
    ASSERT_NE(Find_Portrait_Button(1141), nullptr);
    for (i32 absent : {0, 1000, 1003, 1128, 1513, 1594, 1813, 99999}) {
        EXPECT_EQ(Find_Unit_Type_Button(absent), nullptr) << absent;
        EXPECT_EQ(Find_Portrait_Button(absent), nullptr) << absent;
    }
    for (const PanelButtonDef& row : PortraitButtons) {
        // The image test casts a portrait's picture to an HMXSprite, which relies on these entries
        // being image files.
        EXPECT_EQ(ImageList[row.image].kind, IMG_FILE) << row.id;
        EXPECT_EQ(row.callback, nullptr);
    }
}

}  // namespace
