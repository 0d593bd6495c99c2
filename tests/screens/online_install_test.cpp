// The main menu's Internet command through the online service's hooks as the
// game fills them, against the test lobby: the version check's own short
// connection, then the lobby connection with its one retry on the alternate
// server, or the updater started with the update server's address.
#include "screens/install/online_install.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/shell/game_state.h"
#include "online/client/lobby_client.h"
#include "online/client/lobby_settings.h"
#include "online/client/lobby_state.h"
#include "online/requests/version_check.h"
#include "screens/frame/front_frame.h"
#include "tests/online/lobby_client_fixture.h"
#include "tests/support/loopback_block.h"
#include "tools/lobby/test_lobby.h"
#include "ui/panel/panel_manager.h"

namespace {

std::string onlineInstallUpdater;

// This process's loopback addresses in 127.123.B.y, apart from the online
// tests' own (they run in another process, with another block).
std::string Online_Install_Address(int offset) {
    return Loopback_Address(123, 1 + offset);
}

class OnlineInstall : public ::testing::Test {
  protected:
    void SetUp() override {
        env.set("TORV_REGISTRY", dir.file("registry"));
        env.set("XDG_DATA_HOME", dir.file("data"));
        env.set("TORV_LINK_ADDRESS", Online_Install_Address(1));
        std::string error;
        ASSERT_TRUE(lobby.Start(Online_Install_Address(0), &error)) << error;
        saved = Front_Frame_Hooks;
        Install_Online();
        Version_Check_Hooks.setReportServer = nullptr;
        onlineInstallUpdater.clear();
        Front_Frame_Hooks.startUpdater = [](const char* dotted) {
            onlineInstallUpdater = dotted;
            return 1;
        };
        Online_SetUpdateServer(0, UPDATE_DEFAULT_PORT);
    }
    void TearDown() override {
        Lobby_StopThreads();
        Lobby_Disconnect();
        StopHVNet();
        Lobby_SetAlternateServer(0);
        Front_Frame_Hooks = saved;
        NextPanelId = NO_PANEL;
        GameLoopState = LOOP_NEW_GAME;
        lobby.Stop();
    }

    TempDir dir;
    LobbyTestEnv env;
    testlobby::TestLobby lobby;
    FrontFrameHooks saved;
};

TEST_F(OnlineInstall, CurrentVersionConnectsAndStartsTheThreads) {
    Lobby_Write_Setting(LOBBY_HOST_VALUE, Online_Install_Address(0));
    MainMenu_Command(CMD_INTERNET);
    EXPECT_EQ(NextPanelId, SCREEN_LOGIN);
    EXPECT_EQ(Lobby_IsConnected(), 1);
    EXPECT_TRUE(Lobby_ThreadsRunning());
    EXPECT_TRUE(LobbyClientFixture::Eventually([&] { return lobby.Connections() == 2; }))
        << "the version check's and the lobby's";
    EXPECT_EQ(lobby.UpdateVersions().size(), 1u);
}

TEST_F(OnlineInstall, AFailedHostIsRetriedOnceOnTheAlternate) {
    Lobby_Write_Setting(LOBBY_FALLBACK_VALUE, Online_Install_Address(2));
    Lobby_Write_Setting(LOBBY_ALTERNATE_VALUE, Online_Install_Address(0));
    MainMenu_Command(CMD_INTERNET);
    EXPECT_EQ(NextPanelId, SCREEN_LOGIN);
    EXPECT_EQ(Lobby_IsConnected(), 1);
    EXPECT_TRUE(LobbyClientFixture::Eventually([&] { return lobby.Connections() == 1; }))
        << "the version check found no lobby";

    // The next time starts with the lobby host again.
    Lobby_StopThreads();
    Lobby_Disconnect();
    StopHVNet();
    Lobby_Write_Setting(LOBBY_ALTERNATE_VALUE, "");
    MainMenu_Command(CMD_INTERNET);
    EXPECT_EQ(NextPanelId, SCREEN_ONLINE_FAILED);
}

TEST_F(OnlineInstall, EmptySettingsShowTheFailureAndStopTheClient) {
    MainMenu_Command(CMD_INTERNET);
    EXPECT_EQ(NextPanelId, SCREEN_ONLINE_FAILED);
    EXPECT_EQ(Lobby_IsConnected(), 0);
    EXPECT_EQ(Lobby_Client.started, 0);
    EXPECT_EQ(lobby.Connections(), 0);
}

TEST_F(OnlineInstall, AnOutdatedVersionStartsTheUpdaterWithTheServersAddress) {
    Lobby_Write_Setting(LOBBY_HOST_VALUE, Online_Install_Address(0));
    lobby.SetUpdateMode(testlobby::UpdateMode::Answer, 1);
    MainMenu_Command(CMD_INTERNET);
    EXPECT_EQ(onlineInstallUpdater, Online_Install_Address(0));
    EXPECT_EQ(GameLoopState, LOOP_QUIT);
    EXPECT_EQ(Lobby_IsConnected(), 0);
}

}  // namespace
