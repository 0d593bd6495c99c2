// Login and new account against the test lobby: every status the service
// may give, a service that asks the client to wait, and one that never
// answers, timed on the driven clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/online/online_lobby_fixture.h"
#include "tests/support/state_wait.h"

namespace {

using OnlineLogin = OnlineLobbyFixture;

TEST_F(OnlineLogin, EachStatusOfTheServiceGivesItsResult) {
    Open();
    struct Case {
        i8 status;
        // -1 leaves the login out for this status: 4 tells a login to wait for a second answer,
        // which nobody sends here, whereas for a new account it is a final refusal.
        i32 login;
        i32 account;
    };
    for (const Case c :
         {Case{0, LOGIN_UNKNOWN_USER, LOGIN_UNKNOWN_USER}, Case{1, LOGIN_REFUSED, LOGIN_REFUSED},
          Case{3, LOGIN_REFUSED_3, LOGIN_REFUSED_3}, Case{6, LOGIN_REFUSED_6, LOGIN_REFUSED_6},
          Case{4, -1, LOGIN_REFUSED_4}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        if (c.login >= 0) {
            lobby.Configure(
                [&](testlobby::World&, testlobby::Behaviour& b) { b.loginStatuses = {c.status}; });
            EXPECT_EQ(Online_Login("alice", "wonder1", "alice"), c.login);
        }
        // Configured again because the login above used up its one status; the account request
        // needs its own.
        lobby.Configure(
            [&](testlobby::World&, testlobby::Behaviour& b) { b.loginStatuses = {c.status}; });
        EXPECT_EQ(Online_CreateAccount("newbie", "secret", "me@example.test", 0), c.account);
    }
    EXPECT_EQ(Lobby_GetState(), 0) << "no refusal puts the player in a channel";
}

TEST_F(OnlineLogin, WaitStatusThenSuccessLogsInAndEntersTheChannel) {
    Open();
    lobby.Configure([](testlobby::World&, testlobby::Behaviour& b) { b.loginStatuses = {4}; });
    // Online_Login blocks until it has a result, so the second answer has to come from another
    // thread, started beforehand. It pushes success only once the lobby has the request, so the
    // answer cannot overtake it.
    std::thread second([this] {
        if (lobby.WaitReceived(LOBBY_MSG_LOGIN, STATE_WAIT_MS))
            lobby.Push(Login_Answer(LOGIN_STATUS_SUCCESS));
    });
    const u32 start = timeGetTime();
    EXPECT_EQ(Online_Login("alice", "wonder1", "alice"), LOGIN_OK);
    second.join();
    // Success has to be taken when it arrives. A client that sat out its full wait first would go
    // past this bound.
    EXPECT_LT(Since(start), 5000u);
    EXPECT_EQ(Lobby_GetState(), testlobby::DEFAULT_CHANNEL);
    EXPECT_STREQ(Online_Records.currentChannel.name, "Main Hall");

    testlobby::Bytes frame;
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_LOGIN, STATE_WAIT_MS, &frame));
    EXPECT_EQ(frame.size(), static_cast<size_t>(LOBBY_LOGIN_LENGTH));
}

TEST_F(OnlineLogin, SilenceGivesNoAnswerAfterFiveSeconds) {
    Open();
    // The lobby still accepts the connection and the request and only keeps its answers back, so
    // this times the wait for an answer and not a failed connect.
    lobby.SetDropAnswers(true);
    const u32 start = timeGetTime();
    EXPECT_EQ(Online_Login("alice", "wonder1", "alice"), LOGIN_NO_ANSWER);
    EXPECT_GE(Since(start), 5000u);
    // The spare second leaves room for the steps in which the driven clock moves; the limit itself
    // is the lower bound above.
    EXPECT_LT(Since(start), 6000u);
}

TEST_F(OnlineLogin, EndlessWaitStatusesGiveUpAfterThirtySeconds) {
    Open();
    lobby.Configure([](testlobby::World&, testlobby::Behaviour& b) { b.loginStatuses = {4}; });
    // The service keeps telling the client to wait, faster than it waits.
    std::atomic<bool> done{false};
    // Pushes a wait status every 20 ms of real time. A driven second lasts at least a tenth of a
    // real one, so that is about 200 driven ms, far inside the 5 seconds of silence that would end
    // the login early. Only the overall limit can end it.
    std::thread nag([&] {
        lobby.WaitReceived(LOBBY_MSG_LOGIN, STATE_WAIT_MS);
        while (!done) {
            lobby.Push(Login_Answer(4));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const u32 start = timeGetTime();
    EXPECT_EQ(Online_Login("alice", "wonder1", "alice"), LOGIN_NO_ANSWER);
    // Must come before the join, since the thread loops until it sees the flag.
    done = true;
    nag.join();
    EXPECT_GE(Since(start), ONLINE_LOGIN_LIMIT_MS);
    EXPECT_LT(Since(start), ONLINE_LOGIN_LIMIT_MS + 1000);
}

TEST_F(OnlineLogin, NoPasswordReachesTheLobbysLog) {
    Open();
    EXPECT_EQ(Online_Login("alice", "wonder1", "alice"), LOGIN_OK);
    // The request must have reached the lobby before its log is read, or the search could pass on
    // a log that never saw a login.
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_LOGIN, STATE_WAIT_MS));
    for (const std::string& line : lobby.Log())
        EXPECT_EQ(line.find("wonder1"), std::string::npos) << line;
}

TEST_F(OnlineLogin, LogoutClosesTheConnectionEvenWhenItsSendFails) {
    Open();
    ASSERT_TRUE(lobby.ClientConnected());
    lobby.CloseClient();
    // Waits until the client has noticed the closed connection, so that the logout really starts
    // without one.
    ASSERT_TRUE(LobbyClientFixture::Eventually([] { return Lobby_IsConnected() == 0; }));
    // 0 reports that the logout message was not sent. The socket and the threads must be gone all
    // the same.
    EXPECT_EQ(Online_Logout(), 0);
    EXPECT_EQ(Lobby_Client.socket.load(), -1);
    EXPECT_FALSE(Lobby_ThreadsRunning());
}

TEST_F(OnlineLogin, EmptySettingsConnectNowhere) {
    Lobby_Write_Setting(LOBBY_HOST_VALUE, "");
    // The steps are made one by one because Open() asserts that the connect succeeds, and here it
    // must fail.
    StartHVNet();
    EXPECT_EQ(Online_Connect(), 0);
    EXPECT_EQ(Lobby_Client.socket.load(), -1);
    EXPECT_EQ(lobby.Connections(), 0);
}

}  // namespace
