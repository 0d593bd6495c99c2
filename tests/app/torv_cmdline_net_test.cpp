// Two games started from the command line on one machine, headless: one
// hosts NET4.MAP with "-tcpiphost", the other joins it with "-tcpipjoin";
// the joiner's screen 88 finds the host and both sit in the game room,
// then each leaves it, which ends a command-line game.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "netgame/cmdline/cmdline_net.h"
#include "netgame/room/net_room.h"
#include "netgame/room/room_controls.h"
#include "platform/tcp_socket.h"
#include "screens/profile/user_profile.h"
#include "tests/app/app_support.h"
#include "tests/app/torv_play_runs.h"
#include "tests/support/demo_install.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/input_record.h"
#include "tools/formats/key_script.h"
#include "tools/formats/profile_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned CMDLINE_RUN_LIMIT_S = 600;
// USB keyboard usage of N: "No" on the retry question.
constexpr u16 CMDLINE_USB_N = 0x11;

// Whether a socket listens at the IPv4 address and TCP port (the kernel's
// table of TCP sockets, which holds addresses in the machine's byte order).
bool Cmdline_Listening(const std::string& address, u16 port) {
    in_addr a{};
    if (inet_pton(AF_INET, address.c_str(), &a) != 1) return false;
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, "%08X:%04X", a.s_addr, port);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (local == wanted && state == "0A") return true;
    }
    return false;
}

// One game in a folder of its own: installation copy, user folders (whose
// profile has seen the intro), registry file, script and record; started
// with the arguments at the loopback address.
struct CmdLineGame {
    std::string root;
    std::vector<std::string> args;
    std::string address;
    std::vector<KeyScriptStep> script;
    // While this file exists the script waits (empty: never).
    std::string hold;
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
            for (const char* v : {"TORV_REPLAY", "TORV_SCRIPT_HOLD", "DBUS_SESSION_BUS_ADDRESS"})
                unsetenv(v);
            if (!hold.empty()) setenv("TORV_SCRIPT_HOLD", hold.c_str(), 1);
            // A game that goes wrong ends rather than waiting for ever; the
            // alarm outlives the exec.
            alarm(CMDLINE_RUN_LIMIT_S);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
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

TEST(TorvCmdLineNet, AHostAndAJoinerFromTheCommandLineMeetInTheGameRoom) {
    TempDir work;
    CmdLineGame host, guest;
    host.args = {"-tcpiphost", "P1", "NET4.MAP"};
    host.address = Loopback_Address(113, 1);
    // The host stays in the room until the guest has come and gone (its
    // script is held till then), then leaves.
    host.script = {Script_Control(SCREEN_NET_GAME_ROOM, ID_ROOM_BACK, 0, 300)};
    host.hold = work.file("host.hold");
    std::ofstream(host.hold).put('h');
    guest.args = {"-tcpipjoin", "P2", host.address};
    guest.address = Loopback_Address(113, 2);
    guest.script = {Script_Control(SCREEN_NET_GAME_ROOM, ID_ROOM_BACK, 0, 1000),
                    Script_Key(SCREEN_AUTO_JOIN_RETRY, CMDLINE_USB_N, 0)};
    host.Prepare(work, "host");
    guest.Prepare(work, "guest");
    std::thread hosting([&] { host.Run(); });
    // The host opens its room first, as a player would start it first: the
    // guest starts once the host listens on the link's port.
    EXPECT_TRUE(Eventually([&] { return Cmdline_Listening(host.address, TCP_LINK_PORT); }));
    guest.Run();
    std::filesystem::remove(host.hold);
    hosting.join();

    ASSERT_TRUE(guest.result.exited) << guest.result.err;
    EXPECT_EQ(guest.result.status, 0) << guest.result.out << guest.result.err;
    ASSERT_TRUE(host.result.exited) << host.result.err;
    EXPECT_EQ(host.result.status, 0) << host.result.out << host.result.err;
    EXPECT_EQ(host.Screens(), (std::vector<i32>{SCREEN_NET_GAME_ROOM}));
    EXPECT_EQ(guest.Screens(), (std::vector<i32>{SCREEN_AUTO_JOIN, SCREEN_NET_GAME_ROOM}));
}

}  // namespace
