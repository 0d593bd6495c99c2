/*
 * Hosts a game from the lobby's create form. It starts the transport, checks the map, connects
 * TCP/IP, opens the session and last announces the game with its port. Each failure after the
 * transport has started requests a message or error screen and runs Lobby_Host_Clean_Up; success
 * leaves everything open for the game room.
 */
#include <arpa/inet.h>

#include <cstring>

#include "control/text/text_tables.h"
#include "core/shell/net_calls.h"
#include "netgame/connect/host_screens.h"
#include "netgame/connect/join_common.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/join/net_close.h"
#include "netgame/link/tcp_link.h"
#include "netgame/transport/net_transport.h"
#include "online/lobbygame/lobby_game.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "ui/panel/panel_manager.h"
#include "world/map/map_file.h"

namespace {

// Everything hosting opened, and the lobby told that the game is gone.
void Lobby_Host_Clean_Up() {
    // Also called when only the transport was started, as after a bad map, so these calls must
    // cope with a session or link that was never opened.
    Close_Network_Session();
    Lobby_SendLeaveGame();
    TcpLink_Close();
    NetTransport_Close();
}

void Lobby_Copy_Cut(char* field, const char* text, i32 max) {
    // The field needs max + 1 bytes: with a max of 10, a password of 12 characters gives n = 10
    // and the terminator goes to field[10]. No more than max characters of the text are read.
    const std::size_t n = strnlen(text, static_cast<std::size_t>(max));
    std::memcpy(field, text, n);
    field[n] = 0;
}

}  // namespace

void Lobby_Host_Form_Game() {
    if (!NetTransport_Init(0)) {
        Lobby_Show_Message(LOBBY_NETWORK_START_ERROR);
        return;
    }
    const char* mapPath = Lobby_View.gameMapPath;
    // A map whose start list cannot be read is as unusable as one that
    // fails the check: no player count could be announced for it.
    const i32 maxPlayers = Check_Map_File(mapPath) ? Host_Max_Players(mapPath) : -1;
    if (maxPlayers < 0) {
        PanelManager.pendingErrorText = GetErrorMsg(TEXT_LOBBY_MAP_INVALID);
        SetNextPanel(SCREEN_ERROR_BOX, SCREEN_LOBBY_MAIN);
        Lobby_Host_Clean_Up();
        return;
    }
    LobbyGameRecord game{};
    Lobby_Copy_Cut(game.name, Lobby_View.gameName, LOBBY_GAME_NAME_MAX);
    Lobby_Copy_Cut(game.password, Lobby_View.gamePassword, LOBBY_GAME_PASSWORD_MAX);
    game.maxPlayers = static_cast<u8>(maxPlayers);
    Join_Set_Hosting(1);
    // Four parts of three digits, three dots and the terminator make 16.
    char address[16];
    FormatIPv4(address, ntohl(game.hostAddress));
    if (!Connect_TCPIP_Retry(address)) {
        Lobby_SendLeaveGame();
        Lobby_Show_Message(LOBBY_TCPIP_INIT_ERROR);
        Lobby_Host_Clean_Up();
        return;
    }
    if (!HostNetGame(game.name, Setup_Buffers.playerName, maxPlayers)) {
        Lobby_Show_Message(LOBBY_CREATE_SESSION_ERROR);
        Lobby_Host_Clean_Up();
        return;
    }
    // The port is asked for after HostNetGame, once the session exists. Zero means there is none
    // to announce, and players could not reach the game.
    const u16 port = static_cast<u16>(TcpLink_GetLocalPort() & 0xFFFF);
    if (port == 0 || !Lobby_SendSessionInfo(&game, port)) {
        Lobby_Show_Message(LOBBY_CREATE_GAME_ERROR);
        Lobby_Host_Clean_Up();
        return;
    }
    SetNextPanel(SCREEN_LOBBY_GAME_ROOM, SCREEN_LOBBY_MAIN);
}
