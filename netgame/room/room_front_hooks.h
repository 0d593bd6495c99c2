// What the game room asks of the front end above it (the connection screens'
// choices) and of the lobby client of the online service, which is built
// later. Empty: this machine is a guest of a TCP/IP game, nothing is sent to
// the lobby, no lobby chat line is shown and no chat word is filtered.
#pragma once

#include "platform/types.h"

// Connection kinds of the connection screens.
constexpr i32 ROOM_CONNECT_MODEM = 1010;
constexpr i32 ROOM_CONNECT_IPX = 1011;
constexpr i32 ROOM_CONNECT_TCPIP = 1012;
constexpr i32 ROOM_CONNECT_ONLINE = 1013;
constexpr i32 ROOM_CONNECT_SERIAL = 1070;

// The record that tells the lobby who plays a game.
constexpr i32 LOBBY_PLAYERS_MAX = 8;
constexpr i32 LOBBY_PLAYER_NAME_SIZE = 16;
constexpr i32 LOBBY_GAME_PLAYERS_SIZE = 150;

struct RoomFrontHooks {
    // The connection screens: 1 when this machine hosts the session; the
    // connection kind chosen.
    i32 (*hosting)() = nullptr;
    i32 (*connectionKind)() = nullptr;
    // The lobby: this machine left the game; the game's players (the
    // 150-byte record); stop the lobby threads; a chat line to the lobby; a
    // line shown in the lobby chat box; 1 when the line holds a filtered
    // word.
    void (*sendLeaveGame)() = nullptr;
    void (*sendGameUpdate)(const u8* record, i32 size) = nullptr;
    void (*stopThreads)() = nullptr;
    void (*sendLobbyChat)(const char* line) = nullptr;
    void (*addChatLine)(const char* line) = nullptr;
    i32 (*wordFilter)(const char* line) = nullptr;
    // Each step of the room's board: the lobby's chat lines that arrived
    // since the last are shown (the room shows them when its lobby chat is
    // up; otherwise they are dropped).
    void (*lobbyStep)() = nullptr;
};
extern RoomFrontHooks Room_Front_Hooks;

// The hooks' answers, empty ones as the comment above says.
bool Room_Is_Host();
i32 Room_Connection_Kind();
bool Room_Is_Lobby_Game();
