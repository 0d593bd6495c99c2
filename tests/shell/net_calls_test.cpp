// Connection retries on the driven clock, the records they send, texts that
// do not fit, the address text and the local frame timer.
#include "core/shell/net_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shell/frame_timer.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/base/engine_clock.h"
#include "platform/clock.h"
#include "tests/shell/shell_support.h"

namespace {

struct Attempt {
    i32 kind;
    std::string text;
    u32 at;
};
std::vector<Attempt> attempts;
u32 attemptMs = 0;
i32 succeedOn = 0;  // the attempt number that connects; 0: none, -1: every one

i32 Standin_Connect(NetConnection c) {
    attempts.push_back({c.kind, c.text, timeGetTime()});
    Platform_Clock_Advance(attemptMs);
    return succeedOn < 0 || static_cast<i32>(attempts.size()) == succeedOn;
}

class NetCalls : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform_Clock_Drive(1000);
        Network_Hooks = {};
        Network_Hooks.netConnect = Standin_Connect;
        Network_Hooks.netTransportConnect = Standin_Connect;
        attempts.clear();
        attemptMs = 0;
        succeedOn = 0;
    }
    void TearDown() override {
        Network_Hooks = {};
        Platform_Clock_Release();
    }
};

TEST_F(NetCalls, RetriesUntilTheAttemptEndingPastTheLimit) {
    const struct {
        const char* name;
        i32 (*call)();
        u32 attemptMs;
        i32 succeedOn;
        i32 result;
        std::size_t attempts;
    } cases[] = {
        {"tcp/ip gives up after the attempt past 5000 ms",
         [] { return Connect_TCPIP_Retry("host"); }, 2000, 0, 0, 3},
        {"tcp/ip: that last attempt still counts", [] { return Connect_TCPIP_Retry("host"); }, 2000,
         3, 1, 3},
        {"tcp/ip at exactly the limit tries again", [] { return Connect_TCPIP_Retry("host"); },
         2500, 0, 0, 3},
        {"serial gives up past 15000 ms", Connect_Serial_Retry, 5000, 0, 0, 4},
        {"ipx connects on its second attempt", Connect_IPX_Retry, 5000, 2, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        attempts.clear();
        attemptMs = c.attemptMs;
        succeedOn = c.succeedOn;
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(attempts.size(), c.attempts);
    }
}

TEST_F(NetCalls, AnAttemptRefusedAtOnceIsMadeAgainOnlyAfterAGap) {
    EXPECT_EQ(Connect_TCPIP_Retry("host"), 0);
    // 0, 250, ..., 5000, and the attempt at 5250 that ends past the limit.
    ASSERT_EQ(attempts.size(), CONNECT_TCPIP_LIMIT_MS / CONNECT_RETRY_GAP_MS + 2);
    for (std::size_t i = 1; i < attempts.size(); ++i)
        EXPECT_EQ(attempts[i].at - attempts[i - 1].at, CONNECT_RETRY_GAP_MS);
}

TEST_F(NetCalls, RecordsByTransport) {
    succeedOn = -1;
    ASSERT_EQ(Connect_Modem_Retry(nullptr), 1);
    ASSERT_EQ(Connect_Modem_Retry("5551234"), 1);
    ASSERT_EQ(Connect_Serial_Retry(), 1);
    ASSERT_EQ(Connect_TCPIP_Retry("10.0.0.2"), 1);
    ASSERT_EQ(attempts.size(), 4u);
    EXPECT_EQ(attempts[0].kind, CONNECT_MODEM);
    EXPECT_EQ(attempts[0].text, "1");  // no number given
    EXPECT_EQ(attempts[1].text, "5551234");
    EXPECT_EQ(attempts[2].kind, CONNECT_SERIAL);
    EXPECT_EQ(attempts[2].text, "1");
    EXPECT_EQ(attempts[3].kind, CONNECT_TCPIP);
    EXPECT_EQ(attempts[3].text, "10.0.0.2");
}

TEST_F(NetCalls, TextsThatDoNotFitAreRefusedWithoutConnecting) {
    succeedOn = 1;
    const std::string fits(51, '7');
    const std::string tooLong(52, '7');
    EXPECT_EQ(Connect_TCPIP_Retry(tooLong.c_str()), 0);
    EXPECT_EQ(Connect_Modem_Retry(tooLong.c_str()), 0);
    EXPECT_TRUE(attempts.empty());
    EXPECT_EQ(Connect_TCPIP_Retry(fits.c_str()), 1);
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].text, fits);
}

TEST(NetAddress, FormatIPv4MostSignificantByteFirst) {
    char text[16];
    EXPECT_EQ(FormatIPv4(text, 0x7F000001), 9);
    EXPECT_STREQ(text, "127.0.0.1");
    FormatIPv4(text, 0xFFFEFDFC);
    EXPECT_STREQ(text, "255.254.253.252");
}

// The tick counter outside network games: one tick per period, at most one
// per call, a long gap dropped, nothing while paused.
TEST(LocalFrameTimer, OneTickPerPeriodAndLagIsDropped) {
    shelltest::Start_Heap();
    CreateGameInfoManager();
    Set_Frame_Rate(30);  // 33 ms periods
    Platform_Clock_Drive(10000);
    Reset_Local_Frame_Timer();
    GameTick = 0;
    NetFrameUpdate();
    EXPECT_EQ(GameTick, 0u);
    Platform_Clock_Advance(33);
    NetFrameUpdate();
    NetFrameUpdate();
    EXPECT_EQ(GameTick, 1u);
    // A long stall gives one tick per call and is then dropped: the base
    // goes back on the period grid, one period behind.
    Platform_Clock_Advance(1000);
    NetFrameUpdate();
    EXPECT_EQ(GameTick, 2u);
    NetFrameUpdate();
    NetFrameUpdate();
    EXPECT_EQ(GameTick, 3u);
    Platform_Clock_Advance(33);
    NetFrameUpdate();
    EXPECT_EQ(GameTick, 4u);
    SchedulerFreeze = 1;
    Platform_Clock_Advance(1000);
    NetFrameUpdate();
    EXPECT_EQ(GameTick, 4u);
    SchedulerFreeze = 0;
    // A network game's ticks belong to the network layer.
    GetGameInfoManager()->gameType = GAME_NETWORK;
    NetFrameUpdate();
    EXPECT_EQ(GameTick, 4u);
    Platform_Clock_Release();
    DeleteGameInfoManager();
}

}  // namespace
