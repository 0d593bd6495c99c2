/*
 * Routes each message from the receive thread by its type. Chat lines and notices are parsed and
 * handed to the client hooks, file chunks and the four list answers go straight to their handlers,
 * and the rest waits in one of two reply queues for whoever asked.
 */
#include "online/client/lobby_state.h"
#include "online/lists/lobby_lists.h"
#include "online/protocol/lobby_answers.h"

namespace {

constexpr i32 NOTICE_OPERATION_AT = 7;
constexpr i32 NOTICE_SLOT_AT = 8;
constexpr i32 NOTICE_SLOT_COUNT = 10;

void On_Chat_Line(const u8* message) {
    ChatLineIn line{};
    if (!Read_Chat_Line(message, Lobby_MessageLength(message), &line)) return;
    if (Lobby_Client_Hooks.chatLine)
        Lobby_Client_Hooks.chatLine(line.kind, line.text, line.senderId);
}

}  // namespace

void Lobby_OnNotice(const u8* message) {
    const i32 length = Lobby_MessageLength(message);
    // The slot number takes bytes 8 to 11, so 12 bytes are needed; that covers the operation at
    // byte 7 as well.
    if (length < NOTICE_SLOT_AT + 4) return;
    const u8* s = message + NOTICE_SLOT_AT;
    // Assembled from the lowest byte up, whatever the alignment: 03 00 00 00 gives 3, while ff ff
    // ff ff gives -1 and is refused below. The casts to u32 keep the top byte's shift out of the
    // sign bit.
    const i32 slot = static_cast<i32>(static_cast<u32>(s[0]) | static_cast<u32>(s[1]) << 8 |
                                      static_cast<u32>(s[2]) << 16 | static_cast<u32>(s[3]) << 24);
    if (slot < 0 || slot >= NOTICE_SLOT_COUNT) return;
    const u8 operation = message[NOTICE_OPERATION_AT];
    if (operation == NOTICE_OP_SET) {
        NoticeMessage notice{};
        if (Read_Notice(message, length, &notice) && Lobby_Client_Hooks.noticeSet)
            Lobby_Client_Hooks.noticeSet(slot, notice.text);
    } else if (operation == NOTICE_OP_REMOVE && Lobby_Client_Hooks.noticeRemove) {
        Lobby_Client_Hooks.noticeRemove(slot);
    }
}

void Lobby_Dispatch(const u8* message) {
    const i32 length = Lobby_MessageLength(message);
    switch (Lobby_MessageType(message)) {
        case LOBBY_MSG_CHAT:
            On_Chat_Line(message);
            break;
        case LOBBY_MSG_FILE_CHUNK:
            Lobby_OnFileChunk(message);
            break;
        case LOBBY_MSG_IGNORED:
            break;
        case LOBBY_ANS_USER_LIST:
            Lobby_OnUserList(message, length);
            break;
        case LOBBY_ANS_GAME_LIST:
            Lobby_OnGameList(message, length);
            break;
        case LOBBY_ANS_CHANNEL_LIST:
            Lobby_OnChannelList(message, length);
            break;
        case LOBBY_ANS_GUILD_LIST:
            Lobby_OnGuildList(message, length);
            break;
        case LOBBY_ANS_NOTICE:
            Lobby_OnNotice(message);
            break;
        // These answers have their own queue, so Lobby_WaitMessage, which discards messages of
        // other types from the general queue, can't swallow them.
        case LOBBY_ANS_GAME:
        case LOBBY_ANS_CHANNEL:
        case LOBBY_ANS_GUILD:
            Lobby_Client.listReplyQueue.Push(message);
            break;
        // Types without a case are queued too, not dropped.
        default:
            Lobby_Client.generalQueue.Push(message);
            break;
    }
}
