// torv-sim as three machines of a network game of four on NET4.MAP whose
// fourth machine never starts: the three drop it on one frame, whether the
// waiting screen's button is pressed at once or its count-down runs out,
// and play one game to its end. So they do while a hostile peer at the
// fourth machine's address sends them forged votes (32 to 35) or a pause
// (19), or reports its frames but never acknowledges a block: none of it
// splits, stops or stalls the game, and no machine reports a fatal error.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/defs/le_bytes.h"
#include "netgame/message/net_message.h"
#include "tests/app/net_checks.h"
#include "tests/app/net_machines.h"
#include "tests/support/demo_install.h"
#include "tests/support/loopback_block.h"
#include "tests/support/temp_dir.h"
#include "tests/support/udp_peer.h"
#include "tools/demo/demo_net4_map.h"
#include "tools/formats/net_message_writer.h"

namespace sim_absent_test {

using namespace net_machines;

constexpr const char SIM[] = "torv-sim";
constexpr int LIMIT_SECONDS = 400;
constexpr int SURVIVORS = 3;
constexpr int ABSENT = 3;
constexpr u16 GAME_PORT = 6112;
constexpr u32 FORGE_EVERY_MS = 500;
// A frame the survivors have not played while they wait for the absent
// machine, so that a forged order is not refused merely for its frame.
constexpr u32 FORGED_FRAME = 30;

// What the peer at the absent machine's address does while the three play.
enum class Hostile { NONE, FORGE, NEVER_ACKNOWLEDGE };

// Each frame report the peer got is answered with one of its own at the same
// frame that acknowledges nothing.
void Answer_Without_Acknowledging(UdpPeer& peer, const std::vector<std::string>& known) {
    for (std::vector<u8> m; (m = peer.Receive(0)).size() >= NET_HEADER_SIZE;) {
        const u8 k = m[NETHDR_SENDER];
        if (Net_Message_Type(m.data()) != NETMSG_FRAME_REPORT || k >= SURVIVORS) continue;
        NetMessageHeader h = Net_Header_For(NETMSG_FRAME_REPORT, DEMO_NET4_STAMP, ABSENT);
        h.sequence = h.commandFrame = Net_Message_Sequence(m.data());
        ByteWriter w;
        Write_Frame_Report_Payload(w, 0, 0, 0);
        const std::vector<u8> report = Net_Message(h, w);
        peer.SendTo(known[k].c_str(), GAME_PORT, report.data(), report.size());
    }
}

class TorvSimNetAbsent : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }

    // The three machines at 127.range.B.1 to .3 (B a block of this run's
    // own, so that runs of other checkouts take other addresses), the fourth
    // known at .4; extra arguments for each. They start together once all
    // three are in the game.
    std::vector<ChildResult> Play(int range, const std::vector<std::string>& extra,
                                  Hostile hostile = Hostile::NONE,
                                  const std::vector<u8>& forged = {}) {
        std::vector<std::string> known;
        for (int k = 0; k < DEMO_NET4_TEAMS; ++k) known.push_back(Loopback_Address(range, k + 1));
        const std::vector<u8> setup =
            Setup_Message(known, DEMO_NET4_STAMP, DEMO_NET4_SPEED, DEMO_NET4_LATENCY);
        dir.write("setup.msg", std::string(setup.begin(), setup.end()));
        const std::string start = dir.file("start" + std::to_string(++runs));
        std::vector<Process> machines;
        for (int k = 0; k < SURVIVORS; ++k) {
            Process p = Net4_Machine(dir.file("demo"), dir.file("setup.msg"), DEMO_NET4_TICKS, k,
                                     "0", known[static_cast<std::size_t>(k)]);
            Start_When(&p, start);
            p.args.insert(p.args.end(), extra.begin(), extra.end());
            machines.push_back(p);
        }
        UdpPeer peer(known[ABSENT].c_str(), GAME_PORT);
        EXPECT_TRUE(hostile == Hostile::NONE || peer.Bound());
        auto lastForged = std::chrono::steady_clock::now();
        const auto watch = [&](const std::vector<int>&) {
            Start_When_All_In(start, SURVIVORS);
            if (!std::filesystem::exists(start)) return;
            const auto now = std::chrono::steady_clock::now();
            if (hostile == Hostile::FORGE &&
                now - lastForged >= std::chrono::milliseconds(FORGE_EVERY_MS)) {
                lastForged = now;
                for (int k = 0; k < SURVIVORS; ++k)
                    peer.SendTo(known[static_cast<std::size_t>(k)].c_str(), GAME_PORT,
                                forged.data(), forged.size());
            }
            if (hostile == Hostile::NEVER_ACKNOWLEDGE) Answer_Without_Acknowledging(peer, known);
        };
        return Run_Together(SIM, machines, dir.path(), LIMIT_SECONDS, watch);
    }

    TempDir dir;
    int runs = 0;
};

// The machines a run dropped by vote and the frame of each, from its log.
std::map<int, u32> Dropped(const ChildResult& r) {
    std::map<int, u32> dropped;
    for (const std::string& line : Lines_With(r.err, " dropped at frame ")) {
        unsigned tick = 0, frame = 0;
        int machine = -1;
        if (std::sscanf(line.c_str(), "tick %u: machine %d dropped at frame %u", &tick, &machine,
                        &frame) == 3)
            dropped[machine] = frame;
    }
    return dropped;
}

// One game: every survivor ended by itself; those that played on dropped
// the absent machine, and any survivor the others voted out, each on one
// frame alike, and agree on every tick; a survivor voted out (one that
// started too late on a busy machine) agrees with them up to its drop frame
// and ends lost. With none voted out, each ends as the orders decide.
void Check_One_Game(const std::vector<ChildResult>& runs) {
    std::string logs;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        logs += "machine " + std::to_string(k) + ":\n";
        for (const std::string& line : Lines_With(runs[k].err, "tick ")) logs += line + "\n";
        for (const std::string& line : Lines_With(runs[k].out, "result")) logs += line + "\n";
    }
    SCOPED_TRACE(logs);
    const std::vector<Printed> printed = Check_Ended(runs);
    std::vector<std::map<int, u32>> dropped;
    for (const ChildResult& r : runs) dropped.push_back(Dropped(r));
    std::set<int> votedOut;
    for (int k = 0; k < SURVIVORS; ++k)
        for (const auto& [machine, frame] : dropped[static_cast<std::size_t>(k)])
            if (machine < SURVIVORS) votedOut.insert(machine);
    std::vector<int> playing;
    for (int k = 0; k < SURVIVORS; ++k)
        if (!votedOut.count(k)) playing.push_back(k);
    ASSERT_GE(playing.size(), 2u) << "the game split";
    const std::map<int, u32>& first = dropped[static_cast<std::size_t>(playing[0])];
    EXPECT_EQ(first.count(ABSENT), 1u) << runs[static_cast<std::size_t>(playing[0])].err;
    for (int k : playing) EXPECT_EQ(dropped[static_cast<std::size_t>(k)], first) << "machine " << k;
    const std::vector<const Printed*> players = Pointers(printed, playing);
    if (first.count(ABSENT)) EXPECT_GT(Common_Ticks(players), first.at(ABSENT) + 1);
    EXPECT_EQ(Differing_Ticks(players), std::vector<u32>{});
    for (int v : votedOut) {
        SCOPED_TRACE("machine " + std::to_string(v) + " voted out");
        EXPECT_EQ(printed[static_cast<std::size_t>(v)].Result(), "result 7 0");
        Printed upToDrop = printed[static_cast<std::size_t>(v)];
        upToDrop.digests.erase(upToDrop.digests.upper_bound(first.at(v)), upToDrop.digests.end());
        EXPECT_EQ(Differing_Ticks({players[0], &upToDrop}), std::vector<u32>{});
    }
    if (!votedOut.empty()) return;
    EXPECT_GT(Common_Ticks(players), 400u);
    const std::vector<std::string> results = {"result 6 1", "result 6 1", "result 7 0"};
    for (int k = 0; k < SURVIVORS; ++k)
        EXPECT_EQ(printed[static_cast<std::size_t>(k)].Result(),
                  results[static_cast<std::size_t>(k)])
            << "machine " << k;
}

TEST_F(TorvSimNetAbsent, TheThreeDropItOnOneFrameWhenTheButtonIsPressedAtOnce) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Check_One_Game(Play(141, {"--drop-now"}));
    }
}

TEST_F(TorvSimNetAbsent, TheThreeDropItOnOneFrameWhenTheCountDownRunsOut) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::vector<ChildResult> runs = Play(142, {});
        Check_One_Game(runs);
        for (const ChildResult& r : runs) EXPECT_EQ(Count(r.err, "drop pressed"), 0);
    }
}

// A message in the absent machine's name, as a peer at its address sends
// it: mask 0x07 names the three that play.
std::vector<u8> Forged(i32 type) {
    ByteWriter w;
    if (type == NETMSG_FRAME_ANSWER || type == NETMSG_DROP_ORDER) {
        const u32 frames[9] = {FORGED_FRAME, FORGED_FRAME, FORGED_FRAME, FORGED_FRAME, FORGED_FRAME,
                               FORGED_FRAME, FORGED_FRAME, FORGED_FRAME, FORGED_FRAME};
        Write_Drop_Frames_Payload(w, 0x07, frames);
    } else if (type != NETMSG_PAUSE) {
        Write_Byte_Payload(w, 0x07);
    }
    return Net_Message(Net_Header_For(type, DEMO_NET4_STAMP, ABSENT), w);
}

TEST_F(TorvSimNetAbsent, AForgedProposalChangesNothing) {
    Check_One_Game(Play(143, {"--drop-now"}, Hostile::FORGE, Forged(NETMSG_DROP_PROPOSAL)));
}

TEST_F(TorvSimNetAbsent, AForgedQueryChangesNothing) {
    Check_One_Game(Play(144, {"--drop-now"}, Hostile::FORGE, Forged(NETMSG_FRAME_QUERY)));
}

TEST_F(TorvSimNetAbsent, AForgedAnswerChangesNothing) {
    Check_One_Game(Play(145, {"--drop-now"}, Hostile::FORGE, Forged(NETMSG_FRAME_ANSWER)));
}

TEST_F(TorvSimNetAbsent, AForgedOrderChangesNothing) {
    Check_One_Game(Play(146, {"--drop-now"}, Hostile::FORGE, Forged(NETMSG_DROP_ORDER)));
}

// The pause holds the game only as long as its machine: it is voted out
// and the pause ends with it.
TEST_F(TorvSimNetAbsent, APauseFromTheAbsentMachineEndsWithItsDrop) {
    Check_One_Game(Play(147, {"--drop-now"}, Hostile::FORGE, Forged(NETMSG_PAUSE)));
}

// It holds the blocks of the survivors that sent one, and the others find
// it out with a block without lists once their clock stood still: each
// finds it silent, and the vote drops it before any ring fills.
TEST_F(TorvSimNetAbsent, APeerThatNeverAcknowledgesIsVotedOut) {
    Check_One_Game(Play(148, {"--drop-now"}, Hostile::NEVER_ACKNOWLEDGE));
}

}  // namespace sim_absent_test
