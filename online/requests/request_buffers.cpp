#include "online/requests/request_buffers.h"

#include "core/defs/le_bytes.h"
#include "online/client/lobby_client.h"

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
    Lobby_DrainMessages();
    if (!Online_SendBuilt(length)) return 0;
    return Lobby_WaitMessage(Online_Answer_Buffer, answerType, seconds);
}

i32 Online_AskListReply(i32 length) {
    if (!Online_SendBuilt(length)) return 0;
    return Lobby_WaitReply(Online_Answer_Buffer);
}
