// torv-sim as the four machines of a network game on NET4.MAP over
// loopback: every tick all of them ran has the same digest on each, and the
// battle ends as the demo's orders decide it; through a relay that drops,
// delays and reorders datagrams the same, with no fatal report and the
// outgoing ring never full; a machine whose state is made to part from the
// others is voted out (result 9) while the three others agree to the end.
// A machine that falls silent at tick 500 is waited for, then dropped by
// the others on one frame; one silent for 3 s and back is dropped by none.
// Bad command lines and set-up files end with a clear error.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/app_support.h"
#include "tests/app/net_checks.h"
#include "tests/app/net_machines.h"
#include "tests/support/demo_install.h"
#include "tests/support/loopback_block.h"
#include "tests/support/net_relay.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_net4_map.h"

namespace sim_net_test {

using namespace net_machines;

constexpr const char SIM[] = "torv-sim";
// A run takes minutes on a loaded machine: the bound only ends one that
// would otherwise hang.
constexpr int LIMIT_SECONDS = 1200;
// The runner names each player for its slot.
constexpr const char DESYNCED_PLAYER[] = "machine2";

class TorvSimNet : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }

    // The four machines, bound at own[k], each knowing the others at
    // known[k]; extra arguments for one machine.
    std::vector<ChildResult> Play(const std::vector<std::string>& known,
                                  const std::vector<std::string>& own, int extraFor = -1,
                                  const std::vector<std::string>& extra = {}) {
        return Play_Watching(known, own, DEMO_NET4_TICKS, {}, extraFor, extra);
    }
    // The same for ticks ticks, with extra arguments for every machine but
    // extraFor and the runner's watch.
    std::vector<ChildResult> Play_Watching(
        const std::vector<std::string>& known, const std::vector<std::string>& own, u32 ticks,
        const std::function<void(const std::vector<int>&)>& watch, int extraFor = -1,
        const std::vector<std::string>& extra = {}, const std::vector<std::string>& others = {}) {
        const std::vector<u8> setup =
            Setup_Message(known, DEMO_NET4_STAMP, DEMO_NET4_SPEED, DEMO_NET4_LATENCY);
        dir.write("setup.msg", std::string(setup.begin(), setup.end()));
        // The battle starts once all four are in the game, however long each
        // took to load: one that started late would be silent to the others.
        const std::string start = dir.file("start" + std::to_string(++runs));
        std::vector<Process> machines;
        for (int k = 0; k < DEMO_NET4_TEAMS; ++k) {
            Process p = Net4_Machine(dir.file("demo"), dir.file("setup.msg"), ticks, k, "0",
                                     own[static_cast<std::size_t>(k)]);
            Start_When(&p, start);
            if (k == extraFor) p.args.insert(p.args.end(), extra.begin(), extra.end());
            if (k != extraFor) p.args.insert(p.args.end(), others.begin(), others.end());
            machines.push_back(p);
        }
        const auto all_in = [&](const std::vector<int>& pids) {
            Start_When_All_In(start, machines.size());
            if (watch) watch(pids);
        };
        return Run_Together(SIM, machines, dir.path(), LIMIT_SECONDS, all_in);
    }

    TempDir dir;
    int runs = 0;
};

// Suites of their own, so that the long runs go side by side.
class TorvSimNetRelay : public TorvSimNet {};
class TorvSimNetVote : public TorvSimNet {};
class TorvSimNetDrop : public TorvSimNet {};

std::vector<std::string> Addresses(int range) {
    std::vector<std::string> a;
    for (int k = 0; k < DEMO_NET4_TEAMS; ++k) a.push_back(Loopback_Address(range, k + 1));
    return a;
}

// What the demo's orders decide: the west alliance (teams 0 and 1) wins.
const std::vector<std::string> EXPECTED_RESULTS = {"result 6 1", "result 6 1", "result 7 0",
                                                   "result 7 0"};

void Check_Agree_And_Results(const std::vector<Printed>& printed) {
    const std::vector<const Printed*> all = Pointers(printed, {0, 1, 2, 3});
    EXPECT_GT(Common_Ticks(all), 100u);
    EXPECT_EQ(Differing_Ticks(all), std::vector<u32>{});
    for (std::size_t k = 0; k < printed.size(); ++k)
        EXPECT_EQ(printed[k].Result(), EXPECTED_RESULTS[k]) << "machine " << k;
}

TEST_F(TorvSimNet, FourMachinesAgreeOnEveryTickAndEndAsTheOrdersDecide) {
    const std::vector<std::string> own = Addresses(81);
    Check_Agree_And_Results(Check_Ended(Play(own, own)));
}

TEST_F(TorvSimNetRelay, ThroughALossyRelayTheyAgreeAndEndTheSame) {
    const std::vector<std::string> known = Addresses(82), own = Addresses(83);
    std::vector<NetRelay::Machine> machines;
    for (int k = 0; k < DEMO_NET4_TEAMS; ++k)
        machines.push_back({known[static_cast<std::size_t>(k)], own[static_cast<std::size_t>(k)]});
    NetRelay relay;
    std::string error;
    ASSERT_TRUE(relay.Start(machines, 6112, 5, &error)) << error;
    const std::vector<ChildResult> runs = Play(known, own);
    relay.Stop();
    const RelayStats stats = relay.Stats();
    EXPECT_GT(stats.dropped, 0u);
    EXPECT_GT(stats.delayed + stats.reordered, 0u);
    Check_Agree_And_Results(Check_Ended(runs));
}

// Machine 2 loses a unit of team 3 on its own: the first list team 3 gives
// that unit is bad there, machine 2 reports team 3's machine, the judge
// finds machine 2 alone in its view and names it, and machine 2 leaves with
// state 9. The three others drop it at one frame and agree to the end.
TEST_F(TorvSimNetVote, AMachineMadeToPartIsVotedOutAndTheOthersAgree) {
    const std::vector<std::string> own = Addresses(84);
    const std::vector<ChildResult> runs = Play(own, own, 2, {"--desync-at", "200"});
    const std::vector<Printed> printed = Check_Ended(runs);
    EXPECT_EQ(printed[2].Result(), "result 9 -2");
    EXPECT_EQ(Count(runs[2].err, "tick 200: unit "), 1) << runs[2].err;
    std::string judged;
    for (const ChildResult& r : runs)
        for (std::size_t at = r.err.find("Detect Cheater : "); at != std::string::npos;
             at = r.err.find("Detect Cheater : ", at + 1))
            judged += r.err.substr(at, r.err.find('\n', at) - at) + "\n";
    EXPECT_NE(judged.find(DESYNCED_PLAYER), std::string::npos) << judged;
    const std::vector<const Printed*> others = Pointers(printed, {0, 1, 3});
    EXPECT_GT(Common_Ticks(others), 200u);
    EXPECT_EQ(Differing_Ticks(others), std::vector<u32>{});
    // Team 2 left with its machine; the west alliance still wins.
    EXPECT_EQ(printed[0].Result(), "result 6 1");
    EXPECT_EQ(printed[1].Result(), "result 6 1");
    EXPECT_EQ(printed[3].Result(), "result 7 0");
    EXPECT_LT(printed[2].digests.rbegin()->first, printed[0].digests.rbegin()->first);
    for (int k : {0, 1, 3})
        EXPECT_EQ(Count(runs[static_cast<std::size_t>(k)].err, "I'm a cheater"), 0) << k;
    EXPECT_EQ(Count(runs[2].err, "I'm a cheater"), 1) << runs[2].err;
}

// The highest tick machine k's output shows so far (its digests reach the
// file a buffer at a time).
u32 Shown_Tick(const std::string& folder, int k) {
    const Printed p = Read_Printed(Whole_File(folder + "/machine" + std::to_string(k) + ".out"));
    return p.digests.empty() ? 0 : p.digests.rbegin()->first;
}

// Machine 3 is stopped once it shows tick 500, then killed, or let go on
// after the pause; the others press the waiting screen's button.
struct Silence {
    int signal;
    int resumeAfterMs;  // 0: never
};

constexpr u32 DROP_RUN_TICKS = 1300;
constexpr u32 SILENT_FROM_TICK = 500;
constexpr int SILENT_MACHINE = 3;

TEST_F(TorvSimNetDrop, ASilentMachineIsDroppedOnOneFrameAndOneThatComesBackIsNot) {
    const Silence cases[] = {{SIGSTOP, 0}, {SIGKILL, 0}, {SIGSTOP, 3000}};
    int range = 101;
    for (const Silence& c : cases) {
        SCOPED_TRACE("signal " + std::to_string(c.signal) + " resume " +
                     std::to_string(c.resumeAfterMs));
        const std::vector<std::string> own = Addresses(range++);
        bool silenced = false, resumed = false;
        auto silencedAt = std::chrono::steady_clock::now();
        const std::string folder = dir.path();
        const auto watch = [&](const std::vector<int>& pids) {
            const int pid = pids[SILENT_MACHINE];
            if (!silenced && Shown_Tick(folder, SILENT_MACHINE) >= SILENT_FROM_TICK) {
                ::kill(pid, c.signal);
                silenced = true;
                silencedAt = std::chrono::steady_clock::now();
            }
            if (!silenced || resumed || c.signal != SIGSTOP) return;
            if (c.resumeAfterMs && std::chrono::steady_clock::now() - silencedAt >
                                       std::chrono::milliseconds(c.resumeAfterMs)) {
                ::kill(pid, SIGCONT);
                resumed = true;
            }
            // Left stopped, it ends once the others have played on to the end.
            bool othersEnded = true;
            for (int k = 0; k < SILENT_MACHINE; ++k)
                if (::kill(pids[static_cast<std::size_t>(k)], 0) == 0) othersEnded = false;
            if (!c.resumeAfterMs && othersEnded) {
                ::kill(pid, SIGKILL);
                resumed = true;
            }
        };
        const std::vector<ChildResult> runs =
            Play_Watching(own, own, DROP_RUN_TICKS, watch, SILENT_MACHINE, {}, {"--drop-now"});
        ASSERT_TRUE(silenced);
        std::vector<Printed> printed;
        for (const ChildResult& r : runs) printed.push_back(Read_Printed(r.out));
        const bool dropping = c.resumeAfterMs == 0;
        // Team 2 is beaten before tick 500 and its machine ends there; the
        // others play on to the result.
        const std::vector<int> playing =
            dropping ? std::vector<int>{0, 1} : std::vector<int>{0, 1, SILENT_MACHINE};
        std::vector<std::string> drops, released;
        for (int k : playing) {
            SCOPED_TRACE("machine " + std::to_string(k));
            const ChildResult& r = runs[static_cast<std::size_t>(k)];
            EXPECT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.err;
            EXPECT_EQ(Count(r.err, "fatal"), 0) << r.err;
            EXPECT_EQ(printed[static_cast<std::size_t>(k)].Result(),
                      EXPECTED_RESULTS[static_cast<std::size_t>(k)]);
            const std::vector<std::string> d = Lines_With(r.err, "machine 3 dropped at frame");
            EXPECT_EQ(d.size(), dropping ? 1u : 0u) << r.err;
            if (!dropping || d.empty()) continue;
            EXPECT_GE(Count(r.err, "panel 70 opens"), 1) << r.err;
            EXPECT_EQ(Count(r.err, "drop pressed"), 1) << r.err;
            drops.push_back(d[0].substr(d[0].find("frame")));
            const std::vector<std::string> i = Lines_With(r.err, "11005 machine 3");
            released.push_back(i.empty() ? "" : i[0]);
        }
        if (dropping && drops.size() == playing.size()) {
            // One drop frame, and the dropped machine's end on the frame after.
            EXPECT_EQ(drops[1], drops[0]);
            EXPECT_EQ(released[1], released[0]);
            const u32 frame = static_cast<u32>(std::stoul(drops[0].substr(6)));
            EXPECT_EQ(released[0], "tick " + std::to_string(frame + 1) + ": 11005 machine 3");
            EXPECT_GE(frame, SILENT_FROM_TICK);
        }
        const std::vector<const Printed*> compared = Pointers(printed, playing);
        EXPECT_GT(Common_Ticks(compared), SILENT_FROM_TICK);
        EXPECT_EQ(Differing_Ticks(compared), std::vector<u32>{});
    }
}

// A set-up file that is no whole type-1 message, or whose slot K is no
// human's, ends the run with the reason before anything starts.
TEST_F(TorvSimNet, BadSetUpFilesAreRefusedWithTheirReason) {
    const std::vector<u8> good = Setup_Message(Addresses(85), DEMO_NET4_STAMP, DEMO_NET4_SPEED, 0);
    std::vector<u8> truncated(good.begin(), good.end() - 1);
    std::vector<u8> otherType = good;
    otherType[6] = 2;
    std::vector<u8> badField = good;
    badField[21 + 4] = 9;  // the first slot's colour
    const struct {
        const char* name;
        std::vector<u8> bytes;
        const char* machine;
        const char* reason;
    } cases[] = {
        {"truncated", truncated, "0", "is not a game set-up message"},
        {"other type", otherType, "0", "is not a game set-up message"},
        {"bad colour", badField, "0", "is not a game set-up message"},
        {"open slot", good, "5", "slot 5 of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("bad.msg", std::string(c.bytes.begin(), c.bytes.end()));
        const ChildResult r =
            app_test::Run_Program(SIM,
                                  {"--data", dir.file("demo"), "--map", "NET4.MAP", "--ticks", "10",
                                   "--net", dir.file("bad.msg"), "--machine", c.machine},
                                  {{"TORV_BACKEND", "headless"}});
        EXPECT_TRUE(r.exited && r.status == 1) << r.status;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    const ChildResult missing =
        app_test::Run_Program(SIM,
                              {"--data", dir.file("demo"), "--map", "NET4.MAP", "--ticks", "10",
                               "--net", dir.file("none.msg"), "--machine", "0"},
                              {{"TORV_BACKEND", "headless"}});
    EXPECT_NE(missing.err.find("cannot open the set-up message"), std::string::npos) << missing.err;
}

}  // namespace sim_net_test
