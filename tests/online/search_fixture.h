// The lobby's search, ranking and guild screens against the test lobby: the
// lobby and client of the online fixture at this process's own loopback
// addresses in 127.138.x.y, the test lobby's ladders filled out, the demo
// installation's menu pack and message texts, an 800 x 600 screen without a
// display, input records queued for the open board, and the message popup's
// text written down.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "control/text/text_tables.h"
#include "core/shell/game_state.h"
#include "effects/shapes/load_shape.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/search/lobby_search_hooks.h"
#include "tests/engine/font_test_support.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "tests/ui/ui_fixture.h"
#include "tools/demo/demo_lobby_search.h"
#include "tools/lobby/lobby_ladders.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

// This process's pair of loopback addresses in 127.138.B.y: the lobby's and
// the client's.
inline std::string Search_Test_Address(int offset) {
    return Loopback_Address(138, 1 + offset);
}

namespace searchtest {

// Each clock reading pauses this long: the lobby's answers arrive within the
// waits' driven limits also on a loaded machine.
inline void Search_Pace_Driven_Clock(SeamKind kind, SeamValue*) {
    if (kind == SeamKind::Clock && Platform_Clock_Is_Driven())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

inline std::deque<InputEvent> pending;
// The texts the message popup was filled with, in order.
inline std::vector<std::string> popups;

class SearchFixture : public OnlineLobbyFixture {
  protected:
    SearchFixture() {
        lobbyAddress = Search_Test_Address(0);
        clientAddress = Search_Test_Address(1);
    }
    void SetUp() override {
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        Driver_Type = DRIVER_NONE;
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        Install_Shape_Hooks();
        Copy_Demo_Installation(".");
        ASSERT_NE(Open_Pack("menu"), 0);
        // A font of the fields' edit boxes and the texts.
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, false).save("S.SYF"));
        ASSERT_EQ(Font_Load_SYF("S.SYF", &font), 1);
        MenuFont = SmallMenuFont = font;
        Screen_Width = 800;
        Screen_Height = 600;
        uitest::Reset_Ui_State();
        Ui_Hooks.popInput = [](InputEvent* e) {
            if (pending.empty()) return 0;
            *e = pending.front();
            pending.pop_front();
            return 1;
        };
        savedFatal = System_Error_Msg_Hook;
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Load_Texts();
        pending.clear();
        popups.clear();
        Lobby_Search_Hooks = LobbySearchHooks{};
        Lobby_Search_Hooks.fillMessagePopup = [](const char* text) { popups.push_back(text); };
        NextPanelId = NO_PANEL;
        NextPanelArgument = 0;
        PanelManager = PanelManagerState{};
        LobbyUiState_Reset();
        OnlineLobbyFixture::SetUp();
        Platform_Seam_Install(Search_Pace_Driven_Clock, false);
        lobby.Configure(
            [](testlobby::World& w, testlobby::Behaviour&) { testlobby::Add_Ladder_Field(w); });
    }
    void TearDown() override {
        if (Control* board = Main_Board()) Close_Panel(board);
        _mainPanel = _subPanel = nullptr;
        OnlineLobbyFixture::TearDown();
        LobbyUiState_Reset();
        Lobby_Search_Hooks = LobbySearchHooks{};
        Close_Pack("menu");
        MenuFont = SmallMenuFont = 0;
        Font_Free(&font);
        String_Cache_Free();
        Ui_Hooks = UiHooks{};
        System_Error_Msg_Hook = savedFatal;
        Palette_Free_All();
        Shape_Class_Hooks = {};
        End_Mem();
        Screen_Width = Screen_Height = 0;
        ErrorMsgCount = 0;
    }

    // The demo installation's texts of these screens.
    static void Load_Texts() {
        const auto& rows = Demo_Lobby_Search_Texts();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            errorMsgList[i].id = rows[i].id;
            std::snprintf(errorMsgList[i].text, sizeof errorMsgList[i].text, "%s", rows[i].text);
        }
        ErrorMsgCount = static_cast<i32>(rows.size());
    }

    // Logs in and waits until the four lists have come whole from the
    // lobby: a long list comes in several frames, so its first entries are
    // not yet all of it.
    void LogInWithLists(const char* user = "alice", const char* password = "wonder1") {
        OpenAndLogIn(user, password);
        std::snprintf(LoginUserId, sizeof LoginUserId, "%s", user);
        i32 listed[4] = {};
        const i32 channel = Lobby_GetState();
        lobby.Configure([&](testlobby::World& w, testlobby::Behaviour&) {
            for (const testlobby::User& u : w.users) listed[0] += u.channel == channel ? 1 : 0;
            listed[1] = static_cast<i32>(w.games.size());
            listed[2] = static_cast<i32>(w.channels.size());
            listed[3] = static_cast<i32>(w.guilds.size());
        });
        i32 (*counts[4])() = {Online_UserCount, Online_List_Refresh_A, Online_ChannelCount,
                              Online_GuildCount};
        for (int i = 0; i < 4; ++i) {
            counts[i]();
            Eventually([&] { return counts[i]() == listed[i]; });
            ASSERT_GT(listed[i], 0);
            ASSERT_EQ(counts[i](), listed[i]);
        }
    }

    static void Open(i32 screen, i32 argument = 0) {
        SetNextPanel(screen, argument);
        ASSERT_EQ(PanelManagerStartPanel(), 1);
    }
    static void Run_Input() {
        while (!pending.empty()) Menu_Input_Callback();
    }
    static void Key(i16 scanCode) {
        InputEvent e;
        e.kind = IK_KEY;
        e.key = scanCode;
        pending.push_back(e);
        Run_Input();
    }
    static void Click(u16 id) {
        Control* c = FindCtrl(Main_Board(), id);
        ASSERT_NE(c, nullptr) << id;
        const i32 x = (c->Left() + c->Right()) / 2, y = (c->Top() + c->Bottom()) / 2;
        pending.push_back(uitest::Event(IK_MOUSE_MOVE, x, y));
        pending.push_back(uitest::Event(IK_LEFT_DOWN, x, y));
        pending.push_back(uitest::Event(IK_LEFT_UP, x, y));
        Run_Input();
    }
    static bool Board_Closed() { return Main_Board() && Main_Board()->state == STATE_CLOSED; }
    // Runs the closed board's exit function.
    static void End_Screen() {
        ASSERT_TRUE(Board_Closed());
        PanelManagerEndPanel();
    }
    static void Set_Field_Text(u16 id, const char* text) {
        Control* field = FindCtrl(Main_Board(), id);
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->type, CT_EDIT);
        // An open edit box holds what the field shows next.
        if (auto* edit = static_cast<EditControl*>(field); edit->editBox)
            edit->editBox->SetText(text);
        static_cast<TextPicture*>(field->picture)->SetText(text);
    }
    static std::string Text_Of(Control* c) {
        if (c == nullptr || c->picture == nullptr || c->picture->type != PT_TEXT) return "<none>";
        return static_cast<TextPicture*>(c->picture)->text;
    }
    static std::string Pending_Error() {
        return PanelManager.pendingErrorText ? PanelManager.pendingErrorText : "<none>";
    }

    // Every frame of the type the lobby has taken so far, after a ladder
    // record request that the lobby answers: the client sends in order, so
    // anything sent before it has arrived by then.
    std::vector<testlobby::Bytes> Received_Of(u8 type) {
        const int before = lobby.ReceivedCount(LOBBY_MSG_LADDER_RECORD);
        EXPECT_EQ(Online_SendRequest2(0, "erin"), 1);
        EXPECT_TRUE(
            lobby.WaitReceived(LOBBY_MSG_LADDER_RECORD, STATE_WAIT_MS, nullptr, before + 1));
        std::vector<testlobby::Bytes> out;
        for (const testlobby::Bytes& f : lobby.Received())
            if (f.size() > 4 && f[4] == type) out.push_back(f);
        return out;
    }

    TempDir work{true};
    MemHandle font = 0;
    void (*savedFatal)(i32) = nullptr;
};

}  // namespace searchtest
