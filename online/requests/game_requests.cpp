/*
 * Announces, joins, leaves and starts lobby games, keeping the current game id in step with the
 * service. Announcing and joining require that no game is current, starting requires one. A
 * successful announce or join also replaces the local profile and rating through Take_Game_Answer.
 */
#include <mutex>

#include "core/defs/le_bytes.h"
#include "netgame/link/link_state.h"
#include "online/client/lobby_client.h"
#include "online/protocol/lobby_answers.h"
#include "online/requests/online_requests.h"
#include "online/requests/request_buffers.h"

namespace {

constexpr i32 GAME_START_ID_AT = 146;

// Answer 126 to an announce or a join: the profile becomes the local one.
bool Take_Game_Answer(GameAnswer* answer) {
    // Nothing is stored unless the answer can be read and its status is done.
    if (!Read_Game_Answer(Online_Answer_Buffer, Online_AnswerLength(), answer) ||
        answer->status != ONLINE_ANSWER_DONE)
        return false;
    Online_Local_Profile = answer->profile;
    Online_Records.rating = answer->profile.values[ONLINE_PROFILE_RATING];
    return true;
}

}  // namespace

i32 Lobby_SendSessionInfo(LobbyGameRecord* game, u16 port) {
    if (Lobby_GetCurrentGame() != 0 || !game) return 0;
    // The port goes into a copy, so a failed announce leaves the caller's record as it was.
    LobbyGameRecord announced = *game;
    announced.port = port;
    GameAnswer answer{};
    if (!Online_AskListReply(Build_Announce_Game(announced, Online_Request_Buffer)) ||
        !Take_Game_Answer(&answer))
        return 0;
    *game = answer.game;
    Lobby_SetCurrentGame(answer.game.gameId);
    {
        // The lock is taken only after the exchange, so tableLock is not held here while waiting
        // for the service.
        std::lock_guard<std::recursive_mutex> hold(Tcp_Link.tableLock);
        Tcp_Link.slots[LINK_SLOT_HOST].profile = Online_Local_Profile;
    }
    return 1;
}

i32 Lobby_RequestSessionInfo(i32 gameId, LobbyGameRecord* game) {
    if (Lobby_GetCurrentGame() != 0 || !game) return 0;
    GameAnswer answer{};
    if (!Online_AskListReply(
            Build_Lobby_Value(LOBBY_MSG_JOIN_GAME, gameId, Online_Request_Buffer)) ||
        !Take_Game_Answer(&answer))
        return 0;
    *game = answer.game;
    Lobby_SetCurrentGame(gameId);
    return 1;
}

i32 Lobby_SendLeaveGame() {
    const i32 length =
        Build_Lobby_Value(LOBBY_MSG_LEAVE_GAME, Lobby_GetCurrentGame(), Online_Request_Buffer);
    // If sending fails the game stays current, so leaving can be tried again.
    if (!Online_SendBuilt(length)) return 0;
    Lobby_SetCurrentGame(0);
    return 1;
}

i32 Lobby_SendGameUpdate(u8* startRecord) {
    const i32 game = Lobby_GetCurrentGame();
    if (game == 0 || !startRecord) return 0;
    // Writes the id into the caller's own record, at bytes 146 to 149.
    Poke_I32(startRecord + GAME_START_ID_AT, game);
    return Make_OnlineRequest(LOBBY_MSG_GAME_START, startRecord, Online_Request_Buffer) &&
                   Online_SendBuilt(LOBBY_HEADER_SIZE + GAME_START_RECORD_SIZE)
               ? 1
               : 0;
}
