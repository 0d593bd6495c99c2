#include <cstring>

#include "online/client/lobby_state.h"
#include "online/lists/lobby_lists.h"

namespace {

enum DispatchType : u8 {
    DISPATCH_CHAT = 7,
    DISPATCH_FILE_CHUNK = 52,
    DISPATCH_IGNORED = 56,
    DISPATCH_USER_LIST = 121,
    DISPATCH_GAME_ANSWER = 126,
    DISPATCH_GAME_LIST = 127,
    DISPATCH_CHANNEL_ANSWER = 130,
    DISPATCH_CHANNEL_LIST = 131,
    DISPATCH_GUILD_ANSWER = 140,
    DISPATCH_GUILD_LIST = 141,
    DISPATCH_NOTICE = 159,
};

constexpr i32 CHAT_KIND = 11;
constexpr i32 CHAT_SENDER = 12;
constexpr i32 CHAT_SENDER_SIZE = 24;
constexpr i32 CHAT_TEXT = 36;

constexpr i32 NOTICE_OPERATION = 7;
constexpr i32 NOTICE_SLOT = 8;
constexpr i32 NOTICE_TEXT = 16;
constexpr i32 NOTICE_SLOTS = 10;
constexpr i32 NOTICE_STORED = 256;

// A text of the frame that ends inside it (and inside its field): its
// terminated copy, or false.
bool Frame_Text(const u8* message, i32 at, i32 field, char* out, i32 outSize) {
    const i32 length = Lobby_MessageLength(message);
    if (at >= length) return false;
    const i32 span = field < length - at ? field : length - at;
    const void* end = std::memchr(message + at, 0, static_cast<size_t>(span));
    if (!end) return false;
    i32 n = static_cast<i32>(static_cast<const u8*>(end) - (message + at));
    if (n > outSize - 1) n = outSize - 1;
    std::memcpy(out, message + at, static_cast<size_t>(n));
    out[n] = '\0';
    return true;
}

void On_Chat_Line(const u8* message) {
    char sender[CHAT_SENDER_SIZE];
    char text[LOBBY_MAX_MESSAGE];
    if (Lobby_MessageLength(message) <= CHAT_TEXT) return;
    if (!Frame_Text(message, CHAT_SENDER, CHAT_SENDER_SIZE, sender, sizeof sender)) return;
    if (!Frame_Text(message, CHAT_TEXT, LOBBY_MAX_MESSAGE, text, sizeof text)) return;
    if (Lobby_Client_Hooks.chatLine) Lobby_Client_Hooks.chatLine(message[CHAT_KIND], text, sender);
}

i32 Frame_I32(const u8* message, i32 at) {
    return static_cast<i32>(static_cast<u32>(message[at]) | static_cast<u32>(message[at + 1]) << 8 |
                            static_cast<u32>(message[at + 2]) << 16 |
                            static_cast<u32>(message[at + 3]) << 24);
}

}  // namespace

void Lobby_OnNotice(const u8* message) {
    if (Lobby_MessageLength(message) < NOTICE_TEXT) return;
    const u8 operation = message[NOTICE_OPERATION];
    const i32 slot = Frame_I32(message, NOTICE_SLOT);
    if (slot < 0 || slot >= NOTICE_SLOTS) return;
    if (operation == 0) {
        char text[NOTICE_STORED + 1];
        if (!Frame_Text(message, NOTICE_TEXT, LOBBY_MAX_MESSAGE, text, sizeof text)) return;
        if (Lobby_Client_Hooks.noticeSet) Lobby_Client_Hooks.noticeSet(slot, text);
    } else if (operation == 1) {
        if (Lobby_Client_Hooks.noticeRemove) Lobby_Client_Hooks.noticeRemove(slot);
    }
}

void Lobby_Dispatch(const u8* message) {
    const i32 length = Lobby_MessageLength(message);
    switch (Lobby_MessageType(message)) {
        case DISPATCH_CHAT:
            On_Chat_Line(message);
            break;
        case DISPATCH_FILE_CHUNK:
            Lobby_OnFileChunk(message);
            break;
        case DISPATCH_IGNORED:
            break;
        case DISPATCH_USER_LIST:
            Lobby_OnUserList(message, length);
            break;
        case DISPATCH_GAME_LIST:
            Lobby_OnGameList(message, length);
            break;
        case DISPATCH_CHANNEL_LIST:
            Lobby_OnChannelList(message, length);
            break;
        case DISPATCH_GUILD_LIST:
            Lobby_OnGuildList(message, length);
            break;
        case DISPATCH_NOTICE:
            Lobby_OnNotice(message);
            break;
        case DISPATCH_GAME_ANSWER:
        case DISPATCH_CHANNEL_ANSWER:
        case DISPATCH_GUILD_ANSWER:
            Lobby_Client.listReplyQueue.Push(message);
            break;
        default:
            Lobby_Client.generalQueue.Push(message);
            break;
    }
}
