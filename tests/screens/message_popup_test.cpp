// The message popups (50, 96) and the text windows (8, 7) on the real panel
// manager: what follows each button, Enter as OK, the black screen of 96,
// the message clipped by its line, and the quitting window's click slots.
#include "screens/popup/message_popup.h"

#include <string>

#include "tests/screens/ingame_fixture.h"
#include "ui/lists/tree_helpers.h"
#include "ui/text/text_measure.h"

using namespace ingametest;

namespace {

// Passed as the calling screen by the text window tests, which expect it back as the next screen.
constexpr i32 POPUP_CALLER = 5;
// The keyboard scan code of Enter.
constexpr i16 POPUP_ENTER = 28;

// Installs the popup screens over the in-game fixture and fills the shared text buffers that the
// popups show. Most tests go through After, which opens a screen, lets the test close it and
// returns the screen that follows.
class Popups : public IngamePanels {
  protected:
    void SetUp() override {
        IngamePanels::SetUp();
        // These rows are emptied first, so that what the tests open comes from Install_Popups and
        // not from an earlier entry.
        for (i32 id : {SCREEN_MESSAGE_POPUP, SCREEN_MESSAGE_POPUP_BLACK, SCREEN_TEXT_WINDOW,
                       SCREEN_TEXT_WINDOW_QUIT})
            ScreenTable[id] = ScreenRow{};
        Install_Popups();
        Copy_Limited_String(Popup_Message, "The saved game cannot be loaded.", POPUP_TEXT_SIZE);
        Copy_Limited_String(Popup_Button_Help, "OK", POPUP_TEXT_SIZE);
        Copy_Limited_String(Popup_Cancel_Help, "", POPUP_TEXT_SIZE);
    }
    void TearDown() override {
        // The click slots are cleared while the base fixture is still up.
        Clear_Ctrl_Table();
        IngamePanels::TearDown();
    }
    // The screen that follows the board closed by `act`.
    template <class Act>
    static i32 After(i32 screen, i32 caller, Act act) {
        // Preset so that a value left by an earlier board cannot pass for the result of this one.
        NextPanelId = NO_PANEL;
        EXPECT_NE(Open(screen, caller), nullptr);
        act();
        // The action only closes the board; the next screen is read after this step, when no main
        // board is left.
        End();
        EXPECT_EQ(Main_Board(), nullptr);
        return NextPanelId;
    }
    // Starts at the panel root because the main board differs: it is the panel itself for one
    // popup and the black screen around it for the other.
    static Control* Find(u16 id) { return Panel_Root_Of(Main_Board())->FindChildById(id); }
};

TEST_F(Popups, APopupReturnsToItsCallerWhicheverWayItCloses) {
    for (i32 screen : {SCREEN_MESSAGE_POPUP, SCREEN_MESSAGE_POPUP_BLACK}) {
        SCOPED_TRACE(screen);
        EXPECT_EQ(After(screen, 1, [] { Click(Find(ID_POPUP_OK)); }), 1);
        EXPECT_EQ(After(screen, 1, [] { Click(Find(ID_POPUP_CLOSE)); }), 1);
        EXPECT_EQ(After(screen, 1, [] { Key(POPUP_ENTER); }), 1);
        // A sum of 0 after the popup has gone; while it is open the first two modes are 1 and 2.
        EXPECT_EQ(Front_End_Modes[0] + Front_End_Modes[1] + Front_End_Modes[2], 0);
        // No caller: nothing follows and the front-end loop ends.
        EXPECT_EQ(After(screen, 0, [] { Click(Find(ID_POPUP_OK)); }), NO_PANEL);
    }
}

TEST_F(Popups, ThePanelShowsTheBuffersAloneOrOnBlack) {
    Control* panel = Open(SCREEN_MESSAGE_POPUP, 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Main_Board(), panel);
    EXPECT_EQ(panel->Left(), 184);
    EXPECT_EQ(panel->Top(), 225);
    EXPECT_EQ(Front_End_Modes[0], 1);
    EXPECT_EQ(Front_End_Modes[1], 2);
    EXPECT_EQ(Text_Of(panel->FirstChild()), "The saved game cannot be loaded.");
    EXPECT_STREQ(Find(ID_POPUP_OK)->label, "OK");
    Close_Panel(Main_Board());

    panel = Open(SCREEN_MESSAGE_POPUP_BLACK, 1);
    ASSERT_NE(panel, nullptr);
    Control* screen = Main_Board();
    // Here the main board is a screen that wraps the panel, whereas the plain popup above is the
    // main board itself.
    ASSERT_NE(screen, panel);
    EXPECT_EQ(screen->FirstChild(), panel);
    // No sibling follows, so the panel is the only child of the black screen.
    EXPECT_EQ(panel->next, nullptr);
    ASSERT_NE(screen->picture, nullptr);
    EXPECT_EQ(screen->picture->type, PT_COLOR);
    EXPECT_EQ(static_cast<const ColorPicture*>(screen->picture)->colours[0], UI_Color(0, 0, 0));
    EXPECT_EQ(screen->Right() - screen->Left() + 1, 800);
    EXPECT_EQ(screen->Bottom() - screen->Top() + 1, 600);
}

TEST_F(Popups, ALongMessageKeeps256CharactersAndIsClippedByItsLine) {
    // Longer than the buffer can hold, so the copy has to cut it to 256 characters.
    const std::string message(300, 'W');
    Copy_Limited_String(Popup_Message, message.c_str(), POPUP_TEXT_SIZE);
    EXPECT_EQ(std::string(Popup_Message), message.substr(0, 256));
    Control* panel = Open(SCREEN_MESSAGE_POPUP, 1);
    ASSERT_NE(panel, nullptr);
    Control* line = panel->FirstChild();
    EXPECT_EQ(Text_Of(line), message.substr(0, 256));
    EXPECT_EQ(line->Right() - line->Left() + 1, 300);
    // Shows that the text really is wider than its line of 300 pixels; otherwise the draw below
    // would not need to clip.
    EXPECT_GT(Font_StringWidth(MenuFont, Popup_Message), 300);
    EXPECT_EQ(line->picture->Draw(0), 1);
}

TEST_F(Popups, TheTextWindowReturnsWithEitherButton) {
    EXPECT_EQ(After(SCREEN_TEXT_WINDOW, POPUP_CALLER, [] { Click(Find(ID_TEXT_WINDOW_FIRST)); }),
              POPUP_CALLER);
    EXPECT_EQ(After(SCREEN_TEXT_WINDOW, POPUP_CALLER, [] { Click(Find(ID_TEXT_WINDOW_SECOND)); }),
              POPUP_CALLER);
    // Neither button of this window quits, so the loop state is untouched.
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
}

TEST_F(Popups, TheQuittingWindowQuitsWithItsFirstButtonOrSlot) {
    const struct {
        const char* how;
        // A button of 0 means that the row uses its click slot instead.
        u16 button;
        i32 slot;
        i32 next;
        i32 state;
    } cases[] = {
        {"quit button", ID_TEXT_WINDOW_QUIT, 0, NO_PANEL, LOOP_QUIT},
        {"return button", ID_TEXT_WINDOW_SECOND, 0, POPUP_CALLER, LOOP_NEW_GAME},
        {"quit slot", 0, TEXT_WINDOW_QUIT_SLOT, NO_PANEL, LOOP_QUIT},
        {"return slot", 0, TEXT_WINDOW_RETURN_SLOT, POPUP_CALLER, LOOP_NEW_GAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A quitting row leaves LOOP_QUIT behind, which would spoil the check of the row after it.
        GameLoopState = LOOP_NEW_GAME;
        const i32 next = After(SCREEN_TEXT_WINDOW_QUIT, POPUP_CALLER, [&] {
            if (c.button) {
                Click(Find(c.button));
            } else {
                // The slot click is sent first and takes effect when Run_Input handles the input.
                EXPECT_EQ(Send_Ctrl_Click(c.slot), 1);
                Run_Input();
            }
        });
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(GameLoopState, c.state);
    }
    // The state is global, so it is put back for later tests even if a check above has failed.
    GameLoopState = LOOP_NEW_GAME;
}

}  // namespace
