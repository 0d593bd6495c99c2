// The records the lobby messages carry. Native in memory; on the wire
// packed little-endian, written and read field by field here. Addresses are
// IPv4 in network byte order, kept as a socket address holds them. Bytes the
// game does not use are zero when it builds a record and kept as they came
// when it forwards one.
#pragma once

#include "platform/types.h"

constexpr i32 LOBBY_USER_ID_FIELD = 16;
constexpr i32 LOBBY_NAME_FIELD = 41;
constexpr i32 LOBBY_PASSWORD_FIELD = 11;

struct LobbyGameRecord {
    i32 gameId;
    u8 unused4;
    // Non-zero: the game shows as started.
    u8 state;
    u16 port;
    char name[21];
    char password[LOBBY_PASSWORD_FIELD];
    u8 maxPlayers;
    u8 players;
    u32 hostAddress;
    u8 passThrough[127];
    // Bit 1: the name in the special lobby font.
    u8 flags;
    u8 unused174;
    i32 codePage;
};
constexpr i32 LOBBY_GAME_RECORD_SIZE = 179;

struct ChannelRecord {
    i32 channelId;
    u8 unused4[5];
    char name[LOBBY_NAME_FIELD];
    char password[LOBBY_PASSWORD_FIELD];
    u8 unused61[220];
    i32 codePage;
};
constexpr i32 CHANNEL_RECORD_SIZE = 285;

struct GuildRecord {
    i32 guildId;
    u8 unused4[6];
    char name[LOBBY_NAME_FIELD];
    // The byte after the name; zero when the game builds the record.
    u8 unused51;
    u8 unused52[32];
    char password[LOBBY_PASSWORD_FIELD];
    u8 unused95[24];
};
constexpr i32 GUILD_RECORD_SIZE = 119;

struct RankingRecord {
    char userId[LOBBY_USER_ID_FIELD];
    char guildName[LOBBY_NAME_FIELD];
    u16 wins;
    u16 losses;
    u16 draws;
    u16 games;
    u16 points;
    u16 furtherTotal1;
    u16 furtherTotal2;
    i32 rank;
    i32 guildId;
    u8 unused79[18];
};
constexpr i32 RANKING_RECORD_SIZE = 97;

struct GuildRankingRecord {
    char guildName[LOBBY_NAME_FIELD];
    char secondText[9];
    i32 wins;
    i32 losses;
    i32 draws;
    i32 points;
    i32 rank;
    i32 furtherValue1;
    i32 furtherValue2;
};
constexpr i32 GUILD_RANKING_RECORD_SIZE = 78;

struct UserInfoRecord {
    // Empty: no such user.
    char userId[32];
    u16 wins;
    u16 losses;
    u16 draws;
    u16 games;
    u16 points;
    u16 ladderRank;
    u8 unused44[4];
    char guildName[LOBBY_NAME_FIELD];
};
constexpr i32 USER_INFO_RECORD_SIZE = 89;

struct GuildInfoRecord {
    u8 unused0[6];
    i32 members;
    char guildName[LOBBY_NAME_FIELD];
    u8 unused51[9];
    i32 wins;
    i32 losses;
    i32 draws;
    i32 points;
    i32 furtherTotal1;
    i32 furtherTotal2;
    char masterId[LOBBY_USER_ID_FIELD];
};
constexpr i32 GUILD_INFO_RECORD_SIZE = 100;

// List operations: messages 121, 127, 131 and 141 hold an i32 count at
// offset 7 and that many records from offset 11.
constexpr i32 LOBBY_LIST_COUNT_AT = 7;
constexpr i32 LOBBY_LIST_RECORDS_AT = 11;

constexpr u8 USER_OP_ADD_OR_UPDATE = 0;
constexpr u8 USER_OP_REMOVE = 1;
constexpr u8 USER_OP_NONE = 2;
constexpr u8 USER_OP_UPDATE_STATUS = 3;
struct UserListRecord {
    i32 account;
    // Non-zero: no round-trip measurement to this user.
    u8 noMeasure;
    u8 operation;
    u32 address;
    i32 channelId;
    char userId[LOBBY_USER_ID_FIELD];
    u16 grade;
    // Bit 1: special lobby font; bit 0: second special font.
    u16 flags;
    i32 codePage;
};
constexpr i32 USER_LIST_RECORD_SIZE = 38;

constexpr u8 LIST_OP_ADD = 1;
constexpr u8 LIST_OP_REMOVE = 2;
constexpr u8 LIST_OP_UPDATE = 3;
struct GameListRecord {
    u8 operation;
    LobbyGameRecord game;
};
constexpr i32 GAME_LIST_RECORD_SIZE = 180;

struct ChannelListRecord {
    u8 operation;
    ChannelRecord channel;
};
constexpr i32 CHANNEL_LIST_RECORD_SIZE = 286;

struct GuildListRecord {
    u8 operation;
    i32 guildId;
    char name[LOBBY_NAME_FIELD];
    char password[LOBBY_PASSWORD_FIELD];
};
constexpr i32 GUILD_LIST_RECORD_SIZE = 57;

void Write_Lobby_Game_Record(const LobbyGameRecord& r, u8* out);
void Read_Lobby_Game_Record(const u8* in, LobbyGameRecord* r);
void Write_Channel_Record(const ChannelRecord& r, u8* out);
void Read_Channel_Record(const u8* in, ChannelRecord* r);
void Write_Guild_Record(const GuildRecord& r, u8* out);
void Read_Guild_Record(const u8* in, GuildRecord* r);
void Write_Ranking_Record(const RankingRecord& r, u8* out);
void Read_Ranking_Record(const u8* in, RankingRecord* r);
void Write_Guild_Ranking_Record(const GuildRankingRecord& r, u8* out);
void Read_Guild_Ranking_Record(const u8* in, GuildRankingRecord* r);
void Write_User_Info_Record(const UserInfoRecord& r, u8* out);
void Read_User_Info_Record(const u8* in, UserInfoRecord* r);
void Write_Guild_Info_Record(const GuildInfoRecord& r, u8* out);
void Read_Guild_Info_Record(const u8* in, GuildInfoRecord* r);
void Write_User_List_Record(const UserListRecord& r, u8* out);
void Read_User_List_Record(const u8* in, UserListRecord* r);
void Write_Game_List_Record(const GameListRecord& r, u8* out);
void Read_Game_List_Record(const u8* in, GameListRecord* r);
void Write_Channel_List_Record(const ChannelListRecord& r, u8* out);
void Read_Channel_List_Record(const u8* in, ChannelListRecord* r);
void Write_Guild_List_Record(const GuildListRecord& r, u8* out);
void Read_Guild_List_Record(const u8* in, GuildListRecord* r);
