/*
 * Turns a request type and its raw payload into a finished lobby message. Make_OnlineRequest asks
 * Fixed_Payload how many bytes the type carries, writes a header with the total length, then
 * copies that many bytes behind it. Nothing is written to the message until the type and the size
 * have been accepted.
 */
#include <cstring>

#include "core/defs/le_bytes.h"
#include "online/protocol/lobby_message.h"
#include "online/requests/online_requests.h"

namespace {

constexpr i32 CHAT_SOURCE_TEXT_AT = 29;
// The 29 bytes before the text plus the text's terminating zero, so a text of 5 characters gives
// 30 + 5 = 35 payload bytes.
constexpr i32 CHAT_SOURCE_FIXED = 30;

// The payload size of a type the builder knows; -1 for any other.
i32 Fixed_Payload(u8 type, const u8* source) {
    switch (type) {
        case LOBBY_MSG_CHAT: {
            // The text is searched no further than the longest one allowed.
            const u8* text = source + CHAT_SOURCE_TEXT_AT;
            // A text with no zero inside this range gives -1, so the message is refused rather
            // than cut.
            const void* end = std::memchr(text, 0, LOBBY_MAX_MESSAGE - CHAT_SOURCE_FIXED);
            return end ? CHAT_SOURCE_FIXED + static_cast<i32>(static_cast<const u8*>(end) - text)
                       : -1;
        }
        case LOBBY_MSG_JOIN_GAME:
        case LOBBY_MSG_LEAVE_GAME:
        case LOBBY_MSG_JOIN_CHANNEL:
        case LOBBY_MSG_UNUSED_32:
        case LOBBY_MSG_JOIN_GUILD:
        case LOBBY_MSG_LEAVE_GUILD:
            return 4;
        case LOBBY_MSG_GAME_START:
            return 150;
        case LOBBY_MSG_THREADS:
            return 1;
        case LOBBY_MSG_GUILD_MEMBER_38:
        case LOBBY_MSG_GUILD_MEMBER_39:
            return 16;
        case LOBBY_MSG_SERVER_INFO:
            return 0;
        case LOBBY_ANS_GAME:
            return 324;
        case LOBBY_ANS_CHANNEL:
            return 286;
        case LOBBY_ANS_GUILD:
            return 124;
        case LOBBY_ANS_LOGIN:
            return 287;
        case LOBBY_ANS_160:
            return 5;
        case LOBBY_ANS_SERVER_INFO:
            return 12;
        default:
            return -1;
    }
}

}  // namespace

i32 Make_OnlineRequest(u8 type, const u8* source, u8* message) {
    // Only the server information request may come without a source: its payload is empty, so the
    // null pointer is not read.
    if (!message || (!source && type != LOBBY_MSG_SERVER_INFO)) return 0;
    const i32 payload = source ? Fixed_Payload(type, source) : 0;
    if (payload < 0) return 0;
    Put_Lobby_Header(message, type, LOBBY_HEADER_SIZE + payload);
    if (payload > 0) std::memcpy(message + LOBBY_HEADER_SIZE, source, static_cast<size_t>(payload));
    return 1;
}
