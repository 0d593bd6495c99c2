// A byte stream from the lobby service, cut into frames by their length
// fields as the client cuts them (a length outside 7..1024 ends the stream,
// as it closes the connection), each frame given to every reader of its
// type and to the two readers that know their answer by its status. Every
// record read is written out, read back and written again: the two writes
// must agree, and nothing a reader hands back may point past its frame.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/defs/le_bytes.h"
#include "online/protocol/lobby_answers.h"
#include "online/protocol/update_exchange.h"

namespace {

template <typename Record, std::size_t Size>
void Check_Stable(const Record& first, void (*write)(const Record&, u8*),
                  void (*read)(const u8*, Record*)) {
    u8 once[Size];
    u8 twice[Size];
    write(first, once);
    Record again{};
    read(once, &again);
    write(again, twice);
    if (std::memcmp(once, twice, Size) != 0) std::abort();
}

void Check_Text(const char* text, std::size_t field) {
    if (!std::memchr(text, 0, field)) std::abort();
}

void Read_List(const u8* f, i32 length, u8 type) {
    const i32 size = type == LOBBY_ANS_USER_LIST      ? USER_LIST_RECORD_SIZE
                     : type == LOBBY_ANS_GAME_LIST    ? GAME_LIST_RECORD_SIZE
                     : type == LOBBY_ANS_CHANNEL_LIST ? CHANNEL_LIST_RECORD_SIZE
                                                      : GUILD_LIST_RECORD_SIZE;
    i32 count = 0;
    if (!Read_List_Count(f, length, size, &count)) return;
    if (LOBBY_LIST_RECORDS_AT + count * size > length) std::abort();
    for (i32 i = 0; i < count; ++i) {
        const u8* at = List_Record_At(f, i, size);
        switch (type) {
            case LOBBY_ANS_USER_LIST: {
                UserListRecord r{};
                Read_User_List_Record(at, &r);
                Check_Stable<UserListRecord, USER_LIST_RECORD_SIZE>(r, Write_User_List_Record,
                                                                    Read_User_List_Record);
                break;
            }
            case LOBBY_ANS_GAME_LIST: {
                GameListRecord r{};
                Read_Game_List_Record(at, &r);
                Check_Text(r.game.name, sizeof r.game.name);
                Check_Stable<GameListRecord, GAME_LIST_RECORD_SIZE>(r, Write_Game_List_Record,
                                                                    Read_Game_List_Record);
                break;
            }
            case LOBBY_ANS_CHANNEL_LIST: {
                ChannelListRecord r{};
                Read_Channel_List_Record(at, &r);
                Check_Stable<ChannelListRecord, CHANNEL_LIST_RECORD_SIZE>(
                    r, Write_Channel_List_Record, Read_Channel_List_Record);
                break;
            }
            default: {
                GuildListRecord r{};
                Read_Guild_List_Record(at, &r);
                Check_Stable<GuildListRecord, GUILD_LIST_RECORD_SIZE>(r, Write_Guild_List_Record,
                                                                      Read_Guild_List_Record);
            }
        }
    }
}

void Read_Frame(const u8* f, i32 length) {
    const u8 type = f[4];
    char names[100][LOBBY_USER_ID_FIELD];
    i32 count = 0;
    i32 copied = 0;
    switch (type) {
        case LOBBY_MSG_CHAT: {
            static ChatLineIn chat;
            if (Read_Chat_Line(f, length, &chat)) Check_Text(chat.text, sizeof chat.text);
            break;
        }
        case LOBBY_MSG_FILE_CHUNK: {
            FileChunk chunk{};
            if (Read_File_Chunk(f, length, &chunk)) {
                if (chunk.data + chunk.chunkLength > f + length) std::abort();
                Check_Text(chunk.name, sizeof chunk.name);
            }
            break;
        }
        case LOBBY_ANS_LADDER_PAGE: {
            RankingRecord page[10];
            GuildRankingRecord guildPage[10];
            if (Read_Ladder_Page(f, length, page, 10, &count))
                for (i32 i = 0; i < count; ++i)
                    Check_Stable<RankingRecord, RANKING_RECORD_SIZE>(page[i], Write_Ranking_Record,
                                                                     Read_Ranking_Record);
            if (Read_Guild_Ladder_Page(f, length, guildPage, 10, &count))
                for (i32 i = 0; i < count; ++i)
                    Check_Stable<GuildRankingRecord, GUILD_RANKING_RECORD_SIZE>(
                        guildPage[i], Write_Guild_Ranking_Record, Read_Guild_Ranking_Record);
            break;
        }
        case LOBBY_ANS_USER_LIST:
        case LOBBY_ANS_GAME_LIST:
        case LOBBY_ANS_CHANNEL_LIST:
        case LOBBY_ANS_GUILD_LIST:
            Read_List(f, length, type);
            break;
        case LOBBY_ANS_RANKING: {
            RankingRecord r{};
            if (Read_Ranking_Answer(f, length, &r))
                Check_Stable<RankingRecord, RANKING_RECORD_SIZE>(r, Write_Ranking_Record,
                                                                 Read_Ranking_Record);
            break;
        }
        case LOBBY_ANS_USER_INFO: {
            UserInfoRecord r{};
            if (Read_User_Info_Answer(f, length, &r))
                Check_Stable<UserInfoRecord, USER_INFO_RECORD_SIZE>(r, Write_User_Info_Record,
                                                                    Read_User_Info_Record);
            break;
        }
        case LOBBY_ANS_GAME: {
            GameAnswer a{};
            if (Read_Game_Answer(f, length, &a)) {
                u8 once[LOBBY_GAME_ANSWER_LENGTH];
                u8 twice[LOBBY_GAME_ANSWER_LENGTH];
                Write_Game_Answer(a, once);
                GameAnswer again{};
                if (!Read_Game_Answer(once, sizeof once, &again)) std::abort();
                Write_Game_Answer(again, twice);
                if (std::memcmp(once, twice, sizeof once) != 0) std::abort();
            }
            break;
        }
        case LOBBY_ANS_CHANNEL: {
            ChannelAnswer a{};
            if (Read_Channel_Answer(f, length, &a))
                Check_Stable<ChannelRecord, CHANNEL_RECORD_SIZE>(a.channel, Write_Channel_Record,
                                                                 Read_Channel_Record);
            break;
        }
        case LOBBY_ANS_GUILD: {
            GuildAnswer a{};
            if (Read_Guild_Answer(f, length, &a))
                Check_Stable<GuildRecord, GUILD_RECORD_SIZE>(a.guild, Write_Guild_Record,
                                                             Read_Guild_Record);
            break;
        }
        case LOBBY_ANS_GUILD_RANKING: {
            GuildRankingRecord r{};
            if (Read_Guild_Ranking_Answer(f, length, &r))
                Check_Stable<GuildRankingRecord, GUILD_RANKING_RECORD_SIZE>(
                    r, Write_Guild_Ranking_Record, Read_Guild_Ranking_Record);
            break;
        }
        case LOBBY_ANS_MEMBER_PAGE: {
            MemberPage page{};
            if (Read_Member_Page(f, length, &page, names, 100, &copied)) {
                if (copied > 100 || copied > page.count) std::abort();
                for (i32 i = 0; i < copied; ++i) Check_Text(names[i], LOBBY_USER_ID_FIELD);
            }
            break;
        }
        case LOBBY_ANS_LOGIN: {
            LoginAnswer a{};
            Read_Login_Answer(f, length, &a);
            break;
        }
        case LOBBY_ANS_NOTICE: {
            NoticeMessage n{};
            if (Read_Notice(f, length, &n)) Check_Text(n.text, sizeof n.text);
            break;
        }
        case LOBBY_ANS_SERVER_INFO: {
            ServerInfo s{};
            Read_Server_Info(f, length, &s);
            break;
        }
        default:
            break;
    }
    GuildInfoRecord info{};
    if (Read_Guild_Info_Answer(f, length, &info))
        Check_Stable<GuildInfoRecord, GUILD_INFO_RECORD_SIZE>(info, Write_Guild_Info_Record,
                                                              Read_Guild_Info_Record);
    if (Read_Channel_Users(f, length, names, 100, &count, &copied))
        if (copied > 100 || copied > count) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    UpdateAnswer update{};
    Read_Update_Answer(data, static_cast<i32>(size), &update);
    std::size_t at = 0;
    while (size - at >= static_cast<std::size_t>(LOBBY_HEADER_SIZE)) {
        const i32 length = Peek_U16(data + at + 5);
        if (length < LOBBY_HEADER_SIZE || length > LOBBY_MAX_MESSAGE) break;
        if (size - at < static_cast<std::size_t>(length)) break;
        // A copy of the frame alone, so that reading past it is caught.
        std::vector<u8> frame(data + at, data + at + length);
        Read_Frame(frame.data(), length);
        at += static_cast<std::size_t>(length);
    }
    return 0;
}
