// The entries of the four lobby list caches: users of the current channel,
// announced games, channels and guilds. Game and channel entries keep the
// service's record as it came on the wire; the screens read its fields
// through the protocol's readers.
#pragma once

#include "platform/types.h"

constexpr i32 LOBBY_GAME_RECORD_BYTES = 179;
constexpr i32 LOBBY_CHANNEL_RECORD_BYTES = 285;
constexpr i32 LOBBY_USER_NAME_SIZE = 16;
constexpr i32 LOBBY_GUILD_NAME_SIZE = 41;
constexpr i32 LOBBY_GUILD_PASSWORD_SIZE = 11;

// The round trip a user gets when the echo went unanswered.
constexpr u16 LOBBY_NO_ANSWER_MS = 999;
// Until the list fill shows an entry it has no control.
constexpr i32 LOBBY_NO_CONTROL = -1;

// Snapshot capacities: a snapshot holds at most this many entries.
constexpr i32 LOBBY_USER_SNAPSHOT_MAX = 2048;
constexpr i32 LOBBY_GAME_SNAPSHOT_MAX = 1024;
constexpr i32 LOBBY_CHANNEL_SNAPSHOT_MAX = 1024;
constexpr i32 LOBBY_GUILD_SNAPSHOT_MAX = 2048;

struct LobbyUserEntry {
    i32 account = 0;
    u32 address = 0;  // network byte order
    u16 roundTripMs = 0;
    i32 controlId = LOBBY_NO_CONTROL;
    i32 channelId = 0;
    char userId[LOBBY_USER_NAME_SIZE] = {};
    u8 noMeasure = 0;
    u16 grade = 0;
    u16 flags = 0;  // bit 1 special lobby font, bit 0 second special font
    i32 codePage = 0;
};

struct LobbyGameEntry {
    i32 gameId = 0;
    i32 controlId = LOBBY_NO_CONTROL;
    u8 record[LOBBY_GAME_RECORD_BYTES] = {};
};

struct LobbyChannelEntry {
    i32 channelId = 0;
    u8 record[LOBBY_CHANNEL_RECORD_BYTES] = {};
    i32 controlId = LOBBY_NO_CONTROL;
};

struct LobbyGuildEntry {
    i32 guildId = 0;
    char name[LOBBY_GUILD_NAME_SIZE] = {};
    char password[LOBBY_GUILD_PASSWORD_SIZE] = {};
    i32 controlId = LOBBY_NO_CONTROL;
};

// The name fields the searches compare, read from the records.
const char* LobbyGame_Name(const LobbyGameEntry& entry, char (&name)[21]);
const char* LobbyChannel_Name(const LobbyChannelEntry& entry, char (&name)[41]);
