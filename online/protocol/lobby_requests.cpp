/*
 * Turns typed requests into finished lobby frames in the caller's buffer and keeps nothing between
 * calls. A builder puts the header first, with the type and total length, then writes its payload
 * at fixed offsets from 7 on and returns the length to send. Builders that serve several message
 * types check the type before they touch the buffer, so a 0 means that no frame was begun. The
 * game start and drop report records have a reader as well, which must mirror its writer offset
 * for offset.
 */
#include "online/protocol/lobby_requests.h"

#include <cstring>
#include <initializer_list>

#include "core/defs/le_bytes.h"
#include "netgame/link/link_records.h"

namespace {

bool Is_One_Of(u8 type, std::initializer_list<u8> types) {
    for (u8 t : types)
        if (t == type) return true;
    return false;
}

// Looks no further than one past the longest line, so that a text without
// an end is refused rather than searched.
i32 Chat_Text_Length(const char* text) {
    // A null text counts as an empty line. A line of 993 characters gives 993; a longer or
    // unterminated one gives 994, which Build_Chat_Line refuses.
    return text ? static_cast<i32>(strnlen(text, LOBBY_CHAT_MAX_TEXT + 1)) : 0;
}

}  // namespace

// The kind is at 7, the 97-byte ranking record at 8 to 104 and the items from 109; then come 36
// bytes at 263 and 387 at 299, ending exactly at 686. The last two blocks are copied as they
// stand, so the caller must supply them at full size and already in wire form.
i32 Build_Game_Result(u8 kind, const RankingRecord& local, const HeroItemInventory& items,
                      const u8* ratingDetails, const u8* gameResult, u8* out) {
    // No field is written to bytes 105 to 108, so without this they would carry whatever the
    // buffer held before.
    std::memset(out, 0, LOBBY_GAME_RESULT_LENGTH);
    Put_Lobby_Header(out, LOBBY_MSG_GAME_RESULT, LOBBY_GAME_RESULT_LENGTH);
    out[7] = kind;
    Write_Ranking_Record(local, out + 8);
    Write_Hero_Items(items, out + 109);
    std::memcpy(out + 263, ratingDetails, LOBBY_RATING_DETAILS_SIZE);
    std::memcpy(out + 299, gameResult, LOBBY_GAME_RESULT_RECORD_SIZE);
    return LOBBY_GAME_RESULT_LENGTH;
}

// The length is 7 for the header plus 4 for the value. A further message of this shape has to join
// the list, or it gets 0.
i32 Build_Lobby_Value(u8 type, i32 value, u8* out) {
    if (!Is_One_Of(type, {LOBBY_MSG_USER_INFO, LOBBY_MSG_JOIN_GAME, LOBBY_MSG_LEAVE_GAME,
                          LOBBY_MSG_JOIN_CHANNEL, LOBBY_MSG_UNUSED_32, LOBBY_MSG_JOIN_GUILD,
                          LOBBY_MSG_LEAVE_GUILD, LOBBY_MSG_GUILD_INFO, LOBBY_MSG_CHANNEL_USERS}))
        return 0;
    Put_Lobby_Header(out, type, 11);
    Poke_I32(out + 7, value);
    return 11;
}

i32 Build_Lobby_Empty(u8 type, u8* out) {
    if (!Is_One_Of(type, {LOBBY_MSG_LOGOUT, LOBBY_MSG_GET_USERS, LOBBY_MSG_GET_GAMES,
                          LOBBY_MSG_GET_CHANNELS, LOBBY_MSG_GET_GUILDS, LOBBY_MSG_SERVER_INFO}))
        return 0;
    Put_Lobby_Header(out, type, LOBBY_HEADER_SIZE);
    return LOBBY_HEADER_SIZE;
}

i32 Build_Lobby_Threads(u8 state, u8* out) {
    Put_Lobby_Header(out, LOBBY_MSG_THREADS, 8);
    out[7] = state;
    return 8;
}

i32 Build_Ladder_Record_Request(u8 code, const char* userId, u8* out) {
    Put_Lobby_Header(out, LOBBY_MSG_LADDER_RECORD, 24);
    out[7] = code;
    Write_Text_Field(userId, LOBBY_USER_ID_FIELD, out + 8);
    return 24;
}

i32 Build_Guild_Ladder_Record_Request(u8 code, const char* guildName, u8* out) {
    Put_Lobby_Header(out, LOBBY_MSG_GUILD_LADDER_RECORD, 49);
    out[7] = code;
    Write_Text_Field(guildName, LOBBY_NAME_FIELD, out + 8);
    return 49;
}

// Both ranks go out as given; their order and range are up to the caller.
i32 Build_Ladder_Page(u8 type, i32 firstRank, i32 lastRank, u8* out) {
    if (!Is_One_Of(type, {LOBBY_MSG_LADDER_PAGE_0, LOBBY_MSG_LADDER_PAGE_1, LOBBY_MSG_LADDER_PAGE_2,
                          LOBBY_MSG_GUILD_LADDER_PAGE_0, LOBBY_MSG_GUILD_LADDER_PAGE_1,
                          LOBBY_MSG_GUILD_LADDER_PAGE_2}))
        return 0;
    Put_Lobby_Header(out, type, 15);
    Poke_I32(out + 7, firstRank);
    Poke_I32(out + 11, lastRank);
    return 15;
}

// The frame is only as long as its text: "hello" gives n = 5 and a length of LOBBY_CHAT_TEXT_AT +
// 6, the terminator being the last byte.
i32 Build_Chat_Line(const ChatLineOut& line, u8* out) {
    i32 n = Chat_Text_Length(line.text);
    // Too long a line is refused whole, not cut.
    if (n > LOBBY_CHAT_MAX_TEXT) return 0;
    i32 length = LOBBY_CHAT_TEXT_AT + n + 1;
    Put_Lobby_Header(out, LOBBY_MSG_CHAT, length);
    Poke_I32(out + 7, line.channelId);
    out[11] = line.whisper;
    Write_Text_Field(line.senderId, LOBBY_USER_ID_FIELD, out + 12);
    // The buffer is not cleared here, so this unused field needs its own zero.
    Poke_I32(out + 28, 0);
    // A public line sends 0, whatever the caller left in addressee.
    Poke_I32(out + 32, line.whisper ? line.addressee : 0);
    if (n > 0) std::memcpy(out + LOBBY_CHAT_TEXT_AT, line.text, static_cast<size_t>(n));
    out[LOBBY_CHAT_TEXT_AT + n] = 0;
    return length;
}

// Both messages share one layout; a login leaves the contact field and the flag byte zero.
i32 Build_Login(u8 type, const LoginRequest& request, u8* out) {
    if (type != LOBBY_MSG_LOGIN && type != LOBBY_MSG_NEW_ACCOUNT) return 0;
    bool account = type == LOBBY_MSG_NEW_ACCOUNT;
    // The widths include the terminator, hence 20 or 10 characters. These ten bytes are the whole
    // difference between the two frame lengths.
    i32 password = request.arena ? 21 : 11;
    i32 length = request.arena ? LOBBY_ARENA_LOGIN_LENGTH : LOBBY_LOGIN_LENGTH;
    // The contact field of a login and the 56 bytes after it are skipped below and rely on this
    // clearing.
    std::memset(out, 0, static_cast<size_t>(length));
    Put_Lobby_Header(out, type, length);
    i32 at = 7;
    Write_Text_Field(request.userId, LOBBY_USER_ID_FIELD, out + at);
    at += LOBBY_USER_ID_FIELD;
    Write_Text_Field(request.password, password, out + at);
    at += password;
    Write_Text_Field(request.thirdId, LOBBY_USER_ID_FIELD, out + at);
    at += LOBBY_USER_ID_FIELD;
    if (account) Write_Text_Field(request.contact, LOBBY_NAME_FIELD, out + at);
    // Advances past the contact field even when it was not written, so both message types keep the
    // flag at 147 and the code page at 148, or at 157 and 158 in the arena mode.
    at += LOBBY_NAME_FIELD + 56;
    out[at] = account ? request.flag : 0;
    Poke_I32(out + at + 1, request.codePage);
    return length;
}

i32 Build_Announce_Game(const LobbyGameRecord& game, u8* out) {
    Put_Lobby_Header(out, LOBBY_MSG_ANNOUNCE_GAME, 7 + LOBBY_GAME_RECORD_SIZE);
    Write_Lobby_Game_Record(game, out + 7);
    return 7 + LOBBY_GAME_RECORD_SIZE;
}

i32 Build_Create_Channel(const ChannelRecord& channel, u8* out) {
    Put_Lobby_Header(out, LOBBY_MSG_CREATE_CHANNEL, 7 + CHANNEL_RECORD_SIZE);
    Write_Channel_Record(channel, out + 7);
    return 7 + CHANNEL_RECORD_SIZE;
}

i32 Build_Create_Guild(const GuildRecord& guild, u8* out) {
    Put_Lobby_Header(out, LOBBY_MSG_CREATE_GUILD, 7 + GUILD_RECORD_SIZE);
    Write_Guild_Record(guild, out + 7);
    return 7 + GUILD_RECORD_SIZE;
}

// The count takes 2 bytes, eight ids of 16 run from 2 to 129, eight teams from 130 to 145, and the
// game id ends the 150 bytes. Every slot is written whatever the count says, so the caller must
// initialise the spare ones too.
void Write_Game_Start_Record(const GameStartRecord& r, u8* out) {
    Poke_U16(out, r.count);
    for (i32 i = 0; i < GAME_START_PLAYERS; ++i) {
        Write_Text_Field(r.userIds[i], LOBBY_USER_ID_FIELD, out + 2 + i * LOBBY_USER_ID_FIELD);
        Poke_U16(out + 130 + 2 * i, r.teams[i]);
    }
    Poke_I32(out + 146, r.gameId);
}

void Read_Game_Start_Record(const u8* in, GameStartRecord* r) {
    r->count = Peek_U16(in);
    for (i32 i = 0; i < GAME_START_PLAYERS; ++i) {
        Read_Text_Field(in + 2 + i * LOBBY_USER_ID_FIELD, LOBBY_USER_ID_FIELD, r->userIds[i]);
        r->teams[i] = Peek_U16(in + 130 + 2 * i);
    }
    r->gameId = Peek_I32(in + 146);
}

i32 Build_Game_Start(const GameStartRecord& record, u8* out) {
    // The record has room for eight players, so a larger count could not be matched by entries.
    if (record.count > GAME_START_PLAYERS) return 0;
    Put_Lobby_Header(out, LOBBY_MSG_GAME_START, 7 + GAME_START_RECORD_SIZE);
    Write_Game_Start_Record(record, out + 7);
    return 7 + GAME_START_RECORD_SIZE;
}

i32 Build_Guild_Member(u8 type, const char* userId, u8* out) {
    if (type != LOBBY_MSG_GUILD_MEMBER_38 && type != LOBBY_MSG_GUILD_MEMBER_39) return 0;
    Put_Lobby_Header(out, type, 23);
    Write_Text_Field(userId, LOBBY_USER_ID_FIELD, out + 7);
    return 23;
}

i32 Build_Guild_Password(i32 guildId, const char* password, u8* out) {
    Put_Lobby_Header(out, LOBBY_MSG_GUILD_PASSWORD, 22);
    Poke_I32(out + 7, guildId);
    Write_Text_Field(password, LOBBY_PASSWORD_FIELD, out + 11);
    return 22;
}

// The ids run from 5 to 132 and the accounts from 133 to 164, which makes 165 bytes. As in the
// game start record, spare slots are written too.
void Write_Drop_Report_Record(const DropReportRecord& r, u8* out) {
    out[0] = r.count;
    Poke_I32(out + 1, r.executeFrame);
    for (i32 i = 0; i < DROP_PLAYERS; ++i) {
        Write_Text_Field(r.names[i], LOBBY_USER_ID_FIELD, out + 5 + i * LOBBY_USER_ID_FIELD);
        Poke_I32(out + 133 + 4 * i, r.accounts[i]);
    }
}

void Read_Drop_Report_Record(const u8* in, DropReportRecord* r) {
    r->count = in[0];
    r->executeFrame = Peek_I32(in + 1);
    for (i32 i = 0; i < DROP_PLAYERS; ++i) {
        Read_Text_Field(in + 5 + i * LOBBY_USER_ID_FIELD, LOBBY_USER_ID_FIELD, r->names[i]);
        r->accounts[i] = Peek_I32(in + 133 + 4 * i);
    }
}

i32 Build_Drop_Report(const DropReportRecord& record, u8* out) {
    if (record.count > DROP_PLAYERS) return 0;
    Put_Lobby_Header(out, LOBBY_MSG_DROP_REPORT, 7 + DROP_RECORD_SIZE);
    Write_Drop_Report_Record(record, out + 7);
    return 7 + DROP_RECORD_SIZE;
}
