// A byte stream from the lobby service, taken by the client's receive path
// from a socket: every frame it receives is given to every reader of its
// type and to the two readers that know their answer by its status, then
// routed as the receive thread routes it (queues, list caches, chat,
// notices, pushed files written in a temporary data folder). Every record
// read is written out, read back and written again: the two writes must
// agree, and nothing a reader hands back may point past its frame. The
// caches are then copied out as the screens copy them.
//
// The stream is fed up to the end of its last whole frame (and a bad
// length's header, which closes the connection), so that no input waits
// for a frame that never completes: that wait is the client tests' case.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/defs/le_bytes.h"
#include "online/client/lobby_client.h"
#include "online/client/lobby_state.h"
#include "online/lists/lobby_lists.h"
#include "online/protocol/lobby_answers.h"
#include "online/protocol/update_exchange.h"
#include "tests/fuzz/fuzz_work_dir.h"

namespace {

// The first record is not compared with the bytes it came from, so a reader may normalise what it
// takes. Only a second difference, between the two writes, is a finding. Size must be the record's
// full written length, since write is given no buffer size.
template <typename Record, std::size_t Size>
void Check_Stable(const Record& first, void (*write)(const Record&, u8*),
                  void (*read)(const u8*, Record*)) {
    u8 once[Size];
    u8 twice[Size];
    write(first, once);
    // Zeroed, so a field that write puts out but read leaves unset shows as a difference whenever
    // the first record held something else there.
    Record again{};
    read(once, &again);
    write(again, twice);
    if (std::memcmp(once, twice, Size) != 0) std::abort();
}

// Looks for the terminator inside the field alone; strlen would run on past a field that lacks
// one. A text that fills its field to the last byte therefore fails.
void Check_Text(const char* text, std::size_t field) {
    if (!std::memchr(text, 0, field)) std::abort();
}

// Read_Frame passes just the four list types, so the last size and the default case below stand
// for the guild list.
void Read_List(const u8* f, i32 length, u8 type) {
    const i32 size = type == LOBBY_ANS_USER_LIST      ? USER_LIST_RECORD_SIZE
                     : type == LOBBY_ANS_GAME_LIST    ? GAME_LIST_RECORD_SIZE
                     : type == LOBBY_ANS_CHANNEL_LIST ? CHANNEL_LIST_RECORD_SIZE
                                                      : GUILD_LIST_RECORD_SIZE;
    i32 count = 0;
    if (!Read_List_Count(f, length, size, &count)) return;
    // The record readers take no length, so this check on the count is what keeps them inside the
    // frame. With records of 40 bytes, a count of 3 needs 120 bytes after LOBBY_LIST_RECORDS_AT; a
    // frame one byte shorter must have been refused by Read_List_Count.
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

// Expects at least a whole header at f, which the receive loop checks before the call. A reader
// that refuses the frame is no finding: its output is examined only after it reports success.
void Read_Frame(const u8* f, i32 length) {
    const u8 type = f[4];
    char names[100][LOBBY_USER_ID_FIELD];
    i32 count = 0;
    i32 copied = 0;
    switch (type) {
        case LOBBY_MSG_CHAT: {
            // Static, so it still holds an earlier frame's line when the reader refuses this one.
            static ChatLineIn chat;
            if (Read_Chat_Line(f, length, &chat)) Check_Text(chat.text, sizeof chat.text);
            break;
        }
        case LOBBY_MSG_FILE_CHUNK: {
            FileChunk chunk{};
            if (Read_File_Chunk(f, length, &chunk)) {
                // The chunk's data points into the frame instead of being a copy. Ending exactly
                // at the frame's end is allowed: in a frame of 100 bytes with data at offset 60, a
                // chunkLength of 40 passes and 41 aborts.
                if (chunk.data + chunk.chunkLength > f + length) std::abort();
                Check_Text(chunk.name, sizeof chunk.name);
            }
            break;
        }
        case LOBBY_ANS_LADDER_PAGE: {
            // Neither page is initialised, so only the first count entries may be looked at.
            // Player and guild pages share one frame type, so both readers are tried on the same
            // bytes.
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
                // Unlike the record readers, this one takes a length and can refuse, so
                // Check_Stable does not fit. A refusal of an answer the client's own writer made
                // is a finding.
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
                // The number of names copied is bounded twice, by the room in names and by the
                // count the page states: a count of 250 may give at most 100 names, a count of 3
                // at most 3.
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
    // These two stand outside the switch, so a frame already read under its own type comes here as
    // well. count and copied may hold values from a reader above until Read_Channel_Users
    // succeeds.
    GuildInfoRecord info{};
    if (Read_Guild_Info_Answer(f, length, &info))
        Check_Stable<GuildInfoRecord, GUILD_INFO_RECORD_SIZE>(info, Write_Guild_Info_Record,
                                                              Read_Guild_Info_Record);
    if (Read_Channel_Users(f, length, names, 100, &count, &copied))
        if (copied > 100 || copied > count) std::abort();
}

// Called by the client for chat lines during dispatch. Both limits leave room for the terminator:
// a sender of 23 characters passes, one of 24 aborts.
void Check_Hook_Text(i32, const char* text, const char* sender) {
    if (std::strlen(text) >= LOBBY_MAX_MESSAGE || std::strlen(sender) >= 24) std::abort();
}

// Slots run from 0 to 9. A text of exactly NOTICE_TEXT_MAX characters is still allowed, unlike the
// strict limits on chat.
void Check_Notice(i32 slot, const char* text) {
    if (slot < 0 || slot > 9 || std::strlen(text) > NOTICE_TEXT_MAX) std::abort();
}

// The data folder pushed files land in, made once per process.
const std::string& Data_Folder() {
    // The initialiser runs once, on the first call, and sets the environment variable along with
    // making the folder. That call must come before the client handles a frame, or pushed files
    // would not land here.
    static const std::string folder = [] {
        std::string made = fuzz::Make_Work_Dir("lobby_frames");
        setenv("XDG_DATA_HOME", made.c_str(), 1);
        return made;
    }();
    return folder;
}

// Where the bytes a client would take end: after the last whole frame, or
// after the header of a frame whose length closes the connection.
std::size_t Whole_Frames(const std::uint8_t* data, std::size_t size) {
    // at never passes size, because it advances only by lengths that fit in what is left, so size
    // - at cannot wrap. With frames of 20 and 30 bytes followed by 10 bytes of a longer frame, it
    // goes 0, 20, 50 and the result is 50.
    std::size_t at = 0;
    while (size - at >= static_cast<std::size_t>(LOBBY_HEADER_SIZE)) {
        const i32 length = Peek_U16(data + at + 5);
        // Stopping here also keeps the loop finite: a length of 0 would leave at where it is.
        if (length < LOBBY_HEADER_SIZE || length > LOBBY_MAX_MESSAGE) return at + LOBBY_HEADER_SIZE;
        if (size - at < static_cast<std::size_t>(length)) break;
        at += static_cast<std::size_t>(length);
    }
    return at;
}

template <typename Entry>
void Snapshot(i32 (*get)(Entry*, i32*, i32), i32 maximum) {
    // One buffer for each Entry type, sized by the first call and kept for the run. Later calls
    // with the same Entry must pass the same maximum, or get would be told of more room than there
    // is.
    static std::vector<Entry> entries(static_cast<std::size_t>(maximum));
    i32 count = 0;
    get(entries.data(), &count, maximum);
    if (count < 0 || count > maximum) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The whole feed is sent before any of it is received, on this one thread, so it has to fit
    // the socket buffers; a send that filled them would block for good.
    if (size > 60 * 1024) return 0;
    UpdateAnswer update{};
    // Takes the raw input without lobby framing, apart from the stream below.
    Read_Update_Answer(data, static_cast<i32>(size), &update);

    const std::string& folder = Data_Folder();
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 0;
    int buffer = 256 * 1024;
    setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(pair[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    StartHVNet();
    Lobby_Client_Hooks.chatLine = Check_Hook_Text;
    Lobby_Client_Hooks.noticeSet = Check_Notice;
    // One end of the pair stands in for the service's connection, set by hand with no login or
    // handshake.
    Lobby_Client.socket = pair[0];
    Lobby_Client.connected = 1;
    // The first input byte picks the current channel, so that user records
    // of channel 0..3 both apply and remove.
    Lobby_SetCurrentChannel(size ? data[0] & 3 : 0);
    // Taken before this input's first frame, so the copies also run on lists it has not yet
    // filled.
    Snapshot(Lobby_GetUsers, LOBBY_USER_SNAPSHOT_MAX);
    Snapshot(Lobby_GetGames, LOBBY_GAME_SNAPSHOT_MAX);
    Snapshot(Lobby_GetChannels, LOBBY_CHANNEL_SNAPSHOT_MAX);
    Snapshot(Lobby_GetGuilds, LOBBY_GUILD_SNAPSHOT_MAX);

    const std::size_t feed = Whole_Frames(data, size);
    if (feed > 0 && send(pair[1], data, feed, MSG_NOSIGNAL) != static_cast<ssize_t>(feed))
        std::abort();
    // Ends the stream once the feed is in, so that receiving stops after the last frame instead of
    // waiting for more.
    shutdown(pair[1], SHUT_WR);
    alignas(8) static u8 frame[LOBBY_SLOT_SIZE];
    while (Lobby_ReceiveMessage(frame)) {
        const i32 length = Peek_U16(frame + 5);
        // The feed may end with the header of a bad length, which the client must not hand over as
        // a frame.
        if (length < LOBBY_HEADER_SIZE || length > LOBBY_MAX_MESSAGE) std::abort();
        // A copy of the frame alone, so that a reader looking past it is caught.
        std::vector<u8> alone(frame, frame + length);
        Read_Frame(alone.data(), length);
        // Gets the whole slot buffer, as it takes no length; the copy stops at the frame's last
        // byte.
        Lobby_Dispatch(frame);
    }
    Snapshot(Lobby_GetUsers, LOBBY_USER_SNAPSHOT_MAX);
    Snapshot(Lobby_GetGames, LOBBY_GAME_SNAPSHOT_MAX);
    Snapshot(Lobby_GetChannels, LOBBY_CHANNEL_SNAPSHOT_MAX);
    Snapshot(Lobby_GetGuilds, LOBBY_GUILD_SNAPSHOT_MAX);
    // Queued frames must have kept a valid length. Popping until empty also leaves no reply behind
    // for the next input.
    for (ReplyQueue* queue : {&Lobby_GeneralQueue(), &Lobby_ListReplyQueue()})
        while (queue->Pop(frame))
            if (Peek_U16(frame + 5) < LOBBY_HEADER_SIZE || Peek_U16(frame + 5) > LOBBY_MAX_MESSAGE)
                std::abort();

    // The client lets go of the socket before it is closed, as the next input's pair may get the
    // same descriptor number.
    Lobby_Client.connected = 0;
    Lobby_Client.socket = -1;
    close(pair[0]);
    close(pair[1]);
    Lobby_ClearAllLists();
    StopHVNet();
    // Nothing pushed may ever be a program.
    namespace fs = std::filesystem;
    // Any one of the three bits is enough: a file of mode 0644 masks to 0 and passes, one of mode
    // 0755 masks to 0111 and aborts.
    const fs::perms run = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && (entry.status().permissions() & run) != fs::perms::none)
            std::abort();
    // Only the subfolder goes, since Data_Folder makes its folder once and the environment keeps
    // naming it. Later inputs then check just their own files.
    fs::remove_all(folder + "/torv", error);
    return 0;
}
