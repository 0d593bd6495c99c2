/*
 * Creates, joins and leaves guilds, sends member and password requests, and collects a guild's
 * member list. Creating, joining and leaving update the current guild id once they succeed. The
 * member list arrives as an information answer followed by a run of pages, which
 * Online_SendRequest44 appends to the caller's array.
 */
#include <cstring>

#include "online/client/lobby_client.h"
#include "online/protocol/lobby_answers.h"
#include "online/requests/online_requests.h"
#include "online/requests/request_buffers.h"
#include "platform/clock.h"

// 0 means a null record, no reply or an explicit refusal; an unreadable answer or another status
// still gives 1, with the caller's record and the current guild unchanged.
i32 Lobby_SendKind40(GuildRecord* guild) {
    if (!guild) return 0;
    GuildRecord sent = *guild;
    // The byte after the name field goes out as 0.
    sent.unused51 = 0;
    if (!Online_AskListReply(Build_Create_Guild(sent, Online_Request_Buffer))) return 0;
    GuildAnswer answer{};
    if (!Read_Guild_Answer(Online_Answer_Buffer, Online_AnswerLength(), &answer)) return 1;
    if (answer.status == GUILD_STATUS_REFUSED) {
        Online_Records.guildRefusalCode = GUILD_REFUSAL_CODE;
        Online_Records.guildRefusalNumber = answer.number;
        return 0;
    }
    if (answer.status == ONLINE_ANSWER_DONE) {
        *guild = answer.guild;
        Lobby_SetCurrentGuild(answer.guild.guildId);
    }
    return 1;
}

i32 Lobby_JoinGuild(i32 guildId, GuildRecord* guild) {
    if (Lobby_GetValue7() != 0 || !guild) return 0;
    GuildAnswer answer{};
    if (!Online_AskListReply(
            Build_Lobby_Value(LOBBY_MSG_JOIN_GUILD, guildId, Online_Request_Buffer)) ||
        !Read_Guild_Answer(Online_Answer_Buffer, Online_AnswerLength(), &answer) ||
        answer.status != ONLINE_ANSWER_DONE)
        return 0;
    *guild = answer.guild;
    Lobby_SetCurrentGuild(guildId);
    return 1;
}

i32 Lobby_LeaveGuild() {
    const i32 guild = Lobby_GetValue7();
    // Being in no guild already counts as having left.
    if (guild == 0) return 1;
    if (!Online_SendBuilt(Build_Lobby_Value(LOBBY_MSG_LEAVE_GUILD, guild, Online_Request_Buffer)))
        return 0;
    Lobby_SetCurrentGuild(0);
    return 1;
}

i32 Lobby_SendGuildMember38(const char* userId) {
    return Online_SendBuilt(
        Build_Guild_Member(LOBBY_MSG_GUILD_MEMBER_38, userId, Online_Request_Buffer));
}

i32 Lobby_SendGuildMember39(const char* userId) {
    return Online_SendBuilt(
        Build_Guild_Member(LOBBY_MSG_GUILD_MEMBER_39, userId, Online_Request_Buffer));
}

i32 Online_SendRequest44(i32 guildId, GuildInfoRecord* info, char (*names)[LOBBY_USER_ID_FIELD],
                         i32* count, i32 maximum) {
    if (!info || !names || !count || maximum < 0 ||
        !Online_Ask(Build_Lobby_Value(LOBBY_MSG_GUILD_INFO, guildId, Online_Request_Buffer), 0,
                    ONLINE_ANSWER_WAIT_S) ||
        !Read_Guild_Info_Answer(Online_Answer_Buffer, Online_AnswerLength(), info))
        return 0;
    i32 received = 0;
    // One start time serves the whole run, so the time limit covers the pages together, not each
    // one.
    const u32 start = timeGetTime();
    for (i32 pages = 0, seconds;
         pages < ONLINE_MEMBER_PAGES_MAX &&
         (seconds = Online_WaitWithin(start, ONLINE_MEMBER_PAGES_LIMIT_MS)) > 0;
         ++pages) {
        if (!Lobby_WaitMessage(Online_Answer_Buffer, LOBBY_ANS_MEMBER_PAGE, seconds)) return 0;
        MemberPage page{};
        i32 copied = 0;
        // Only what still fits under the maximum is copied.
        if (!Read_Member_Page(Online_Answer_Buffer, Online_AnswerLength(), &page, names + received,
                              maximum - received, &copied))
            continue;
        received += copied;
        // The page held more than was copied, so the array is taken as full. With a maximum of 50
        // and 45 received, a page of 8 copies 5 and ends with 50.
        if (page.count > copied) {
            *count = maximum;
            return 1;
        }
        if (page.lastPage == 1) {
            *count = received;
            return 1;
        }
    }
    // Page or time limit reached before the last page: count is untouched, though info and some
    // names may be filled.
    return 0;
}

i32 Online_SendRequest(i32 guildId, const char* password) {
    char field[LOBBY_PASSWORD_FIELD] = {};
    // The field starts as zeros and its last byte is not written, so a long password is cut and
    // still terminated.
    if (password) std::strncpy(field, password, LOBBY_PASSWORD_FIELD - 1);
    return Online_SendBuilt(Build_Guild_Password(guildId, field, Online_Request_Buffer));
}
