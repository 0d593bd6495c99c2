// Two games on one machine meet through the test lobby, headless and
// scripted: each enters the service from the main menu's Internet command
// and logs in; A hosts NET4.MAP from the lobby window's create pane, B joins
// it from the games list; both reach the game room at their own loopback
// addresses, leave it back into the lobby window, leave the lobby and quit
// from the main menu. Closing the window in the lobby window ends the game
// cleanly, leaving the service first. The test lobby runs in this process
// at an address of its own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/shell/startup.h"
#include "netgame/room/net_room.h"
#include "netgame/room/room_controls.h"
#include "online/client/lobby_settings.h"
#include "online/lobby/lobby_window.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/protocol/lobby_message.h"
#include "platform/tcp_socket.h"
#include "screens/frame/front_frame.h"
#include "screens/profile/user_profile.h"
#include "tests/app/app_support.h"
#include "tests/app/torv_play_runs.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/input_record.h"
#include "tools/formats/key_script.h"
#include "tools/formats/profile_writer.h"
#include "tools/lobby/test_lobby.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned LOBBY_GAME_RUN_LIMIT_S = 120;
constexpr u16 LOBBY_USB_BACKSPACE = 0x2A;
// The main menu's Internet command.
constexpr u16 LOBBY_USB_F3 = 0x3C;
constexpr u16 LOBBY_USB_ESC = 0x29;
constexpr u16 LOBBY_KEY_GAP_MS = 30;
// The login screen's user id and password fields and its login button.
constexpr u16 LOBBY_LOGIN_USER = 1220;
constexpr u16 LOBBY_LOGIN_PASSWORD = 1221;
constexpr u16 LOBBY_LOGIN_OK = 1000;

// This process's loopback addresses: the lobby's, A's and B's.
std::string Lobby_Game_Address(int offset) {
    const unsigned pid = static_cast<unsigned>(getpid());
    return std::string(pid >> 14 ? "127.136." : "127.135.") + std::to_string((pid >> 6) & 255) +
           "." + std::to_string(((pid & 63) << 2) + 1 + offset);
}

// The USB keyboard usage of a lower-case letter or a digit.
u16 Lobby_Usb_Key(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<u16>(0x04 + (c - 'a'));
    if (c == '0') return 0x27;
    return static_cast<u16>(0x1E + (c - '1'));
}

// Empties the open field and types the text into it.
void Lobby_Type(std::vector<KeyScriptStep>& script, i32 screen, const std::string& text) {
    for (int i = 0; i < 16; ++i) script.push_back(Script_Key(screen, LOBBY_USB_BACKSPACE, 10));
    for (char c : text) script.push_back(Script_Key(screen, Lobby_Usb_Key(c), LOBBY_KEY_GAP_MS));
}

// The main menu's Internet command and the login as the user.
std::vector<KeyScriptStep> Lobby_Log_In(const std::string& user, const std::string& password) {
    std::vector<KeyScriptStep> s = {Script_Key(SCREEN_MAIN_MENU, LOBBY_USB_F3, 500),
                                    Script_Control(SCREEN_ONLINE_LOGIN, LOBBY_LOGIN_USER, 0, 300)};
    Lobby_Type(s, SCREEN_ONLINE_LOGIN, user);
    s.push_back(Script_Control(SCREEN_ONLINE_LOGIN, LOBBY_LOGIN_PASSWORD, 0, 100));
    Lobby_Type(s, SCREEN_ONLINE_LOGIN, password);
    s.push_back(Script_Control(SCREEN_ONLINE_LOGIN, LOBBY_LOGIN_OK, 0, 100));
    return s;
}

// Out of the lobby window back to the main menu, and the game ended there.
void Lobby_Leave_And_Quit(std::vector<KeyScriptStep>& script) {
    script.push_back(Script_Control(SCREEN_LOBBY_MAIN, ID_LOBBY_LEAVE, 0, 1000));
    script.push_back(Script_Key(SCREEN_MAIN_MENU, LOBBY_USB_ESC, 500));
}

// One game in a folder of its own at its own address, pointed at the lobby.
struct LobbyGame {
    std::string root;
    std::string address;
    std::string lobbyAddress;
    std::vector<KeyScriptStep> script;
    ChildResult result;

    void Prepare(const TempDir& work, const std::string& name) {
        root = work.file(name);
        Copy_Demo_Installation(root + "/install");
        for (const char* dir : {"/config/torv", "/data", "/runtime"})
            fs::create_directories(root + dir);
        ProfileFile seen;
        seen.options[OPTION_INTRO_SEEN] = 1;
        Save_Profile(seen, root + "/config/torv/TORV.usr");
        Key_Script_File(script).save(root + "/script.tvks");
        const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + INSTALL_KEY;
        std::ofstream registry(root + "/runtime/registry");
        registry << "K\t" << key << "\nV\t" << key << "\t" << LOBBY_HOST_VALUE
                 << "\t1\ts:" << lobbyAddress << "\n";
    }
    // Only NET4.MAP stays in the map folder: the create pane marks it.
    void Keep_Only_Net4() {
        for (const auto& entry : fs::directory_iterator(root + "/install/Map"))
            if (entry.is_regular_file() && entry.path().filename() != "NET4.MAP")
                fs::remove(entry.path());
    }
    void Run() {
        const std::string program = app_test::Program("torv");
        result = Run_In_Child([&] {
            if (chdir((root + "/install").c_str()) != 0) std::_Exit(90);
            const std::pair<const char*, std::string> env[] = {
                {"TORV_BACKEND", "headless"},
                {"TORV_AUDIO", "null"},
                {"TORV_REGISTRY", root + "/runtime/registry"},
                {"TORV_RUNTIME_DIR", root + "/runtime"},
                {"XDG_CONFIG_HOME", root + "/config"},
                {"XDG_DATA_HOME", root + "/data"},
                {"TORV_NET_ADDRESS", address},
                {"TORV_LINK_ADDRESS", address},
                {"TORV_SCRIPT", root + "/script.tvks"},
                {"TORV_RECORD", root + "/run.rec"},
                {"ASAN_OPTIONS", "detect_leaks=0"},
            };
            for (const auto& [key, value] : env) setenv(key, value.c_str(), 1);
            for (const char* v : {"TORV_REPLAY", "TORV_LINK_PORT", "DBUS_SESSION_BUS_ADDRESS"})
                unsetenv(v);
            alarm(LOBBY_GAME_RUN_LIMIT_S);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            ::execv(program.c_str(), argv);
            std::_Exit(127);
        });
    }
    std::vector<i32> Screens() const {
        InputRecord record;
        std::string error;
        if (!Load_Input_Record(root + "/run.rec", &record, &error)) return {};
        return app_test::Recorded_Screens(record);
    }
};

// The screens follow one another in this order, others between them.
bool Lobby_Passes_Through(const std::vector<i32>& screens, const std::vector<i32>& order) {
    auto at = screens.begin();
    for (i32 s : order) {
        at = std::find(at, screens.end(), s);
        if (at == screens.end()) return false;
        ++at;
    }
    return true;
}

TEST(TorvLobbyGame, AHostAndAJoinerMeetInTheRoomThroughTheLobby) {
    testlobby::TestLobby lobby;
    std::string error;
    ASSERT_TRUE(lobby.Start(Lobby_Game_Address(0), &error)) << error;
    // Only the game A announces is listed.
    lobby.Configure([](testlobby::World& w, testlobby::Behaviour&) { w.games.clear(); });
    TempDir work;
    LobbyGame a, b;
    a.address = Lobby_Game_Address(1);
    b.address = Lobby_Game_Address(2);
    a.lobbyAddress = b.lobbyAddress = Lobby_Game_Address(0);
    a.script = Lobby_Log_In("alice", "wonder1");
    a.script.push_back(Script_Control(SCREEN_LOBBY_MAIN, ID_LOBBY_CREATE_GAME, 0, 1000));
    a.script.push_back(Script_Control(SCREEN_LOBBY_MAIN, LOBBY_HOST_FORM_GAME, 0, 500));
    // The host waits in the room for the guest's visit, then leaves.
    a.script.push_back(Script_Control(SCREEN_NET_GAME_ROOM, ID_ROOM_BACK, 0, 40000));
    Lobby_Leave_And_Quit(a.script);
    b.script = Lobby_Log_In("bob", "builder2");
    b.script.push_back(Script_Control(SCREEN_LOBBY_MAIN, LOBBY_TAB_GAMES, 0, 1000));
    b.script.push_back(Script_Control(SCREEN_LOBBY_MAIN, ID_LOBBY_TAB_LIST, 1, 500));
    b.script.push_back(Script_Control(SCREEN_LOBBY_MAIN, ID_LOBBY_SHOW, 0, 300));
    b.script.push_back(Script_Control(SCREEN_NET_GAME_ROOM, ID_ROOM_BACK, 0, 2000));
    Lobby_Leave_And_Quit(b.script);
    a.Prepare(work, "a");
    a.Keep_Only_Net4();
    b.Prepare(work, "b");

    std::thread hosting([&] { a.Run(); });
    // B enters the lobby once A's game is announced.
    testlobby::Bytes announce;
    const bool announced = lobby.WaitReceived(LOBBY_MSG_ANNOUNCE_GAME, 60000, &announce);
    if (announced) b.Run();
    hosting.join();
    lobby.Stop();

    std::string lobbyLog;
    for (const std::string& line : lobby.Log()) lobbyLog += line + "\n";
    ASSERT_TRUE(announced) << testing::PrintToString(a.Screens()) << "\n"
                           << lobbyLog << a.result.err.substr(0, 4000);
    ASSERT_GE(announce.size(), 48u);
    EXPECT_EQ(announce[13] | announce[14] << 8, htons(TCP_LINK_PORT));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&announce[15])), "alice");
    EXPECT_EQ(announce[47], 4);
    ASSERT_TRUE(a.result.exited) << a.result.err;
    EXPECT_EQ(a.result.status, 0) << a.result.out << a.result.err;
    ASSERT_TRUE(b.result.exited) << b.result.err;
    EXPECT_EQ(b.result.status, 0) << b.result.out << b.result.err;
    const std::vector<i32> path = {SCREEN_ONLINE_LOGIN, SCREEN_LOBBY_MAIN, SCREEN_NET_GAME_ROOM,
                                   SCREEN_LOBBY_MAIN};
    EXPECT_TRUE(Lobby_Passes_Through(a.Screens(), path)) << testing::PrintToString(a.Screens());
    EXPECT_TRUE(Lobby_Passes_Through(b.Screens(), path)) << testing::PrintToString(b.Screens());
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_JOIN_GAME), 1);
    // Each told the lobby that it left the game when it left the room.
    EXPECT_GE(lobby.ReceivedCount(LOBBY_MSG_LEAVE_GAME), 2);
}

TEST(TorvLobbyGame, ClosingTheWindowInTheLobbyLeavesTheServiceAndEndsCleanly) {
    testlobby::TestLobby lobby;
    std::string error;
    ASSERT_TRUE(lobby.Start(Lobby_Game_Address(3), &error)) << error;
    TempDir work;
    LobbyGame a;
    // The first test's A is gone: its address is free again; a lobby of
    // its own keeps clear of the first lobby's closing connections.
    a.address = Lobby_Game_Address(1);
    a.lobbyAddress = Lobby_Game_Address(3);
    a.script = Lobby_Log_In("alice", "wonder1");
    a.script.push_back(Script_Close(SCREEN_LOBBY_MAIN, 3000));
    a.Prepare(work, "a");
    a.Run();
    lobby.Stop();

    std::string lobbyLog;
    for (const std::string& line : lobby.Log()) lobbyLog += line + "\n";
    SCOPED_TRACE(lobbyLog);
    ASSERT_TRUE(a.result.exited) << a.result.status << "\n" << a.result.err;
    EXPECT_EQ(a.result.status, 0) << a.result.out << a.result.err;
    EXPECT_EQ(a.result.err.find("terminate"), std::string::npos) << a.result.err;
    EXPECT_EQ(a.Screens().back(), SCREEN_LOBBY_MAIN) << testing::PrintToString(a.Screens());
    // One logout ends the version check's connection, the other the
    // logged-in one as the window closes.
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_LOGOUT), 2);
    EXPECT_EQ(lobby.OpenClients(), 0);
}

}  // namespace
