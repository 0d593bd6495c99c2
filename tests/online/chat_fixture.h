// The lobby's chat box, chat entry, notice ticker and key holders on a board
// built with the lobby window's control ids and places (the chat area 1204
// with its chat box 1200, scroll bar 1232 and entry 1220, the second pane
// 1201 with its own entry, the ticker 1209), a test font and the message
// texts of the chat's refusals; with the test lobby at this process's own
// loopback addresses in 127.134.x.y, and a bare second client logged in
// beside the game.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "control/text/text_tables.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "engine/text/string_cache.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/room/net_room.h"
#include "netgame/room/room_front_hooks.h"
#include "netgame/setup/net_setup_lock.h"
#include "online/chat/ignore_list.h"
#include "online/chat/lobby_chat.h"
#include "online/chat/lobby_inbox.h"
#include "online/chat/notice_ticker.h"
#include "online/chat/word_filter.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "tests/engine/font_test_support.h"
#include "tests/online/lobby_wire_client.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "tests/ui/ui_fixture.h"
#include "tools/lobby/lobby_request_bytes.h"
#include "ui/controls/control.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/scroll/scroll_bar.h"

namespace chattest {

// This process's loopback addresses: 127.134.B.y, four per process.
inline std::string Address(int offset) {
    return Loopback_Address(134, 1 + offset);
}

constexpr const char* TEXT_MUTED = "Your chat is muted.";
constexpr const char* TEXT_MUTE_TIME = "For five minutes.";
constexpr const char* TEXT_FLOOD = "Slow down.";
constexpr const char* TEXT_SELF = "No whispers to yourself.";
constexpr i16 SCAN_ENTER = 28, SCAN_UP = 200, SCAN_DOWN = 208, SCAN_A = 30;
constexpr i16 MODIFIER_LEFT_CTRL = 8;

inline InputEvent Key_Event(i16 key, i16 modifiers = 0) {
    InputEvent e;
    e.kind = IK_KEY;
    e.key = key;
    e.modifiers = modifiers;
    return e;
}

// The lobby window's chat pieces: the board is the open main board while a
// test runs, with the window's open flag set.
class ChatBoard {
  public:
    void Build(MemHandle* font) {
        fontAddress = font;
        ticker[0] = Text(0, 10, 0, 520, 17);
        ControlDesc tickerBox = uitest::Box_Of(ID_LOBBY_TICKER, 0, 5, 702, 17, ticker, 1);
        tickerBox.callback = Notice_Ticker_Callback;

        thumb[0] = uitest::Desc(0, CT_CONTROL, 0, 0, 10, 5);
        thumb[0].callback = nullptr;
        chat[0] = uitest::Desc(ID_LOBBY_CHAT_LIST, CT_CONTAINER, 59, 39, 700, 197);
        chat[0].callback = nullptr;
        chat[1] = uitest::Box_Of(1232, 30, 45, 11, 187, thumb, 1);
        chat[1].callback = ScrollBar_OnEvent;
        chat[1].value = ID_LOBBY_CHAT_LIST;
        chat[2] = Entry(49, 248, 700, 20, Lobby_Chat_Line_Callback);
        chat[2].value = ID_LOBBY_CHAT_LIST;
        second[0] = Entry(616, 230, 150, 17, LineEdit_OnEvent);

        top[0] = tickerBox;
        top[1] = uitest::Box_Of(ID_LOBBY_CHAT_PANE, 0, 180, 800, 296, chat, 3);
        top[1].callback = nullptr;
        top[2] = uitest::Box_Of(ID_LOBBY_SECOND_PANE, 0, 180, 800, 296, second, 1);
        top[2].callback = nullptr;
        root = uitest::Box_Of(0, 0, 0, 800, 600, top, 3);
        root.callback = nullptr;
    }
    Control* Open() {
        Control* board = Init_Menu_Board(&root, nullptr, nullptr);
        Lobby_Set_Open(1);
        Lobby_View.activePane = 0;
        // The second pane starts hidden, as the window shows the chat area.
        FindCtrl(board, ID_LOBBY_SECOND_PANE)->shown = 0;
        return board;
    }

  private:
    ControlDesc Text(u16 id, i32 x, i32 y, i32 w, i32 h) {
        ControlDesc d = uitest::Desc(id, CT_CONTROL, x, y, w, h, PT_TEXT);
        d.loaded = fontAddress;
        d.callback = nullptr;
        d.label = "";
        return d;
    }
    ControlDesc Entry(i32 x, i32 y, i32 w, i32 h, ControlCallback callback) {
        ControlDesc d = uitest::Desc(ID_LOBBY_CHAT_EDIT, CT_EDIT, x, y, w, h, PT_TEXT);
        d.loaded = fontAddress;
        d.callback = callback;
        d.label = "";
        return d;
    }

    MemHandle* fontAddress = nullptr;
    ControlDesc ticker[1], thumb[1], chat[3], second[1], top[3], root;
};

// The message texts the chat shows, in the table the lookups search.
class ChatTexts {
  public:
    void Install() {
        std::memcpy(saved, errorMsgList, sizeof saved);
        savedCount = ErrorMsgCount;
        const std::pair<i32, const char*> rows[] = {{TEXT_LOBBY_WHISPER_SELF, TEXT_SELF},
                                                    {TEXT_LOBBY_CHAT_MUTED, TEXT_MUTED},
                                                    {TEXT_LOBBY_CHAT_MUTE_TIME, TEXT_MUTE_TIME},
                                                    {TEXT_LOBBY_CHAT_FLOOD, TEXT_FLOOD}};
        ErrorMsgCount = 0;
        for (const auto& [id, text] : rows) {
            errorMsgList[ErrorMsgCount].id = id;
            std::snprintf(errorMsgList[ErrorMsgCount].text, TEXT_SIZE, "%s", text);
            ++ErrorMsgCount;
        }
    }
    void Restore() {
        std::memcpy(errorMsgList, saved, sizeof saved);
        ErrorMsgCount = savedCount;
    }

  private:
    TextRow saved[8];
    i32 savedCount = 0;
};

// The state every chat test starts from and leaves behind.
inline void Reset_Chat_State() {
    LobbyUiState_Reset();
    Lobby_Set_Open(0);
    Clear_Ignore_List();
    Notice_Clear_All();
    Chat_Word_Table_Install(nullptr, 0);
    Lobby_Chat_Hooks = LobbyChatHooks{};
    ChatMuteUntil = 0;
    RoomChatMode = ROOM_CHAT_ROOM;
}

// Heap, pixel format, a test font as the menu font, the texts and the board.
class ChatScreen {
  public:
    void SetUp(const TempDir& dir) {
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        savedCodePage = Get_Code_Page();
        Set_Code_Page(949);
        Screen_Width = 800;
        Screen_Height = 600;
        Driver_Type = DRIVER_NONE;
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        savedMakeColour = Driver_Table.Drv_Make_Color;
        Driver_Table.Drv_Make_Color = [](i32 r, i32 g, i32 b) -> u32 {
            return static_cast<u32>(r << 16 | g << 8 | b);
        };
        uitest::Reset_Ui_State();
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, false).save(dir.file("C.SYF")));
        ASSERT_EQ(Font_Load_SYF(dir.file("C.SYF").c_str(), &font), 1);
        savedMenuFont = MenuFont;
        MenuFont = font;
        PanelManager = PanelManagerState{};
        texts.Install();
        Reset_Chat_State();
        std::snprintf(LoginUserId, sizeof LoginUserId, "alice");
        std::snprintf(Setup_Buffers.playerName, sizeof Setup_Buffers.playerName, "alice");
        board.Build(&font);
        opened = board.Open();
    }
    void TearDown() {
        Lobby_Set_Open(0);
        if (Control* b = Main_Board()) Close_Panel(b);
        _mainPanel = _subPanel = nullptr;
        Reset_Chat_State();
        texts.Restore();
        MenuFont = savedMenuFont;
        Font_Free(&font);
        String_Cache_Free();
        Ui_Hooks = UiHooks{};
        End_Mem();
        Screen_Width = Screen_Height = 0;
        Set_Code_Page(savedCodePage);
        Driver_Table.Drv_Make_Color = savedMakeColour;
    }

    static Control* Ctrl(Control* in, u16 id) { return FindCtrl(in, id); }
    static Control* Chat_List() { return FindCtrl(Main_Board(), ID_LOBBY_CHAT_LIST); }
    static EditControl* Entry(u16 pane) {
        return static_cast<EditControl*>(
            FindCtrl(FindCtrl(Main_Board(), pane), ID_LOBBY_CHAT_EDIT));
    }
    // Under the lock the receive thread adds rows under.
    static std::vector<std::string> Rows() {
        std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
        std::vector<std::string> rows;
        if (Control* list = Chat_List())
            for (Control* c = list->FirstChild(); c; c = c->next)
                rows.emplace_back(static_cast<TextPicture*>(c->picture)->text);
        return rows;
    }
    static std::string Last_Row() {
        const std::vector<std::string> rows = Rows();
        return rows.empty() ? "" : rows.back();
    }
    static std::string Ticker_Text() {
        Control* line = FindCtrl(Main_Board(), ID_LOBBY_TICKER)->FirstChild();
        return static_cast<TextPicture*>(line->picture)->text;
    }

    MemHandle font = 0;
    MemHandle savedMenuFont = 0;
    i32 savedCodePage = 0;
    u32 (*savedMakeColour)(i32, i32, i32) = nullptr;
    ChatTexts texts;
    ChatBoard board;
    Control* opened = nullptr;
};

// A board-only chat test.
class ChatBoardTest : public ::testing::Test {
  protected:
    void SetUp() override { screen.SetUp(dir); }
    void TearDown() override { screen.TearDown(); }
    TempDir dir{true};
    ChatScreen screen;
};

// The chat against the test lobby: the game logged in as alice, a bare
// client as bob (and one as carol) in the same channel.
class ChatLobbyTest : public OnlineLobbyFixture {
  protected:
    ChatLobbyTest() {
        lobbyAddress = Address(0);
        clientAddress = Address(1);
    }
    void SetUp() override {
        OnlineLobbyFixture::SetUp();
        screen.SetUp(dir);
        Install_Lobby_Chat();
    }
    void TearDown() override {
        // The receive thread stops before the board it writes to goes.
        OnlineLobbyFixture::TearDown();
        Online_Chat_Hooks = OnlineChatHooks{};
        Lobby_Client_Hooks = LobbyClientHooks{};
        Room_Front_Hooks = RoomFrontHooks{};
        screen.TearDown();
    }
    // A bare client logged in as the user; connected before the game so that
    // the lobby's pushes go to the game, its newest connection.
    std::unique_ptr<LobbyWireClient> Log_In_Bare(const char* user, const char* password) {
        auto c = std::make_unique<LobbyWireClient>(lobbyAddress);
        EXPECT_TRUE(c->connected());
        c->Send(testlobby::Login_Bytes(LOBBY_MSG_LOGIN, false, user, password, user, "", 0, 949));
        EXPECT_FALSE(c->ReadFrameOfType(LOBBY_ANS_LOGIN).empty()) << user;
        return c;
    }
    // A chat line the bare client receives: {kind, sender, text}.
    struct Heard {
        int kind = -1;
        std::string sender, text;
    };
    static Heard Hear(LobbyWireClient& c, int timeoutMs = 3000) {
        const std::vector<u8> f = c.ReadFrameOfType(LOBBY_MSG_CHAT, timeoutMs);
        Heard h;
        if (f.size() < 7 + 4 + 1 + 24 + 1) return h;
        h.kind = f[11];
        h.sender = reinterpret_cast<const char*>(f.data() + 12);
        h.text = reinterpret_cast<const char*>(f.data() + 36);
        return h;
    }
    // Takes what the receive thread left, as the board's step does, until
    // the rows hold the text; the driven clock stands still meanwhile.
    static bool Shown_Within(const std::string& text) {
        return Eventually([&] {
            Lobby_Inbox_Take();
            return Shown(text);
        });
    }
    static bool Shown(const std::string& text) {
        std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
        for (const std::string& r : ChatScreen::Rows())
            if (r == text) return true;
        return false;
    }
    // Polls until the user list's snapshot knows the account.
    static bool User_Known(i32 account) {
        return Eventually([&] { return Lobby_Chat_User_Name(account) != nullptr; });
    }
    // The game's chat lines that reached the lobby.
    int Sent_Lines() { return lobby.ReceivedCount(LOBBY_MSG_CHAT); }

    ChatScreen screen;
};

}  // namespace chattest
