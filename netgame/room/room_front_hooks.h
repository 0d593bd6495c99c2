// What the game room asks of the front end above it (the connection screens'
// choices), of the lobby client of the online service and of the map
// transfer, which are built later. Empty: this machine is a guest of a
// TCP/IP game, nothing is sent to the lobby, no lobby chat line is shown, no
// chat word is filtered, every player holds the map, nothing is being
// received and no transfer lock is taken.
#pragma once

#include <mutex>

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
    // The map transfer: every player holds the map; an unfinished download
    // is given up; a new room forgets who held it; a file's checksum; the
    // transfer lock, taken between the net-state and the set-up lock.
    i32 (*allPlayersHaveMap)() = nullptr;
    void (*abortReceive)() = nullptr;
    void (*newRoom)() = nullptr;
    u32 (*fileChecksum)(const char* name) = nullptr;
    std::recursive_mutex* transferLock = nullptr;
};
extern RoomFrontHooks Room_Front_Hooks;

// The hooks' answers, empty ones as the comment above says.
bool Room_Is_Host();
i32 Room_Connection_Kind();
bool Room_Is_Lobby_Game();
bool Room_All_Hold_Map();
