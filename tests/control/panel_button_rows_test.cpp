// The database's button rows in the panel's button table, and the page group
// a selected structure of each side uses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/panel/panel_tables.h"
#include "core/defs/data_file.h"
#include "core/defs/data_hooks.h"
#include "engine/base/game_services.h"
#include "engine/text/font.h"
#include "tests/control/select_fixture.h"
#include "tests/support/fatal_stop.h"

namespace {

constexpr i32 PANEL_DEFAULT_TEXT_COLUMN = BUTTON_PAIRS_OFFSET;
constexpr i32 PANEL_KOREAN_TEXT_COLUMN = BUTTON_PAIRS_OFFSET + 2 * BUTTON_TEXT_SIZE;

// A database button row with its texts in the default and the 949 column.
std::vector<u8> Panel_Button_Row(i32 id, i32 image, const std::string& label,
                                 const std::string& help) {
    std::vector<u8> row(BUTTON_ROW_SIZE, 0);
    for (i32 b = 0; b < 4; ++b) {
        row[b] = static_cast<u8>(static_cast<u32>(id) >> (8 * b));
        row[4 + b] = static_cast<u8>(static_cast<u32>(image) >> (8 * b));
    }
    for (i32 column : {PANEL_DEFAULT_TEXT_COLUMN, PANEL_KOREAN_TEXT_COLUMN}) {
        const std::string prefix = column == PANEL_KOREAN_TEXT_COLUMN ? "K-" : "";
        std::memcpy(&row[column], (prefix + label).data(),
                    std::min<size_t>(prefix.size() + label.size(), BUTTON_TEXT_SIZE));
        std::memcpy(&row[column + BUTTON_TEXT_SIZE], (prefix + help).data(),
                    std::min<size_t>(prefix.size() + help.size(), BUTTON_TEXT_SIZE));
    }
    return row;
}

class PanelButtonRows : public ::testing::Test {
  protected:
    void SetUp() override {
        InitButtonTextLengths();
        std::memcpy(saved, ButtonList, sizeof saved);
        savedHook = System_Error_Msg_Hook;
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        savedCodePage = Get_Code_Page();
        Set_Code_Page(1252);
    }
    void TearDown() override {
        std::memcpy(ButtonList, saved, sizeof saved);
        System_Error_Msg_Hook = savedHook;
        Set_Code_Page(savedCodePage);
        Data_Load_Hooks = {};
    }
    // The row as the definitions loader hands it over.
    static i32 Load(const std::vector<u8>& row, ButtonDef* entry) {
        return Data_Load_Hooks.addButtonList(0, row.data(), static_cast<i32>(row.size()), entry);
    }

    PanelButtonDef saved[BUTTON_COUNT];
    void (*savedHook)(i32) = nullptr;
    i32 savedCodePage = 0;
};

TEST_F(PanelButtonRows, TextLengthsCountTheTerminatorAndEmptyTextsNone) {
    EXPECT_EQ(ButtonList[14].labelLength, std::strlen("Cancel") + 1);
    EXPECT_EQ(ButtonList[14].helpLength, 0);
    for (const PanelButtonDef& row : ButtonList) {
        EXPECT_EQ(row.labelLength, row.label[0] ? std::strlen(row.label) + 1 : 0) << row.id;
        EXPECT_EQ(row.helpLength, row.help[0] ? std::strlen(row.help) + 1 : 0) << row.id;
    }
    EXPECT_GT(UnitTypeButtons[0].labelLength, 1);
    EXPECT_GT(PortraitButtons[PORTRAIT_BUTTONS - 1].labelLength, 1);
}

TEST_F(PanelButtonRows, DatabaseRowReplacesPictureAndTextsAndKeepsTheCommand) {
    Install_Panel_Table_Hooks();
    ButtonDef entry{};
    ASSERT_EQ(Load(Panel_Button_Row(14, 77, "Abbrechen", "Nichts zu tun"), &entry), 1);
    EXPECT_EQ(entry.id, 14);  // the database's own entry is filled too
    const PanelButtonDef& row = ButtonList[14];
    EXPECT_EQ(row.image, 77);
    EXPECT_STREQ(row.label, "Abbrechen");
    EXPECT_STREQ(row.help, "Nichts zu tun");
    EXPECT_EQ(row.labelLength, 10);
    EXPECT_EQ(row.helpLength, 14);
    EXPECT_EQ(row.callback, saved[14].callback);
    EXPECT_EQ(row.param, saved[14].param);
    EXPECT_STREQ(ButtonList[15].label, "Hold position");

    // the texts stay when the database's entries go with the definitions
    std::memset(&entry, 0x55, sizeof entry);
    EXPECT_STREQ(row.label, "Abbrechen");

    // a later row for the same button replaces the earlier one; empty texts
    // count as none
    ASSERT_EQ(AddButtonList(Panel_Button_Row(14, 78, "", "").data(), BUTTON_ROW_SIZE), 1);
    EXPECT_STREQ(row.label, "");
    EXPECT_EQ(row.labelLength, 0);
    EXPECT_EQ(row.helpLength, 0);
}

TEST_F(PanelButtonRows, TheCodePagePicksItsColumn) {
    Set_Code_Page(949);
    ASSERT_EQ(AddButtonList(Panel_Button_Row(16, 20, "Patrouille", "").data(), BUTTON_ROW_SIZE), 1);
    EXPECT_STREQ(ButtonList[16].label, "K-Patrouille");
}

TEST_F(PanelButtonRows, TextsWithoutTerminatorAreCutTo79Bytes) {
    const std::string full(BUTTON_TEXT_SIZE, 'L');
    ASSERT_EQ(AddButtonList(Panel_Button_Row(653, 5, full, full).data(), BUTTON_ROW_SIZE), 1);
    EXPECT_EQ(std::strlen(ButtonList[653].label), 79u);
    EXPECT_EQ(std::strlen(ButtonList[653].help), 79u);
    EXPECT_EQ(ButtonList[653].labelLength, 80);
}

// Korean texts filling the field: the cut at 79 bytes never leaves the
// lead byte of a character without its trail byte.
TEST_F(PanelButtonRows, KoreanTextsAreCutBeforeASplitCharacter) {
    Set_Code_Page(949);
    // "K-", then syllables: the 39th syllable's lead byte is the 79th byte.
    std::string syllables;
    while (syllables.size() < BUTTON_TEXT_SIZE) syllables += "\xB0\xA1";
    // One letter more, and the 39th syllable lies whole within 79 bytes.
    const std::string evened = "x" + syllables;
    ASSERT_EQ(AddButtonList(Panel_Button_Row(653, 5, syllables, evened).data(), BUTTON_ROW_SIZE),
              1);
    EXPECT_EQ(std::string(ButtonList[653].label), "K-" + syllables.substr(0, 76));
    EXPECT_EQ(std::string(ButtonList[653].help), "K-" + evened.substr(0, 77));
    EXPECT_EQ(ButtonList[653].labelLength, 79);
    Set_Code_Page(1252);
}

TEST_F(PanelButtonRows, RowsOutsideTheTablesAreFatalAndChangeNothing) {
    struct Case {
        i32 id;
        i32 image;
        const char* report;
    };
    const Case cases[] = {
        {1120, 5, "AddButtonList ERROR [1120,1120]\n"},
        {-1, 5, "AddButtonList ERROR [1120,-1]\n"},
        {14, -1, "AddButtonList ERROR [1466,-1]\n"},
        {14, 1466, "AddButtonList ERROR [1466,1466]\n"},
    };
    for (const Case& c : cases) {
        const std::vector<u8> row = Panel_Button_Row(c.id, c.image, "X", "Y");
        EXPECT_EQ(test_support::Fatal_Of([&] { AddButtonList(row.data(), BUTTON_ROW_SIZE); }),
                  87010312)
            << c.id << " " << c.image;
        EXPECT_STREQ(SystemErrorText, c.report);
    }
    EXPECT_EQ(std::memcmp(ButtonList, saved, sizeof saved), 0);
    // the image table's last entry is still a picture a row may name
    ASSERT_EQ(AddButtonList(Panel_Button_Row(14, IMAGE_COUNT - 1, "X", "").data(), BUTTON_ROW_SIZE),
              1);
}

}  // namespace

namespace select_test {
namespace {

class PanelSideGroup : public SelectEnv {
  protected:
    void SetUp() override {
        SelectEnv::SetUp();
        ASSERT_EQ(Build_Page_Index(), 1);
        Panel_Table_Hooks.teamSide = [](i32 team) { return team == 1 ? 5 : team == 0 ? 1 : 3; };
    }
    void TearDown() override {
        Panel_Table_Hooks = {};
        SelectEnv::TearDown();
    }
    Piece* Select_Structure(u16 id, i32 team) {
        Piece* piece = Add(id, 40, 40, team);
        piece->structure = 1;
        piece->JoinSelection();
        EXPECT_EQ(GetFirstSelected(), piece);
        return piece;
    }
};

TEST_F(PanelSideGroup, SelectedStructureOfTheSidesTeamUsesTheAlternativeGroup) {
    Select_Structure(1503, 1);
    EXPECT_EQ(GetPageGroup(1503)->objectId, 1903);
    // another kind than the one selected keeps its own group
    EXPECT_EQ(GetPageGroup(1504)->objectId, 1504);
    EXPECT_EQ(Find_Page_Group(1503)->objectId, 1503);
    Panel_Table_Hooks = {};
    EXPECT_EQ(GetPageGroup(1503)->objectId, 1503);
}

TEST_F(PanelSideGroup, OtherSidesAndUnitsKeepTheKindsGroup) {
    Select_Structure(1503, 0);  // side 1: not 1503's alternative side
    EXPECT_EQ(GetPageGroup(1503)->objectId, 1503);
    DeselectAll();
    Piece* unit = Add(1503, 80, 80, 1);
    unit->JoinSelection();
    ASSERT_EQ(GetFirstSelected(), unit);
    EXPECT_EQ(GetPageGroup(1503)->objectId, 1503);  // not a structure
    DeselectAll();
    Select_Structure(1555, 0);
    EXPECT_EQ(GetPageGroup(1555)->objectId, 1955);
    EXPECT_EQ(GetPageGroup(1000)->objectId, 1000);
    EXPECT_EQ(GetPageGroup(1513), nullptr);
}

TEST_F(PanelSideGroup, NothingSelectedUsesTheKindsGroup) {
    EXPECT_EQ(GetPageGroup(1522)->objectId, 1522);
    EXPECT_EQ(GetPageGroup(100)->objectId, 100);
}

}  // namespace
}  // namespace select_test
