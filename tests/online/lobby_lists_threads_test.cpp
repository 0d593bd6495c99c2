// The list caches shared between threads as the client shares them: the
// receive side applies streams of 2048 users, games and guilds while the
// screens take snapshots, count and search, and the round-trip walk measures.
// Run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/defs/le_bytes.h"
#include "tests/online/online_lobby_fixture.h"

namespace {

// The index counts from 0 after the list's count field, so record 1 starts at
// LOBBY_LIST_RECORDS_AT + recordSize. The caller must keep index + 1 records inside the frame.
u8* Stream_Record_At(u8* frame, i32 index, i32 recordSize) {
    return frame + LOBBY_LIST_RECORDS_AT + index * recordSize;
}

constexpr i32 STREAM_USERS = 2048;
constexpr i32 STREAM_ROUNDS = 3;
// Whole user records that fit one frame of at most 1024 bytes.
constexpr i32 USERS_PER_FRAME = (LOBBY_MAX_MESSAGE - LOBBY_LIST_RECORDS_AT) / USER_LIST_RECORD_SIZE;

// Hands the receive handler the same 2048 accounts on every call, 1 to 2048, as "user0" to
// "user2047". Only the operation differs between calls, so a later stream updates or removes
// exactly what an earlier one added.
void Stream_Users(i32 channel, u8 operation) {
    std::vector<u8> frame(LOBBY_MAX_MESSAGE);
    for (i32 first = 0; first < STREAM_USERS; first += USERS_PER_FRAME) {
        // The last frame carries only what is left over, and its length and count shrink with it.
        const i32 n = std::min(USERS_PER_FRAME, STREAM_USERS - first);
        const i32 length = LOBBY_LIST_RECORDS_AT + n * USER_LIST_RECORD_SIZE;
        Put_Lobby_Header(frame.data(), LOBBY_ANS_USER_LIST, length);
        Poke_I32(frame.data() + LOBBY_LIST_COUNT_AT, n);
        for (i32 i = 0; i < n; ++i) {
            UserListRecord r{};
            r.account = 1 + first + i;
            r.operation = operation;
            r.channelId = channel;
            // Adds 0 to 6 to the top byte, so index 6 gives 0x0700007f. With seven addresses for
            // 2048 users, many users share one, and a stored round trip can concern many entries.
            r.address = 0x0100007fu + (static_cast<u32>((first + i) % 7) << 24);
            std::snprintf(r.userId, sizeof r.userId, "user%d", first + i);
            Write_User_List_Record(r, Stream_Record_At(frame.data(), i, USER_LIST_RECORD_SIZE));
        }
        Lobby_OnUserList(frame.data(), length);
    }
}

// Games come in pairs of rounds: round 0 adds game 0, round 1 removes it, round 2 adds game 1.
// Each guild carries its own round number, so no guild repeats.
void Stream_Games_And_Guilds(i32 round) {
    u8 frame[LOBBY_MAX_MESSAGE];
    const i32 length = LOBBY_LIST_RECORDS_AT + 2 * GAME_LIST_RECORD_SIZE;
    Put_Lobby_Header(frame, LOBBY_ANS_GAME_LIST, length);
    Poke_I32(frame + LOBBY_LIST_COUNT_AT, 2);
    GameListRecord game{};
    game.operation = round % 2 ? LIST_OP_REMOVE : LIST_OP_ADD;
    game.game.gameId = round / 2;
    std::snprintf(game.game.name, sizeof game.game.name, "game%d", round / 2);
    Write_Game_List_Record(game, Stream_Record_At(frame, 0, GAME_LIST_RECORD_SIZE));
    // Names the same game as the first record, so in odd rounds the update follows the removal of
    // that very game within one frame.
    game.operation = LIST_OP_UPDATE;
    Write_Game_List_Record(game, Stream_Record_At(frame, 1, GAME_LIST_RECORD_SIZE));
    Lobby_OnGameList(frame, length);

    GuildListRecord guild{LIST_OP_ADD, round, "guild", "pw"};
    Put_Lobby_Header(frame, LOBBY_ANS_GUILD_LIST, LOBBY_LIST_RECORDS_AT + GUILD_LIST_RECORD_SIZE);
    Poke_I32(frame + LOBBY_LIST_COUNT_AT, 1);
    Write_Guild_List_Record(guild, Stream_Record_At(frame, 0, GUILD_LIST_RECORD_SIZE));
    Lobby_OnGuildList(frame, LOBBY_LIST_RECORDS_AT + GUILD_LIST_RECORD_SIZE);
}

class LobbyListsThreads : public OnlineLobbyFixture {
  protected:
    // The login needs the lobby's answers, so they are dropped only after it.
    void SetUp() override {
        OnlineLobbyFixture::SetUp();
        OpenAndLogIn();
        lobby.SetDropAnswers(true);
        // The release of the driven clock's pacing: this test's waits are
        // its own threads, not the service's answers.
        Platform_Seam_Install(nullptr, false);
    }
};

TEST_F(LobbyListsThreads, StreamsOf2048UsersAgainstSnapshotsSearchesAndTheWalk) {
    const i32 channel = Lobby_GetState();
    i32 count = 0;
    Online_TakeList2(&count);
    Online_TakeList1(&count);
    Online_TakeList4(&count);

    std::atomic<bool> done{false};
    std::thread receive([&] {
        for (i32 round = 0; round < STREAM_ROUNDS; ++round) {
            Stream_Users(channel, USER_OP_ADD_OR_UPDATE);
            Stream_Users(channel, round % 2 ? USER_OP_UPDATE_STATUS : USER_OP_ADD_OR_UPDATE);
            Stream_Games_And_Guilds(round);
            // The last round keeps its users, so the stream after the loop adds 2048 accounts that
            // are already there. The final count must still be 2048.
            if (round + 1 < STREAM_ROUNDS) Stream_Users(channel, USER_OP_REMOVE);
        }
        Stream_Users(channel, USER_OP_ADD_OR_UPDATE);
        done = true;
    });
    std::thread worker([&] {
        i32 cursor = 0;
        while (!done) {
            u32 address = 0;
            if (Lobby_NextUserToMeasure(&cursor, &address)) Lobby_StoreRoundTrip(address, 12);
        }
    });
    i32 snapshots = 0;
    while (!done) {
        const LobbyUserEntry* users = Online_TakeList2(&count);
        ASSERT_LE(count, LOBBY_USER_SNAPSHOT_MAX);
        // A snapshot may fall in the middle of a stream, so any count up to the limit is right,
        // but an entry with another channel would be half written.
        for (i32 i = 0; i < count; ++i) ASSERT_EQ(users[i].channelId, channel);
        // The results are ignored because user20 comes and goes; the calls are there to run
        // against the receive thread.
        Online_UserNameExists("user20");
        Online_List_Refresh_A();
        Online_GuildCount();
        Lobby_UsersChanged();
        ++snapshots;
    }
    receive.join();
    worker.join();

    EXPECT_GT(snapshots, 0);
    // Both threads are joined, so the lists stand still and exact values can be asked for.
    const LobbyUserEntry* users = Online_TakeList2(&count);
    ASSERT_EQ(count, STREAM_USERS);
    EXPECT_STREQ(users[STREAM_USERS - 1].userId, "user2047");
    EXPECT_EQ(Online_UserNameExists("user2047"), 1);
    EXPECT_EQ(Online_GuildCount(), STREAM_ROUNDS);
}

}  // namespace
