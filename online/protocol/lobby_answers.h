// The service's messages read field by field from one received frame of
// `length` bytes (header included). Every reader refuses (false) a frame too
// short for what it must hold: whole records inside the frame, counts that
// would run past it, texts that end inside their field or the frame.
#pragma once

#include "netgame/link/link_records.h"
#include "online/protocol/lobby_message.h"
#include "online/protocol/lobby_records.h"
#include "platform/types.h"

// 120: a ladder page. The records are RankingRecords for the player ladders,
// GuildRankingRecords for the guild ladders; at most max are copied.
struct LadderPageHeader {
    i32 firstRank;
    i32 lastRank;
};
constexpr i32 LADDER_PAGE_RECORDS_AT = 15;
bool Read_Ladder_Page(const u8* msg, i32 length, RankingRecord* out, i32 max, i32* count);
bool Read_Guild_Ladder_Page(const u8* msg, i32 length, GuildRankingRecord* out, i32 max,
                            i32* count);

// 121, 127, 131, 141: the record count, refused when negative or when its
// records run past the frame.
bool Read_List_Count(const u8* msg, i32 length, i32 recordSize, i32* count);
inline const u8* List_Record_At(const u8* msg, i32 index, i32 recordSize) {
    return msg + LOBBY_LIST_RECORDS_AT + index * recordSize;
}

// 122, 124, 143: one record at offset 7.
bool Read_Ranking_Answer(const u8* msg, i32 length, RankingRecord* out);
bool Read_User_Info_Answer(const u8* msg, i32 length, UserInfoRecord* out);
bool Read_Guild_Ranking_Answer(const u8* msg, i32 length, GuildRankingRecord* out);

// 126: the answer to 14 and 15.
constexpr i32 LOBBY_GAME_ANSWER_LENGTH = 331;
struct GameAnswer {
    // 1: done.
    u8 status;
    OnlineProfile profile;
    LobbyGameRecord game;
};
void Write_Game_Answer(const GameAnswer& a, u8* out);
bool Read_Game_Answer(const u8* msg, i32 length, GameAnswer* out);

// 130: the answer to 30 and 31.
struct ChannelAnswer {
    u8 status;
    ChannelRecord channel;
};
bool Read_Channel_Answer(const u8* msg, i32 length, ChannelAnswer* out);

// 140: the answer to 40 and 41; status 7 is a refusal with a number.
constexpr u8 GUILD_STATUS_REFUSED = 7;
struct GuildAnswer {
    u8 status;
    i32 number;
    GuildRecord guild;
};
bool Read_Guild_Answer(const u8* msg, i32 length, GuildAnswer* out);

// 148: the answer to 12 and 48; status 2 is success.
constexpr i8 LOGIN_STATUS_SUCCESS = 2;
struct LoginAnswer {
    i8 status;
    ChannelRecord channel;
    u8 reserved;
};
bool Read_Login_Answer(const u8* msg, i32 length, LoginAnswer* out);

// 145: one page of guild members' user ids, at most max copied; *count is
// the number copied.
struct MemberPage {
    // 1: the last page.
    u8 lastPage;
    u16 count;
};
bool Read_Member_Page(const u8* msg, i32 length, MemberPage* page,
                      char (*names)[LOBBY_USER_ID_FIELD], i32 max, i32* copied);

// The answer to 44: status 6, then the guild's information.
bool Read_Guild_Info_Answer(const u8* msg, i32 length, GuildInfoRecord* out);
// The answer to 51: status 1, a u16 count and the channel's user ids; at
// most max copied, *count the number announced.
bool Read_Channel_Users(const u8* msg, i32 length, char (*names)[LOBBY_USER_ID_FIELD], i32 max,
                        i32* count, i32* copied);

// 7: a chat line from the service.
constexpr u8 CHAT_KIND_CHANNEL = 0;
constexpr u8 CHAT_KIND_WHISPER = 1;
constexpr u8 CHAT_KIND_HIGHLIGHT = 2;
struct ChatLineIn {
    i32 unused7;
    u8 kind;
    char senderId[24];
    char text[LOBBY_MAX_MESSAGE];
};
bool Read_Chat_Line(const u8* msg, i32 length, ChatLineIn* out);

// 52: one chunk of a pushed file; `data` points into the frame.
constexpr i32 FILE_CHUNK_NAME_FIELD = 40;
constexpr i32 FILE_CHUNK_DATA_AT = 59;
struct FileChunk {
    i32 endOffset;
    i32 totalSize;
    i32 chunkLength;
    char name[FILE_CHUNK_NAME_FIELD];
    const u8* data;
};
// Refuses a negative length, a chunk past the frame and a name with no
// terminator inside its field.
bool Read_File_Chunk(const u8* msg, i32 length, FileChunk* out);

// 159: a notice for the ticker.
constexpr u8 NOTICE_OP_SET = 0;
constexpr u8 NOTICE_OP_REMOVE = 1;
constexpr i32 NOTICE_TEXT_MAX = 256;
constexpr i32 NOTICE_TEXT_AT = 16;
struct NoticeMessage {
    u8 operation;
    i32 slot;
    char text[NOTICE_TEXT_MAX + 1];
};
bool Read_Notice(const u8* msg, i32 length, NoticeMessage* out);

// 161: the update server and the error-report endpoint; ports in host order.
constexpr i32 SERVER_INFO_SIZE = 12;
struct ServerInfo {
    u32 updateAddress;
    u16 updatePort;
    u32 reportAddress;
    u16 reportPort;
};
void Write_Server_Info(const ServerInfo& info, u8* out);
bool Read_Server_Info(const u8* msg, i32 length, ServerInfo* out);
