/*
 * Turns received frames into the game's structures, and builds the game answer and the server
 * information in the other direction. A reader first holds the frame's length against what it
 * needs, then takes plain values by offset and hands embedded records to the record readers. Pages
 * and name lists also compare the announced count with the room left. Offsets count from the start
 * of the frame, so the payload begins at 7. The marker and type bytes are not looked at here, so
 * the caller must already have chosen the right reader. A refusal can leave the output partly
 * filled.
 */
#include "online/protocol/lobby_answers.h"

#include <cstring>

#include "core/defs/le_bytes.h"

namespace {

// How many records of recordSize fit between offset at and the frame's end.
i64 Records_Room(i32 length, i32 at, i32 recordSize) {
    // Division rounds down, so a cut-off last record does not count: a frame of 100 bytes with
    // records of 24 from offset 10 has room for 90 / 24 = 3.
    return length < at ? 0 : (length - at) / recordSize;
}

// Shared by the player and guild ladders. recordSize is the packed size in the frame, which may
// differ from sizeof(Record), so the input steps by one and the output by the other.
template <typename Record>
bool Read_Page(const u8* msg, i32 length, i32 recordSize, void (*read)(const u8*, Record*),
               Record* out, i32 max, i32* count) {
    if (length < LADDER_PAGE_RECORDS_AT) return false;
    // Both ranks are inclusive: 11 to 20 gives 20 - 11 + 1 = 10 records. The sum is done in 64
    // bits because extreme ranks would overflow an i32.
    i64 announced = i64(Peek_I32(msg + 11)) - Peek_I32(msg + 7) + 1;
    // The whole announced page must be present, even when max lets fewer records be copied.
    if (announced > Records_Room(length, LADDER_PAGE_RECORDS_AT, recordSize)) return false;
    // A last rank below the first is an empty page, not an error: 5 to 3 gives -1, so n is 0 and
    // the call succeeds.
    i32 n = announced < 0 ? 0 : static_cast<i32>(announced < max ? announced : max);
    for (i32 i = 0; i < n; ++i) read(msg + LADDER_PAGE_RECORDS_AT + i * recordSize, &out[i]);
    *count = n;
    return true;
}

// announced must not be negative; both callers take it from a u16. With 40 announced and a max of
// 30, all 40 must lie in the frame and 30 are copied.
bool Read_Names(const u8* msg, i32 length, i32 at, i32 announced,
                char (*names)[LOBBY_USER_ID_FIELD], i32 max, i32* copied) {
    if (announced > Records_Room(length, at, LOBBY_USER_ID_FIELD)) return false;
    i32 n = announced < max ? announced : max;
    for (i32 i = 0; i < n; ++i)
        Read_Text_Field(msg + at + i * LOBBY_USER_ID_FIELD, LOBBY_USER_ID_FIELD, names[i]);
    *copied = n;
    return true;
}

}  // namespace

bool Read_Ladder_Page(const u8* msg, i32 length, RankingRecord* out, i32 max, i32* count) {
    return Read_Page(msg, length, RANKING_RECORD_SIZE, Read_Ranking_Record, out, max, count);
}

bool Read_Guild_Ladder_Page(const u8* msg, i32 length, GuildRankingRecord* out, i32 max,
                            i32* count) {
    return Read_Page(msg, length, GUILD_RANKING_RECORD_SIZE, Read_Guild_Ranking_Record, out, max,
                     count);
}

// Only the count is checked. List_Record_At does no checking, so callers must keep the index below
// this count and use the same recordSize for both.
bool Read_List_Count(const u8* msg, i32 length, i32 recordSize, i32* count) {
    if (length < LOBBY_LIST_RECORDS_AT) return false;
    i32 n = Peek_I32(msg + LOBBY_LIST_COUNT_AT);
    if (n < 0 || n > Records_Room(length, LOBBY_LIST_RECORDS_AT, recordSize)) return false;
    *count = n;
    return true;
}

bool Read_Ranking_Answer(const u8* msg, i32 length, RankingRecord* out) {
    // The 7 is the header; bytes after the record are ignored.
    if (length < 7 + RANKING_RECORD_SIZE) return false;
    Read_Ranking_Record(msg + 7, out);
    return true;
}

bool Read_User_Info_Answer(const u8* msg, i32 length, UserInfoRecord* out) {
    if (length < 7 + USER_INFO_RECORD_SIZE) return false;
    Read_User_Info_Record(msg + 7, out);
    return true;
}

bool Read_Guild_Ranking_Answer(const u8* msg, i32 length, GuildRankingRecord* out) {
    if (length < 7 + GUILD_RANKING_RECORD_SIZE) return false;
    Read_Guild_Ranking_Record(msg + 7, out);
    return true;
}

// out must hold all 331 bytes. Read_Game_Answer uses the same offsets, so a change here has to be
// made there too.
void Write_Game_Answer(const GameAnswer& a, u8* out) {
    Put_Lobby_Header(out, LOBBY_ANS_GAME, LOBBY_GAME_ANSWER_LENGTH);
    out[7] = a.status;
    Poke_I32(out + 8, a.profile.account);
    // The game record at 22 leaves ten bytes from offset 12, room for five values.
    for (i32 i = 0; i < ONLINE_PROFILE_VALUES; ++i) Poke_U16(out + 12 + 2 * i, a.profile.values[i]);
    // The game record takes 179 bytes, and 22 + 179 = 201 is where the hero items start.
    Write_Lobby_Game_Record(a.game, out + 22);
    Write_Hero_Items(a.profile.heroItems, out + 201);
}

bool Read_Game_Answer(const u8* msg, i32 length, GameAnswer* out) {
    if (length < LOBBY_GAME_ANSWER_LENGTH) return false;
    out->status = msg[7];
    out->profile.account = Peek_I32(msg + 8);
    for (i32 i = 0; i < ONLINE_PROFILE_VALUES; ++i)
        out->profile.values[i] = Peek_U16(msg + 12 + 2 * i);
    Read_Lobby_Game_Record(msg + 22, &out->game);
    Read_Hero_Items(msg + 201, &out->profile.heroItems);
    return true;
}

bool Read_Channel_Answer(const u8* msg, i32 length, ChannelAnswer* out) {
    if (length < 8 + CHANNEL_RECORD_SIZE) return false;
    out->status = msg[7];
    Read_Channel_Record(msg + 8, &out->channel);
    return true;
}

bool Read_Guild_Answer(const u8* msg, i32 length, GuildAnswer* out) {
    // 12 is the header, the status and the number. Even a refusal must carry the whole guild
    // record to pass.
    if (length < 12 + GUILD_RECORD_SIZE) return false;
    out->status = msg[7];
    out->number = Peek_I32(msg + 8);
    Read_Guild_Record(msg + 12, &out->guild);
    return true;
}

bool Read_Login_Answer(const u8* msg, i32 length, LoginAnswer* out) {
    // 9 is the header, the status and the one byte that follows the channel record.
    if (length < 9 + CHANNEL_RECORD_SIZE) return false;
    out->status = static_cast<i8>(msg[7]);
    Read_Channel_Record(msg + 8, &out->channel);
    out->reserved = msg[8 + CHANNEL_RECORD_SIZE];
    return true;
}

bool Read_Member_Page(const u8* msg, i32 length, MemberPage* page,
                      char (*names)[LOBBY_USER_ID_FIELD], i32 max, i32* copied) {
    if (length < 10) return false;
    // The page header is filled before the names are checked, so it may have changed when the
    // result is false. count is the number announced; copied can be smaller.
    page->lastPage = msg[7];
    page->count = Peek_U16(msg + 8);
    return Read_Names(msg, length, 10, page->count, names, max, copied);
}

bool Read_Guild_Info_Answer(const u8* msg, i32 length, GuildInfoRecord* out) {
    // The length is tested first, so msg[7] is read only when it lies in the frame.
    if (length < 8 + GUILD_INFO_RECORD_SIZE || msg[7] != LOBBY_STATUS_GUILD_INFO) return false;
    Read_Guild_Info_Record(msg + 8, out);
    return true;
}

bool Read_Channel_Users(const u8* msg, i32 length, char (*names)[LOBBY_USER_ID_FIELD], i32 max,
                        i32* count, i32* copied) {
    if (length < 10 || msg[7] != LOBBY_STATUS_CHANNEL_USERS) return false;
    i32 announced = Peek_U16(msg + 8);
    if (!Read_Names(msg, length, 10, announced, names, max, copied)) return false;
    *count = announced;
    return true;
}

bool Read_Chat_Line(const u8* msg, i32 length, ChatLineIn* out) {
    // Not even an empty text fits unless its terminator lies at offset 36, so a length of exactly
    // 36 is refused.
    if (length <= LOBBY_CHAT_TEXT_AT) return false;
    out->unused7 = Peek_I32(msg + 7);
    out->kind = msg[11];
    // The sender's 24 bytes from offset 12 end at 36, where the text begins.
    Read_Text_Field(msg + 12, sizeof out->senderId, out->senderId);
    return Read_Trailing_Text(msg, length, LOBBY_CHAT_TEXT_AT, out->text,
                              static_cast<i32>(sizeof out->text) - 1);
}

bool Read_File_Chunk(const u8* msg, i32 length, FileChunk* out) {
    if (length < FILE_CHUNK_DATA_AT) return false;
    out->endOffset = Peek_I32(msg + 7);
    out->totalSize = Peek_I32(msg + 11);
    out->chunkLength = Peek_I32(msg + 15);
    // Subtracting from the frame's length avoids the overflow that adding a huge chunkLength could
    // cause. A frame of 100 bytes allows at most 100 - 59 = 41.
    if (out->chunkLength < 0 || out->chunkLength > length - FILE_CHUNK_DATA_AT) return false;
    // The name is copied whole and raw, so its terminator has to be found beforehand.
    if (!std::memchr(msg + 19, 0, FILE_CHUNK_NAME_FIELD)) return false;
    std::memcpy(out->name, msg + 19, FILE_CHUNK_NAME_FIELD);
    // Not a copy: the pointer is good only as long as the frame's buffer.
    out->data = msg + FILE_CHUNK_DATA_AT;
    return true;
}

bool Read_Notice(const u8* msg, i32 length, NoticeMessage* out) {
    if (length <= NOTICE_TEXT_AT) return false;
    out->operation = msg[7];
    out->slot = Peek_I32(msg + 8);
    // The slot ends at 12 and the text starts at 16; the four bytes between are not read.
    return Read_Trailing_Text(msg, length, NOTICE_TEXT_AT, out->text, NOTICE_TEXT_MAX);
}

// Writes the 12 payload bytes without a header, while Read_Server_Info takes a whole frame and
// starts at 7. The addresses keep their byte order in memory; only the ports are converted.
void Write_Server_Info(const ServerInfo& info, u8* out) {
    std::memcpy(out, &info.updateAddress, 4);
    Poke_U16(out + 4, info.updatePort);
    std::memcpy(out + 6, &info.reportAddress, 4);
    Poke_U16(out + 10, info.reportPort);
}

bool Read_Server_Info(const u8* msg, i32 length, ServerInfo* out) {
    if (length < 7 + SERVER_INFO_SIZE) return false;
    std::memcpy(&out->updateAddress, msg + 7, 4);
    out->updatePort = Peek_U16(msg + 11);
    std::memcpy(&out->reportAddress, msg + 13, 4);
    out->reportPort = Peek_U16(msg + 17);
    return true;
}
