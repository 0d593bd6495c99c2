// The error-report endpoint is no game state: starting the demo battle,
// saving it and loading it back (each with its game reset) keep what the
// service's check set.
#include <cstdio>
#include <cstring>

#include "audio/report/error_report_server.h"
#include "tests/sim/demo_battle_fixture.h"

using ReportEndpointBattle = DemoBattleFixture;

// The battle runs in a child process, whose printed lines and exit status are judged here.
TEST_F(ReportEndpointBattle, ResetsAndLoadsKeepTheEndpoint) {
    const std::string data = dir.file("demo");
    const std::string save = dir.file("endpoint.sav");
    ChildResult r = Run_In_Child([&] {
        control_battle::Print_Fatal_And_End();
        const u8 bytes[4] = {198, 51, 100, 7};
        u32 address = 0;
        // Copied byte by byte, so the first byte is the lowest on a little-endian machine, as in
        // the shifts that build the expected text.
        std::memcpy(&address, bytes, sizeof address);
        SetErrorReportServer(address, 7000);
        auto print = [](const char* when) {
            std::printf("%s %08x %u\n", when, Error_Report_Address.load(),
                        static_cast<unsigned>(Error_Report_Port.load()));
        };
        {
            Sim_Battle battle;
            Begin_Demo_Battle(battle, data);
            print("begun");
            if (!battle.Save(save)) std::_Exit(3);
            // Changed between saving and loading: a load that restored the endpoint would bring
            // back port 7000, while 7100 shows that it was left alone.
            SetErrorReportServer(0, 7100);
            if (battle.Load(save) != 1) std::_Exit(4);
            print("loaded");
        }
        print("ended");
        // _Exit does not flush the standard streams, so without this the printed lines could be
        // lost.
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    // Eight hex digits and the terminator.
    char address[9];
    std::snprintf(address, sizeof address, "%08x", 198u | 51u << 8 | 100u << 16 | 7u << 24);
    EXPECT_EQ(r.out, std::string("begun ") + address + " 7000\nloaded 00000000 7100\n" +
                         "ended 00000000 7100\n");
}
