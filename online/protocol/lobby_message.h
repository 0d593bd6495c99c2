// The lobby service's message frame: a 7-byte header (marker, type, total
// length with the header) before the payload, every integer little-endian,
// and the message types both sides use.
#pragma once

#include "platform/types.h"

constexpr i32 LOBBY_HEADER_SIZE = 7;
constexpr i32 LOBBY_MARKER = -1;
// The longest frame taken from the service, header included.
constexpr i32 LOBBY_MAX_MESSAGE = 1024;
// One whole frame: the header and up to 1024 further bytes.
constexpr i32 LOBBY_SLOT_SIZE = LOBBY_HEADER_SIZE + LOBBY_MAX_MESSAGE;
constexpr u16 LOBBY_PORT = 4800;

struct LobbyMessage {
    i32 marker;
    u8 type;
    u16 length;
};

void Write_Lobby_Header(const LobbyMessage& header, u8* out);
void Read_Lobby_Header(const u8* in, LobbyMessage* header);
// Marker -1, the type and the total length.
void Put_Lobby_Header(u8* out, u8 type, i32 length);

// From the game to the service.
constexpr u8 LOBBY_MSG_GAME_RESULT = 1;
constexpr u8 LOBBY_MSG_LADDER_RECORD = 2;
constexpr u8 LOBBY_MSG_LADDER_PAGE_0 = 3;
constexpr u8 LOBBY_MSG_USER_INFO = 5;
constexpr u8 LOBBY_MSG_CHAT = 7;
constexpr u8 LOBBY_MSG_LOGOUT = 9;
constexpr u8 LOBBY_MSG_LADDER_PAGE_1 = 10;
constexpr u8 LOBBY_MSG_LADDER_PAGE_2 = 11;
constexpr u8 LOBBY_MSG_LOGIN = 12;
constexpr u8 LOBBY_MSG_GET_USERS = 13;
constexpr u8 LOBBY_MSG_ANNOUNCE_GAME = 14;
constexpr u8 LOBBY_MSG_JOIN_GAME = 15;
constexpr u8 LOBBY_MSG_GET_GAMES = 16;
constexpr u8 LOBBY_MSG_LEAVE_GAME = 17;
constexpr u8 LOBBY_MSG_GAME_START = 18;
constexpr u8 LOBBY_MSG_THREADS = 19;
constexpr u8 LOBBY_MSG_CREATE_CHANNEL = 30;
constexpr u8 LOBBY_MSG_JOIN_CHANNEL = 31;
// Known to the message builder, sent by nothing.
constexpr u8 LOBBY_MSG_UNUSED_32 = 32;
constexpr u8 LOBBY_MSG_GET_CHANNELS = 33;
constexpr u8 LOBBY_MSG_GUILD_MEMBER_38 = 38;
constexpr u8 LOBBY_MSG_GUILD_MEMBER_39 = 39;
constexpr u8 LOBBY_MSG_CREATE_GUILD = 40;
constexpr u8 LOBBY_MSG_JOIN_GUILD = 41;
constexpr u8 LOBBY_MSG_LEAVE_GUILD = 42;
constexpr u8 LOBBY_MSG_GET_GUILDS = 43;
constexpr u8 LOBBY_MSG_GUILD_INFO = 44;
constexpr u8 LOBBY_MSG_GUILD_LADDER_PAGE_0 = 45;
constexpr u8 LOBBY_MSG_GUILD_LADDER_PAGE_1 = 46;
constexpr u8 LOBBY_MSG_GUILD_LADDER_PAGE_2 = 47;
constexpr u8 LOBBY_MSG_NEW_ACCOUNT = 48;
constexpr u8 LOBBY_MSG_GUILD_LADDER_RECORD = 49;
constexpr u8 LOBBY_MSG_CHANNEL_USERS = 51;
constexpr u8 LOBBY_MSG_GUILD_PASSWORD = 53;
constexpr u8 LOBBY_MSG_DROP_REPORT = 54;
constexpr u8 LOBBY_MSG_SERVER_INFO = 58;

// From the service to the game.
constexpr u8 LOBBY_MSG_FILE_CHUNK = 52;
constexpr u8 LOBBY_MSG_IGNORED = 56;
constexpr u8 LOBBY_ANS_LADDER_PAGE = 120;
constexpr u8 LOBBY_ANS_USER_LIST = 121;
constexpr u8 LOBBY_ANS_RANKING = 122;
constexpr u8 LOBBY_ANS_USER_INFO = 124;
constexpr u8 LOBBY_ANS_GAME = 126;
constexpr u8 LOBBY_ANS_GAME_LIST = 127;
constexpr u8 LOBBY_ANS_CHANNEL = 130;
constexpr u8 LOBBY_ANS_CHANNEL_LIST = 131;
constexpr u8 LOBBY_ANS_GUILD = 140;
constexpr u8 LOBBY_ANS_GUILD_LIST = 141;
constexpr u8 LOBBY_ANS_GUILD_RANKING = 143;
constexpr u8 LOBBY_ANS_MEMBER_PAGE = 145;
constexpr u8 LOBBY_ANS_LADDER_EMPTY = 147;
constexpr u8 LOBBY_ANS_LOGIN = 148;
constexpr u8 LOBBY_ANS_NOTICE = 159;
// Known to the message builder by its payload size only.
constexpr u8 LOBBY_ANS_160 = 160;
constexpr u8 LOBBY_ANS_SERVER_INFO = 161;

// Chat lines both ways hold their text from this offset to the NUL.
constexpr i32 LOBBY_CHAT_TEXT_AT = 36;

// The status bytes that mark the answers to 44 and 51, which are known by
// their status at offset 7 rather than their type.
constexpr u8 LOBBY_STATUS_GUILD_INFO = 6;
constexpr u8 LOBBY_STATUS_CHANNEL_USERS = 1;

// Fixed text fields of n bytes: at most n - 1 characters, the rest zero on
// write; on read always terminated within the field.
void Write_Text_Field(const char* text, i32 width, u8* out);
void Read_Text_Field(const u8* in, i32 width, char* out);
// A text that runs to the end of the frame from offset at: false when no
// terminator lies inside the frame. Copies at most max characters.
bool Read_Trailing_Text(const u8* msg, i32 length, i32 at, char* out, i32 max);
