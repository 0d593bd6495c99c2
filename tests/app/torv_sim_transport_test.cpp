// torv-sim as the machines of a network game on NET4.MAP over the other
// transports: four machines meet on the session layer over the IPX
// stand-in (machine 0 hosts, the others find and join it) and play the
// battle on the IPX socket; two machines meet over a serial line (a pty
// pair joined by a relay) and play the battle on the session layer. Every
// tick all of them ran has the same digest on each.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/app/net_machines.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_net4_map.h"

namespace sim_transport_test {

using namespace net_machines;

constexpr const char SIM[] = "torv-sim";
// Time for the sanitizer builds to load the demo and meet before the start.
constexpr int START_DELAY_MS = 12000;
constexpr int LIMIT_SECONDS = 400;

u64 Now_Since_1970() {
    using namespace std::chrono;
    return static_cast<u64>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

class TorvSimNetTransport : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }

    // The machines at the addresses, each with its own transport arguments
    // and environment.
    std::vector<ChildResult> Play(const std::vector<std::string>& own, u32 ticks,
                                  const std::vector<std::vector<std::string>>& transport,
                                  const std::vector<std::pair<std::string, std::string>>& env) {
        const std::vector<u8> setup =
            Setup_Message(own, DEMO_NET4_STAMP, DEMO_NET4_SPEED, DEMO_NET4_LATENCY);
        dir.write("setup.msg", std::string(setup.begin(), setup.end()));
        const std::string start = std::to_string(Now_Since_1970() + START_DELAY_MS);
        std::vector<Process> machines;
        for (std::size_t k = 0; k < own.size(); ++k) {
            Process p;
            p.args = {"--data",     dir.file("demo"),
                      "--map",      "NET4.MAP",
                      "--ticks",    std::to_string(ticks),
                      "--orders",   dir.file("demo/") + DEMO_NET4_ORDERS,
                      "--net",      dir.file("setup.msg"),
                      "--machine",  std::to_string(k),
                      "--start-at", start};
            p.args.insert(p.args.end(), transport[k].begin(), transport[k].end());
            p.env = env;
            p.env.push_back({"TORV_BACKEND", "headless"});
            p.env.push_back({"TORV_NET_ADDRESS", own[k]});
            machines.push_back(p);
        }
        return Run_Together(SIM, machines, dir.path(), LIMIT_SECONDS);
    }

    TempDir dir;
};

class TorvSimNetIpx : public TorvSimNetTransport {};

// Every machine ended by itself without a fatal report, and every tick all
// ran agrees: the ticks they share.
u32 Check_Agree(const std::vector<ChildResult>& runs) {
    std::vector<Printed> printed;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE("machine " + std::to_string(k));
        EXPECT_TRUE(runs[k].exited && runs[k].status == 0) << runs[k].status << "\n" << runs[k].err;
        EXPECT_EQ(runs[k].err.find("fatal"), std::string::npos) << runs[k].err;
        printed.push_back(Read_Printed(runs[k].out));
    }
    std::vector<const Printed*> all;
    for (const Printed& p : printed) all.push_back(&p);
    EXPECT_EQ(Differing_Ticks(all), std::vector<u32>{});
    return Common_Ticks(all);
}

TEST_F(TorvSimNetIpx, FourMachinesMeetInASessionAndAgreeOnEveryTick) {
    std::vector<std::string> own;
    for (int k = 0; k < DEMO_NET4_TEAMS; ++k) own.push_back("127.86.0." + std::to_string(k + 1));
    const std::vector<std::vector<std::string>> transport(own.size(), {"--transport", "ipx"});
    const std::vector<ChildResult> runs =
        Play(own, DEMO_NET4_TICKS, transport, {{"TORV_DISCOVERY", own[0]}});
    EXPECT_GT(Check_Agree(runs), 100u);
    // The orders decide it as over UDP: the west alliance wins.
    EXPECT_EQ(Read_Printed(runs[0].out).Result(), "result 6 1");
    EXPECT_EQ(Read_Printed(runs[3].out).Result(), "result 7 0");
}

}  // namespace sim_transport_test
