/*
 * Asks the service for ladder pages, single standings and user information. Ask_Page serves both
 * ladders and leaves its page in Online_Records, while Online_SendRequest2 and Online_SendText
 * store one player's or guild's standing there. Single records are first read into a local value,
 * so a failed request leaves the stored one alone.
 */
#include <strings.h>

#include <cstring>

#include "online/client/lobby_client.h"
#include "online/protocol/lobby_answers.h"
#include "online/requests/online_requests.h"
#include "online/requests/request_buffers.h"

namespace {

// A ladder page request looks at most at this many messages for its answer.
constexpr i32 LADDER_PAGE_LOOKS = 2;

// A kind other than 1 or 2 asks for page type 0.
u8 Player_Page_Type(i32 kind) {
    return kind == 1   ? LOBBY_MSG_LADDER_PAGE_1
           : kind == 2 ? LOBBY_MSG_LADDER_PAGE_2
                       : LOBBY_MSG_LADDER_PAGE_0;
}
u8 Guild_Page_Type(i32 kind) {
    return kind == 1   ? LOBBY_MSG_GUILD_LADDER_PAGE_1
           : kind == 2 ? LOBBY_MSG_GUILD_LADDER_PAGE_2
                       : LOBBY_MSG_GUILD_LADDER_PAGE_0;
}

// Sends the page request and reads the page from the first answer 120 (or
// an empty page from 147) among the next two messages.
template <typename Record>
i32 Ask_Page(u8 type, i32 first, i32 last, i32* count, Record* page,
             bool (*read)(const u8*, i32, Record*, i32, i32*)) {
    if (!count || !Online_Ask(Build_Ladder_Page(type, first, last, Online_Request_Buffer), 0,
                              ONLINE_ANSWER_WAIT_S))
        return 0;
    for (i32 look = 0; look < LADDER_PAGE_LOOKS; ++look) {
        // The first look uses the message Online_Ask left in the buffer; waiting before it would
        // skip that message.
        if (look > 0 && !Lobby_WaitMessage(Online_Answer_Buffer, 0, ONLINE_ANSWER_WAIT_S)) return 0;
        const u8 answer = Online_Answer_Buffer[4];
        // An empty ladder also returns 0, but sets count to 0; the other failures leave count as
        // it was.
        if (answer == LOBBY_ANS_LADDER_EMPTY) {
            *count = 0;
            return 0;
        }
        if (answer == LOBBY_ANS_LADDER_PAGE) {
            // The count goes through n so that a page that fails to read does not change the
            // caller's.
            i32 n = 0;
            if (!read(Online_Answer_Buffer, Online_AnswerLength(), page, LADDER_PAGE_RECORDS, &n))
                return 0;
            *count = n;
            return 1;
        }
    }
    return 0;
}

}  // namespace

i32 Online_SendRequestN(i32 firstRank, i32 lastRank, i32* count, i32 kind) {
    // The records land in Online_Records.ladderPage, where the next player page overwrites them.
    return Ask_Page(Player_Page_Type(kind), firstRank, lastRank, count, Online_Records.ladderPage,
                    Read_Ladder_Page);
}

i32 Online_SendRequest45(i32 firstRank, i32 lastRank, i32* count, i32 kind) {
    return Ask_Page(Guild_Page_Type(kind), firstRank, lastRank, count,
                    Online_Records.guildLadderPage, Read_Guild_Ladder_Page);
}

i32 Online_SendRequest2(i32 kind, const char* userId) {
    RankingRecord answer{};
    if (!userId ||
        !Online_Ask(
            Build_Ladder_Record_Request(Player_Page_Type(kind), userId, Online_Request_Buffer),
            LOBBY_ANS_RANKING, ONLINE_ANSWER_WAIT_S) ||
        !Read_Ranking_Answer(Online_Answer_Buffer, Online_AnswerLength(), &answer))
        return 0;
    // Holds whichever player was asked for last, which is how a searched name's rank reaches the
    // ranking view.
    Online_Records.playerRanking = answer;
    RankingRecord& local = Online_Records.localRanking;
    // Only the logged-in user's own standing is kept as the local record.
    if (strncasecmp(userId, local.userId, LOBBY_USER_ID_FIELD - 1) == 0) {
        // The user id is left out of the copy and keeps its own spelling: asking for KIM updates
        // the record of Kim.
        local.wins = answer.wins;
        local.losses = answer.losses;
        local.draws = answer.draws;
        local.games = answer.games;
        local.points = answer.points;
        local.furtherTotal1 = answer.furtherTotal1;
        local.furtherTotal2 = answer.furtherTotal2;
        local.rank = answer.rank;
        local.guildId = answer.guildId;
        Lobby_SetCurrentGuild(answer.guildId);
    }
    return 1;
}

i32 Online_SendText(const char* guildName, i32 kind) {
    // The expected type is passed as 0, so the type of the message is checked here.
    if (!guildName ||
        !Online_Ask(Build_Guild_Ladder_Record_Request(Guild_Page_Type(kind), guildName,
                                                      Online_Request_Buffer),
                    0, ONLINE_ANSWER_WAIT_S) ||
        Online_Answer_Buffer[4] != LOBBY_ANS_GUILD_RANKING)
        return 0;
    GuildRankingRecord answer{};
    if (!Read_Guild_Ranking_Answer(Online_Answer_Buffer, Online_AnswerLength(), &answer)) return 0;
    Online_Records.guildRanking = answer;
    return 1;
}

i32 Online_SendRequest5(i32 account, UserInfoRecord* info) {
    // info is written only at the end, after the first byte is checked; until then the answer
    // stays local.
    UserInfoRecord answer{};
    if (!info ||
        !Online_Ask(Build_Lobby_Value(LOBBY_MSG_USER_INFO, account, Online_Request_Buffer),
                    LOBBY_ANS_USER_INFO, ONLINE_ANSWER_WAIT_S) ||
        !Read_User_Info_Answer(Online_Answer_Buffer, Online_AnswerLength(), &answer))
        return 0;
    // A first byte of 0: no such user.
    if (Online_Answer_Buffer[LOBBY_HEADER_SIZE] == 0) return 0;
    *info = answer;
    return 1;
}
