/*
 * Joins a lobby game and shows the lobby's message popup. A join asks the service for the host's
 * address and port, starts the transport, connects TCP/IP and then joins over the link. A failure
 * after the service's answer goes through Lobby_Join_Clean_Up; success leaves the connection open
 * for the game room.
 */
#include <arpa/inet.h>

#include "control/text/text_tables.h"
#include "core/shell/net_calls.h"
#include "netgame/connect/join_common.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/join/net_close.h"
#include "netgame/link/tcp_link.h"
#include "netgame/session/net_player.h"
#include "netgame/transport/net_transport.h"
#include "online/lobbygame/lobby_front_hooks.h"
#include "online/lobbygame/lobby_game.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "ui/panel/panel_manager.h"

namespace {

// The two failing results of TcpLink_Connect, kept apart so that a refusal gets its own message;
// any other value counts as joined.
constexpr i32 LINK_JOIN_REFUSED = -1;
constexpr i32 LINK_JOIN_FAILED = 0;

// Everything a join opened, and the lobby told that the player left.
void Lobby_Join_Clean_Up() {
    Close_Network_Session();
    NetTransport_Close();
    Lobby_SendLeaveGame();
}

}  // namespace

void Lobby_Show_Message(const char* text) {
    if (Lobby_Game_Front_Hooks.fillMessagePopup)
        Lobby_Game_Front_Hooks.fillMessagePopup(text, LOBBY_MESSAGE_BUTTON);
    SetNextPanel(SCREEN_LOBBY_MESSAGE, SCREEN_LOBBY_MAIN);
}

void Lobby_Show_Message_Id(i32 messageId) {
    Lobby_Show_Message(GetErrorMsg(messageId));
}

void Lobby_Join_Selected_Game() {
    // Set before the password branch, because the prompt's exit calls Lobby_Join_Game directly and
    // does not pass here again.
    Join_Set_Hosting(0);
    if (Lobby_View.selectedGamePassword[0] != 0) {
        SetNextPanel(SCREEN_CONFIRM_JOIN_GAME, 0);
        return;
    }
    Lobby_Join_Game(Lobby_View.selectedGameId, false);
}

void Lobby_Join_Game(i32 gameId, bool useDefaultPort) {
    LobbyGameRecord game{};
    // Nothing has been opened yet, so this failure needs no clean-up.
    if (!Lobby_RequestSessionInfo(gameId, &game)) {
        Lobby_Show_Message_Id(TEXT_LOBBY_GAME_FAILED);
        return;
    }
    char address[16];
    // The record holds the address in network byte order, while FormatIPv4 is given host order.
    FormatIPv4(address, ntohl(game.hostAddress));
    if (!NetTransport_Init(0)) {
        Lobby_Show_Message(LOBBY_NETWORK_ERROR);
        Lobby_Join_Clean_Up();
        return;
    }
    if (!Connect_TCPIP_Retry(address)) {
        Lobby_SendLeaveGame();
        Lobby_Show_Message_Id(TEXT_LOBBY_GAME_FAILED);
        Lobby_Join_Clean_Up();
        return;
    }
    // Port 0 makes the link use its default port.
    const u16 port = useDefaultPort ? 0 : game.port;
    const i32 joined =
        TcpLink_Connect(0, Setup_Buffers.playerName, nullptr, &Net_Local_Player, port);
    if (joined == LINK_JOIN_REFUSED || joined == LINK_JOIN_FAILED) {
        Lobby_SendLeaveGame();
        Lobby_Show_Message_Id(joined == LINK_JOIN_REFUSED ? TEXT_LOBBY_JOIN_REFUSED
                                                          : TEXT_LOBBY_GAME_FAILED);
        Lobby_Join_Clean_Up();
        return;
    }
    SetNextPanel(SCREEN_LOBBY_GAME_ROOM, SCREEN_LOBBY_MAIN);
}
