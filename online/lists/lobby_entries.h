// The entries of the four lobby list caches: users of the current channel,
// announced games, channels and guilds.
#pragma once

#include "online/protocol/lobby_records.h"
#include "platform/types.h"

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
    char userId[LOBBY_USER_ID_FIELD] = {};
    u8 noMeasure = 0;
    u16 grade = 0;
    u16 flags = 0;  // bit 1 special lobby font, bit 0 second special font
    i32 codePage = 0;
};

struct LobbyGameEntry {
    i32 gameId = 0;
    i32 controlId = LOBBY_NO_CONTROL;
    LobbyGameRecord record = {};
};

struct LobbyChannelEntry {
    i32 channelId = 0;
    ChannelRecord record = {};
    i32 controlId = LOBBY_NO_CONTROL;
};

struct LobbyGuildEntry {
    i32 guildId = 0;
    char name[LOBBY_NAME_FIELD] = {};
    char password[LOBBY_PASSWORD_FIELD] = {};
    i32 controlId = LOBBY_NO_CONTROL;
};
