// The main menu on the shared frame, built from the demo's menu shapes: where
// its controls lie, the function keys standing for the buttons, Esc quitting,
// a close request showing the menu again, and the frame's reset.
#include "screens/menu/main_menu.h"

#include <cstring>

#include "tests/screens/front_frame_fixture.h"
#include "ui/controls/control.h"
#include "ui/pictures/picture.h"

using namespace frametest;

namespace {

// Each test runs one or more boards through the same cycle: Open builds the menu as the main
// board, the test feeds it keys or clicks, and Finish checks that it closed, flushes it and
// gathers what it led to into an Outcome. The results live in globals, so Finish also puts those
// back, which lets several boards follow one another within a test.
class MainMenu : public FrameTest {
  public:
    // What a closed board led to.
    struct Outcome {
        i32 result;
        i32 next;
        i32 argument;
        i32 loopState;
        // Compares all four fields, so a single EXPECT_EQ checks a whole table row.
        bool operator==(const Outcome&) const = default;
    };

  protected:
    Control* Open() {
        Control* root = Create_Main_Menu_Panel(0);
        EXPECT_NE(root, nullptr);
        EXPECT_EQ(Main_Board(), root);
        // The board is created directly here, so the test itself records the menu as the current
        // screen.
        PanelManager.currentId = SCREEN_MAIN_MENU;
        return root;
    }
    Outcome Finish() {
        Control* root = Main_Board();
        EXPECT_NE(root, nullptr);
        // EXPECT_NE does not stop the function, so this guard keeps a missing board from being
        // dereferenced; the caller then gets an all-zero Outcome.
        if (!root) return {};
        EXPECT_EQ(root->state, STATE_CLOSED);
        // Read before the flush, which removes the board; root must not be used after it.
        const i32 result = root->result;
        Flush_Main_Menu_Panel();
        EXPECT_EQ(Main_Board(), nullptr);
        const Outcome o{result, NextPanelId, NextPanelArgument, GameLoopState};
        // Back to neutral values, so that the next board's Outcome cannot pick up leftovers of
        // this one.
        NextPanelId = NO_PANEL;
        NextPanelArgument = 0;
        GameLoopState = LOOP_NEW_GAME;
        return o;
    }
};

// GoogleTest finds this through the namespace of Outcome and prints readable values when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const MainMenu::Outcome& o) {
    return os << "{result " << o.result << ", next " << o.next << "/" << o.argument << ", state "
              << o.loopState << "}";
}

struct Place {
    u16 id;
    i32 x, y, w, h;
};

TEST_F(MainMenu, BoardLiesWhereTheFrameAndTheMenuPutIt) {
    // A non-empty start value, so the check for 0 at the end shows that opening the menu cleared
    // it.
    Base_Folder[0] = 'X';
    Control* root = Open();
    ASSERT_NE(root, nullptr);
    const Place places[] = {
        {ID_FRAME_LOGO, 702, 0, 51, 22},     {ID_FRAME_EXIT, 753, 0, 47, 22},
        {ID_MENU_BAR, 0, 22, 800, 102},      {CMD_CREDITS, 73, 22, 57, 23},
        {CMD_HERO_PAGE, 130, 22, 58, 23},    {CMD_EARNED_MOVIES, 188, 22, 70, 23},
        {ID_MAIN_COLUMN, 0, 124, 434, 476},  {CMD_CAMPAIGN, 14, 152, 303, 58},
        {CMD_NETWORK, 14, 217, 303, 58},     {CMD_INTERNET, 14, 282, 303, 58},
        {CMD_SKIRMISH, 14, 347, 303, 58},    {CMD_LOAD_GAME, 14, 412, 303, 58},
        {CMD_OPTIONS, 14, 477, 303, 58},     {ID_SIDE_FRAME, 434, 124, 366, 476},
        {ID_SIDE_IMAGE, 434, 147, 366, 401},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        const Control* c = FindCtrl(root, p.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Left(), p.x);
        EXPECT_EQ(c->Top(), p.y);
        // With inclusive corners the logo at 702 with width 51 ends at 752, and the exit button
        // starts at 753.
        EXPECT_EQ(c->Right() - c->Left() + 1, p.w);  // inclusive corners
        EXPECT_EQ(c->Bottom() - c->Top() + 1, p.h);
    }
    EXPECT_EQ(FindCtrl(root, ID_MENU_BAR)->ChildCount(), 5);
    Control* side = FindCtrl(root, ID_SIDE_FRAME);
    // Must hold before the next line follows the first child's next pointer.
    ASSERT_EQ(side->ChildCount(), 2);
    // The version text is reached by position, as the second child, so the order of the side
    // frame's children matters.
    const Control* version = side->FirstChild()->next;
    EXPECT_EQ(version->PictureType(), PT_TEXT);
    // Offsets inside the side frame, whose corner is at 434, 124: the text lies at 700, 147.
    EXPECT_EQ(version->Left(), 434 + 266);
    EXPECT_EQ(version->Top(), 124 + 23);
    EXPECT_STREQ(static_cast<const TextPicture*>(version->picture)->text, "v1.10d");

    EXPECT_EQ(Base_Folder[0], 0);
    EXPECT_EQ(Front_End_Modes[0], 1);
    EXPECT_EQ(Front_End_Modes[1], 2);
    EXPECT_EQ(Front_End_Modes[2], 1);
}

TEST_F(MainMenu, ResetLayoutPutsTheNeutralFrameBack) {
    // The menu is opened first so that its own layout is in the shared descriptors and the reset
    // has something to undo.
    ASSERT_NE(Open(), nullptr);
    Close_Panel(Main_Board());
    Reset_Panel_Layout();
    EXPECT_EQ(Menu_Bar_Desc()->childCount, 0);
    const ControlDesc* side = Side_Frame_Desc();
    // The neutral side frame reaches the right and bottom edges of the 800 x 600 screen: 414 + 386
    // = 800 and 150 + 450 = 600. The menu moves it to 434, 124.
    EXPECT_EQ(side->x, 414);
    EXPECT_EQ(side->y, 150);
    EXPECT_EQ(side->width, 386);
    EXPECT_EQ(side->height, 450);
    ASSERT_EQ(side->childCount, 1);
    EXPECT_EQ(side->children[0].id, ID_SIDE_IMAGE);
    // A neutral board builds: the menu bar stays empty.
    Control* root = Init_Menu_Board(Front_Frame_Root(), nullptr, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(FindCtrl(root, ID_MENU_BAR)->ChildCount(), 0);
    EXPECT_EQ(FindCtrl(root, CMD_CREDITS), nullptr);
    EXPECT_EQ(FindCtrl(root, ID_SIDE_IMAGE)->Left(), 414);
}

TEST_F(MainMenu, FunctionKeysActAsTheirButtons) {
    // Keyboard scan codes. F1 to F10 are consecutive, so F1 + 5 is F6 and F1 + 6 is F7, the first
    // function key without a button here.
    constexpr i16 F1 = 59, ESC = 1;
    const struct {
        i16 key;
        u16 button;
        Outcome expected;
    } rows[] = {
        {F1, CMD_CAMPAIGN, {CMD_CAMPAIGN, SCREEN_CAMPAIGN, 0, LOOP_NEW_GAME}},
        {F1 + 1, CMD_NETWORK, {CMD_NETWORK, SCREEN_NETWORK, 0, LOOP_NEW_GAME}},
        // No lobby server answers.
        {F1 + 2, CMD_INTERNET, {CMD_INTERNET, SCREEN_ONLINE_FAILED, 0, LOOP_NEW_GAME}},
        {F1 + 3, CMD_SKIRMISH, {CMD_SKIRMISH, SCREEN_SKIRMISH, 0, LOOP_NEW_GAME}},
        {F1 + 4, CMD_LOAD_GAME, {CMD_LOAD_GAME, SCREEN_LOAD_GAME, 1, LOOP_NEW_GAME}},
        {F1 + 5, CMD_OPTIONS, {CMD_OPTIONS, SCREEN_OPTIONS, 0, LOOP_NEW_GAME}},
        {ESC, ID_FRAME_EXIT, {CMD_QUIT, NO_PANEL, 0, LOOP_QUIT}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        // Every row uses two boards, one closed by the key and one by the button, since each of
        // them ends its board.
        ASSERT_NE(Open(), nullptr);
        Key(row.key);
        const Outcome byKey = Finish();
        EXPECT_EQ(byKey, row.expected);
        EXPECT_TRUE(Chat_Reset());

        ASSERT_NE(Open(), nullptr);
        Click(FindCtrl(Main_Board(), row.button));
        // Compared with the key's outcome, which was itself checked against the table, so key and
        // button must agree in all four fields.
        EXPECT_EQ(Finish(), byKey);
    }
    // The menu-bar row's quit button ends the program as the exit button does.
    ASSERT_NE(Open(), nullptr);
    // Searched from the menu bar and not from the board, to show that this quit button belongs to
    // that row.
    Control* quit = FindCtrl(Main_Board(), ID_MENU_BAR)->FindChildById(CMD_QUIT);
    ASSERT_NE(quit, nullptr);
    Click(quit);
    EXPECT_EQ(Finish(), (Outcome{CMD_QUIT, NO_PANEL, 0, LOOP_QUIT}));
    // Other keys do nothing.
    ASSERT_NE(Open(), nullptr);
    Key(F1 + 6);
    EXPECT_NE(Main_Board()->state, STATE_CLOSED);
}

TEST_F(MainMenu, CloseRequestShowsTheMenuAgainWithChatReset) {
    ASSERT_NE(Open(), nullptr);
    // The request waits in the event queue until Run_Input handles it.
    pending.push_back(uitest::Event(IK_CLOSE));
    Run_Input();
    EXPECT_EQ(Finish(), (Outcome{RESULT_NO_CHOICE, SCREEN_MAIN_MENU, 0, LOOP_NEW_GAME}));
    EXPECT_TRUE(Chat_Reset());
    // The OR is 0 only if all three modes are 0; the layout test sees 1, 2, 1 while the menu is
    // open.
    EXPECT_EQ(Front_End_Modes[0] | Front_End_Modes[1] | Front_End_Modes[2], 0);
}

TEST_F(MainMenu, LinkButtonsKeepTheBoardOpen) {
    Control* root = Open();
    ASSERT_NE(root, nullptr);
    Click(FindCtrl(root, ID_FRAME_LOGO));
    Click(FindCtrl(root, CMD_HERO_PAGE));
    // A hot key on them does the same.
    constexpr i16 KEY_H = 35;
    Panel_SetHotKey(CMD_HERO_PAGE, KEY_H, 0);
    Key(KEY_H);
    // Two clicks and one key press give three requests in order; the hot key adds the second hero
    // page.
    EXPECT_EQ(asked, (std::vector<std::string>{"home page", "hero page", "hero page"}));
    EXPECT_NE(root->state, STATE_CLOSED);
    EXPECT_EQ(Main_Board(), root);
    // Only an activation opens a page.
    asked.clear();
    // Calls the callback directly with a code other than an activation: it returns 1 and asks for
    // no page.
    EXPECT_EQ(MenuBar_Link_Callback(nullptr, FindCtrl(root, ID_FRAME_LOGO), CODE_ENABLED), 1);
    EXPECT_TRUE(asked.empty());
    // The credits button closes the board; the movie plays and the menu
    // comes back.
    Click(FindCtrl(root, CMD_CREDITS));
    EXPECT_EQ(Finish(), (Outcome{CMD_CREDITS, SCREEN_MAIN_MENU, 0, LOOP_NEW_GAME}));
    // The list was emptied above, so the credits movie is the only request since then.
    EXPECT_EQ(asked, (std::vector<std::string>{"credits"}));
}

}  // namespace
