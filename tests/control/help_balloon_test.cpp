// The help balloon's text: cut at "[" in the menus, the values a battle
// button asks for from definition rows, and the rectangle above the button;
// the double-byte aware character search and trim under it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/command/user_cmd_hooks.h"
#include "control/message/balloon.h"
#include "control/message/message_lines.h"
#include "control/panel/battle_panel.h"
#include "control/panel/panel_button_state.h"
#include "control/panel/panel_hooks.h"
#include "control/select/unit_control.h"
#include "core/defs/definitions.h"
#include "core/shell/game_state.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "tools/formats/def_row_writer.h"
#include "ui/controls/control.h"
#include "ui/text/help_line.h"
#include "ui/ui_hooks.h"

namespace {

// The tests write definition rows with known costs, register them, and read back the text that the
// balloon builds from a label, flags and an id. The constants here are the offsets at which i32_at
// puts each cost into a row. Most tests call Balloon_SetText through Show; two others come in
// through hovered buttons and the hook tables. The battleRunning flag matters throughout: a
// running battle keeps a label whole, while the menus cut it at a bracket. The last test takes the
// text functions alone, without the fixture.
constexpr i32 UNIT_KI = 109, UNIT_ORE = 113, UNIT_POP = 137;
constexpr i32 WEAPON_MANA = 61;
constexpr i32 RESEARCH_KI = 4, RESEARCH_ORE = 8;
constexpr i32 MONSTER_KINDS[] = {1052, 1054, 1108, 1112, 1115, 1120, 1121};

void Define(const DefRow& row) {
    const std::string& bytes = row.str();
    // The id is read from the row's first three bytes, lowest first: 1010 is stored as F2 03 00,
    // and 0xF2 + 0x03 * 256 = 1010. Without the casts to u8, a byte such as 0xF2 could be
    // sign-extended and spoil the sum.
    ASSERT_EQ(Create_Definition(
                  static_cast<i32>(static_cast<u8>(bytes[0]) | static_cast<u8>(bytes[1]) << 8 |
                                   static_cast<u8>(bytes[2]) << 16),
                  bytes.data(), static_cast<i32>(bytes.size())),
              1);
}

DefRow Costly_Unit(i32 id) {
    return Unit_Row(id, "unit").i32_at(UNIT_KI, 100).i32_at(UNIT_ORE, 50).i32_at(UNIT_POP, 2);
}

class HelpBalloon : public ::testing::Test {
  protected:
    void SetUp() override {
        // The heap comes first, since the definitions and the balloon are created after it;
        // TearDown removes both before End_Mem.
        ASSERT_NE(Init_Mem(16 << 20, 16 << 20, 4000), 0u);
        Clear_Definitions();
        Set_Code_Page(1252);
        Define(Costly_Unit(1010));
        for (i32 id : MONSTER_KINDS) Define(Costly_Unit(id));
        Define(Costly_Unit(1053));
        Define(Costly_Unit(1515));
        Define(Weapon_Row(2100, "none"));
        Define(Weapon_Row(2101, "fire").i32_at(WEAPON_MANA, 30));
        // No mana is written into 2277, yet its balloon is expected to read 45, the cost given to
        // 2936 on the next line.
        Define(Weapon_Row(2277, "link"));
        Define(Weapon_Row(2936, "src").i32_at(WEAPON_MANA, 45));
        // The ore cost of 0 is there to show that a zero value gets no bracket.
        Define(Research_Row(21005).i32_at(RESEARCH_KI, 200).i32_at(RESEARCH_ORE, 0));
        ASSERT_NE(Balloon_Create(), nullptr);
        battleRunning = 1;
    }
    void TearDown() override {
        battleRunning = 0;
        Balloon_Delete();
        Clear_Definitions();
        Set_Code_Page(1252);
        End_Mem();
    }
    static std::string Show(const std::string& text, i32 flags, i32 id) {
        // Hiding first gives each call the same start, so one test can show many texts in a row.
        Balloon_Hide();
        // The length passed counts the terminating zero, so "Train" goes in as 6.
        const i32 shown = Balloon_SetText(100, 200, 0, static_cast<i32>(text.size() + 1),
                                          text.c_str(), flags, id);
        return shown ? Help_Balloon->text : "<refused>";
    }
};

TEST_F(HelpBalloon, ABattleButtonShowsTheValuesItsFlagsAskFor) {
    // As the cases show, bit 2 asks for the ore, bit 4 for both the Ki and the population, and bit
    // 8 for the mana. Flags 6 are 2 and 4 together, and flags 2 alone give no Ki.
    struct Case {
        i32 flags;
        i32 id;
        const char* shown;
    } cases[] = {
        {6, 1010, "Train [Ki: 100] [Ore: 50] [Pop: 2]"},
        {4, 1010, "Train [Ki: 100] [Pop: 2]"},
        {0, 1010, "Train"},
        // The seven kinds whose population reads as monsters.
        {6, 1052, "Train [Ki: 100] [Ore: 50] [Mon: 2]"},
        {2, 1121, "Train [Ore: 50] [Mon: 2]"},
        // A structure has no population part.
        {6, 1515, "Train [Ki: 100] [Ore: 50]"},
        {8, 2101, "Train [Mana: 30]"},
        {8, 2100, "Train"},
        {8, 2277, "Train [Mana: 45]"},
        // An upgrade without a selected unit: no level, no addition.
        {6, 21005, "Train [Ki: 200]"},
        // Ids outside the two ranges ask for nothing.
        {6, 5000, "Train"},
        {6, 1000, "Train"},
    };
    // The upgrade case depends on this: with a unit selected, its balloon could read differently.
    ASSERT_EQ(GetFirstSelected(), nullptr);
    for (const Case& c : cases) EXPECT_EQ(Show("Train", c.flags, c.id), c.shown) << c.id;
    for (i32 id : MONSTER_KINDS) EXPECT_EQ(Show("M", 4, id), "M [Ki: 100] [Mon: 2]") << id;
    // 1053 lies between two of the monster kinds and still reads as population, so the kinds are a
    // list and not a range.
    EXPECT_EQ(Show("M", 4, 1053), "M [Ki: 100] [Pop: 2]");
}

TEST_F(HelpBalloon, InTheMenusTheTextStopsBeforeTheBracketWithoutTrailingSpaces) {
    battleRunning = 0;
    // The cut comes before the values are added; the other way round, their own brackets would be
    // cut off too.
    EXPECT_EQ(Show("New game   [Enter]", 6, 1010), "New game [Ki: 100] [Ore: 50] [Pop: 2]");
    EXPECT_EQ(Show("Options [O] and more", 0, 0), "Options");
    EXPECT_EQ(Show("Plain  ", 0, 0), "Plain");
    // A trail byte that looks like "[" is part of its character.
    Set_Code_Page(949);
    // Here 0xB0 leads a two-byte character that takes the first "[" with it. The cut falls at the
    // second one, and the space before it is trimmed.
    EXPECT_EQ(Show("\xB0[ x [y", 0, 0), "\xB0[ x");
    // The first space is the second half of the 0xB0 character, so only the last one goes.
    EXPECT_EQ(Show("ab\xB0  ", 0, 0), "ab\xB0 ");
    battleRunning = 1;
    EXPECT_EQ(Show("Keep [this]", 0, 0), "Keep [this]");
}

TEST_F(HelpBalloon, EmptyOrOverlongTextsAreRefusedAndTheRectangleSitsAboveTheButton) {
    // An empty label is refused even though the id has values that could be shown.
    EXPECT_EQ(Show("", 6, 1010), "<refused>");
    EXPECT_EQ(Balloon_SetText(0, 0, 0, 257, std::string(300, 'a').c_str(), 0, 0), 0);
    EXPECT_EQ(Balloon_SetText(0, 0, 0, 3, nullptr, 0, 0), 0);
    EXPECT_EQ(Balloon_Shown_Now(), 0);
    // The copy ends at length - 1 whatever the text holds.
    EXPECT_EQ(Balloon_SetText(100, 200, 0, 4, "abcdef", 0, 0), 1);
    EXPECT_STREQ(Help_Balloon->text, "abc");
    // No font: 15 pixels above the corner, up to 4 above it.
    EXPECT_EQ(Help_Balloon->left, 100);
    // The corner's y is 200, so the top is 200 - 15 = 185 and the bottom 200 - 4 = 196.
    EXPECT_EQ(Help_Balloon->top, 185);
    EXPECT_EQ(Help_Balloon->bottom, 196);
    EXPECT_EQ(Balloon_Hide(), 1);
    EXPECT_EQ(Balloon_Hide(), 0);
    EXPECT_EQ(Balloon_Shown_Now(), 0);
}

TEST_F(HelpBalloon, AHoveredButtonsBalloonReadsItsWholeText) {
    // This fills the hook tables through which the controls and the panel reach the balloon; the
    // hovering below depends on it.
    Install_Message_Lines();
    Panel_Hooks.createBalloon();
    ControlDesc d;
    d.type = CT_PUSH_BUTTON;
    d.picType = PT_COLOR;
    d.width = d.height = 20;
    static const u32 block[COLOR_COUNT] = {};
    d.colours = block;
    d.label = "Play against the computer";
    std::unique_ptr<Control> menuButton(d.CreateControl(0));
    // The descriptor is used twice. Clearing the label after the first button leaves the second
    // with only the text that Set_Button_Text gives it.
    d.label = nullptr;
    std::unique_ptr<Control> panelButton(d.CreateControl(0));
    Set_Button_Text(panelButton.get(), "Not learned yet", 0);
    const InputEvent over = [] {
        InputEvent e;
        e.kind = IK_MOUSE_MOVE;
        // The point (5, 5) lies inside both buttons, which are 20 pixels square.
        e.x = e.y = 5;
        return e;
    }();
    // A menu button in the front end, a panel button in a battle.
    battleRunning = 0;
    menuButton->HandleEvent(&over, 0);
    EXPECT_STREQ(Help_Balloon->text, "Play against the computer");
    // Hidden in between, so the second hover has to bring up the balloon afresh.
    Balloon_Hide();
    battleRunning = 1;
    panelButton->HandleEvent(&over, 0);
    EXPECT_STREQ(Help_Balloon->text, "Not learned yet");
    // The hook tables are global and outlive the test, so they are emptied here.
    Ui_Hooks = UiHooks{};
    Panel_Hooks = PanelHooks{};
}

TEST_F(HelpBalloon, TheToolkitAndThePanelReachTheBalloonThroughTheirHooks) {
    Install_Message_Lines();
    // The balloon made in SetUp is deleted through the hook first, so its absence is seen before
    // it is created again.
    Panel_Hooks.deleteBalloon();
    EXPECT_EQ(Ui_Hooks.balloonPresent(), 0);
    Panel_Hooks.createBalloon();
    ASSERT_EQ(Ui_Hooks.balloonPresent(), 1);
    Ui_Hooks.balloonSetText(10, 50, 0, 5, "Move", 0, 0);
    EXPECT_EQ(User_Cmd_Hooks.helpBalloonShown(), 1);
    // The panel keeps a flag of its own, which must follow the balloon both when it is shown and
    // when it is hidden.
    EXPECT_EQ(Battle_Panel.balloonShown, 1);
    Balloon_Shown = 1;
    Panel_HideBalloon();
    EXPECT_EQ(User_Cmd_Hooks.helpBalloonShown(), 0);
    EXPECT_EQ(Battle_Panel.balloonShown, 0);
}

TEST(BalloonText, FindAndTrimStepOverDoubleByteCharacters) {
    // In code page 949 the bytes B0 5B 61 5B are one two-byte character, "a" and "[", so the
    // search finds offset 3 and not 1. "x", B0 and two spaces give offset 3 there but 2 in 1252,
    // where each byte stands alone. Text made only of the trimmed character becomes empty.
    struct Case {
        i32 codePage;
        const char* text;
        char c;
        i32 found;  // offset, -1 when absent
        const char* trimmed;
    } cases[] = {
        {1252, "ab[c[", '[', 2, "ab[c"},    {949, "\xB0[a[", '[', 3, "\xB0[a"},
        {949, "\xB0[", '[', -1, "\xB0["},   {949, "x\xB0  ", ' ', 3, "x\xB0 "},
        {1252, "x\xB0  ", ' ', 2, "x\xB0"}, {1252, "   ", ' ', 0, ""},
    };
    for (const Case& c : cases) {
        Set_Code_Page(c.codePage);
        // Trimming shortens the text in place, so each case works on its own copy, and the search
        // runs before it.
        std::string text = c.text;
        const char* at = Text_FindChar(text.data(), c.c);
        EXPECT_EQ(at ? static_cast<i32>(at - text.data()) : -1, c.found) << c.text;
        Text_TrimTrailing(text.data(), c.c);
        EXPECT_STREQ(text.c_str(), c.trimmed) << c.text;
    }
    // The code page is global, so the single-byte one is put back for whatever runs next.
    Set_Code_Page(1252);
}

}  // namespace
