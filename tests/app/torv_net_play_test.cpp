// Four torv processes headless on loopback, each in folders of its own:
// one hosts NET4.MAP from the command line ("-tcpiphost"), three join it
// ("-tcpipjoin") one after another, each once the one before has the map,
// so that guest k sits in slot k. Once all have it the host sets the room
// to the map's own teams and presses start each second until the battle
// starts; each plays the demo's orders for its team to the result. Their
// digest files agree on every tick all ran and the west alliance (slots 0
// and 1) wins. The same through a relay between the datagram addresses
// that drops, delays and reorders 5 % of the datagrams; a process made to
// part from the others is voted out (result 9 -2) while the others agree
// to the end; a process killed mid-battle is waited for, dropped, and the
// others finish in agreement. The battle starts on each once the last
// process has loaded, not after the wait for a machine that never reports
// it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/shell/game_state.h"
#include "core/shell/outer_loop.h"
#include "netgame/room/net_room.h"
#include "netgame/room/room_controls.h"
#include "netgame/setup/net_setup_records.h"
#include "platform/tcp_socket.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/ingame/wait_panels.h"
#include "screens/install/torv_install.h"
#include "tests/app/app_support.h"
#include "tests/app/net_machines.h"
#include "tests/app/torv_play_runs.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_block.h"
#include "tests/support/net_relay.h"
#include "tools/demo/demo_net4_map.h"

namespace net_play {

using namespace net_machines;

// A run takes about five minutes on a loaded machine: the bound only ends
// one that would otherwise hang.
constexpr int LIMIT_SECONDS = 1200;
constexpr u16 NET_PORT = 6112;
constexpr u32 RELAY_SEED = 69;
constexpr u32 DESYNC_TICK = 100;
constexpr u32 KILLED_AT_TICK = 300;
// Made to part early, so that the vote rules it out before its own battle
// could end.
constexpr int DESYNCED = 2;
constexpr int KILLED = 3;
constexpr u16 STEP_MS = 300;
const std::vector<std::string> WINS = {"result 6 1", "result 6 1", "result 7 0", "result 7 0"};

// The way a run goes.
enum class Twist { NONE, DESYNC, KILL };

// Addresses of this process's own block, so that the runs of other
// checkouts on the same machine do not take them.
std::string Address(int range, int k) {
    return Loopback_Address(range, k + 1);
}

// Whether a socket listens at the IPv4 address on the TCP port, from the
// kernel's table (addresses and ports in hex, the address in memory order).
bool Tcp_Listening(const std::string& address, u16 port) {
    in_addr a{};
    if (inet_pton(AF_INET, address.c_str(), &a) != 1) return false;
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, "%08X:%04X", a.s_addr, port);
    std::ifstream table("/proc/net/tcp");
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (local == wanted && state == "0A") return true;
    }
    return false;
}

bool Command_Line_Host_Built() {
    const ChildResult r = Run_In_Child([] {
        Install_Torv_Hooks();
        std::_Exit(Front_End_Hooks.hostTcpipGame ? 0 : 1);
    });
    return r.exited && r.status == 0;
}

class TorvNetPlay : public ::testing::Test {
  protected:
    // Process k's script: the host sets the room to the map's own teams and
    // starts the battle, every process gives its team's orders, presses the
    // drop on the waiting screen where one of them goes silent, and closes
    // the game on its game-over screen.
    std::vector<KeyScriptStep> Script(int k, Twist twist) const {
        std::vector<KeyScriptStep> s;
        if (k == 0) {
            s.push_back(Script_Control(SCREEN_NET_GAME_ROOM, ID_GAME_TYPE, 0, STEP_MS));
            s.push_back(Script_Entry(SCREEN_NET_GAME_ROOM, GAMETYPE_MAP_SETTING, STEP_MS));
            s.push_back(
                Script_Repeat(Script_Control(SCREEN_NET_GAME_ROOM, ID_ROOM_START, 0, STEP_MS)));
        }
        if (twist == Twist::KILL && k != KILLED)
            s.push_back(
                Script_Repeat(Script_Control(SCREEN_DISCONNECT_WAIT, ID_PANEL_OK, 0, 1000)));
        for (const Cmd& c : Demo_Net4_Orders()) s.push_back(Script_Order(c));
        if (twist == Twist::DESYNC && k == DESYNCED) s.push_back(Script_Desync(DESYNC_TICK));
        s.push_back(Script_Close(PANEL_GAME_OVER, STEP_MS));
        return s;
    }

    // One game: process k bound (its datagrams and its link) at own[k],
    // known to the others at known[k] (the relay's, where there is one).
    std::vector<ChildResult> Play(const std::string& run, const std::vector<std::string>& known,
                                  const std::vector<std::string>& own, Twist twist) {
        std::vector<Process> processes;
        installs.clear();
        loadedAt.assign(DEMO_NET4_TEAMS, {});
        startedAt.assign(DEMO_NET4_TEAMS, {});
        // The host's script waits until every guest is in the room.
        const std::string hold = runs.file(run + ".hold");
        std::ofstream(hold).put('h');
        for (int k = 0; k < DEMO_NET4_TEAMS; ++k) {
            const std::string name = run + std::to_string(k);
            const std::string script = runs.file(name + ".tvks");
            Key_Script_File(Script(k, twist)).save(script);
            const std::vector<std::string> args =
                k == 0
                    ? std::vector<std::string>{"-tcpiphost", "P1", "NET4.MAP"}
                    : std::vector<std::string>{"-tcpipjoin", "P" + std::to_string(k + 1), known[0]};
            Process p = runs.Machine(name, own[static_cast<std::size_t>(k)], args,
                                     {{"TORV_SCRIPT", script},
                                      {"TORV_SCRIPT_HOLD", k == 0 ? hold : ""},
                                      {"TORV_DIGESTS", runs.file(name + ".digests")},
                                      {"TORV_LOADED", runs.file(name + ".loaded")}});
            // The guests get the map from the host.
            if (k != 0) std::filesystem::remove(p.folder + "/" + DEMO_NET4_MAP);
            // The link is where the others learn the datagram address.
            for (auto& [key, value] : p.env)
                if (key == "TORV_LINK_ADDRESS") value = known[static_cast<std::size_t>(k)];
            processes.push_back(p);
            installs.push_back(p.folder);
        }
        const std::string folder = runs.file(run);
        std::filesystem::create_directories(folder);
        // The first guest joins once the host listens, each other once the
        // one before has the map, and so its slot.
        const auto hasMap = [&](std::size_t k) {
            return std::filesystem::exists(Received_Map(static_cast<int>(k)));
        };
        const auto mayStart = [&](std::size_t k) {
            return k == 0 || (k == 1 ? Tcp_Listening(known[0], TCP_LINK_PORT) : hasMap(k - 1));
        };
        const auto watch = [&](const std::vector<int>& pids) {
            if (pids.back() != 0 && hasMap(pids.size() - 1)) std::filesystem::remove(hold);
            Note_Load_And_Start(run);
            if (twist != Twist::KILL || killed) return;
            const Printed shown = Read_Printed(Whole_File(Digests(run, KILLED)));
            if (shown.digests.empty() || shown.digests.rbegin()->first < KILLED_AT_TICK) return;
            ::kill(pids[KILLED], SIGKILL);
            killed = true;
        };
        return Run_Together("torv", processes, folder, LIMIT_SECONDS, watch, mayStart);
    }

    // Where process k keeps the map: the host where it was installed, a
    // guest the one it received in its user's data folder.
    std::string Received_Map(int k) const {
        const std::filesystem::path install = installs[static_cast<std::size_t>(k)];
        return k == 0 ? (install / DEMO_NET4_MAP).string()
                      : (install.parent_path() / "data/torv" / DEMO_NET4_MAP).string();
    }

    // When each process's load finished and its first tick was written, as
    // this test's polling sees them.
    void Note_Load_And_Start(const std::string& run) {
        const auto now = std::chrono::steady_clock::now();
        std::error_code ignored;
        for (int k = 0; k < DEMO_NET4_TEAMS; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            const std::string name = run + std::to_string(k);
            if (!loadedAt[i] && std::filesystem::exists(runs.file(name + ".loaded"), ignored))
                loadedAt[i] = now;
            if (!startedAt[i] && std::filesystem::exists(Digests(run, k), ignored) &&
                std::filesystem::file_size(Digests(run, k), ignored) > 0)
                startedAt[i] = now;
        }
    }

    // Every process ran its battle once the last one had loaded, sooner
    // than its wait for the load reports would have let it start without
    // them: a process that missed a report shows it at least that late.
    void Check_Start_After_Load() const {
        std::chrono::steady_clock::time_point last{};
        for (const auto& at : loadedAt) {
            ASSERT_TRUE(at.has_value()) << "a process never finished its load";
            last = std::max(last, *at);
        }
        for (std::size_t k = 0; k < startedAt.size(); ++k) {
            ASSERT_TRUE(startedAt[k].has_value()) << k;
            std::printf(
                "process %zu started %lld ms after the last load\n", k,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(*startedAt[k] - last)
                        .count()));
            EXPECT_LT(*startedAt[k] - last, std::chrono::milliseconds(LOAD_WAIT_MS)) << k;
        }
    }

    std::string Digests(const std::string& run, int k) const {
        return runs.file(run + std::to_string(k) + ".digests");
    }

    // What each process wrote, and that those that were to end did so
    // cleanly.
    std::vector<Printed> Written(const std::string& run, const std::vector<ChildResult>& ends,
                                 Twist twist) const {
        std::vector<Printed> printed;
        for (int k = 0; k < DEMO_NET4_TEAMS; ++k) {
            SCOPED_TRACE(run + " process " + std::to_string(k));
            const ChildResult& r = ends[static_cast<std::size_t>(k)];
            if (!(twist == Twist::KILL && k == KILLED)) {
                EXPECT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.err;
            }
            EXPECT_EQ(r.err.find("fatal"), std::string::npos) << r.err;
            printed.push_back(Read_Printed(Whole_File(Digests(run, k))));
            EXPECT_TRUE(std::filesystem::exists(Received_Map(k))) << Received_Map(k);
        }
        return printed;
    }

    app_test::TorvRuns runs;
    std::vector<std::string> installs;
    std::vector<std::optional<std::chrono::steady_clock::time_point>> loadedAt, startedAt;
    bool killed = false;
};

std::vector<const Printed*> All_But(const std::vector<Printed>& printed, int left) {
    std::vector<const Printed*> p;
    for (int k = 0; k < static_cast<int>(printed.size()); ++k)
        if (k != left) p.push_back(&printed[static_cast<std::size_t>(k)]);
    return p;
}

// Process k plays slot k's team; the west alliance (teams 0 and 1) wins.
void Check_Results(const std::vector<Printed>& printed) {
    std::vector<std::string> results;
    for (const Printed& p : printed) results.push_back(p.Result());
    EXPECT_EQ(results, WINS);
}

void Check_Agree(const std::vector<const Printed*>& printed, u32 atLeast) {
    EXPECT_GT(Common_Ticks(printed), atLeast);
    EXPECT_EQ(Differing_Ticks(printed), std::vector<u32>{});
}

std::vector<std::string> Addresses(int range) {
    std::vector<std::string> a;
    for (int k = 0; k < DEMO_NET4_TEAMS; ++k) a.push_back(Address(range, k));
    return a;
}

TEST_F(TorvNetPlay, FourGamesHostJoinAndPlayToTheSameResult) {
    if (!Command_Line_Host_Built()) GTEST_SKIP() << "torv cannot host from the command line yet";
    const std::vector<std::string> own = Addresses(114);
    const std::vector<Printed> p =
        Written("plain", Play("plain", own, own, Twist::NONE), Twist::NONE);
    Check_Agree(All_But(p, -1), 100);
    Check_Results(p);
    Check_Start_After_Load();
}

TEST_F(TorvNetPlay, FourGamesAgreeThroughALossyRelay) {
    if (!Command_Line_Host_Built()) GTEST_SKIP() << "torv cannot host from the command line yet";
    const std::vector<std::string> known = Addresses(115), own = Addresses(116);
    std::vector<NetRelay::Machine> machines;
    for (int k = 0; k < DEMO_NET4_TEAMS; ++k)
        machines.push_back({known[static_cast<std::size_t>(k)], own[static_cast<std::size_t>(k)]});
    NetRelay relay;
    std::string error;
    ASSERT_TRUE(relay.Start(machines, NET_PORT, RELAY_SEED, &error)) << error;
    const std::vector<ChildResult> ends = Play("relay", known, own, Twist::NONE);
    relay.Stop();
    EXPECT_GT(relay.Stats().dropped, 0u);
    EXPECT_GT(relay.Stats().delayed + relay.Stats().reordered, 0u);
    const std::vector<Printed> p = Written("relay", ends, Twist::NONE);
    Check_Agree(All_But(p, -1), 100);
    Check_Results(p);
}

TEST_F(TorvNetPlay, AGameThatPartsIsVotedOutAndTheOthersAgreeToTheEnd) {
    if (!Command_Line_Host_Built()) GTEST_SKIP() << "torv cannot host from the command line yet";
    const std::vector<std::string> own = {Address(114, 4), Address(114, 5), Address(114, 6),
                                          Address(114, 7)};
    const std::vector<ChildResult> ends = Play("desync", own, own, Twist::DESYNC);
    const std::vector<Printed> p = Written("desync", ends, Twist::DESYNC);
    EXPECT_EQ(p[DESYNCED].Result(), "result 9 -2");
    EXPECT_NE(ends[DESYNCED].err.find("torv: tick " + std::to_string(DESYNC_TICK) + ": unit "),
              std::string::npos)
        << ends[DESYNCED].err;
    const std::vector<const Printed*> others = All_But(p, DESYNCED);
    Check_Agree(others, DESYNC_TICK);
    for (const Printed* o : others) EXPECT_NE(o->Result(), "") << "each plays to its result";
    ASSERT_FALSE(p[DESYNCED].digests.empty());
    EXPECT_LT(p[DESYNCED].digests.rbegin()->first, p[0].digests.rbegin()->first);
}

TEST_F(TorvNetPlay, AKilledGameIsWaitedForDroppedAndTheOthersAgreeToTheEnd) {
    if (!Command_Line_Host_Built()) GTEST_SKIP() << "torv cannot host from the command line yet";
    const std::vector<std::string> own = {Address(115, 8), Address(115, 9), Address(115, 10),
                                          Address(115, 11)};
    const std::vector<ChildResult> ends = Play("kill", own, own, Twist::KILL);
    ASSERT_TRUE(killed);
    const std::vector<Printed> p = Written("kill", ends, Twist::KILL);
    const std::vector<const Printed*> others = All_But(p, KILLED);
    Check_Agree(others, KILLED_AT_TICK);
    for (const Printed* o : others) EXPECT_NE(o->Result(), "") << "each plays to its result";
}

}  // namespace net_play
