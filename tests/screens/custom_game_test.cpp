// Screen 36, the custom game against the computer, driven through the panel
// manager from the main menu: the map folder's list, start into the
// skirmish room, the error box for a map the check refuses, where each
// result leads, the hot keys and the player's name.
#include <filesystem>

#include "screens/ingame/message_boxes.h"
#include "tests/screens/custom_game_fixture.h"
#include "ui/edit/text_field.h"

using namespace customtest;

namespace {

// Scan codes for Key. On this screen 1 and 2 do nothing without a modifier, while Esc, Enter and
// F4 act alone.
constexpr i16 SCAN_ESC = 1, SCAN_1 = 2, SCAN_2 = 3, SCAN_ENTER = 28, SCAN_F4 = 62;
constexpr i16 LEFT_CTRL = 8, LEFT_ALT = 32;

// Tests drive the screen by input and by the panel manager: a key or click closes the board with a
// result, then Turn runs that board's exit and starts the screen it asked for. Turn insists that
// an open board is already closed, so the closing input must come first.
class CustomGame : public CustomGameTest {
  protected:
    void SetUp() override {
        CustomGameTest::SetUp();
        // Beside the demo's maps: a second file name in lower case, one the
        // check refuses and a file that is no map.
        dir.write("Map/a.map", dir.read("Map/DEMO.MAP"));
        // The name alone gets this file into the list; its content is refused only when the game
        // is started.
        dir.write("Map/B.MAP", "not a map");
        dir.write("Map/notes.txt", "");
    }
    // From the main menu through its skirmish key to screen 36.
    void From_Main_Menu() {
        // F4 only closes the main menu's board. The custom game screen exists after Turn has ended
        // that panel and started the next.
        Open(SCREEN_MAIN_MENU);
        Key(SCAN_F4);
        ASSERT_TRUE(Board_Closed());
        Turn();
        ASSERT_EQ(PanelManager.currentId, SCREEN_CUSTOM_GAME);
    }
    // Works on the open list and needs the upper-case text of the line. Click moves the driven
    // clock on by 1000 first, so two choices in a row are not taken for a double click.
    void Choose(const std::string& map) {
        Control* line = Line(map);
        ASSERT_NE(line, nullptr) << map;
        Click(line);
        ASSERT_EQ(Marked(), map);
    }
};

TEST_F(CustomGame, TheSkirmishCommandListsTheMapFolderUpperCasedAndMarksTheFirst) {
    From_Main_Menu();
    EXPECT_EQ(Net_Setup.connectionKind, CONNECT_COMPUTER);
    const std::vector<std::string> lines = Lines();
    // At least three, as the demo's folder may hold more maps; those are checked only by their
    // file name below. The fatal check also guards the three indexed reads.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "A.MAP");
    EXPECT_EQ(lines[1], "B.MAP");
    EXPECT_EQ(lines[2], "DEMO.MAP");
    for (const std::string& line : lines) EXPECT_TRUE(Is_Map_File_Name(line.c_str())) << line;
    EXPECT_EQ(Marked(), "A.MAP");
    // The marking ran the selection: a screen without information list
    // keeps the line's text as the map.
    EXPECT_STREQ(Setup_Buffers.mapPath, "A.MAP");
    EXPECT_STREQ(Setup_Buffers.gameName, "Player1");
    EXPECT_STREQ(Setup_Buffers.playerName, "Player1");
}

TEST_F(CustomGame, ThePanelTakesTheSideFrameInTheSharedLayout) {
    From_Main_Menu();
    // Screen positions, the children written as the panel's corner plus an offset: the list starts
    // at 414 + 104 = 518 and 150 + 173 = 323.
    struct Place {
        u16 id;
        i32 x, y, w, h;
    } places[] = {
        {ID_CONNECT_PANEL, 414, 150, 367, 375},
        {ID_CONNECT_LIST, 414 + 104, 150 + 173, 250, 96},
        {ID_CONNECT_EXIT, 414 + 79, 150 + 324, 26, 26},
        {ID_CONNECT_HOST, 414 + 199, 150 + 324, 26, 26},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        const Control* c = FindCtrl(Main_Board(), p.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Left(), p.x);
        EXPECT_EQ(c->Top(), p.y);
        // Right and Bottom are the last pixels inside the control, hence the + 1: a panel 367 wide
        // from 414 ends at 780.
        EXPECT_EQ(c->Right() - c->Left() + 1, p.w);
        EXPECT_EQ(c->Bottom() - c->Top() + 1, p.h);
    }
    EXPECT_NE(FindCtrl(Main_Board(), ID_CONNECT_SCROLL_BAR), nullptr);
    // The frame's main-menu column stays usable beside the panel.
    EXPECT_NE(FindCtrl(Main_Board(), CMD_CAMPAIGN), nullptr);
}

TEST_F(CustomGame, StartOnAValidMapOpensTheSkirmishRoomAndBackComesHere) {
    From_Main_Menu();
    Choose("DEMO.MAP");
    Key(SCAN_ENTER);
    ASSERT_TRUE(Board_Closed());
    Turn();
    // The argument is the calling screen, which the room needs to find its way back; the empty
    // text shows that no error was pending.
    EXPECT_EQ(opened, (std::vector<Opened>{{CUSTOM_TO_SKIRMISH_ROOM, SCREEN_CUSTOM_GAME, ""}}));
    // Selecting a line left only its text here; starting the game turns it into folder plus file
    // name.
    EXPECT_STREQ(Setup_Buffers.mapPath, ".\\Map\\DEMO.MAP");
    EXPECT_STREQ(Setup_Buffers.mapName, "DEMO.MAP");
    EXPECT_STREQ(Setup_Buffers.gameName, "Player1");

    Main_Board()->SetState(STATE_CLOSED, CODE_CLOSED);
    Turn();
    EXPECT_EQ(PanelManager.currentId, SCREEN_CUSTOM_GAME);
    // The screen is built anew on return, so the mark is on the first map and not on DEMO.MAP
    // chosen before.
    EXPECT_EQ(Marked(), "A.MAP");
}

TEST_F(CustomGame, AMapTheCheckRefusesShowsTheErrorBoxThenThisScreen) {
    From_Main_Menu();
    Choose("B.MAP");
    Key(SCAN_ENTER);
    Turn();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (Opened{SCREEN_ERROR_BOX, SCREEN_CUSTOM_GAME, GetErrorMsg(28207)}));
    // Two empty texts would also compare equal above, so this makes sure that the message really
    // was in the table.
    EXPECT_NE(opened[0].pendingText, "");
    // The text stays pending while the box is open.
    EXPECT_EQ(PanelManager.pendingErrorText, GetErrorMsg(TEXT_MAP_NOT_VALID));
    Main_Board()->SetState(STATE_CLOSED, CODE_CLOSED);
    Turn();
    EXPECT_EQ(PanelManager.currentId, SCREEN_CUSTOM_GAME);
    EXPECT_EQ(Marked(), "A.MAP");
}

// Whether a control of the tree shows text.
bool Shows(Control* c, const std::string& text) {
    // The whole text must match; a control that merely contains it does not count.
    if (text == MapBrowser_LineText(c)) return true;
    // Only containers are searched further, so the recursion ends at every other kind of control.
    if (c->type != CT_CONTAINER) return false;
    for (Control* child = c->FirstChild(); child; child = child->next)
        if (Shows(child, text)) return true;
    return false;
}

TEST_F(CustomGame, TheGamesErrorBoxShowsTheRefusalAndOkComesBackHere) {
    Register_Screen(SCREEN_ERROR_BOX, Create_Error_Message_Panel,
                    [] { Flush_Message_Box_Panel(); });
    From_Main_Menu();
    Choose("B.MAP");
    Key(SCAN_ENTER);
    Turn();
    ASSERT_EQ(PanelManager.currentId, SCREEN_ERROR_BOX);
    EXPECT_EQ(PanelManager.currentArgument, SCREEN_CUSTOM_GAME);
    EXPECT_TRUE(Shows(Main_Board(), GetErrorMsg(TEXT_MAP_NOT_VALID)));
    Key(SCAN_ENTER);
    ASSERT_TRUE(Board_Closed());
    Turn();
    EXPECT_EQ(PanelManager.currentId, SCREEN_CUSTOM_GAME);
    EXPECT_EQ(Marked(), "A.MAP");
}

TEST_F(CustomGame, EachResultLeadsWhereTheScreenTableSays) {
    // Made in the working directory, where the folder .\Empty of the last row looks for it.
    std::filesystem::create_directory("Empty");
    struct Row {
        const char* what;
        i32 result;
        const char* folder;  // null: the main menu's
        i32 next, argument, loopState;
    } rows[] = {
        {"exit", ID_CONNECT_EXIT, nullptr, SCREEN_MAIN_MENU, 0, LOOP_NEW_GAME},
        {"confirm", ID_CONNECT_CONFIRM, nullptr, CUSTOM_TO_NETWORK_MENU, 0, LOOP_NEW_GAME},
        {"options command", CMD_OPTIONS, nullptr, SCREEN_OPTIONS, 0, LOOP_NEW_GAME},
        {"campaign command", CMD_CAMPAIGN, nullptr, SCREEN_CAMPAIGN, 0, LOOP_NEW_GAME},
        {"frame's exit", ID_FRAME_EXIT, nullptr, NO_PANEL, 0, LOOP_QUIT},
        {"unknown id", 4321, nullptr, SCREEN_CUSTOM_GAME, 0, LOOP_NEW_GAME},
        {"start without a map", ID_CONNECT_HOST, ".\\Empty", SCREEN_CUSTOM_GAME, 0, LOOP_NEW_GAME},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The frame's exit sets LOOP_QUIT, which would otherwise carry over into the next row.
        GameLoopState = LOOP_NEW_GAME;
        Open(SCREEN_CUSTOM_GAME);
        if (r.folder) {
            // The list is filled when the screen opens, so a changed folder shows only after
            // closing and opening again.
            std::strcpy(Net_Setup.mapFolder, r.folder);
            Close_Panel(Main_Board());
            Open(SCREEN_CUSTOM_GAME);
            EXPECT_TRUE(Lines().empty());
            EXPECT_EQ(Marked(), "");
            Click(FindCtrl(Main_Board(), ID_CONNECT_HOST));
            EXPECT_STREQ(Setup_Buffers.mapPath, "");
        } else {
            // Sets the result directly, so that ids without a control on the board, such as 4321,
            // can be tried too.
            Main_Board()->result = r.result;
            Main_Board()->SetState(STATE_CLOSED, CODE_CLOSED);
        }
        ASSERT_TRUE(Board_Closed());
        EXPECT_EQ(Main_Board()->result, r.result);
        // Only the first half of Turn: the exit runs and leaves its request in NextPanelId, where
        // it can be read before any screen starts.
        PanelManagerEndPanel();
        EXPECT_EQ(NextPanelId, r.next);
        EXPECT_EQ(NextPanelArgument, r.argument);
        EXPECT_EQ(GameLoopState, r.loopState);
        EXPECT_TRUE(opened.empty());
        NextPanelId = NO_PANEL;
        // The folder is shared by all rows; clearing it keeps the empty one from reaching a row
        // added later.
        Net_Setup.mapFolder[0] = 0;
    }
}

TEST_F(CustomGame, HotKeysCloseWithExitOrStart) {
    // The digits need a modifier: 1 with Ctrl exits and 2 with Alt starts, but either alone leaves
    // the board open. Enter starts with or without Ctrl.
    struct Case {
        i16 key, modifiers;
        i32 result;  // 0: the board stays open
    } cases[] = {
        {SCAN_ESC, 0, ID_CONNECT_EXIT},
        {SCAN_1, LEFT_CTRL, ID_CONNECT_EXIT},
        {SCAN_1, 0, 0},
        {SCAN_ENTER, 0, ID_CONNECT_HOST},
        {SCAN_2, LEFT_ALT, ID_CONNECT_HOST},
        {SCAN_2, 0, 0},
        {SCAN_ENTER, LEFT_CTRL, ID_CONNECT_HOST},
    };
    // The main menu is skipped here, so the test names the map folder itself.
    std::strcpy(Net_Setup.mapFolder, ".\\Map");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "/" << c.modifiers);
        Open(SCREEN_CUSTOM_GAME);
        Key(c.key, c.modifiers);
        EXPECT_EQ(Board_Closed(), c.result != 0);
        if (c.result) EXPECT_EQ(Main_Board()->result, c.result);
        // Closes the board without the panel manager's exit, so a start result does not lead on
        // into the room.
        Close_Panel(Main_Board());
    }
}

TEST_F(CustomGame, ACommittedNameIsCutTo19AndReplacesStoredNameZero) {
    // The 25 letters are cut after the 19th, s. An empty name changes nothing: the player stays
    // Player1 and stored name 0 stays empty.
    struct Case {
        const char* committed;
        const char* player;
        const char* stored;  // stored name 0 afterwards
    } cases[] = {
        {"", "Player1", ""},
        {"Abcdefghijklmnopqrstuvwxy", "Abcdefghijklmnopqrs", "Abcdefghijklmnopqrs"},
        {"Kim", "Kim", "Kim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.committed);
        SetupLists_Reset();
        // A selection other than 0, so that the move to stored name 0 can be seen; with an empty
        // name it has to remain 3.
        Set_Selected_Name(3);
        From_Main_Menu();
        Choose("DEMO.MAP");
        // Takes the place of typing: the text is put where the entry is read when Enter starts the
        // game.
        std::strcpy(SharedEntryText, c.committed);
        Key(SCAN_ENTER);
        Turn();
        EXPECT_STREQ(Setup_Buffers.playerName, c.player);
        EXPECT_STREQ(Setup_Buffers.gameName, c.player);
        EXPECT_STREQ(NameList_Get(0), c.stored);
        EXPECT_EQ(Get_Selected_Name(), c.committed[0] ? 0 : 3);
        EXPECT_EQ(PanelManager.currentId, CUSTOM_TO_SKIRMISH_ROOM);
        Close_Panel(Main_Board());
        opened.clear();
    }
}

TEST_F(CustomGame, OpeningAgainMarksTheFirstMapAfresh) {
    From_Main_Menu();
    Choose("DEMO.MAP");
    Close_Panel(Main_Board());
    // Emptied so that the last check proves the new opening wrote the path again.
    Setup_Buffers.mapPath[0] = 0;
    Open(SCREEN_CUSTOM_GAME);
    EXPECT_EQ(Marked(), "A.MAP");
    EXPECT_STREQ(Setup_Buffers.mapPath, "A.MAP");
}

}  // namespace
