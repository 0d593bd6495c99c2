// The lists on the lobby window's own board, over the demo installation's
// art and texts, at the test lobby on this process's own addresses in
// 127.133.x.y: the row pictures drawn with the demo's shapes, and a channel
// and a guild made in the window's creation panes showing in their lists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/text/text_install.h"
#include "control/text/text_tables.h"
#include "core/defs/data_file.h"
#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "effects/shapes/load_shape.h"
#include "engine/base/engine_clock.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "engine/text/font.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/room/net_room.h"
#include "online/lists/lobby_lists.h"
#include "online/lobby/lobby_window.h"
#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "screens/frame/front_frame.h"
#include "screens/install/connect_front_hooks.h"
#include "tests/online/lobby_window_fixture.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/ui/ui_fixture.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

// The window's own fixture, on this suite's addresses; the connection
// screens' hooks the panes set are put back.
class LobbyListsWindow : public lobbywindowtest::LobbyWindowTest {
  protected:
    // Set in the constructor because the base fixture's SetUp runs after it and can then use the
    // range.
    LobbyListsWindow() { addressRange = 133; }
    // The base teardown goes first, so whatever it closes still finds the hooks the test ran with.
    void TearDown() override {
        LobbyWindowTest::TearDown();
        Connect_Front_Hooks = savedConnectHooks;
    }

    // Connection, threads, login, in this order: the login's answer has to be received by a
    // running thread. A failed ASSERT leaves only this helper, and the test body goes on after it.
    void Log_In() {
        StartHVNet();
        ASSERT_EQ(Online_Connect(), 1);
        ASSERT_EQ(Lobby_StartThreads(), 1);
        ASSERT_EQ(Online_Login("alice", "wonder1", "alice"), LOGIN_OK);
        std::snprintf(LoginUserId, sizeof LoginUserId, "alice");
    }
    // Turns of the front-end loop over one second and a bit of the engine
    // clock: the window refreshes its lists once.
    static void One_Second() {
        // 36 steps of 31 ms make 1116 ms, enough to pass one second but not two. The callback runs
        // after each step, so the window sees the time pass in small turns.
        for (int i = 0; i < 36; ++i) {
            Platform_Clock_Advance(31);
            Lobby_Input_Callback();
        }
    }
    // Calls the control's callback directly, without mouse events or hit testing, so it also works
    // where the control's position is of no interest.
    static void Click(u16 id) {
        Control* c = Ctrl(id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_NE(c->callback, nullptr) << id;
        c->callback(nullptr, c, CODE_ACTIVATED);
    }
    // The list's children include the row pictures, so only radio buttons count as rows. A missing
    // list gives an empty vector, which fails a size check instead of crashing the test.
    static std::vector<std::string> Rows(u16 id) {
        std::vector<std::string> out;
        if (Control* list = Ctrl(id))
            for (Control* c = list->FirstChild(); c; c = c->next)
                if (c->type == CT_RADIO_BUTTON) out.emplace_back(Lobby_Control_Text(c));
        return out;
    }
    // The window's exit and the reload it asks for, as the panel manager
    // runs them.
    void Exit_And_Reload() {
        // The exit comes first because it is what sets NextPanelId. The panel pointer is then
        // cleared before a new panel is created, so the old one is not taken for the current one.
        Exit_Lobby_Panel();
        _mainPanel = nullptr;
        ASSERT_EQ(NextPanelId, SCREEN_LOBBY_MAIN);
        ASSERT_NE(Create_Lobby_Panel(0), nullptr);
    }
    template <typename F>
    static bool Eventually(F condition) {
        return LobbyClientFixture::Eventually(condition);
    }

    // Copied when the fixture is constructed, before a test can install other hooks.
    ConnectFrontHooks savedConnectHooks = Connect_Front_Hooks;
};

// Needs no login or threads: the test builds the user message itself and lets one refresh of the
// real window turn it into rows.
TEST_F(LobbyListsWindow, UserRowsDrawTheirPicturesWithTheDemoShapes) {
    StartHVNet();
    ASSERT_EQ(Online_Connect(), 1);
    Lobby_SetCurrentChannel(testlobby::DEFAULT_CHANNEL);
    ASSERT_NE(Create_Lobby_Panel(0), nullptr);
    // Sized for exactly three records; the loop below writes each at its own multiple of
    // USER_LIST_RECORD_SIZE.
    std::vector<u8> frame(LOBBY_LIST_RECORDS_AT + 3 * USER_LIST_RECORD_SIZE);
    Put_Lobby_Header(frame.data(), LOBBY_ANS_USER_LIST, static_cast<i32>(frame.size()));
    Poke_I32(frame.data() + LOBBY_LIST_COUNT_AT, 3);
    const char* names[] = {"slow", "fast", "fresh"};
    const u16 grades[] = {900, 100, 50};
    for (int i = 0; i < 3; ++i) {
        UserListRecord r{};
        r.account = 3001 + i;
        r.channelId = testlobby::DEFAULT_CHANNEL;
        // The first octet is in the lowest byte, so adding i to the top byte counts the last octet
        // up: 0x0B, 0x0C and 0x0D are 11, 12 and 13.
        r.address = 0x0B00007F + (static_cast<u32>(i) << 24);  // 127.0.0.11 and on
        r.grade = grades[i];
        r.codePage = 949;
        std::snprintf(r.userId, sizeof r.userId, "%s", names[i]);
        Write_User_List_Record(r, frame.data() + LOBBY_LIST_RECORDS_AT + i * USER_LIST_RECORD_SIZE);
    }
    Lobby_OnUserList(frame.data(), static_cast<i32>(frame.size()));
    // Gives "slow" no answer and "fast" 200 ms, by address. Nothing is stored for "fresh", who
    // still gets a round trip picture, with frame 1.
    Lobby_StoreRoundTrip(0x0B00007F, LOBBY_NO_ANSWER_MS);
    Lobby_StoreRoundTrip(0x0C00007F, 200);
    One_Second();
    // The users stay in the order of the message; sorted by name, "slow" would come last.
    ASSERT_EQ(Rows(ID_LOBBY_USER_LIST), (std::vector<std::string>{"slow", "fast", "fresh"}));

    Control* list = Ctrl(ID_LOBBY_USER_LIST);
    // Round trip frame, then grade frame, for each row. "fast" has 200 ms and grade 100, which
    // gives 2 and 4.
    const std::pair<i32, i32> frames[] = {{4, 0}, {2, 4}, {1, 5}};
    i32 i = 0;
    for (Control* row = list->FirstChild(); row; row = row->next) {
        // The pictures are children of the same list, so they are skipped and i counts rows only,
        // in step with names and grades.
        if (row->type != CT_RADIO_BUTTON) continue;
        SCOPED_TRACE(names[i]);
        const std::vector<Control*> pictures = Lobby_Row_Pictures(list, row);
        ASSERT_EQ(pictures.size(), 3u);
        for (Control* p : pictures) EXPECT_EQ(p->PictureType(), PT_SHAPE) << "the demo's art";
        EXPECT_EQ(pictures[0]->value, ROW_PICTURE_ROUND_TRIP);
        EXPECT_EQ(pictures[0]->frame, frames[i].first);
        EXPECT_EQ(pictures[1]->value, ROW_PICTURE_GRADE);
        EXPECT_EQ(pictures[1]->frame, frames[i].second);
        EXPECT_EQ(pictures[1]->state == STATE_DISABLED, grades[i] < GRADE_ENABLED_FROM);
        EXPECT_LT(pictures[1]->frame, pictures[1]->Frames()) << "the shape has the frame";
        EXPECT_EQ(pictures[2]->frame, Get_Codepage_Font(949)->frame);
        // The row's text ends just before the innermost picture, so the outermost right edge lies
        // further right by the three widths together, 56 pixels.
        EXPECT_EQ(pictures[0]->Right(), row->Right() + 20 + 20 + 16);
        ++i;
    }
}

// The game pane lists the demo's map folder through the map browser's
// listing and takes the checked map, or the one double-clicked.
TEST_F(LobbyListsWindow, TheGamePaneListsTheMapFolderAndPostsTheCheckedMap) {
    // The hooks and the map folder have to be in place before the pane opens, because opening it
    // is what lists the folder.
    Install_Connect_Front_Hooks();
    std::snprintf(Net_Setup.mapFolder, sizeof Net_Setup.mapFolder, ".\\Map");
    Log_In();
    ASSERT_NE(Create_Lobby_Panel(0), nullptr);
    Click(LOBBY_BTN_CREATE_GAME);
    EXPECT_EQ(Lobby_View.createFormShown, 1);
    std::vector<std::string> maps = Rows(ID_LOBBY_TAB_LIST);
    std::sort(maps.begin(), maps.end());
    // Two rows are the least this test can work with: one is checked at first, and another is
    // double-clicked later.
    ASSERT_GE(maps.size(), 2u);
    EXPECT_NE(std::find(maps.begin(), maps.end(), "DEMO.MAP"), maps.end()) << "the demo's maps";
    Control* checked = Find_Checked_Item(Ctrl(ID_LOBBY_TAB_LIST));
    ASSERT_NE(checked, nullptr) << "the first map is checked";
    // Kept as a copy, since the control and its text need not survive the steps that follow.
    const std::string first = Lobby_Control_Text(checked);
    EXPECT_STREQ(Lobby_Control_Text(Ctrl(LOBBY_CTRL_ENTRY_1)), "alice");
    // Passes the time after which the window refreshes its lists; the maps share their list
    // control with the games, so a refresh would overwrite them.
    One_Second();
    EXPECT_EQ(Rows(ID_LOBBY_TAB_LIST).size(), maps.size())
        << "no refresh of the games over the form";

    Click(LOBBY_BTN_HOST_GAME);
    ASSERT_EQ(Closed_With(), LOBBY_BTN_HOST_GAME);
    EXPECT_EQ(std::string(Lobby_View.gameMapPath), ".\\Map\\" + first);
    EXPECT_STREQ(Lobby_View.gameName, "alice");

    // Posting closed the board, so it is set back to normal before the second half can post again.
    Main_Board()->SetState(STATE_NORMAL, CODE_ENABLED);
    // Takes the last row whose text differs from the first map, so the path checked below cannot
    // be left over from the first post.
    Control* other = nullptr;
    for (Control* c = Ctrl(ID_LOBBY_TAB_LIST)->FirstChild(); c; c = c->next)
        if (c->type == CT_RADIO_BUTTON && first != Lobby_Control_Text(c)) other = c;
    ASSERT_NE(other, nullptr);
    Lobby_Check_Row(other);
    Lobby_Set_Control_Text(Ctrl(LOBBY_CTRL_ENTRY_1), "Dusk Raid");
    // The double-click alone has to post the host button's id; that button is not clicked a second
    // time.
    other->callback(nullptr, other, CODE_DOUBLE_PRESS);
    ASSERT_EQ(Closed_With(), LOBBY_BTN_HOST_GAME);
    EXPECT_EQ(std::string(Lobby_View.gameMapPath),
              std::string(".\\Map\\") + Lobby_Control_Text(other));
    EXPECT_STREQ(Lobby_View.gameName, "Dusk Raid");
}

TEST_F(LobbyListsWindow, AChannelAndAGuildMadeInThePanesShowInTheirLists) {
    Log_In();
    ASSERT_NE(Create_Lobby_Panel(0), nullptr);
    Click(LOBBY_TAB_CHANNELS);
    // Each try lets a second of engine time pass, so the window refreshes again while the answer
    // is on its way through the client's threads. The count of 3 is the state before the new
    // channel.
    ASSERT_TRUE(Eventually([] {
        One_Second();
        return Rows(ID_LOBBY_TAB_LIST).size() == 3;
    }));
    Click(LOBBY_BTN_CREATE_CHANNEL);
    Lobby_Set_Control_Text(Ctrl(LOBBY_CTRL_ENTRY_1), "Quiet Corner");
    Click(LOBBY_BTN_MAKE_CHANNEL);
    ASSERT_EQ(Closed_With(), LOBBY_BTN_MAKE_CHANNEL);
    // Making a channel closes the window, so the new entry can only be seen after the panel has
    // been created again.
    Exit_And_Reload();
    ASSERT_TRUE(Eventually([] {
        One_Second();
        return Rows(ID_LOBBY_TAB_LIST).size() == 4;
    }));
    EXPECT_EQ(Rows(ID_LOBBY_TAB_LIST).back(), "Quiet Corner");

    Lobby_SetCurrentGuild(0);
    Click(LOBBY_TAB_GUILDS);
    ASSERT_TRUE(Eventually([] {
        One_Second();
        return Rows(ID_LOBBY_TAB_LIST).size() == 2;
    }));
    Click(LOBBY_BTN_CREATE_GUILD);
    Lobby_Set_Control_Text(Ctrl(LOBBY_CTRL_ENTRY_1), "kestrel");
    Lobby_Set_Control_Text(Ctrl(LOBBY_CTRL_ENTRY_2), "rock");
    Lobby_Set_Control_Text(Ctrl(LOBBY_CTRL_ENTRY_3), "rock");
    Click(LOBBY_BTN_MAKE_GUILD);
    ASSERT_EQ(Closed_With(), LOBBY_BTN_MAKE_GUILD);
    Exit_And_Reload();
    ASSERT_TRUE(Eventually([] {
        One_Second();
        return Rows(ID_LOBBY_TAB_LIST).size() == 3;
    }));
    // "kestrel" stands between the two capitalised names, so the window's list is sorted without
    // case; by bytes it would come last.
    EXPECT_EQ(Rows(ID_LOBBY_TAB_LIST),
              (std::vector<std::string>{"Iron Hand", "kestrel", "Night Watch"}));
}

}  // namespace
