// The login screens on the real front-end frame (the demo's menu art and
// message texts, the main menu and the connection screens' front-end
// hooks), talking to the test lobby at this process's own loopback
// addresses in 127.131.x.y. The lobby window (48) and the message popup
// (50) are stand-ins that record how they were opened. The profile keeps
// its remembered password in a credential store in memory.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/shell/command_line.h"
#include "core/shell/shell_hooks.h"
#include "engine/text/font.h"
#include "netgame/connect/setup_buffers.h"
#include "online/client/lobby_client.h"
#include "online/client/lobby_settings.h"
#include "online/client/lobby_state.h"
#include "online/lists/list_snapshots.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/login/login_hooks.h"
#include "online/login/login_screens.h"
#include "online/requests/online_requests.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/seam.h"
#include "screens/install/login_install.h"
#include "screens/popup/message_popup.h"
#include "screens/profile/profile_install.h"
#include "tests/online/lobby_client_fixture.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/screens/custom_game_fixture.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "tests/support/temp_dir.h"
#include "tools/lobby/test_lobby.h"
#include "ui/edit/edit_box.h"
#include "ui/panel/menu_board.h"
#include "ui/pictures/picture.h"

namespace logintest {

// This process's loopback addresses in 127.131.B.y, offsets 0 to 2.
inline std::string Login_Test_Address(int offset) {
    return Loopback_Address(131, 1 + offset);
}

inline i32 ignoreListCleared = 0;

class LoginScreensTest : public customtest::CustomGameTest {
  protected:
    void SetUp() override {
        CustomGameTest::SetUp();
        env.set("TORV_REGISTRY", dir.file("registry"));
        env.set("XDG_DATA_HOME", dir.file("data"));
        env.set("XDG_CONFIG_HOME", dir.file("config"));
        env.set("TORV_LINK_ADDRESS", clientAddress);
        std::string error;
        ASSERT_TRUE(lobby.Start(lobbyAddress, &error)) << error;
        Lobby_Write_Setting(LOBBY_HOST_VALUE, lobbyAddress);
        Platform_Seam_Install(Online_Pace_Driven_Clock, false);
        savedCodePage = Get_Code_Page();
        Set_Code_Page(949);
        Set_Credential_Store(&store);
        Online_Records = OnlineRecords{};
        LobbyUiState_Reset();
        Cmd_Line_Start = CmdLineStart{};
        OnlineCommandEnabled = 1;
        // The main menu's online command reaches the real client.
        FrontFrameHooks& front = Front_Frame_Hooks;
        front.startLobbyClient = [] { StartHVNet(); };
        front.connectLobby = Online_Connect;
        front.startLobbyThreads = [] { Lobby_StartThreads(); };
        savedClearIgnore = Shell_Hooks.Clear_Ignore_List;
        ignoreListCleared = 0;
        Shell_Hooks.Clear_Ignore_List = [](i32) { return ++ignoreListCleared, 1; };
        Install_Login();
        Register_Screen(SCREEN_LOBBY_MAIN, customtest::Open_Stand_In<SCREEN_LOBBY_MAIN>,
                        customtest::Leave_Stand_In);
        Register_Screen(SCREEN_LOGIN_MESSAGE, customtest::Open_Stand_In<SCREEN_LOGIN_MESSAGE>,
                        customtest::Leave_Stand_In);
        Popup_Message[0] = 0;
    }
    void TearDown() override {
        Lobby_StopThreads();
        Lobby_Disconnect();
        StopHVNet();
        Online_FreeListSnapshots();
        Lobby_SetCurrentChannel(0);
        Platform_Seam_Install(nullptr, false);
        lobby.Stop();
        delete User_Profile;
        User_Profile = nullptr;
        Login_Front_Hooks = LoginFrontHooks{};
        Shell_Hooks.Clear_Ignore_List = savedClearIgnore;
        Set_Credential_Store(nullptr);
        Set_Code_Page(savedCodePage);
        Cmd_Line_Start = CmdLineStart{};
        LobbyUiState_Reset();
        OnlineCommandEnabled = 1;
        CustomGameTest::TearDown();
    }

    // The main menu, then its online command: the login screen over a
    // connected client.
    void Open_Login_From_Menu() {
        Open(SCREEN_FRONT_MAIN_MENU);
        Control* online = Find(ONLINE_COMMAND_ID);
        ASSERT_NE(online, nullptr);
        Click(online);
        Turn();
        ASSERT_EQ(PanelManager.currentId, SCREEN_ONLINE_LOGIN);
        ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_THREADS, STATE_WAIT_MS));
    }
    static Control* Find(u16 id) { return FindCtrl(Main_Board(), id); }
    // What the player typed into a field, as the toolkit copies it back.
    static void Type(u16 id, const std::string& text) {
        Control* c = Find(id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_EQ(c->type, CT_EDIT) << id;
        EditControl* field = static_cast<EditControl*>(c);
        if (field->editBox) field->editBox->SetText(text.c_str());
        static_cast<TextPicture*>(field->picture)->SetText(text.c_str());
    }
    static std::string Text(u16 id) {
        const Control* c = Find(id);
        if (c == nullptr || c->picture == nullptr || c->picture->type != PT_TEXT) return "<none>";
        return static_cast<const TextPicture*>(c->picture)->text;
    }
    static bool Remember_Checked() {
        const Control* box = Find(ID_LOGIN_REMEMBER);
        if (box == nullptr) return false;
        const i8 state = static_cast<const StateButton*>(box)->stateIndex;
        return state == 3 || state == 4;
    }
    // Enter on the open board, then the front-end loop's turn.
    static void Enter_And_Turn() {
        Key(28);
        ASSERT_TRUE(Board_Closed());
        Turn();
    }
    // The stored names from the first.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (i32 i = 0; i < NameList_Count(); ++i) names.push_back(NameList_Get(i));
        return names;
    }
    static void Set_Names(std::initializer_list<const char*> names) {
        while (NameList_Count() > 0) NameList_Delete(0);
        for (const char* name : names) NameList_Add(name);
    }
    // The last frame of the type the lobby received.
    testlobby::Bytes Last_Frame(u8 type) {
        testlobby::Bytes last;
        for (const testlobby::Bytes& f : lobby.Received())
            if (f.size() > 4 && f[4] == type) last = f;
        return last;
    }
    // A text field of a login or new-account frame, up to its terminator.
    static std::string Frame_Field(const testlobby::Bytes& f, std::size_t at, std::size_t size) {
        if (f.size() < at + size) return "<short>";
        std::string s(reinterpret_cast<const char*>(f.data() + at), size);
        return s.substr(0, s.find('\0'));
    }
    // 1 when a file under the folder written since the mark holds the bytes.
    static bool Any_File_Holds(const std::string& folder, const std::string& bytes,
                               std::filesystem::file_time_type since) {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.last_write_time() < since) continue;
            const std::string content = Whole_File(entry.path().string());
            if (content.find(bytes) != std::string::npos) return true;
        }
        return false;
    }

    LobbyTestEnv env;
    std::string lobbyAddress = Login_Test_Address(0);
    std::string clientAddress = Login_Test_Address(1);
    testlobby::TestLobby lobby;
    MemoryCredentialStore store;
    i32 savedCodePage = 0;
    ShellHookFn savedClearIgnore = nullptr;
};

}  // namespace logintest
