// The lobby window with its real panes on the demo installation's menu pack
// and message texts, at the test lobby (this process's own loopback
// addresses in 127.132.x.y, or in a suite's own range). The driven platform
// clock paces both the requests and the engine clock; list changes can be
// applied as the receive thread applies them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "control/text/text_install.h"
#include "control/text/text_tables.h"
#include "core/defs/data_file.h"
#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/outer_loop.h"
#include "effects/shapes/load_shape.h"
#include "engine/base/engine_clock.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "engine/text/font.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/room/net_room.h"
#include "online/chat/lobby_chat.h"
#include "online/lobby/lobby_window.h"
#include "online/lobbygame/lobby_front_hooks.h"
#include "online/lobbylists/lobby_create_panes.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/protocol/lobby_records.h"
#include "screens/install/lobby_game_front_hooks.h"
#include "screens/popup/message_popup.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/loopback_block.h"
#include "tests/ui/ui_fixture.h"
#include "ui/controls/control.h"
#include "ui/edit/edit_box.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace lobbywindowtest {

// This process's loopback addresses in 127.range.B.y.
inline std::string Window_Address(int offset, int range = 132) {
    return Loopback_Address(range, 1 + offset);
}

inline std::deque<InputEvent> pending;

class LobbyWindowTest : public ::testing::Test {
  protected:
    static constexpr u32 CLOCK_START = 100000;
    void SetUp() override {
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        Driver_Type = DRIVER_NONE;
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        Install_Shape_Hooks();
        Copy_Demo_Installation(".");
        Clear_Definitions();
        savedLoadHooks = Data_Load_Hooks;
        Install_Text_Tables();
        ASSERT_NE(Open_Pack("res"), 0);
        ASSERT_EQ(LoadDataFile(), 1);
        Close_Pack("res");
        ASSERT_NE(Open_Pack("menu"), 0);
        Screen_Width = 800;
        Screen_Height = 600;
        // The chat edit's box and the wrapped lines measure with the menu font.
        savedMenuFont = MenuFont;
        ASSERT_EQ(Font_Create_GDI("NanumGothic", 12, &MenuFont, 0, 0), 1);
        uitest::Reset_Ui_State();
        Ui_Hooks.popInput = [](InputEvent* e) {
            if (pending.empty()) return 0;
            *e = pending.front();
            pending.pop_front();
            return 1;
        };
        savedFatal = System_Error_Msg_Hook;
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        CreateGameInfoManager();
        NextPanelId = NO_PANEL;
        NextPanelArgument = 0;
        PanelManager = PanelManagerState{};
        PanelManager.currentId = SCREEN_LOBBY_MAIN;
        LobbyUiState_Reset();
        SetupBuffers_Reset();
        std::snprintf(Setup_Buffers.playerName, sizeof Setup_Buffers.playerName, "Alia");
        ChatMuteUntil = 0;
        LobbyLists_Reset();
        Lobby_Link_Panes();
        // The message popup's texts as the front end fills them.
        savedFrontEnd = Front_End_Hooks;
        std::copy(std::begin(ScreenTable), std::end(ScreenTable), std::begin(savedTable));
        Install_Lobby_Game_Front_Hooks();
        pending.clear();

        env.set("TORV_REGISTRY", dir.file("registry"));
        env.set("XDG_DATA_HOME", dir.file("data"));
        env.set("TORV_LINK_ADDRESS", Window_Address(1, addressRange));
        std::string error;
        ASSERT_TRUE(lobby.Start(Window_Address(0, addressRange), &error)) << error;
        Lobby_Write_Setting(LOBBY_HOST_VALUE, Window_Address(0, addressRange));
        Platform_Seam_Install(Online_Pace_Driven_Clock, false);
        Platform_Clock_Drive(CLOCK_START);
        Engine_Clock_Start(32);
        Online_Records = OnlineRecords{};
    }
    void TearDown() override {
        if (Control* board = Main_Board()) Close_Panel(board);
        _mainPanel = _subPanel = nullptr;
        Lobby_StopThreads();
        Lobby_Disconnect();
        StopHVNet();
        Online_FreeListSnapshots();
        Lobby_SetCurrentGame(0);
        Lobby_SetCurrentGuild(0);
        Lobby_SetCurrentChannel(0);
        Engine_Clock_Stop();
        Platform_Clock_Release();
        Platform_Seam_Install(nullptr, false);
        lobby.Stop();
        LobbyLists_Reset();
        Lobby_Game_Front_Hooks = LobbyGameFrontHooks{};
        Front_End_Hooks = savedFrontEnd;
        std::copy(std::begin(savedTable), std::end(savedTable), std::begin(ScreenTable));
        LobbyUiState_Reset();
        ChatMuteUntil = 0;
        Font_Free(&MenuFont);
        MenuFont = savedMenuFont;
        Close_Pack("menu");
        Clear_Definitions();
        Data_Load_Hooks = savedLoadHooks;
        ErrorMsgCount = 0;
        DeleteGameInfoManager();
        Ui_Hooks = UiHooks{};
        System_Error_Msg_Hook = savedFatal;
        PanelManager = PanelManagerState{};
        Palette_Free_All();
        Shape_Class_Hooks = {};
        End_Mem();
        Screen_Width = Screen_Height = 0;
    }

    // A connection without the client's threads: nothing but the test moves
    // the driven clock (the round-trip worker's sleeps would).
    void Connect_Only() {
        StartHVNet();
        ASSERT_EQ(Online_Connect(), 1);
    }
    // The menu's start and a login, as the login screen leaves them.
    void Log_In() {
        StartHVNet();
        ASSERT_EQ(Online_Connect(), 1);
        ASSERT_EQ(Lobby_StartThreads(), 1);
        ASSERT_EQ(Online_Login("alice", "wonder1", "alice"), LOGIN_OK);
        std::snprintf(Online_Records.localRanking.userId, LOBBY_USER_ID_FIELD, "alice");
        std::snprintf(LoginUserId, sizeof LoginUserId, "alice");
    }
    Control* Open_Window() {
        Control* board = Create_Lobby_Panel(0);
        EXPECT_NE(board, nullptr);
        return board;
    }
    static Control* Ctrl(u16 id) { return Main_Board() ? FindCtrl(Main_Board(), id) : nullptr; }
    static i32 Closed_With() {
        Control* board = Main_Board();
        return board && board->state == STATE_CLOSED ? board->result : 0;
    }
    // One turn of the front-end loop after the platform clock moved.
    static i32 Turn(u32 ms) {
        Platform_Clock_Advance(ms);
        return Lobby_Input_Callback();
    }
    static void Say(const char* line) {
        auto* edit = static_cast<EditControl*>(Ctrl(ID_LOBBY_CHAT_EDIT));
        ASSERT_NE(edit, nullptr);
        if (edit->editBox == nullptr) {
            pending.push_back(uitest::Event(IK_LEFT_DOWN, edit->Left() + 2, edit->Top() + 2));
            pending.push_back(uitest::Event(IK_LEFT_UP, edit->Left() + 2, edit->Top() + 2));
            Lobby_Input_Callback();
            Lobby_Input_Callback();
        }
        ASSERT_NE(edit->editBox, nullptr) << "a click gives the chat edit the focus";
        edit->editBox->SetText(line);
        InputEvent e;
        e.kind = IK_KEY;
        e.key = SCAN_ENTER;
        pending.push_back(e);
        Lobby_Input_Callback();
    }
    // The texts of a list's rows, in order (pictures without text left out).
    static std::vector<std::string> Rows(u16 id) {
        std::vector<std::string> out;
        if (Control* list = Ctrl(id))
            for (Control* c = list->FirstChild(); c; c = c->next)
                if (c->PictureType() == PT_TEXT && static_cast<TextPicture*>(c->picture)->text[0])
                    out.emplace_back(static_cast<TextPicture*>(c->picture)->text);
        return out;
    }
    // The chat box's last line; "<none>" when it is empty.
    static std::string Last_Chat_Line() {
        const std::vector<std::string> lines = Rows(ID_LOBBY_CHAT_BOX);
        return lines.empty() ? "<none>" : lines.back();
    }
    // A user of channel 1 arrives, as the receive thread applies message 121.
    static void User_Arrives(i32 account, const char* name) {
        UserListRecord r{};
        r.account = account;
        r.operation = USER_OP_ADD_OR_UPDATE;
        r.noMeasure = 1;
        r.channelId = testlobby::DEFAULT_CHANNEL;
        std::snprintf(r.userId, sizeof r.userId, "%s", name);
        std::vector<u8> payload(4 + USER_LIST_RECORD_SIZE);
        Lobby_Put_I32(payload, 0, 1);
        Write_User_List_Record(r, payload.data() + 4);
        const std::vector<u8> frame = Lobby_Frame(121, payload);
        Lobby_OnUserList(frame.data(), static_cast<i32>(frame.size()));
    }
    // A game is announced, as the receive thread applies message 127.
    static void Game_Announced(i32 gameId, const char* name) {
        GameListRecord r{};
        r.operation = LIST_OP_ADD;
        r.game.gameId = gameId;
        std::snprintf(r.game.name, sizeof r.game.name, "%s", name);
        std::vector<u8> payload(4 + GAME_LIST_RECORD_SIZE);
        Lobby_Put_I32(payload, 0, 1);
        Write_Game_List_Record(r, payload.data() + 4);
        const std::vector<u8> frame = Lobby_Frame(127, payload);
        Lobby_OnGameList(frame.data(), static_cast<i32>(frame.size()));
    }
    static constexpr i16 SCAN_ENTER = 28;

    // The second byte of this suite's loopback addresses.
    int addressRange = 132;
    TempDir dir{true};
    LobbyTestEnv env;
    testlobby::TestLobby lobby;
    DataLoadHooks savedLoadHooks;
    void (*savedFatal)(i32) = nullptr;
    MemHandle savedMenuFont = 0;
    FrontEndHooks savedFrontEnd;
    ScreenRow savedTable[SCREEN_COUNT];
};

}  // namespace lobbywindowtest
