/*
 * Carries the channel side of the lobby: creating and joining channels, sending chat, listing a
 * channel's users and showing chat lines. Requests are built in the shared Online_Request_Buffer
 * and answers read from the shared Online_Answer_Buffer, so an answer has to be read before the
 * next exchange. The caller's record and the current channel change only on an answer whose status
 * is done.
 */
#include <cstdio>
#include <cstring>

#include "online/client/lobby_client.h"
#include "online/protocol/lobby_answers.h"
#include "online/requests/online_requests.h"
#include "online/requests/request_buffers.h"

OnlineChatHooks Online_Chat_Hooks;

// 1 means that a reply came, not that the channel was created.
i32 Lobby_SendKind30(ChannelRecord* channel) {
    if (!channel || !Online_AskListReply(Build_Create_Channel(*channel, Online_Request_Buffer)))
        return 0;
    ChannelAnswer answer{};
    // A refusal leaves the caller's record and the channel as they were; the
    // caller sees it in the unchanged channel id.
    if (Read_Channel_Answer(Online_Answer_Buffer, Online_AnswerLength(), &answer) &&
        answer.status == ONLINE_ANSWER_DONE) {
        *channel = answer.channel;
        Lobby_SetCurrentChannel(answer.channel.channelId);
    }
    return 1;
}

// Unlike in Lobby_SendKind30, a refusal or an unreadable answer gives 0 here.
i32 Lobby_SendKind31(i32 channelId, ChannelRecord* channel) {
    ChannelAnswer answer{};
    if (!channel ||
        !Online_AskListReply(
            Build_Lobby_Value(LOBBY_MSG_JOIN_CHANNEL, channelId, Online_Request_Buffer)) ||
        !Read_Channel_Answer(Online_Answer_Buffer, Online_AnswerLength(), &answer) ||
        answer.status != ONLINE_ANSWER_DONE)
        return 0;
    *channel = answer.channel;
    Lobby_SetCurrentChannel(channelId);
    return 1;
}

i32 Lobby_SendChat(i32 channelId, const char* text, u8 whisper, i32 addressee) {
    ChatLineOut line{channelId, whisper, {}, addressee, text};
    // The sender is the user id of the local ranking record, copied as a whole field.
    std::memcpy(line.senderId, Online_Records.localRanking.userId, sizeof line.senderId);
    return Online_SendBuilt(Build_Chat_Line(line, Online_Request_Buffer));
}

void FormatChatLine(i32 kind, const char* text, const char* sender) {
    const OnlineChatHooks& h = Online_Chat_Hooks;
    if (!h.chatShown || !h.chatShown() || !h.addChatLine || !text || !sender) return;
    if (h.isIgnored && h.isIgnored(-1, sender)) return;
    char line[CHAT_LINE_MAX + 1];
    switch (kind) {
        case CHAT_KIND_CHANNEL:
        case CHAT_KIND_HIGHLIGHT:
            // Sender Ann and text hello give "Ann> hello"; a line longer than CHAT_LINE_MAX
            // characters is cut.
            std::snprintf(line, sizeof line, "%s> %s", sender, text);
            break;
        case CHAT_KIND_WHISPER:
            std::snprintf(line, sizeof line, "[from: %s] %s", sender, text);
            break;
        default:
            return;
    }
    h.addChatLine(line, kind != CHAT_KIND_CHANNEL ? 1 : 0);
}

i32 Online_SendRequest51(i32 channelId, char (*names)[LOBBY_USER_ID_FIELD], i32* count,
                         i32 maximum) {
    // announced is read but not passed on: count receives the number of names copied, and stays
    // untouched on failure.
    i32 announced = 0, copied = 0;
    if (!names || !count || maximum < 0 ||
        !Online_Ask(Build_Lobby_Value(LOBBY_MSG_CHANNEL_USERS, channelId, Online_Request_Buffer), 0,
                    ONLINE_ANSWER_WAIT_S) ||
        !Read_Channel_Users(Online_Answer_Buffer, Online_AnswerLength(), names, maximum, &announced,
                            &copied))
        return 0;
    *count = copied;
    return 1;
}
