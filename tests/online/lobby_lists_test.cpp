// The four list caches: their requests, the list messages applied to them,
// snapshots and searches. The client is connected to the test lobby; where a
// test feeds its own list messages, the lobby answers nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/defs/le_bytes.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/support/state_wait.h"

namespace {

// No count of its own: a list message counts its records.
constexpr i32 LIST_COUNT_OF_RECORDS = INT32_MIN;

// A list message of the type holding the records, its count as given.
template <typename Record>
std::vector<u8> List_Message(u8 type, const std::vector<Record>& records, i32 recordSize,
                             void (*write)(const Record&, u8*), i32 count = LIST_COUNT_OF_RECORDS) {
    // The size follows from the records really present, and the header carries that size. Only the
    // count can be made to disagree, which is how a test claims more records than the frame holds.
    std::vector<u8> m(static_cast<size_t>(LOBBY_LIST_RECORDS_AT + recordSize * records.size()));
    Put_Lobby_Header(m.data(), type, static_cast<i32>(m.size()));
    Poke_I32(m.data() + LOBBY_LIST_COUNT_AT,
             count == LIST_COUNT_OF_RECORDS ? static_cast<i32>(records.size()) : count);
    for (size_t i = 0; i < records.size(); ++i)
        write(records[i], m.data() + LOBBY_LIST_RECORDS_AT + recordSize * i);
    return m;
}

UserListRecord User_Op(i32 account, const char* id, u8 op, i32 channel, u32 address = 0x0100007f) {
    UserListRecord r{};
    r.account = account;
    r.operation = op;
    r.channelId = channel;
    r.address = address;
    std::snprintf(r.userId, sizeof r.userId, "%s", id);
    return r;
}

// Hands the message to the handler on the test's own thread, so its effect is there when the call
// returns and no waiting is needed.
void Apply_Users(const std::vector<UserListRecord>& users, i32 count = LIST_COUNT_OF_RECORDS) {
    const std::vector<u8> m = List_Message(LOBBY_ANS_USER_LIST, users, USER_LIST_RECORD_SIZE,
                                           Write_User_List_Record, count);
    Lobby_OnUserList(m.data(), static_cast<i32>(m.size()));
}

// Fields other than the operation, the id and the name stay zero; a name too long for its field is
// cut and terminated.
GameListRecord Game_Op(i32 id, u8 op, const char* name) {
    GameListRecord r{};
    r.operation = op;
    r.game.gameId = id;
    std::snprintf(r.game.name, sizeof r.game.name, "%s", name);
    return r;
}

void Apply_Games(const std::vector<GameListRecord>& games) {
    const std::vector<u8> m =
        List_Message(LOBBY_ANS_GAME_LIST, games, GAME_LIST_RECORD_SIZE, Write_Game_List_Record);
    Lobby_OnGameList(m.data(), static_cast<i32>(m.size()));
}

// Takes a fresh snapshot and copies the names out of it. Taking one also asks the service for the
// list the first time, which is why some tests call this and drop the result before they apply
// messages.
std::vector<std::string> User_Names() {
    i32 count = 0;
    const LobbyUserEntry* users = Online_TakeList2(&count);
    std::vector<std::string> names;
    for (i32 i = 0; i < count; ++i) names.push_back(users[i].userId);
    return names;
}

class LobbyLists : public OnlineLobbyFixture {
  protected:
    void SetUp() override {
        OnlineLobbyFixture::SetUp();
        OpenAndLogIn();
        // Set only after the login, which needs the lobby's answers. The lobby still records the
        // requests it receives, but from here the lists change only through the messages a test
        // applies.
        lobby.SetDropAnswers(true);
    }
};

TEST_F(LobbyLists, FirstAskSendsTheRequestOnceAndAnswersEmpty) {
    LobbyGameEntry games[4];
    // Starts at -1 so that the 0 expected below must have been written by the call.
    i32 count = -1;
    ASSERT_EQ(Lobby_GetGames(games, &count, 4), 1);
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_GET_GAMES, STATE_WAIT_MS));
    ASSERT_EQ(Lobby_GetGames(games, &count, 4), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Lobby_GamesChanged(), 0);

    // The second add of 501 is a duplicate: the list ends with two games and the first name stays.
    Apply_Games({Game_Op(501, LIST_OP_ADD, "first"), Game_Op(502, LIST_OP_ADD, "second"),
                 Game_Op(501, LIST_OP_ADD, "again")});
    EXPECT_EQ(Lobby_GamesChanged(), 1);
    ASSERT_EQ(Lobby_GetGames(games, &count, 4), 1);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(games[0].record.name, "first");
    EXPECT_EQ(games[1].controlId, LOBBY_NO_CONTROL);
    // Three calls have asked for the games by now, yet one request went out.
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_GET_GAMES), 1);
}

TEST_F(LobbyLists, GameOperationsOnlyTouchCachedGames) {
    i32 count = 0;
    Online_TakeList1(&count);
    // Traced in order: 7 is not cached, so its update is dropped; 8 is added and then renamed; 9
    // has an operation that is not handled; 10 is still read from the right place because the
    // skipped record is stepped over in full.
    Apply_Games({Game_Op(7, LIST_OP_UPDATE, "ghost"), Game_Op(8, LIST_OP_ADD, "real"),
                 Game_Op(8, LIST_OP_UPDATE, "renamed"), Game_Op(9, 4, "op four"),
                 Game_Op(10, LIST_OP_ADD, "after four")});
    const LobbyGameEntry* games = Online_TakeList1(&count);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(games[0].record.name, "renamed");
    EXPECT_STREQ(games[1].record.name, "after four") << "an op-4 record is skipped whole";
    // With 8 gone only "after four" is left, so the count is 1, "four" is found as part of that
    // name and "renamed" no longer is.
    Apply_Games({Game_Op(8, LIST_OP_REMOVE, "")});
    EXPECT_EQ(Online_List_Refresh_A(), 1);
    EXPECT_EQ(Online_List_Refresh_B("four"), 1);
    EXPECT_EQ(Online_List_Refresh_B("renamed"), 0);
}

TEST_F(LobbyLists, ChannelChangeAsksAgainAndDropsTheOldChannelsUsers) {
    const i32 here = Lobby_GetState();
    EXPECT_TRUE(User_Names().empty());
    // Two of the four are kept: "nobody" has account 0 and "elsewhere" belongs to another channel.
    Apply_Users({User_Op(1001, "alice", USER_OP_ADD_OR_UPDATE, here),
                 User_Op(0, "nobody", USER_OP_ADD_OR_UPDATE, here),
                 User_Op(1002, "bob", USER_OP_ADD_OR_UPDATE, here),
                 User_Op(1009, "elsewhere", USER_OP_ADD_OR_UPDATE, here + 1)});
    EXPECT_EQ(User_Names(), (std::vector<std::string>{"alice", "bob"}));
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_GET_USERS, STATE_WAIT_MS));
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_GET_USERS), 1);

    // The change of channel alone marks the users as changed and empties the list. The next
    // snapshot then sends a second request, hence the wait for a count of 2.
    Lobby_SetCurrentChannel(here + 1);
    EXPECT_EQ(Lobby_UsersChanged(), 1);
    EXPECT_TRUE(User_Names().empty());
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_GET_USERS, STATE_WAIT_MS, nullptr, 2));
    Apply_Users({User_Op(1003, "carol", USER_OP_ADD_OR_UPDATE, here + 1)});
    EXPECT_EQ(User_Names(), (std::vector<std::string>{"carol"}));
}

TEST_F(LobbyLists, UserOperationsFollowTheirChannel) {
    const i32 here = Lobby_GetState();
    User_Names();
    Apply_Users({User_Op(1, "one", USER_OP_ADD_OR_UPDATE, here),
                 User_Op(2, "two", USER_OP_ADD_OR_UPDATE, here),
                 User_Op(3, "three", USER_OP_ADD_OR_UPDATE, here)});
    // The time is stored by address, and all three users have the default one, so each of them now
    // has 42.
    Lobby_StoreRoundTrip(0x0100007f, 42);
    UserListRecord status = User_Op(1, "ignored", USER_OP_UPDATE_STATUS, here);
    status.grade = 4;
    status.noMeasure = 1;
    // User 1 takes the new grade and flag, and user 2 leaves the list because its status names
    // another channel. The record without an operation and the removal of the unknown user 4
    // change nothing. User 3 is then overwritten in place, which leaves "one" and "trois".
    Apply_Users({status, User_Op(2, "two", USER_OP_UPDATE_STATUS, here + 5),
                 User_Op(3, "three", USER_OP_NONE, here), User_Op(4, "four", USER_OP_REMOVE, here),
                 User_Op(3, "trois", USER_OP_ADD_OR_UPDATE, here)});
    i32 count = 0;
    const LobbyUserEntry* users = Online_TakeList2(&count);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(users[0].userId, "one") << "a status update keeps the name";
    EXPECT_EQ(users[0].grade, 4);
    EXPECT_EQ(users[0].noMeasure, 1);
    EXPECT_STREQ(users[1].userId, "trois");
    EXPECT_EQ(users[1].roundTripMs, 42) << "an overwrite keeps the measured time";
}

TEST_F(LobbyLists, CountsPastTheFrameAreRefusedWhole) {
    const i32 here = Lobby_GetState();
    User_Names();
    // The count claims two records where the frame holds one. Even the record that is there must
    // not be applied, and the same goes for the negative count.
    Apply_Users({User_Op(1, "one", USER_OP_ADD_OR_UPDATE, here)}, 2);
    Apply_Users({User_Op(1, "one", USER_OP_ADD_OR_UPDATE, here)}, -5);
    // Operation 0 adds a user, so this message at its full length would put "one" in the list.
    // Only the shortened lengths below keep it out.
    std::vector<u8> cut =
        List_Message(LOBBY_ANS_USER_LIST, std::vector<UserListRecord>{User_Op(1, "one", 0, here)},
                     USER_LIST_RECORD_SIZE, Write_User_List_Record);
    // One byte short, so the last record is incomplete; the 3 bytes of the next call do not even
    // hold a header.
    Lobby_OnUserList(cut.data(), static_cast<i32>(cut.size()) - 1);
    Lobby_OnUserList(cut.data(), 3);
    EXPECT_TRUE(User_Names().empty());
}

TEST_F(LobbyLists, SearchesAreCaseSensitiveSubstrings) {
    const i32 here = Lobby_GetState();
    User_Names();
    Apply_Users({User_Op(1, "ABC", USER_OP_ADD_OR_UPDATE, here)});
    EXPECT_EQ(Online_UserNameExists("abc"), 0);
    Apply_Users({User_Op(2, "xabcx", USER_OP_ADD_OR_UPDATE, here)});
    EXPECT_EQ(Online_UserNameExists("abc"), 1);
    EXPECT_EQ(Online_UserNameExists(""), 0);
    // A null name is reported as existing.
    EXPECT_EQ(Online_UserNameExists(nullptr), 1);
    EXPECT_EQ(Online_UserCount(), 2);
}

TEST_F(LobbyLists, UsersOfOneAddressAreAllMeasured) {
    const i32 here = Lobby_GetState();
    User_Names();
    // This user has an address of its own, so only the noMeasure flag can keep it from being
    // measured.
    UserListRecord quiet = User_Op(3, "quiet", USER_OP_ADD_OR_UPDATE, here, 0x0300007f);
    quiet.noMeasure = 1;
    Apply_Users({User_Op(1, "one", 0, here, 0x0200007f), User_Op(2, "two", 0, here, 0x0200007f),
                 quiet, User_Op(4, "none", 0, here, 0)});
    // The cursor moves on by one user a call, also when the answer is 0, so a 0 does not mean that
    // the list is done. Here the calls give 1, 1, 0, 0 for the four users, and the fifth finds the
    // end and sets the cursor back to 0.
    i32 cursor = 0;
    u32 address = 0;
    ASSERT_EQ(Lobby_NextUserToMeasure(&cursor, &address), 1);
    EXPECT_EQ(address, 0x0200007fu);
    // Stored once, the time reaches both users with this address. The second is still offered for
    // measuring by the next call.
    Lobby_StoreRoundTrip(address, 17);
    EXPECT_EQ(Lobby_NextUserToMeasure(&cursor, &address), 1);
    EXPECT_EQ(Lobby_NextUserToMeasure(&cursor, &address), 0) << "not measured";
    EXPECT_EQ(Lobby_NextUserToMeasure(&cursor, &address), 0) << "no address";
    EXPECT_EQ(Lobby_NextUserToMeasure(&cursor, &address), 0) << "past the end";
    EXPECT_EQ(cursor, 0);
    i32 count = 0;
    const LobbyUserEntry* users = Online_TakeList2(&count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(users[0].roundTripMs, 17);
    EXPECT_EQ(users[1].roundTripMs, 17);
    EXPECT_EQ(users[2].roundTripMs, 0);
}

TEST_F(LobbyLists, GuildsAndChannelsKeepTheirOwnFields) {
    i32 count = 0;
    EXPECT_EQ(Online_TakeList4(&count), nullptr) << "an empty cache gives no snapshot";
    char name[LOBBY_NAME_FIELD];
    // No channel is cached yet, so the lookup fails and leaves the list to be requested.
    EXPECT_EQ(Lobby_GetChannelName(5, name), 0);
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_GET_CHANNELS, STATE_WAIT_MS));

    // Both records are for guild 301 and travel in one message. The update replaces the password
    // but not the name, which leaves "Iron Hand" with "new".
    GuildListRecord add{LIST_OP_ADD, 301, "Iron Hand", "old"};
    GuildListRecord pass{LIST_OP_UPDATE, 301, "ignored", "new"};
    std::vector<u8> m = List_Message(LOBBY_ANS_GUILD_LIST, std::vector<GuildListRecord>{add, pass},
                                     GUILD_LIST_RECORD_SIZE, Write_Guild_List_Record);
    Lobby_OnGuildList(m.data(), static_cast<i32>(m.size()));
    const LobbyGuildEntry* guilds = Online_TakeList4(&count);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(guilds[0].name, "Iron Hand");
    EXPECT_STREQ(guilds[0].password, "new");
    EXPECT_EQ(Online_GuildNameExists("Hand"), 1);

    ChannelListRecord channel{};
    channel.operation = LIST_OP_ADD;
    channel.channel.channelId = 5;
    std::snprintf(channel.channel.name, sizeof channel.channel.name, "Lounge");
    m = List_Message(LOBBY_ANS_CHANNEL_LIST, std::vector<ChannelListRecord>{channel},
                     CHANNEL_LIST_RECORD_SIZE, Write_Channel_List_Record);
    Lobby_OnChannelList(m.data(), static_cast<i32>(m.size()));
    ASSERT_EQ(Lobby_GetChannelName(5, name), 1);
    EXPECT_STREQ(name, "Lounge");
    EXPECT_EQ(Online_ChannelCount(), 1);
    EXPECT_EQ(Online_ChannelNameExists("lounge"), 0);

    // Set to something other than 0 first, so that the 0 read from Lobby_GetValue7 shows that
    // clearing the lists resets it too.
    Lobby_SetCurrentGuild(301);
    Lobby_ClearAllLists();
    EXPECT_EQ(Lobby_GetValue7(), 0);
    EXPECT_EQ(Lobby_GuildsChanged(), 1);
    EXPECT_EQ(Lobby_GetChannelName(5, name), 0);
}

}  // namespace

namespace {

// One list as the bounded-cache test drives it: an add or a remove of the
// id as the service sends it, and the ids of a fresh snapshot.
struct BoundedList {
    const char* name;
    i32 capacity;
    void (*apply)(i32 id, u8 operation);
    // Also makes the first request for the list, so the test calls it once before applying
    // anything.
    std::vector<i32> (*ids)();
};

// Reads the id through a pointer to member, so one function serves all four entry types. An empty
// cache can give a null snapshot; the count is then 0 and the pointer is not touched.
template <typename Entry>
std::vector<i32> Snapshot_Ids(const Entry* (*take)(i32*), i32 Entry::*id) {
    i32 count = 0;
    const Entry* entries = take(&count);
    std::vector<i32> out;
    for (i32 i = 0; i < count; ++i) out.push_back(entries[i].*id);
    return out;
}

const BoundedList Bounded_Lists[] = {
    {"users", LOBBY_USER_SNAPSHOT_MAX,
     [](i32 id, u8 operation) {
         // User records have their own operation codes, so the list's add and remove are
         // translated. The channel is read at each call because a user of another channel would
         // not be kept.
         Apply_Users(
             {User_Op(id, "user", operation == LIST_OP_ADD ? USER_OP_ADD_OR_UPDATE : USER_OP_REMOVE,
                      Lobby_GetState())});
     },
     [] { return Snapshot_Ids(Online_TakeList2, &LobbyUserEntry::account); }},
    {"games", LOBBY_GAME_SNAPSHOT_MAX,
     [](i32 id, u8 operation) { Apply_Games({Game_Op(id, operation, "game")}); },
     [] { return Snapshot_Ids(Online_TakeList1, &LobbyGameEntry::gameId); }},
    {"channels", LOBBY_CHANNEL_SNAPSHOT_MAX,
     [](i32 id, u8 operation) {
         ChannelListRecord r{};
         r.operation = operation;
         r.channel.channelId = id;
         const std::vector<u8> m =
             List_Message(LOBBY_ANS_CHANNEL_LIST, std::vector<ChannelListRecord>{r},
                          CHANNEL_LIST_RECORD_SIZE, Write_Channel_List_Record);
         Lobby_OnChannelList(m.data(), static_cast<i32>(m.size()));
     },
     [] { return Snapshot_Ids(Online_TakeList3, &LobbyChannelEntry::channelId); }},
    {"guilds", LOBBY_GUILD_SNAPSHOT_MAX,
     [](i32 id, u8 operation) {
         const GuildListRecord r{operation, id, "guild", "pw"};
         const std::vector<u8> m =
             List_Message(LOBBY_ANS_GUILD_LIST, std::vector<GuildListRecord>{r},
                          GUILD_LIST_RECORD_SIZE, Write_Guild_List_Record);
         Lobby_OnGuildList(m.data(), static_cast<i32>(m.size()));
     },
     [] { return Snapshot_Ids(Online_TakeList4, &LobbyGuildEntry::guildId); }},
};

}  // namespace

TEST_F(LobbyLists, CachesKeepNoMoreThanASnapshotShows) {
    constexpr i32 PAST = 10;
    for (const BoundedList& list : Bounded_Lists) {
        SCOPED_TRACE(list.name);
        list.ids();
        // Sends ten more ids than fit. With a capacity of N, the ids 1 to N stay and N+1 to N+10
        // are skipped, so the last id in the snapshot is N.
        for (i32 id = 1; id <= list.capacity + PAST; ++id) list.apply(id, LIST_OP_ADD);
        std::vector<i32> ids = list.ids();
        ASSERT_EQ(static_cast<i32>(ids.size()), list.capacity);
        EXPECT_EQ(ids.back(), list.capacity) << "the ones past the bound are skipped";
        // A removal makes room, and the order of the others stays.
        list.apply(1, LIST_OP_REMOVE);
        // An id not sent before, so finding it proves that the new entry took the freed place and
        // that none of the skipped ones came back.
        list.apply(list.capacity + PAST + 1, LIST_OP_ADD);
        ids = list.ids();
        ASSERT_EQ(static_cast<i32>(ids.size()), list.capacity);
        // The list now runs from 2 to the capacity, with the new id behind them: the removal
        // closed the gap and the addition went to the end.
        EXPECT_EQ(ids.front(), 2);
        EXPECT_EQ(ids[ids.size() - 2], list.capacity);
        EXPECT_EQ(ids.back(), list.capacity + PAST + 1);
    }
}
