// The messages the game sends to the lobby service, each built field by
// field into a frame buffer of LOBBY_SLOT_SIZE bytes. Every builder returns
// the frame's total length, or 0 when it refuses the input.
#pragma once

#include "online/protocol/lobby_message.h"
#include "online/protocol/lobby_records.h"
#include "platform/types.h"
#include "units/unit/hero_item_inventory.h"

constexpr i32 LOBBY_GAME_RESULT_LENGTH = 686;
constexpr i32 LOBBY_RATING_DETAILS_SIZE = 36;
constexpr i32 LOBBY_GAME_RESULT_RECORD_SIZE = 387;
// Result kinds of message 1: a win, a loss, a draw, a game that does not count.
constexpr u8 LOBBY_RESULT_WIN = 1;
constexpr u8 LOBBY_RESULT_LOSS = 2;
constexpr u8 LOBBY_RESULT_DRAW = 3;
constexpr u8 LOBBY_RESULT_UNCOUNTED = 4;
// Message 1: the kind, the local ranking record, the carried items and the
// two result records as they go on the wire.
i32 Build_Game_Result(u8 kind, const RankingRecord& local, const HeroItemInventory& items,
                      const u8* ratingDetails, const u8* gameResult, u8* out);

// Messages that carry one i32 (5, 15, 17, 31, 41, 42, 44, 51) or nothing
// (9, 13, 16, 33, 43, 58).
i32 Build_Lobby_Value(u8 type, i32 value, u8* out);
i32 Build_Lobby_Empty(u8 type, u8* out);
// Message 19: 0 when the client's threads start, 1 when they stop.
constexpr u8 LOBBY_THREADS_START = 0;
constexpr u8 LOBBY_THREADS_STOP = 1;
i32 Build_Lobby_Threads(u8 state, u8* out);

// Message 2 (ladder code 3, 10 or 11 and a user id) and 49 (guild ladder
// code 45, 46 or 47 and a guild name).
i32 Build_Ladder_Record_Request(u8 code, const char* userId, u8* out);
i32 Build_Guild_Ladder_Record_Request(u8 code, const char* guildName, u8* out);
// Messages 3, 10, 11, 45, 46, 47: a page from first to last rank.
i32 Build_Ladder_Page(u8 type, i32 firstRank, i32 lastRank, u8* out);

// Message 7. The line has fewer than 994 characters.
constexpr i32 LOBBY_CHAT_MAX_TEXT = 993;
struct ChatLineOut {
    i32 channelId;
    // 1: to one user only, whose account number is the addressee.
    u8 whisper;
    char senderId[LOBBY_USER_ID_FIELD];
    i32 addressee;
    const char* text;
};
i32 Build_Chat_Line(const ChatLineOut& line, u8* out);

// Messages 12 (login) and 48 (new account): 162 bytes with a 20-character
// password in the arena mode, 152 bytes with a 10-character one otherwise.
constexpr i32 LOBBY_LOGIN_LENGTH = 152;
constexpr i32 LOBBY_ARENA_LOGIN_LENGTH = 162;
struct LoginRequest {
    bool arena;
    const char* userId;
    const char* password;
    // Login: the network player name; new account: the user id again.
    const char* thirdId;
    // New account only: the contact text.
    const char* contact;
    // New account only: the caller's flag byte.
    u8 flag;
    i32 codePage;
};
i32 Build_Login(u8 type, const LoginRequest& request, u8* out);

// Message 14: the game to announce; 30: the channel to create; 40: the guild.
i32 Build_Announce_Game(const LobbyGameRecord& game, u8* out);
i32 Build_Create_Channel(const ChannelRecord& channel, u8* out);
i32 Build_Create_Guild(const GuildRecord& guild, u8* out);

// Message 18: the human players that are not observers, in slot order.
constexpr i32 GAME_START_PLAYERS = 8;
constexpr i32 GAME_START_RECORD_SIZE = 150;
struct GameStartRecord {
    u16 count;
    char userIds[GAME_START_PLAYERS][LOBBY_USER_ID_FIELD];
    u16 teams[GAME_START_PLAYERS];
    i32 gameId;
};
void Write_Game_Start_Record(const GameStartRecord& r, u8* out);
void Read_Game_Start_Record(const u8* in, GameStartRecord* r);
i32 Build_Game_Start(const GameStartRecord& record, u8* out);

// Messages 38 and 39: a guild member's user id.
i32 Build_Guild_Member(u8 type, const char* userId, u8* out);
// Message 53: the guild and its new password.
i32 Build_Guild_Password(i32 guildId, const char* password, u8* out);

// Message 54.
constexpr i32 DROP_PLAYERS = 8;
constexpr i32 DROP_RECORD_SIZE = 165;
struct DropReportRecord {
    u8 count;
    i32 executeFrame;
    char names[DROP_PLAYERS][LOBBY_USER_ID_FIELD];
    i32 accounts[DROP_PLAYERS];
};
void Write_Drop_Report_Record(const DropReportRecord& r, u8* out);
void Read_Drop_Report_Record(const u8* in, DropReportRecord* r);
i32 Build_Drop_Report(const DropReportRecord& record, u8* out);
