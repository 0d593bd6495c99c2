/*
 * Holds the shared buffers and wraps the lobby client's send and wait calls for the requests. A
 * request must be built in the request buffer before it is sent, and an answer must be read before
 * the next wait reuses the answer buffer.
 */
#include "online/requests/request_buffers.h"

#include "core/defs/le_bytes.h"
#include "online/client/lobby_client.h"
#include "online/requests/online_requests.h"
#include "platform/clock.h"

u8 Online_Request_Buffer[LOBBY_SLOT_SIZE];
u8 Online_Answer_Buffer[LOBBY_SLOT_SIZE];

i32 Online_AnswerLength() {
    const i32 length = Peek_U16(Online_Answer_Buffer + 5);
    return length < LOBBY_SLOT_SIZE ? length : LOBBY_SLOT_SIZE;
}

i32 Online_SendBuilt(i32 length) {
    return length > 0 && Lobby_SendMessage(Online_Request_Buffer, length) ? 1 : 0;
}

i32 Online_Ask(i32 length, i32 answerType, i32 seconds) {
    if (length <= 0) return 0;
    // Drained before sending, so that an earlier answer of the same type is not taken for this
    // one.
    Lobby_DrainMessages();
    if (!Online_SendBuilt(length)) return 0;
    return Lobby_WaitMessage(Online_Answer_Buffer, answerType, seconds);
}

i32 Online_AskListReply(i32 length) {
    if (!Online_SendBuilt(length)) return 0;
    return Lobby_WaitReply(Online_Answer_Buffer);
}

i32 Online_WaitWithin(u32 start, u32 limitMs) {
    const u32 spent = timeGetTime() - start;
    if (spent >= limitMs) return 0;
    const u32 left = limitMs - spent;
    // With 2500 ms left, (2500 + 999) / 1000 gives 3 seconds; rounding down would turn the last
    // 999 ms into 0, which means the limit has run out.
    return left < ONLINE_ANSWER_WAIT_S * 1000u ? static_cast<i32>((left + 999) / 1000)
                                               : ONLINE_ANSWER_WAIT_S;
}
