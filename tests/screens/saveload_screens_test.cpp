// The load screens (3, 82) and the save screen (9) on the real panel
// manager over a SAVE folder of the test's own: the games listed in the
// folder's order with the first chosen, the scroll arrow against the wheel,
// what follows load and back, a file that is no saved game, the battle's
// form of each board, a listed name taken into the name field, the keys
// that save and the one that types, and the notices of a failed save.
#include "screens/saveload/saveload_screens.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "screens/ingame/message_boxes.h"
#include "screens/popup/message_popup.h"
#include "tests/screens/ingame_fixture.h"
#include "ui/edit/edit_box.h"
#include "ui/lists/tree_helpers.h"

using namespace ingametest;

namespace {

namespace fs = std::filesystem;

// Enter and Escape are the in-game fixture's.
constexpr i16 KEY_1 = 2, KEY_2 = 3, KEY_3 = 4;
// Modifier bits of an input event. On the save screen a digit key acts as a command only together
// with one of these; alone it types.
constexpr i16 LEFT_CTRL = 0x008, LEFT_ALT = 0x020;
// The in-game menu, which opens 82 and 9 in a game.
constexpr i32 CALLER = 57;

// The order here does not matter, because Load_Texts sorts these rows together with the in-game
// ones.
const std::vector<std::pair<i32, const char*>> SAVELOAD_TEXTS = {
    {TEXT_HELP_INGAME_LOAD_BACK, "Back to the game"},
    {TEXT_HELP_SAVE_BACK, "Back without saving"},
    {TEXT_HELP_LOAD_BACK, "Back"},
    {TEXT_HELP_LOAD, "Load the chosen game"},
    {TEXT_LOAD_SCREEN, "LOAD A GAME"},
    {TEXT_HELP_SAVE, "Save the game"},
    {TEXT_SAVE_SCREEN, "SAVE THE GAME"},
    {TEXT_SAVE_FAILED, "The game could not be saved."},
    {TEXT_NOT_A_SAVED_GAME, "This is not a saved game of this version."},
    {TEXT_LOAD_FAILED, "The saved game cannot be loaded."},
};

// A test writes files into SAVE, opens a screen, and feeds it events through the pending queue,
// which Run_Input works off at once. A key or button that ends the screen only marks the board
// finished, which Closed tells. Finish then takes the board down and returns the panel asked for
// next, and another PanelManagerStartPanel opens that one. Open_Frame is used for the front-end
// load screen, the inherited Open for the rest.
class SaveLoadScreens : public IngamePanels {
  protected:
    void SetUp() override {
        IngamePanels::SetUp();
        Load_Texts();
        // The rows are blanked first, so what the tests find in them was put there by the two
        // installs below.
        for (i32 id :
             {SCREEN_LOAD_GAME, SCREEN_LOAD_IN_GAME, SCREEN_SAVE_GAME, SCREEN_MESSAGE_POPUP})
            ScreenTable[id] = ScreenRow{};
        Install_SaveLoad_Screens();
        Install_Popups();
        // Files of an earlier test would appear in the list and change which line is first.
        // Removing a folder that does not exist is no error.
        fs::remove_all("SAVE");
        fs::create_directory("SAVE");
        PanelManager.pendingErrorText = nullptr;
    }
    void TearDown() override {
        Clear_Ctrl_Table();
        // Several tests end with their board still open, so closing it has not released the list.
        SaveList_Free();
        PanelManager.pendingErrorText = nullptr;
        IngamePanels::TearDown();
    }
    static void Load_Texts() {
        std::vector<std::pair<i32, const char*>> rows = Ingame_Texts();
        rows.insert(rows.end(), SAVELOAD_TEXTS.begin(), SAVELOAD_TEXTS.end());
        // Pairs compare by id first, so the table ends up in rising id order whichever of the two
        // lists a row came from.
        std::sort(rows.begin(), rows.end());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            errorMsgList[i].id = rows[i].first;
            std::snprintf(errorMsgList[i].text, sizeof errorMsgList[i].text, "%s", rows[i].second);
        }
        ErrorMsgCount = static_cast<i32>(rows.size());
    }
    // The default bytes are plain text, so such a file is listed by its name but refused when it
    // is loaded. The temporary stream closes at the end of the statement, so the file is complete
    // before a screen scans the folder.
    static void Write(const std::string& name, const std::string& bytes = "no saved game") {
        std::ofstream("SAVE/" + name, std::ios::binary) << bytes;
    }
    static Control* Board() { return Main_Board(); }
    // Starts the screen as the pump does; its board.
    static Control* Open_Frame(i32 id, i32 caller) {
        SetNextPanel(id, caller);
        return PanelManagerStartPanel() ? Main_Board() : nullptr;
    }
    static Control* Find(u16 id) { return FindCtrl(Main_Board(), id); }
    static Control* List() { return Find(ID_SAVELOAD_LIST); }
    static EditControl* Field() { return static_cast<EditControl*>(Find(ID_SAVELOAD_NAME)); }
    // The name exists twice while the field is open: in the field's picture, read here, and in the
    // edit box, read by Box_Text. Tests compare both.
    static std::string Field_Text() {
        return static_cast<const TextPicture*>(Field()->picture)->text;
    }
    // Needs an open edit box. It is null once a click elsewhere has closed it.
    static std::string Box_Text() {
        char text[SAVELOAD_NAME_SIZE] = {};
        Field()->editBox->GetText(text, sizeof text);
        return text;
    }
    // Counts from 0 and gives null past the end of the list.
    static Control* Line(i32 n) {
        Control* c = List()->FirstChild();
        for (; c && n > 0; --n) c = c->next;
        return c;
    }
    // With no line checked there is no picture to read, so a marker text is returned that differs
    // from the test files' names.
    static std::string Chosen() {
        const Control* line = Find_Checked_Item(List());
        return line ? static_cast<const TextPicture*>(line->picture)->text : "<none>";
    }
    // Escape is sent as a close event without key or modifiers; every other key goes as a key
    // event.
    static void Press(i16 key, i16 modifiers = 0) {
        InputEvent e;
        if (key == PANEL_KEY_ESCAPE) {
            e.kind = IK_CLOSE;
        } else {
            e.kind = IK_KEY;
            e.key = key;
            e.modifiers = modifiers;
        }
        frametest::pending.push_back(e);
        Run_Input();
    }
    // Types the characters into the focused box as the window procedure
    // does, each followed by its key.
    static void Type(const std::string& text) {
        for (char ch : text) {
            // Checked for each character, since the key sent for the one before may have closed
            // the board. The ASSERT leaves only this helper, not the test that called it.
            ASSERT_NE(Focused_Edit_Box, nullptr);
            Focused_Edit_Box->PutChar(static_cast<u8>(ch), GCS_RESULT);
            // Only 3 sends its real key, because that is the one the save screen could take for
            // its save command. Other characters send key 0.
            Press(ch == '3' ? KEY_3 : 0);
        }
    }
    // Press and release are queued together and handled in one run.
    static void Click_At(i32 x, i32 y) {
        frametest::pending.push_back(uitest::Event(IK_LEFT_DOWN, x, y));
        frametest::pending.push_back(uitest::Event(IK_LEFT_UP, x, y));
        Run_Input();
    }
    static bool Closed() { return Board() && Board()->state == PANEL_FINISHED; }
    // Ends the closed board; the screen requested next.
    static i32 Finish() {
        // The request is read after the board is gone. It is NO_PANEL when the screen asked for
        // nothing, which means back to the battle.
        End();
        EXPECT_EQ(Main_Board(), nullptr);
        return NextPanelId;
    }
    static i32 Line_Top() { return List()->FirstChild()->Top(); }
};

TEST_F(SaveLoadScreens, TheLoadScreenListsTheFolderInItsOrderWithTheFirstChosen) {
    // Written out of order and in mixed case. Plain byte order would put C.SAV before b.sav; the
    // list ignores case for sorting but keeps the spelling. notes.txt is left out.
    for (const char* name : {"C.SAV", "A.SAV", "b.sav"}) Write(name);
    Write("notes.txt");
    // Old text shows that opening clears the name; only a load fills it again.
    std::strcpy(Load_Name, "old");
    ASSERT_NE(Open_Frame(SCREEN_LOAD_GAME, 1), nullptr);
    EXPECT_EQ(Lines(List()), (std::vector<std::string>{"A.SAV", "b.sav", "C.SAV"}));
    EXPECT_EQ(Chosen(), "A.SAV");
    EXPECT_STREQ(Load_Name, "");
    // The window stands in the shared frame's side frame.
    Control* window = Find(ID_SAVELOAD_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, Board());
    EXPECT_EQ(window->Left(), 414);
    EXPECT_EQ(window->Top(), 150);
    EXPECT_NE(Find(CMD_OPTIONS), nullptr) << "the main-menu column stays usable";
    // Packs the three modes into one number, here 1, 2, 1, so that a single comparison covers
    // them.
    EXPECT_EQ(Front_End_Modes[0] * 100 + Front_End_Modes[1] * 10 + Front_End_Modes[2], 121);

    Press(PANEL_KEY_ENTER);
    ASSERT_TRUE(Closed());
    EXPECT_STREQ(Load_Name, "A.SAV");
    Finish();
    EXPECT_EQ(SaveList_Count(), 0) << "the list is released";
}

TEST_F(SaveLoadScreens, AFileThatIsNoSavedGameOpensPopup50WhoseOkReturnsToTheMainMenu) {
    Write("A.SAV");
    Write("B.SAV");
    ASSERT_NE(Open_Frame(SCREEN_LOAD_GAME, 1), nullptr);
    // The second line is chosen so that the name checked below cannot come from the first line,
    // which is chosen by default.
    Click(Line(1));
    EXPECT_EQ(Chosen(), "B.SAV");
    Press(KEY_2);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Finish(), SCREEN_MESSAGE_POPUP);
    // The argument tells the popup where its OK leads. The popup itself is opened by the next
    // start, without another request.
    EXPECT_EQ(NextPanelArgument, SCREEN_MAIN_MENU);
    EXPECT_STREQ(Load_Name, "B.SAV");
    EXPECT_STREQ(Popup_Message, GetErrorMsg(TEXT_NOT_A_SAVED_GAME));
    EXPECT_STREQ(Popup_Button_Help, "OK");
    EXPECT_STREQ(Popup_Cancel_Help, "");
    // The refused file must not start a game, so the loop state stays as it was.
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);

    ASSERT_EQ(PanelManagerStartPanel(), 1);
    Click(Find(ID_POPUP_OK));
    EXPECT_EQ(Finish(), SCREEN_MAIN_MENU);
}

TEST_F(SaveLoadScreens, BackAndMainMenuButtonsLeaveTheLoadScreen) {
    Write("A.SAV");
    const struct {
        const char* how;
        i16 key;
        u16 button;
        i32 next;
    } cases[] = {
        {"1", KEY_1, 0, SCREEN_MAIN_MENU},
        {"Esc", PANEL_KEY_ESCAPE, 0, SCREEN_MAIN_MENU},
        {"back", 0, ID_SAVELOAD_BACK, SCREEN_MAIN_MENU},
        {"options", 0, CMD_OPTIONS, SCREEN_OPTIONS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_NE(Open_Frame(SCREEN_LOAD_GAME, 1), nullptr);
        // A case with button 0 is done by its key, the others by a click. The screen is opened
        // anew each round because each way closes it.
        if (c.button)
            Click(Find(c.button));
        else
            Press(c.key);
        ASSERT_TRUE(Closed());
        EXPECT_EQ(Finish(), c.next);
    }
    // None of the ways out takes over the chosen name, although A.SAV was chosen each time.
    EXPECT_STREQ(Load_Name, "");
}

TEST_F(SaveLoadScreens, AnEmptyFolderGivesAnEmptyListAndLoadDoesNothing) {
    // SetUp made the folder; it is removed again so that opening the screen has to create it.
    fs::remove_all("SAVE");
    ASSERT_NE(Open_Frame(SCREEN_LOAD_GAME, 1), nullptr);
    EXPECT_TRUE(fs::is_directory("SAVE")) << "the scan makes the folder";
    EXPECT_EQ(List()->FirstChild(), nullptr);
    // With no line to choose, Enter is ignored and the board stays open.
    Press(PANEL_KEY_ENTER);
    EXPECT_FALSE(Closed());
}

TEST_F(SaveLoadScreens, TheScrollDownArrowScrollsTheListLikeTheWheel) {
    // Sixteen files, A.SAV to P.SAV, give the list something to scroll.
    for (char c = 'A'; c <= 'P'; ++c) Write(std::string(1, c) + ".SAV");
    ASSERT_NE(Open_Frame(SCREEN_LOAD_GAME, 1), nullptr);
    const i32 top = Line_Top();
    const Control* list = List();
    // The wheel event carries a position, so it is placed in the middle of the list.
    InputEvent wheel = uitest::Event(IK_WHEEL, (list->Left() + list->Right()) / 2,
                                     (list->Top() + list->Bottom()) / 2);
    // One wheel notch towards the user. The lines move up, so the first one's top gets smaller.
    wheel.param = -120;
    frametest::pending.push_back(wheel);
    Run_Input();
    const i32 wheeled = Line_Top();
    EXPECT_LT(wheeled, top);
    // Opening the screen again brings the list back to its start, so the arrow is measured from
    // the same place as the wheel.
    Close_Panel(Main_Board());

    ASSERT_NE(Open_Frame(SCREEN_LOAD_GAME, 1), nullptr);
    Click(Find(ID_SAVELOAD_SCROLL_DOWN));
    EXPECT_EQ(Line_Top(), wheeled);
    Click(Find(ID_SAVELOAD_SCROLL_UP));
    EXPECT_EQ(Line_Top(), top);
    // Scrolling moves the lines but not the choice.
    EXPECT_EQ(Chosen(), "A.SAV");
}

TEST_F(SaveLoadScreens, OutsideABattleScreens82And9SitOnAFullScreen) {
    const struct {
        i32 screen;
        i32 label;
    } cases[] = {{SCREEN_LOAD_IN_GAME, TEXT_LOAD_SCREEN}, {SCREEN_SAVE_GAME, TEXT_SAVE_SCREEN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        Control* window = Open(c.screen, CALLER);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window, Board());
        // Right and bottom are the last pixels inside the board, hence the + 1.
        EXPECT_EQ(Board()->Right() - Board()->Left() + 1, 800);
        EXPECT_EQ(Board()->Bottom() - Board()->Top() + 1, 600);
        EXPECT_STREQ(Board()->label, GetErrorMsg(c.label));
        // A window 370 wide, centred on 800: its left edge is at 215.
        EXPECT_EQ(window->Left(), (800 - 370) / 2);
        EXPECT_EQ(window->Top(), 50);
        EXPECT_EQ(Front_End_Modes[0] * 100 + Front_End_Modes[1] * 10 + Front_End_Modes[2], 121);
        Close_Panel(Main_Board());
    }
}

TEST_F(SaveLoadScreens, DuringABattleEachScreenIsItsWindowAlone) {
    battleRunning = 1;
    Write("A.SAV");
    for (i32 screen : {SCREEN_LOAD_GAME, SCREEN_LOAD_IN_GAME, SCREEN_SAVE_GAME}) {
        SCOPED_TRACE(screen);
        // Cleared each round so that the modes read below were set by this screen, not by the one
        // before. The 11 stands for 0, 1, 1.
        Set_Front_End_Modes(0, 0, 0);
        Control* window = Open(screen, 0);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, Board());
        EXPECT_EQ(window->id, ID_SAVELOAD_WINDOW);
        EXPECT_EQ(Lines(List()), std::vector<std::string>{"A.SAV"});
        EXPECT_EQ(Front_End_Modes[0] * 100 + Front_End_Modes[1] * 10 + Front_End_Modes[2], 11);
        // Back with argument 0 returns to the battle: nothing is requested.
        Press(PANEL_KEY_ESCAPE);
        ASSERT_TRUE(Closed());
        EXPECT_EQ(Finish(), NO_PANEL);
    }
}

TEST_F(SaveLoadScreens, AFailedLoadInABattleShowsNotice73With28152) {
    battleRunning = 1;
    Write("A.SAV");
    ASSERT_NE(Open(SCREEN_LOAD_IN_GAME, CALLER), nullptr);
    EXPECT_EQ(Chosen(), "A.SAV");
    Click(Find(ID_SAVELOAD_LOAD));
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Finish(), SCREEN_NOTICE_BOX);
    // The caller is handed along: screen 82 passes it to the notice as its argument, and the
    // notice's Enter requests it.
    EXPECT_EQ(NextPanelArgument, CALLER);
    EXPECT_STREQ(PanelManager.pendingErrorText, GetErrorMsg(TEXT_LOAD_FAILED));
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    // The notice shows the text and goes back to the in-game menu.
    ASSERT_EQ(PanelManagerStartPanel(), 1);
    EXPECT_STREQ(Panel_Root_Of(Board())->label, GetErrorMsg(TEXT_LOAD_FAILED));
    Press(PANEL_KEY_ENTER);
    EXPECT_EQ(Finish(), CALLER);

    // Opened without a caller, the notice returns to the battle.
    ASSERT_NE(Open(SCREEN_LOAD_IN_GAME, 0), nullptr);
    Press(PANEL_KEY_ENTER);
    // The same failure with caller 0: the notice gets 0 in turn and requests nothing when it
    // closes.
    EXPECT_EQ(Finish(), SCREEN_NOTICE_BOX);
    ASSERT_EQ(PanelManagerStartPanel(), 1);
    Press(PANEL_KEY_ENTER);
    EXPECT_EQ(Finish(), NO_PANEL);
}

TEST_F(SaveLoadScreens, AClickedLineFillsTheNameFieldAndItsOpenEditBox) {
    battleRunning = 1;
    Write("A.SAV");
    Write("B.SAV");
    std::strcpy(Save_Name, "old");
    ASSERT_NE(Open(SCREEN_SAVE_GAME, 0), nullptr);
    EXPECT_STREQ(Save_Name, "");
    EXPECT_EQ(Field_Text(), "");
    ASSERT_NE(Field()->editBox, nullptr) << "the name field is open for typing";
    // Unlike the load screens, the save screen starts with no line chosen, so the name stays empty
    // until one is typed or clicked.
    EXPECT_EQ(Chosen(), "<none>");

    Control* line = Line(1);
    const InputEvent press = uitest::Event(IK_LEFT_DOWN, line->Left() + 1, line->Top() + 1);
    // The callback is called directly, with a press one pixel inside the line. The name has to
    // reach four places: both name buffers, the field's picture and the open edit box.
    ASSERT_EQ(Save_Line_Callback(&press, line, CODE_PASS), 1);
    EXPECT_STREQ(Save_Name, "B.SAV");
    EXPECT_STREQ(Save_Line_Name, "B.SAV");
    EXPECT_EQ(Field_Text(), "B.SAV");
    EXPECT_EQ(Box_Text(), "B.SAV");

    // A press outside the line changes nothing.
    const InputEvent outside = uitest::Event(IK_LEFT_DOWN, line->Left() + 1, line->Bottom() + 40);
    // The first line is passed on purpose: if the press were accepted, A.SAV would replace B.SAV
    // and the check would fail.
    Save_Line_Callback(&outside, Line(0), CODE_PASS);
    EXPECT_EQ(Field_Text(), "B.SAV");

    // On the board, a click on the first line puts its name in the field.
    Click(Line(0));
    EXPECT_EQ(Chosen(), "A.SAV");
    EXPECT_EQ(Field_Text(), "A.SAV");
    EXPECT_STREQ(Save_Name, "A.SAV");
}

TEST_F(SaveLoadScreens, ThreeTypesADigitAndCtrl3OrEnterSaves) {
    battleRunning = 1;
    const struct {
        const char* how;
        i16 key;
        i16 modifiers;
    } cases[] = {
        {"Ctrl+3", KEY_3, LEFT_CTRL}, {"Alt+3", KEY_3, LEFT_ALT}, {"Enter", PANEL_KEY_ENTER, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_NE(Open(SCREEN_SAVE_GAME, 0), nullptr);
        // A slash keeps the name out of the folder: the save is refused.
        Type("a/3");
        EXPECT_FALSE(Closed()) << "a plain 3 is typed";
        EXPECT_EQ(Field_Text(), "a/3");
        // The same key that typed a 3 a moment ago now saves, because of the modifier. Enter needs
        // none.
        Press(c.key, c.modifiers);
        ASSERT_TRUE(Closed());
        EXPECT_EQ(Finish(), SCREEN_NOTICE_BOX);
        EXPECT_STREQ(Save_Name, "a/3");
        // A refused save names the save screen as the place the notice returns to, whatever caller
        // opened it.
        EXPECT_EQ(NextPanelArgument, SCREEN_SAVE_GAME);
    }
    ASSERT_NE(Open(SCREEN_SAVE_GAME, 0), nullptr);
    Press(KEY_1);
    EXPECT_FALSE(Closed()) << "a plain 1 is typed too";
    // With Ctrl the 1 is the way back. Caller 0 means that no further panel is requested.
    Press(KEY_1, LEFT_CTRL);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Finish(), NO_PANEL);
    EXPECT_TRUE(fs::is_empty("SAVE")) << "nothing was written";
}

TEST_F(SaveLoadScreens, AFailedSaveShowsNotice73AndReturnsTo9WithTheListRebuilt) {
    battleRunning = 1;
    Write("A.SAV");
    // The edit box holds what its width shows; the field holds 256
    // characters, and a name of 226 is refused like one that leaves the
    // folder, without stopping the game.
    const std::string tooLong(226, 'n');
    for (const std::string& name : {tooLong, std::string("../outside"), std::string("")}) {
        // The traces read 226, 10 and 0, the lengths of the three refused names.
        SCOPED_TRACE(name.size());
        ASSERT_NE(Open(SCREEN_SAVE_GAME, 0), nullptr);
        const Control* list = List();
        // Two pixels above the list's bottom edge, below its only line, so the click takes the
        // focus from the field without choosing a name.
        Click_At((list->Left() + list->Right()) / 2, list->Bottom() - 2);
        ASSERT_EQ(Field()->editBox, nullptr) << "a click elsewhere closes the box";
        // With the box closed the text can be put straight into the field's picture, past the
        // limit set by the box's width, and Enter takes the name from there.
        static_cast<TextPicture*>(Field()->picture)->SetText(name.c_str());
        Press(PANEL_KEY_ENTER);
        ASSERT_TRUE(Closed());
        EXPECT_EQ(Finish(), SCREEN_NOTICE_BOX);
        EXPECT_EQ(std::string(Save_Name), name);
        EXPECT_EQ(NextPanelArgument, SCREEN_SAVE_GAME);
        EXPECT_STREQ(PanelManager.pendingErrorText, GetErrorMsg(TEXT_SAVE_FAILED));
        EXPECT_EQ(SaveList_Count(), 0);

        // Added while the notice is pending. It can appear in the list only if the save screen
        // scans the folder again when it returns.
        Write("B.SAV");
        ASSERT_EQ(PanelManagerStartPanel(), 1);
        EXPECT_STREQ(Panel_Root_Of(Board())->label, GetErrorMsg(TEXT_SAVE_FAILED));
        Press(PANEL_KEY_ENTER);
        EXPECT_EQ(Finish(), SCREEN_SAVE_GAME);
        ASSERT_EQ(PanelManagerStartPanel(), 1);
        EXPECT_EQ(Lines(List()), (std::vector<std::string>{"A.SAV", "B.SAV"}));
        // Closing the board and removing B.SAV gives the next name the same start, with A.SAV
        // alone in the folder.
        Close_Panel(Main_Board());
        fs::remove("SAVE/B.SAV");
    }
    EXPECT_EQ(fs::directory_iterator("SAVE")->path().filename(), "A.SAV");
}

TEST_F(SaveLoadScreens, TheInitCallbacksRefuseABoardWithoutItsParts) {
    const ControlDesc bare = Plain_Desc(0, CT_CONTAINER, PT_NONE, 0, 0, 100, 100);
    std::unique_ptr<Control> root(bare.CreateControl(0));
    // A missing board is refused, and so is one that lacks the controls the callback looks for.
    EXPECT_EQ(Load_List_Init(&bare, nullptr), 0);
    EXPECT_EQ(Load_List_Init(&bare, root.get()), 0);
    EXPECT_EQ(Save_List_Init(&bare, root.get()), 0);
    // The load list is tried in both forms, since a battle changes how its board is laid out.
    battleRunning = 1;
    EXPECT_EQ(Load_List_Init(&bare, root.get()), 0) << "no list";
    // The load screen's window has no name field: the save screen refuses it.
    ASSERT_NE(Open(SCREEN_LOAD_IN_GAME, 0), nullptr);
    EXPECT_EQ(Save_List_Init(nullptr, Board()), 0);
    // The same board and the same null description are accepted here, so the refusal above comes
    // from the missing name field.
    EXPECT_EQ(Load_List_Init(nullptr, Board()), 1);
}

}  // namespace
