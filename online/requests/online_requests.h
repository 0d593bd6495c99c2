// The request layer of the online service: one function per request of the
// lobby protocol, each building its message, sending it over the lobby
// client and, where there is an answer, waiting for it on the platform clock
// and copying it into the game's records. All run on the main thread and
// share one request and one answer buffer.
#pragma once

#include "netgame/link/link_records.h"
#include "online/protocol/lobby_records.h"
#include "online/protocol/lobby_requests.h"
#include "platform/types.h"

// How long the requests wait for their answer.
constexpr i32 ONLINE_ANSWER_WAIT_S = 5;
constexpr i32 ONLINE_LONG_WAIT_S = 10;
// A login or new account that keeps being told to wait gives up after this
// long in all and answers "no answer".
constexpr u32 ONLINE_LOGIN_LIMIT_MS = 30000;
// A guild's member pages that never end are given up after this many pages
// or this long in all (the guild information then fails).
constexpr i32 ONLINE_MEMBER_PAGES_MAX = 128;
constexpr u32 ONLINE_MEMBER_PAGES_LIMIT_MS = 10000;

// Results of Online_Login and Online_CreateAccount.
enum LoginResult : i32 {
    LOGIN_OK = 0,
    LOGIN_UNKNOWN_USER = 1,
    LOGIN_REFUSED = 2,
    LOGIN_NO_ANSWER = 3,
    LOGIN_REFUSED_3 = 4,
    LOGIN_REFUSED_4 = 5,
    LOGIN_REFUSED_6 = 6,
};

// Status 1 of the answers 126, 130 and 140: done.
constexpr u8 ONLINE_ANSWER_DONE = 1;

// The guild refusal of the last refused creation.
constexpr i32 GUILD_REFUSAL_CODE = 7;
constexpr i32 LADDER_PAGE_RECORDS = 10;

// The records the requests keep, one each.
struct OnlineRecords {
    RankingRecord localRanking = {};
    ChannelRecord currentChannel = {};
    // The ladder rating of the local profile, for the rating update.
    i32 rating = 0;
    RankingRecord playerRanking = {};
    GuildRankingRecord guildRanking = {};
    RankingRecord ladderPage[LADDER_PAGE_RECORDS] = {};
    GuildRankingRecord guildLadderPage[LADDER_PAGE_RECORDS] = {};
    i32 guildRefusalCode = 0;
    i32 guildRefusalNumber = 0;
};
extern OnlineRecords Online_Records;

// Connection.
i32 Online_Connect();
i32 Online_Logout();
i32 Online_CheckConnection();

// Account.
i32 Online_Login(const char* userId, const char* password, const char* playerName);
i32 Online_CreateAccount(const char* userId, const char* password, const char* contact, u8 flag);

// Lobby games.
i32 Lobby_SendSessionInfo(LobbyGameRecord* game, u16 port);
i32 Lobby_RequestSessionInfo(i32 gameId, LobbyGameRecord* game);
i32 Lobby_SendLeaveGame();
// The 150-byte game start record; its game id is written here.
i32 Lobby_SendGameUpdate(u8* startRecord);

// Channels and chat.
i32 Lobby_SendKind30(ChannelRecord* channel);
i32 Lobby_SendKind31(i32 channelId, ChannelRecord* channel);
i32 Lobby_SendChat(i32 channelId, const char* text, u8 whisper, i32 addressee);
// Shows a chat line as it came from the service (kind 0 channel, 1 whisper,
// 2 highlighted) in the chat box that shows the lobby's chat, unless the
// sender is ignored; main thread.
void FormatChatLine(i32 kind, const char* text, const char* sender);
i32 Online_SendRequest51(i32 channelId, char (*names)[LOBBY_USER_ID_FIELD], i32* count,
                         i32 maximum);

// Guilds.
i32 Lobby_SendKind40(GuildRecord* guild);
i32 Lobby_JoinGuild(i32 guildId, GuildRecord* guild);
i32 Lobby_LeaveGuild();
i32 Lobby_SendGuildMember38(const char* userId);
i32 Lobby_SendGuildMember39(const char* userId);
i32 Online_SendRequest44(i32 guildId, GuildInfoRecord* info, char (*names)[LOBBY_USER_ID_FIELD],
                         i32* count, i32 maximum);
// Message 53: the guild's new password, the first 10 bytes of the record.
i32 Online_SendRequest(i32 guildId, const char* password);

// Ladders: kind 0, 1, 2 (others as 0).
i32 Online_SendRequestN(i32 firstRank, i32 lastRank, i32* count, i32 kind);
i32 Online_SendRequest45(i32 firstRank, i32 lastRank, i32* count, i32 kind);
i32 Online_SendRequest2(i32 kind, const char* userId);
i32 Online_SendText(const char* guildName, i32 kind);
i32 Online_SendRequest5(i32 account, UserInfoRecord* info);

// Results and reports.
i32 Online_ReportGameResult(i32 kind, i32 newRating, i32 firstAmount, i32 secondAmount,
                            u8* ratingDetails, const u8* gameResult,
                            const HeroItemInventory& inventory);
i32 Online_SendDropReport(const DropReportRecord& report);

// Builds a message of a fixed payload size from source: 1, or 0 refused.
i32 Make_OnlineRequest(u8 type, const u8* source, u8* message);

// The host's first IPv4 address in network order; 0 when unknown.
u32 ResolveHostAddress(const char* name);

// What shows a chat line in the lobby or the room; empty: nothing is shown
// and no one is ignored.
struct OnlineChatHooks {
    // 1 when the lobby window or the room's lobby chat is open.
    i32 (*chatShown)() = nullptr;
    i32 (*isIgnored)(i32 account, const char* name) = nullptr;
    void (*addChatLine)(const char* line, i32 highlighted) = nullptr;
};
extern OnlineChatHooks Online_Chat_Hooks;
constexpr i32 CHAT_LINE_MAX = 355;
