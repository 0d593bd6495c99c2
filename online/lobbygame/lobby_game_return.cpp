/*
 * Puts the client back into online network mode after a battle, then starts the lobby threads and
 * returns the lobby's main screen as the result.
 */
#include "core/shell/game_info.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/room/room_front_hooks.h"
#include "online/client/lobby_client.h"
#include "online/lobbygame/lobby_game.h"
#include "online/lobbystate/lobby_ui_state.h"

i32 Lobby_Return_After_Battle() {
    if (GameInfoManager* info = GetGameInfoManager()) info->gameType = GAME_NETWORK;
    if (Connect_Front_Hooks.setConnectionKind)
        Connect_Front_Hooks.setConnectionKind(ROOM_CONNECT_ONLINE);
    Lobby_StartThreads();
    return SCREEN_LOBBY_MAIN;
}
