// torv-sim as the machines of a network game on NET4.MAP over the other
// transports: four machines meet on the session layer over the IPX
// stand-in (machine 0 hosts, the others find and join it) and play the
// battle on the IPX socket; two machines meet over a serial line (a pty
// pair joined by a relay) and play the battle on the session layer. Every
// tick all of them ran has the same digest on each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "netgame/message/net_message.h"
#include "netgame/setup/net_game_setup.h"
#include "tests/app/net_machines.h"
#include "tests/support/demo_install.h"
#include "tests/support/loopback_block.h"
#include "tests/support/pty_relay.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_net4_map.h"

namespace sim_transport_test {

using namespace net_machines;

constexpr const char SIM[] = "torv-sim";
// A shorter battle over the serial line: two of the map's four players.
constexpr u32 SERIAL_TICKS = 600;
constexpr int LIMIT_SECONDS = 600;

// The map's players without a machine play as computers.
void Computers_In_Open_Slots(std::vector<u8>* message) {
    NetGameSetup g{};
    ASSERT_EQ(Read_Net_Game_Setup(message->data() + NET_HEADER_SIZE, NET_GAME_SETUP_SIZE, &g), 1);
    for (int k = 0; k < DEMO_NET4_TEAMS; ++k)
        if (g.state[k] != SLOT_HUMAN) g.state[k] = SLOT_COMPUTER;
    Write_Net_Game_Setup(g, message->data() + NET_HEADER_SIZE);
}

class TorvSimNetTransport : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }

    // The machines at the addresses, each with its own transport arguments
    // and environment.
    // The battle starts once every machine is in the game, however long the
    // sanitizer builds take to load the demo and meet (the serial handshake
    // alone takes some 15 seconds).
    std::vector<ChildResult> Play(const std::vector<std::string>& own, u32 ticks,
                                  const std::vector<std::vector<std::string>>& transport,
                                  const std::vector<std::pair<std::string, std::string>>& env) {
        std::vector<u8> setup =
            Setup_Message(own, DEMO_NET4_STAMP, DEMO_NET4_SPEED, DEMO_NET4_LATENCY);
        Computers_In_Open_Slots(&setup);
        dir.write("setup.msg", std::string(setup.begin(), setup.end()));
        const std::string start = dir.file("start");
        std::vector<Process> machines;
        for (std::size_t k = 0; k < own.size(); ++k) {
            Process p = Net4_Machine(dir.file("demo"), dir.file("setup.msg"), ticks,
                                     static_cast<int>(k), "0", own[k]);
            Start_When(&p, start);
            p.args.insert(p.args.end(), transport[k].begin(), transport[k].end());
            p.env.insert(p.env.begin(), env.begin(), env.end());
            machines.push_back(p);
        }
        const auto all_in = [&](const std::vector<int>&) { Start_When_All_In(start, own.size()); };
        return Run_Together(SIM, machines, dir.path(), LIMIT_SECONDS, all_in);
    }

    TempDir dir;
};

// Suites of their own, so that the long runs go side by side.
class TorvSimNetIpx : public TorvSimNetTransport {};
class TorvSimNetSerial : public TorvSimNetTransport {};

// Every machine ended by itself without a fatal report, and every tick all
// ran agrees: the ticks they share.
u32 Check_Agree(const std::vector<ChildResult>& runs) {
    std::vector<Printed> printed;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE("machine " + std::to_string(k));
        EXPECT_TRUE(runs[k].exited && runs[k].status == 0) << runs[k].status << "\n" << runs[k].err;
        EXPECT_EQ(runs[k].err.find("fatal"), std::string::npos) << runs[k].err;
        EXPECT_NE(runs[k].err.find("in the session as player "), std::string::npos) << runs[k].err;
        printed.push_back(Read_Printed(runs[k].out));
    }
    std::vector<const Printed*> all;
    for (const Printed& p : printed) all.push_back(&p);
    EXPECT_EQ(Differing_Ticks(all), std::vector<u32>{});
    return Common_Ticks(all);
}

TEST_F(TorvSimNetIpx, FourMachinesMeetInASessionAndAgreeOnEveryTick) {
    std::vector<std::string> own;
    for (int k = 0; k < DEMO_NET4_TEAMS; ++k) own.push_back(Loopback_Address(86, k + 1));
    const std::vector<std::vector<std::string>> transport(own.size(), {"--transport", "ipx"});
    const std::vector<ChildResult> runs =
        Play(own, DEMO_NET4_TICKS, transport, {{"TORV_DISCOVERY", own[0]}});
    EXPECT_GT(Check_Agree(runs), 100u);
    // The orders decide it as over UDP: the west alliance wins.
    EXPECT_EQ(Read_Printed(runs[0].out).Result(), "result 6 1");
    EXPECT_EQ(Read_Printed(runs[3].out).Result(), "result 7 0");
}

// The battle's blocks and reports travel on the session layer over the
// line: the session layer's send pair and its receive thread in battle.
TEST_F(TorvSimNetSerial, TwoMachinesMeetOverALineAndAgreeOnEveryTick) {
    PtyRelay cable;
    std::string error;
    ASSERT_TRUE(cable.Start(&error)) << error;
    const std::vector<std::string> own = {Loopback_Address(87, 1), Loopback_Address(87, 2)};
    const std::vector<std::vector<std::string>> transport = {
        {"--transport", "serial", cable.End(0)}, {"--transport", "serial", cable.End(1)}};
    const std::vector<ChildResult> runs = Play(own, SERIAL_TICKS, transport, {{"TORV_COM2", ""}});
    cable.Stop();
    EXPECT_GT(Check_Agree(runs), SERIAL_TICKS / 2);
    EXPECT_GT(cable.Copied(), 0u);
}

}  // namespace sim_transport_test
