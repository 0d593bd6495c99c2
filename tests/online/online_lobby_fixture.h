// The game's online requests against the test lobby: the lobby runs on a
// thread of this test process at its own loopback address, the settings name
// it, and the client is started, connected and running its threads. Waits
// run on the driven platform clock; each clock reading pauses a few
// microseconds of real time so that the lobby's answers, on their way over
// loopback, arrive within a few driven milliseconds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "online/client/lobby_client.h"
#include "online/client/lobby_settings.h"
#include "online/client/lobby_state.h"
#include "online/lists/list_snapshots.h"
#include "online/lists/lobby_lists.h"
#include "online/protocol/lobby_answers.h"
#include "online/requests/online_requests.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "tests/online/lobby_client_fixture.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "tools/lobby/test_lobby.h"

// This process's pair of loopback addresses in 127.123.B.y: the lobby's and
// the client's.
inline std::string Online_Test_Address(int offset) {
    return Loopback_Address(123, 1 + offset);
}

// A driven second lasts at least a tenth of a real one: the lobby thread's
// answers arrive in time even on a machine busy with other tests, and a
// wait that runs out (30 driven seconds) still ends within a few real ones.
inline void Online_Pace_Driven_Clock(SeamKind kind, SeamValue*) {
    if (kind == SeamKind::Clock && Platform_Clock_Is_Driven())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

class OnlineLobbyFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        env.set("TORV_REGISTRY", dir.file("registry"));
        env.set("XDG_DATA_HOME", dir.file("data"));
        env.set("TORV_LINK_ADDRESS", clientAddress);
        std::string error;
        ASSERT_TRUE(lobby.Start(lobbyAddress, &error)) << error;
        Lobby_Write_Setting(LOBBY_HOST_VALUE, lobbyAddress);
        Platform_Seam_Install(Online_Pace_Driven_Clock, false);
        Platform_Clock_Drive(1000);
        Online_Records = OnlineRecords{};
    }
    void TearDown() override {
        Lobby_StopThreads();
        Lobby_Disconnect();
        StopHVNet();
        Online_FreeListSnapshots();
        Lobby_SetCurrentGame(0);
        Lobby_SetCurrentGuild(0);
        Lobby_SetCurrentChannel(0);
        Platform_Clock_Release();
        Platform_Seam_Install(nullptr, false);
        lobby.Stop();
    }
    // The menu's steps: start the client, connect, start the threads.
    void Open() {
        StartHVNet();
        ASSERT_EQ(Online_Connect(), 1);
        ASSERT_EQ(Lobby_StartThreads(), 1);
        ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_THREADS, STATE_WAIT_MS));
    }
    // A login answer of the status, pushed unasked (the service's second
    // answer to one request); success carries the default channel.
    static testlobby::Bytes Login_Answer(i8 status) {
        testlobby::Bytes frame(LOBBY_HEADER_SIZE + 1 + CHANNEL_RECORD_SIZE + 1, 0);
        Put_Lobby_Header(frame.data(), LOBBY_ANS_LOGIN, static_cast<i32>(frame.size()));
        frame[7] = static_cast<u8>(status);
        if (status == LOGIN_STATUS_SUCCESS) {
            ChannelRecord channel{};
            channel.channelId = testlobby::DEFAULT_CHANNEL;
            std::snprintf(channel.name, sizeof channel.name, "Main Hall");
            Write_Channel_Record(channel, frame.data() + 8);
        }
        return frame;
    }
    void OpenAndLogIn(const char* user = "alice", const char* password = "wonder1") {
        Open();
        ASSERT_EQ(Online_Login(user, password, user), LOGIN_OK);
        std::snprintf(Online_Records.localRanking.userId, LOBBY_USER_ID_FIELD, "%s", user);
    }
    // Driven milliseconds since the mark.
    u32 Since(u32 mark) const { return timeGetTime() - mark; }

    TempDir dir;
    LobbyTestEnv env;
    std::string lobbyAddress = Online_Test_Address(0);
    std::string clientAddress = Online_Test_Address(1);
    testlobby::TestLobby lobby;
};
