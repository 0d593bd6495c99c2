// The error box (72) and the notice box (73) as the front end and the
// battle show them: the popup's width by its text, the default text, the
// pending message used once by the error box and kept by the notice box,
// the battle's form that lists the message line by line, every way out
// back to the caller, and the panel manager's fallback to the error box.
#include <string>

#include "screens/ingame/message_boxes.h"
#include "tests/screens/ingame_fixture.h"
#include "ui/lists/drop_down.h"
#include "ui/text/text_measure.h"

using namespace ingametest;

namespace {

// These tests open the error box and the notice box through the panel manager, leave them by key
// and check where control goes next. The text travels through PanelManager.pendingErrorText: a
// test sets it, Open builds the box from it, Press closes the board and End hands over to the
// screen in NextPanelId. battleRunning picks the form of the error box, the small popup at 0 and
// the wide list at 1, so it has to be set before Open. Press must come before End, because End
// asserts that the board has finished.
constexpr i32 CALLER = 36;

using MessageBoxes = IngamePanels;

// A text at least `pixels` wide in the popup font.
std::string Text_Of_Width(i32 pixels) {
    // Grows one letter at a time, so the result may overshoot the wanted width by less than one
    // letter. The limit of 1000 characters ends the loop even if the font measures nothing.
    std::string text = "W";
    while (Font_StringWidth(MenuFont, text.c_str()) < pixels && text.size() < 1000) text += "W";
    return text;
}

TEST_F(MessageBoxes, ThePopupIsAsWideAsItsTextWithinItsLimits) {
    // Up to 181 pixels of text the popup is 262 wide. From 182 on it is the text plus 40, so 182
    // gives 222 and 759 gives 799, and 800 is the upper limit.
    const struct {
        i32 text, width;
    } cases[] = {{0, 262}, {181, 262}, {182, 222}, {400, 440}, {759, 799}, {760, 800}, {5000, 800}};
    for (const auto& c : cases) EXPECT_EQ(Error_Box_Width(c.text), c.width) << c.text;

    for (const std::string& message :
         {std::string("Bad map."), Text_Of_Width(300), Text_Of_Width(760)}) {
        SCOPED_TRACE(message);
        // Only the pointer is set here, so the string behind it has to live until Open has built
        // the box. The loop's message does.
        PanelManager.pendingErrorText = message.c_str();
        Control* root = Open(SCREEN_ERROR_BOX, CALLER);
        ASSERT_NE(root, nullptr);
        const i32 w = Error_Box_Width(Font_StringWidth(MenuFont, message.c_str()));
        EXPECT_EQ(root->Right() - root->Left() + 1, w);
        // Centred on a screen 800 wide: a popup of 262 starts at 269, one of 800 at 0.
        EXPECT_EQ(root->Left(), (800 - w) / 2);
        EXPECT_EQ(root->Top(), 246);
        EXPECT_EQ(root->Bottom() - root->Top() + 1, 108);
        Control* close = root->FindChildById(ID_PANEL_CLOSE);
        Control* ok = root->FindChildById(ID_PANEL_OK);
        ASSERT_NE(close, nullptr);
        ASSERT_NE(ok, nullptr);
        // Both buttons follow the width. At 262 the close button stands 241 from the left edge and
        // OK stands 118 from it.
        EXPECT_EQ(close->Left() - root->Left(), w - 21);
        EXPECT_EQ(ok->Left() - root->Left(), w / 2 - 13);
        // The label holds at most MAX_LABEL characters, so the longest text is compared by its
        // beginning only.
        EXPECT_EQ(Text_Of(root->FirstChild()), message.substr(0, MAX_LABEL));
        Press(PANEL_KEY_ENTER);
        End();
    }
}

TEST_F(MessageBoxes, TheErrorBoxUsesItsMessageOnceThenShowsTheDefault) {
    PanelManager.pendingErrorText = "The map cannot be read.";
    Control* root = Open(SCREEN_ERROR_BOX, CALLER);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Text_Of(root->FirstChild()), "The map cannot be read.");
    // The box takes the message when it opens, not when it closes, which is why the second Open
    // below finds none.
    EXPECT_EQ(PanelManager.pendingErrorText, nullptr);
    Press(PANEL_KEY_ENTER);
    End();
    EXPECT_EQ(NextPanelId, CALLER);

    root = Open(SCREEN_ERROR_BOX, CALLER);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Text_Of(root->FirstChild()), NO_ERROR_MESSAGE);
    EXPECT_EQ(Error_Box_Width(Font_StringWidth(MenuFont, NO_ERROR_MESSAGE)),
              root->Right() - root->Left() + 1);
}

TEST_F(MessageBoxes, InABattleTheErrorBoxListsItsMessageLineByLine) {
    battleRunning = 1;
    const std::string longPart(300, 'a');
    const std::string message = "First line\nsecond\n\n" + longPart;
    PanelManager.pendingErrorText = message.c_str();
    Control* root = Open(SCREEN_ERROR_BOX, CALLER);
    ASSERT_NE(root, nullptr);
    // In a battle the panel root is the board itself.
    EXPECT_EQ(root, Main_Board());
    EXPECT_STREQ(root->label, "ERROR");
    EXPECT_EQ(root->Top(), 50);
    EXPECT_EQ(root->Left(), (Screen_Width - 370) / 2);
    EXPECT_EQ(root->Right() - root->Left() + 1, 370);
    const std::vector<std::string> lines = Lines(root->FindChildById(ID_PANEL_LIST));
    // Stops the test before the fixed indexes below could read past the end of the list.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "First line");
    EXPECT_EQ(lines[1], "second");
    EXPECT_EQ(lines[2], " ");
    // The last part is cut to 256 characters and wrapped.
    std::string rest;
    // Wrapping splits the run of letters without adding or dropping any, so joining the pieces
    // gives back the first 256 of the 300.
    for (std::size_t i = 3; i < lines.size(); ++i) rest += lines[i];
    EXPECT_EQ(rest, longPart.substr(0, 256));
    // More than four lines means that the long part took at least two, so it really was wrapped.
    EXPECT_GT(lines.size(), 4u);
    Press(PANEL_KEY_ESCAPE);
    End();
    EXPECT_EQ(NextPanelId, CALLER);

    // The first box used up the message and battleRunning is still 1, so this one shows the
    // default text in the list form.
    root = Open(SCREEN_ERROR_BOX, CALLER);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Lines(root->FindChildById(ID_PANEL_LIST)),
              std::vector<std::string>{"Error message..."});
}

TEST_F(MessageBoxes, TheNoticeBoxIsTitledByTheMessageAndKeepsIt) {
    // The notice box has the same size and title in and out of a battle, unlike the error box.
    for (i32 battle : {0, 1}) {
        SCOPED_TRACE(battle);
        battleRunning = battle;
        PanelManager.pendingErrorText = "Saving failed.";
        Control* root = Open(SCREEN_NOTICE_BOX, 9);
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->label, "Saving failed.");
        EXPECT_EQ(root->Top(), 143);
        EXPECT_EQ(root->Right() - root->Left() + 1, 260);
        EXPECT_STREQ(PanelManager.pendingErrorText, "Saving failed.");
        Press(PANEL_KEY_ENTER);
        End();
        EXPECT_EQ(NextPanelId, 9);
        // The notice box leaves the message in place, so the test has to clear it to reach the
        // default title.
        PanelManager.pendingErrorText = nullptr;
        root = Open(SCREEN_NOTICE_BOX, 9);
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->label, "NOTICE");
        Press(PANEL_KEY_ESCAPE);
        End();
    }
}

TEST_F(MessageBoxes, EveryWayOutReturnsToTheCaller) {
    const struct {
        i32 screen, battle;
        i16 key;
        i32 result;
    } cases[] = {{SCREEN_ERROR_BOX, 0, PANEL_KEY_ENTER, ID_PANEL_OK},
                 {SCREEN_ERROR_BOX, 0, KEY_ONE, ID_PANEL_OK},
                 {SCREEN_ERROR_BOX, 0, PANEL_KEY_ESCAPE, ID_PANEL_CLOSE},
                 {SCREEN_ERROR_BOX, 1, PANEL_KEY_ENTER, ID_PANEL_OK},
                 {SCREEN_ERROR_BOX, 1, PANEL_KEY_ESCAPE, ID_PANEL_CLOSE},
                 {SCREEN_NOTICE_BOX, 0, KEY_ONE, ID_PANEL_OK},
                 {SCREEN_NOTICE_BOX, 1, PANEL_KEY_ESCAPE, ID_PANEL_CLOSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " battle " << c.battle << " key " << c.key);
        battleRunning = c.battle;
        ASSERT_NE(Open(c.screen, CALLER), nullptr);
        Press(c.key);
        // The result is read before End, since End removes the board that holds it.
        EXPECT_EQ(Main_Board()->result, c.result);
        End();
        EXPECT_EQ(Main_Board(), nullptr);
        EXPECT_EQ(NextPanelId, CALLER);
        EXPECT_EQ(NextPanelArgument, 0);
    }
    // Without a caller nothing follows: the battle goes on.
    battleRunning = 1;
    // Caller 0 stands for no caller, so End leaves NO_PANEL instead of a screen to open.
    ASSERT_NE(Open(SCREEN_ERROR_BOX, 0), nullptr);
    Press(PANEL_KEY_ENTER);
    End();
    EXPECT_EQ(NextPanelId, NO_PANEL);
}

TEST_F(MessageBoxes, AScreenThatCannotBeBuiltFallsBackToTheErrorBox) {
    // A screen whose create function fails after leaving its reason.
    static const i32 FAILING = 95;
    // The create function leaves its reason and returns null, which makes the manager open the
    // error box in its place with that reason as the text.
    Register_Screen(
        FAILING,
        [](i32) -> Control* {
            PanelManager.pendingErrorText = "That map cannot be played.";
            return nullptr;
        },
        [] {});
    // Stands in for a screen that is already open. Open is given caller 0 below, so the CALLER
    // found at the end can only come from here.
    PanelManager.currentId = CALLER;
    Control* root = Open(FAILING, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(PanelManager.currentId, SCREEN_ERROR_BOX);
    EXPECT_EQ(Text_Of(root->FirstChild()), "That map cannot be played.");
    // Its OK goes back to the screen that was open.
    Press(PANEL_KEY_ENTER);
    End();
    EXPECT_EQ(NextPanelId, CALLER);
    // The table is global and the fixture resets only the rows of its own panels, so this row is
    // emptied by hand for later tests.
    ScreenTable[FAILING] = ScreenRow{};
}

}  // namespace
