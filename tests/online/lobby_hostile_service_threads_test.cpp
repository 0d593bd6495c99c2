// The client against a slow or silent service over loopback: a drip after
// the logout, an update server and a lobby that never take the connection,
// member pages that never end, and a pushed file named like the player's
// quick save. Each wait the player sees ends in a few seconds, and no file
// of the player's is replaced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "online/requests/version_check.h"
#include "platform/lowio.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/support/loopback_block.h"
#include "tools/lobby/stuck_listener.h"

namespace {

// This process's addresses in 127.141.B.y: the lobby's, the client's and a
// lobby that never accepts.
std::string Hostile_Address(int offset) {
    return Loopback_Address(141, 1 + offset);
}

using Real_Clock = std::chrono::steady_clock;

// Far above the client's own limits, far below "never".
constexpr int FREEZE_LIMIT_MS = 60000;
// The drip after a logout, and how long the closing may take against it:
// far above the client's second, far below the drip's end (the client's
// reads would take 1 MiB of it).
constexpr int DRIP_MS = 50;
constexpr int CLOSE_LIMIT_MS = 20000;

class LobbyHostileServiceThreads : public OnlineLobbyFixture {
  protected:
    LobbyHostileServiceThreads() {
        lobbyAddress = Hostile_Address(0);
        clientAddress = Hostile_Address(1);
    }
    // The real time the call takes.
    template <class F>
    static Real_Clock::duration Timed(F call) {
        const auto begun = Real_Clock::now();
        call();
        return Real_Clock::now() - begun;
    }
};

TEST_F(LobbyHostileServiceThreads, ClosingDoesNotWaitOutADripAfterTheLogout) {
    // A byte well within each of the closing client's waits for the next.
    lobby.SetDripAfterLogout(DRIP_MS);
    OpenAndLogIn();
    Lobby_StopThreads();
    std::atomic<bool> closed{false};
    std::thread leave([&] {
        Online_Logout();
        closed = true;
    });
    const bool bounded = Eventually([&] { return closed.load(); }, CLOSE_LIMIT_MS);
    // A client that waits on would wait for as long as the drip goes: the
    // service stops it.
    if (!bounded) lobby.Stop();
    leave.join();
    EXPECT_TRUE(bounded);
    EXPECT_TRUE(lobby.WaitReceived(testlobby::LOGOUT_TYPE, 2000)) << "the logout got through";
}

TEST_F(LobbyHostileServiceThreads, TheVersionCheckGivesUpAnUpdateServerThatNeverAccepts) {
    lobby.SetUpdateMode(testlobby::UpdateMode::NeverAccept);
    i32 result = -1;
    const auto took = Timed([&] { result = Online_CheckVersion(); });
    EXPECT_EQ(result, 1) << "no answer means no update";
    EXPECT_LT(took, std::chrono::milliseconds(FREEZE_LIMIT_MS));
    u32 address = 0;
    u16 port = 0;
    ASSERT_EQ(Online_GetUpdateServer(&address, &port), 1) << "the service did name it";
    EXPECT_TRUE(lobby.UpdateVersions().empty());
}

TEST_F(LobbyHostileServiceThreads, ALobbyThatNeverAcceptsIsGivenUp) {
    testlobby::StuckListener stuck;
    u32 address = 0;
    ASSERT_TRUE(testlobby::Loopback_Address(Hostile_Address(2), &address));
    ASSERT_TRUE(stuck.Open(address, LOBBY_PORT));
    Lobby_Write_Setting(LOBBY_HOST_VALUE, Hostile_Address(2));
    StartHVNet();
    i32 result = -1;
    const auto took = Timed([&] { result = Online_Connect(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Lobby_IsConnected(), 0);
    EXPECT_LT(took, std::chrono::milliseconds(FREEZE_LIMIT_MS));
}

TEST_F(LobbyHostileServiceThreads, MemberPagesThatNeverEndAreGivenUp) {
    lobby.Configure(
        [](testlobby::World&, testlobby::Behaviour& b) { b.endlessMemberPages = true; });
    OpenAndLogIn();
    GuildInfoRecord info{};
    char names[100][LOBBY_USER_ID_FIELD];
    i32 count = -1;
    EXPECT_EQ(Online_SendRequest44(301, &info, names, &count, 100), 0);
    EXPECT_GT(lobby.PendingFrames(), 0) << "the request ended while the pages still came";
    EXPECT_EQ(count, -1);
    // The next request is answered as ever.
    lobby.Configure(
        [](testlobby::World&, testlobby::Behaviour& b) { b.endlessMemberPages = false; });
    UserInfoRecord user{};
    EXPECT_EQ(Online_SendRequest5(1002, &user), 1);
}

TEST_F(LobbyHostileServiceThreads, APushedQuickSaveLeavesThePlayersOwn) {
    Keep_Saves_In_User_Data(true);
    ASSERT_EQ(Platform_Resolve_Path("QUICK.SAV"), dir.file("data/torv/QUICK.SAV"));
    dir.write("data/torv/QUICK.SAV", "the player's own quick save");
    OpenAndLogIn();
    const std::string theirs = "a file the service pushed";
    lobby.PushFile("QUICK.SAV", testlobby::Bytes(theirs.begin(), theirs.end()), 10, false);
    // The push is over once the file is written whole somewhere.
    EXPECT_TRUE(Eventually([&] {
        return dir.read("data/torv/Pushed/QUICK.SAV") == theirs ||
               dir.read("data/torv/QUICK.SAV") != "the player's own quick save";
    }));
    EXPECT_EQ(dir.read("data/torv/QUICK.SAV"), "the player's own quick save");
    EXPECT_EQ(dir.read("data/torv/Pushed/QUICK.SAV"), theirs);
    Keep_Saves_In_User_Data(false);
}

}  // namespace
