// Two games on one machine meet through the test lobby, headless and
// scripted: each enters the service from the main menu's Internet command
// and logs in; A hosts NET4.MAP from the lobby window's create pane; B says
// hello in the lobby's chat and joins the game from the games list; the
// guest gets the map from the host in the game room and A starts a game of
// the normal type. Both give their orders over their own link; some seconds
// in B leaves from the game menu and A wins. The service hears the players
// at the start, each one's result and each one's return; the two digest
// files agree up to B's leaving; both come back to the lobby window, leave
// it and quit from the main menu. Closing the window in the lobby window
// ends the game cleanly, leaving the service first. The test lobby runs in
// this process at an address of its own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/shell/game_state.h"
#include "core/shell/startup.h"
#include "netgame/room/net_room.h"
#include "netgame/room/room_controls.h"
#include "online/client/lobby_settings.h"
#include "online/lobby/lobby_window.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/protocol/lobby_message.h"
#include "online/protocol/lobby_requests.h"
#include "platform/tcp_socket.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/game_menus.h"
#include "screens/profile/user_profile.h"
#include "screens/score/score_screen.h"
#include "tests/app/app_support.h"
#include "tests/app/net_machines.h"
#include "tests/app/torv_play_runs.h"
#include "tests/support/demo_install.h"
#include "tests/support/loopback_block.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_net4_map.h"
#include "tools/formats/input_record.h"
#include "tools/formats/key_script.h"
#include "tools/formats/profile_writer.h"
#include "tools/lobby/test_lobby.h"
#include "units/orders/order_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned LOBBY_GAME_RUN_LIMIT_S = 600;
// How long the test waits for a state the games reach: minutes, so that a
// loaded machine only makes the test slower.
constexpr int LOBBY_STATE_WAIT_MS = 240000;
constexpr u16 LOBBY_USB_BACKSPACE = 0x2A;
// The main menu's Internet command.
constexpr u16 LOBBY_USB_F3 = 0x3C;
constexpr u16 LOBBY_USB_ESC = 0x29;
constexpr u16 LOBBY_KEY_GAP_MS = 30;
// B leaves the battle once it has run this many ticks.
constexpr std::size_t LOBBY_BATTLE_TICKS = 240;
// The login screen's user id and password fields and its login button.
constexpr u16 LOBBY_LOGIN_USER = 1220;
constexpr u16 LOBBY_LOGIN_PASSWORD = 1221;
constexpr u16 LOBBY_LOGIN_OK = 1000;

// This process's loopback addresses: the lobby's, A's and B's.
std::string Lobby_Game_Address(int offset) {
    return Loopback_Address(135, 1 + offset);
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
    // While this file exists the script waits (empty: never).
    std::string hold;
    ChildResult result;

    std::string Digests() const { return root + "/digests"; }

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
                {"TORV_DIGESTS", Digests()},
                {"ASAN_OPTIONS", "detect_leaks=0"},
            };
            for (const auto& [key, value] : env) setenv(key, value.c_str(), 1);
            for (const char* v :
                 {"TORV_SCRIPT_HOLD", "TORV_REPLAY", "TORV_LINK_PORT", "DBUS_SESSION_BUS_ADDRESS"})
                unsetenv(v);
            if (!hold.empty()) setenv("TORV_SCRIPT_HOLD", hold.c_str(), 1);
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

// The battle ticks a digests file holds so far.
std::size_t Lobby_Ticks_Run(const std::string& digests) {
    return net_machines::Read_Printed(Whole_File(digests)).digests.size();
}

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

// What the service heard from one game, in the order that game sent it:
// the guest's chat line and join first; at the start the players and the
// threads' stop (19 {1}); at the end its leaving and result, not counted in
// so short a game; back in the lobby window its 19 {0}. Each time the game
// waited in the battle for the other, which a loaded machine can make late,
// it tested the service connection: its threads started and stopped again
// (19 {0}, 19 {1}). The two games' messages interleave as they may: each is
// checked alone.
void Lobby_Check_Service_Messages(const std::vector<testlobby::Bytes>& received,
                                  const std::string& user, bool guest, int lostPeerWaits) {
    SCOPED_TRACE(user);
    // Both user ids, neither in a team.
    const std::string START = "start 2 alice/0 bob/0";
    std::vector<std::string> seen;
    for (const testlobby::Bytes& f : received) {
        if (f.size() < 8) continue;
        const u8 type = f[4];
        if (type == LOBBY_MSG_CHAT && f.size() > 36)
            seen.push_back("chat " + std::string(reinterpret_cast<const char*>(&f[36])));
        else if (type == LOBBY_MSG_THREADS)
            seen.push_back("19 " + std::to_string(f[7]));
        else if (type == LOBBY_MSG_LEAVE_GAME || type == LOBBY_MSG_JOIN_GAME)
            seen.push_back(std::to_string(type));
        else if (type == LOBBY_MSG_GAME_RESULT)
            seen.push_back("result " + std::to_string(f[7]));
        else if (type == LOBBY_MSG_GAME_START) {
            ASSERT_EQ(f.size(),
                      static_cast<std::size_t>(LOBBY_HEADER_SIZE + GAME_START_RECORD_SIZE));
            const u8* r = &f[LOBBY_HEADER_SIZE];
            std::string line = "start " + std::to_string(r[0] | r[1] << 8);
            for (int k = 0; k < (r[0] | r[1] << 8) && k < GAME_START_PLAYERS; ++k) {
                const u8* team = r + 2 + GAME_START_PLAYERS * LOBBY_USER_ID_FIELD + 2 * k;
                line += std::string(" ") +
                        reinterpret_cast<const char*>(r + 2 + k * LOBBY_USER_ID_FIELD) + "/" +
                        std::to_string(static_cast<i16>(team[0] | team[1] << 8));
            }
            seen.push_back(line);
        }
    }
    auto from = seen.begin();
    if (guest) {
        from = std::find(seen.begin(), seen.end(), "chat hello");
        ASSERT_NE(from, seen.end()) << testing::PrintToString(seen);
        ++from;
    }
    // The phases in order; within one, the game's threads may send in
    // either order.
    std::map<std::string, int> phase = {{"15", 0}, {START, 1},      {"19 1", 1},
                                        {"17", 2}, {"result 4", 2}, {"19 0", 3}};
    std::map<std::string, int> count;
    int at = 0;
    int connectionTests = 0;
    for (auto it = from; it != seen.end() && count["19 0"] < 1; ++it) {
        const bool threadsStopped = count[START] == 1 && count["19 1"] == 1;
        if (at == 1 && threadsStopped && *it == "19 0" && std::next(it) != seen.end() &&
            *std::next(it) == "19 1") {
            ++connectionTests;
            ++it;
            continue;
        }
        const auto p = phase.find(*it);
        ASSERT_NE(p, phase.end()) << *it << " in " << testing::PrintToString(seen);
        EXPECT_GE(p->second, at) << *it << " in " << testing::PrintToString(seen);
        at = p->second;
        ++count[*it];
        EXPECT_LE(count["19 1"], count[START]) << testing::PrintToString(seen);
    }
    std::map<std::string, int> expected = {
        {START, 1}, {"19 1", 1}, {"17", 1}, {"result 4", 1}, {"19 0", 1}};
    if (guest) expected["15"] = 1;
    EXPECT_EQ(count, expected) << testing::PrintToString(seen);
    EXPECT_EQ(connectionTests, lostPeerWaits) << testing::PrintToString(seen);
}

// A game of the normal type starts each side at a drawn start with a
// centre and four workers, team by team (instances 0 to 4 A's, 5 to 9 B's).
// Now and then each side's workers are sent at the other's centre.
std::vector<Cmd> Lobby_Battle_Orders() {
    constexpr int FIRST_TICK = 10;
    constexpr int PERIOD = 96;
    constexpr int PER_TEAM = 5;
    std::vector<Cmd> orders;
    for (int tick = FIRST_TICK; tick < DEMO_NET4_TICKS; tick += PERIOD)
        for (int team = 0; team < 2; ++team)
            for (int worker = 1; worker < PER_TEAM; ++worker) {
                Cmd c{};
                c.delivery = CMD_REPLACE;
                c.executeTick = tick;
                c.code = ORDER_ATTACK;
                c.team = static_cast<u8>(team);
                c.unit = team * PER_TEAM + worker;
                c.param1 = (1 - team) * PER_TEAM;
                orders.push_back(c);
            }
    return orders;
}

TEST(TorvLobbyGame, AHostAndAJoinerMeetThroughTheLobbyPlayAndReturnToIt) {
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
    // Once the game is announced the host's script is held until the guest
    // has the map; then it starts a game of the normal type, each side on
    // its own. The guest's leaving ends it: A wins.
    a.script.push_back(Script_Repeat(Script_Control(SCREEN_NET_GAME_ROOM, ID_ROOM_START, 0, 1500)));
    for (const Cmd& c : Lobby_Battle_Orders()) a.script.push_back(Script_Order(c));
    a.script.push_back(Script_Key(PANEL_GAME_OVER, app_test::USB_ENTER, 300));
    a.script.push_back(Script_Key(SCREEN_SCORE, app_test::USB_ESC, 300));
    Lobby_Leave_And_Quit(a.script);
    b.script = Lobby_Log_In("bob", "builder2");
    // B says hello in the lobby's chat, then joins A's game from the list.
    // Typing goes to the chat line, which the window opens for it.
    b.script.push_back(Script_Key(SCREEN_LOBBY_MAIN, LOBBY_USB_BACKSPACE, 1000));
    Lobby_Type(b.script, SCREEN_LOBBY_MAIN, "hello");
    b.script.push_back(Script_Key(SCREEN_LOBBY_MAIN, app_test::USB_ENTER, 100));
    b.script.push_back(Script_Control(SCREEN_LOBBY_MAIN, LOBBY_TAB_GAMES, 0, 500));
    b.script.push_back(Script_Control(SCREEN_LOBBY_MAIN, ID_LOBBY_TAB_LIST, 1, 500));
    b.script.push_back(Script_Control(SCREEN_LOBBY_MAIN, ID_LOBBY_SHOW, 0, 300));
    // Some ticks into the battle B leaves it from the game menu: its script
    // is held from its join until its battle has run that far.
    for (const Cmd& c : Lobby_Battle_Orders()) b.script.push_back(Script_Order(c));
    b.script.push_back(Script_Key(KEY_SCRIPT_NO_SCREEN, app_test::USB_ESC, 300));
    b.script.push_back(Script_Control(SCREEN_NET_GAME_MENU, ID_NET_MENU_LEAVE, 0, 300));
    b.script.push_back(Script_Control(SCREEN_LEAVE_NET_GAME, ID_LEAVE_GO, 0, 300));
    b.script.push_back(Script_Key(SCREEN_SCORE, app_test::USB_ESC, 300));
    Lobby_Leave_And_Quit(b.script);
    a.hold = work.file("a.hold");
    b.hold = work.file("b.hold");
    a.Prepare(work, "a");
    a.Keep_Only_Net4();
    b.Prepare(work, "b");
    // The guest gets the map from the host.
    fs::remove(b.root + "/install/" + DEMO_NET4_MAP);
    const std::string received = b.root + "/data/torv/" + DEMO_NET4_MAP;

    std::thread hosting([&] { a.Run(); });
    // B enters the lobby once A's game is announced.
    testlobby::Bytes announce;
    const bool announced =
        lobby.WaitReceived(LOBBY_MSG_ANNOUNCE_GAME, LOBBY_STATE_WAIT_MS, &announce);
    if (announced) std::ofstream(a.hold).put('h');
    std::atomic<bool> bEnded{false};
    std::thread releasing([&] {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(LOBBY_STATE_WAIT_MS);
        auto waiting = [&] { return !bEnded && std::chrono::steady_clock::now() < until; };
        while (announced && waiting() && !fs::exists(received))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fs::remove(a.hold);
        while (announced && waiting() && Lobby_Ticks_Run(b.Digests()) < LOBBY_BATTLE_TICKS)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fs::remove(b.hold);
    });
    std::thread holding([&] {
        // From its join on (long before its battle), B's script waits.
        if (announced && lobby.WaitReceived(LOBBY_MSG_JOIN_GAME, LOBBY_STATE_WAIT_MS))
            std::ofstream(b.hold).put('h');
    });
    if (announced) b.Run();
    bEnded = true;
    holding.join();
    hosting.join();
    fs::remove(a.hold);
    releasing.join();
    lobby.Stop();

    std::string lobbyLog;
    for (const std::string& line : lobby.Log()) lobbyLog += line + "\n";
    SCOPED_TRACE(lobbyLog);
    ASSERT_TRUE(announced) << testing::PrintToString(a.Screens()) << "\n"
                           << a.result.err.substr(0, 4000);
    ASSERT_GE(announce.size(), 48u);
    EXPECT_EQ(announce[13] | announce[14] << 8, htons(TCP_LINK_PORT));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&announce[15])), "alice");
    EXPECT_EQ(announce[47], 4);
    ASSERT_TRUE(a.result.exited) << a.result.err;
    EXPECT_EQ(a.result.status, 0) << a.result.out << a.result.err;
    ASSERT_TRUE(b.result.exited) << b.result.err;
    EXPECT_EQ(b.result.status, 0) << b.result.out << b.result.err;
    // A sees its victory; B leaves from the game menu; both come back to
    // the lobby window.
    EXPECT_TRUE(Lobby_Passes_Through(
        a.Screens(), {SCREEN_ONLINE_LOGIN, SCREEN_LOBBY_MAIN, SCREEN_NET_GAME_ROOM, PANEL_GAME_OVER,
                      SCREEN_SCORE, SCREEN_LOBBY_MAIN}))
        << testing::PrintToString(a.Screens());
    EXPECT_TRUE(Lobby_Passes_Through(b.Screens(),
                                     {SCREEN_ONLINE_LOGIN, SCREEN_LOBBY_MAIN, SCREEN_NET_GAME_ROOM,
                                      SCREEN_LEAVE_NET_GAME, SCREEN_SCORE, SCREEN_LOBBY_MAIN}))
        << testing::PrintToString(b.Screens());
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_JOIN_GAME), 1);
    const auto lostPeerWaits = [](const LobbyGame& game) {
        const std::vector<i32> screens = game.Screens();
        return static_cast<int>(std::count(screens.begin(), screens.end(), PANEL_LOST_PEER));
    };
    Lobby_Check_Service_Messages(lobby.ReceivedFrom("alice"), "alice", false, lostPeerWaits(a));
    Lobby_Check_Service_Messages(lobby.ReceivedFrom("bob"), "bob", true, lostPeerWaits(b));
    // Both ran the same battle up to B's leaving; A played on to its win.
    const net_machines::Printed pa = net_machines::Read_Printed(Whole_File(a.Digests()));
    const net_machines::Printed pb = net_machines::Read_Printed(Whole_File(b.Digests()));
    EXPECT_GT(net_machines::Common_Ticks({&pa, &pb}), 100u);
    EXPECT_EQ(net_machines::Differing_Ticks({&pa, &pb}), std::vector<u32>{});
    EXPECT_EQ(pa.Result(), "result 6 1");
    EXPECT_EQ(pb.Result(), "");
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
