// Back to the lobby after a lobby game's battle: the game is an online one
// again and the lobby client's threads, stopped when the battle began, run
// again, which the service learns from message 19 {0}.
#include "core/shell/game_info.h"
#include "core/shell/outer_loop.h"
#include "screens/ingame/game_over_panel.h"
#include "screens/install/lobby_game_front_hooks.h"
#include "screens/rows/player_rows.h"
#include "tests/online/lobbygame_fixture.h"
#include "tests/support/state_wait.h"

namespace lobbygametest {

TEST_F(LobbyGameTest, AfterALobbyGamesBattleTheLobbyThreadsRunAgain) {
    ASSERT_EQ(Lobby_StopThreads(), 1);
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_THREADS, STATE_WAIT_MS, nullptr, 2));
    GetGameInfoManager()->gameType = GAME_NONE;
    Net_Setup.connectionKind = 0;
    const FrontEndHooks savedFrontEnd = Front_End_Hooks;
    Install_Lobby_Game_Front_Hooks();
    ReturnToLobbyFlag = 1;

    EXPECT_EQ(Front_End_Hooks.returnToLobby(), SCREEN_LOBBY_MAIN);

    EXPECT_EQ(ReturnToLobbyFlag, 0);
    EXPECT_TRUE(Is_Online_Game());
    EXPECT_TRUE(Lobby_ThreadsRunning());
    testlobby::Bytes started;
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_THREADS, STATE_WAIT_MS, &started, 3));
    ASSERT_EQ(started.size(), 8u);
    EXPECT_EQ(started[7], LOBBY_THREADS_START);
    // Without a lobby game behind it the front end goes its usual way.
    EXPECT_EQ(Front_End_Hooks.returnToLobby(), 0);
    Front_End_Hooks = savedFrontEnd;
}

}  // namespace lobbygametest
