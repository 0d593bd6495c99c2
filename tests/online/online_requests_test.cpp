// The requests of the lobby protocol against the test lobby: what each
// sends, what it makes of the answer and of an answer that does not come.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/defs/le_bytes.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/support/state_wait.h"

namespace {

using OnlineRequests = OnlineLobbyFixture;

// The lobby hands out 60 names a page and the guild has 120, so the caller's limit of 100 falls
// inside the second page: 60 names from the first and 40 from the second, ending at "m99". Writing
// the whole second page would run past the caller's array.
TEST_F(OnlineRequests, MemberPagesStopAtTheCallersMaximum) {
    lobby.Configure([](testlobby::World& w, testlobby::Behaviour& b) {
        b.memberPageSize = 60;
        w.guilds[0].members.clear();
        for (int i = 0; i < 120; ++i) w.guilds[0].members.push_back("m" + std::to_string(i));
    });
    OpenAndLogIn();
    GuildInfoRecord info{};
    char names[100][LOBBY_USER_ID_FIELD];
    // Starts at -1, a value no successful request leaves, so the checks below can't pass on an
    // untouched count.
    i32 count = -1;
    ASSERT_EQ(Online_SendRequest44(301, &info, names, &count, 100), 1);
    EXPECT_EQ(count, 100);
    EXPECT_STREQ(info.guildName, "Iron Hand");
    EXPECT_STREQ(names[0], "m0");
    EXPECT_STREQ(names[99], "m99");

    // The opposite case: two members for three slots. The count then gives the names written, not
    // the room offered, so a caller must not read few[2].
    char few[3][LOBBY_USER_ID_FIELD];
    lobby.Configure([](testlobby::World& w, testlobby::Behaviour&) {
        w.guilds[0].members = {"alice", "bob"};
    });
    ASSERT_EQ(Online_SendRequest44(301, &info, few, &count, 3), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Online_SendRequest44(999, &info, few, &count, 3), 0) << "no guild information";
}

TEST_F(OnlineRequests, LadderPageLooksPastOneOtherMessageButNotTwo) {
    OpenAndLogIn();
    i32 count = -1;
    // One unrelated message arrives ahead of the answer, and the request still finds its page.
    // With two, further down, it gives up and returns 0 although the lobby was asked.
    lobby.SetNoiseBeforeAnswers(1);
    ASSERT_EQ(Online_SendRequestN(1, 3, &count, 0), 1);
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(Online_Records.ladderPage[0].userId, "alice");
    EXPECT_EQ(Online_Records.ladderPage[0].points, 1500);

    lobby.SetNoiseBeforeAnswers(2);
    EXPECT_EQ(Online_SendRequestN(1, 3, &count, 1), 0);
    // The three requests of this test end in 0, 1 and 2, which pick different message types. A
    // frame of this type can therefore only come from the failed request, which shows that it was
    // sent and that the failure lies in reading the answer.
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_LADDER_PAGE_1, STATE_WAIT_MS));

    lobby.SetNoiseBeforeAnswers(0);
    ASSERT_EQ(Online_SendRequest45(1, 2, &count, 2), 1);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(Online_Records.guildLadderPage[0].guildName, "Iron Hand");
    EXPECT_TRUE(lobby.WaitReceived(LOBBY_MSG_GUILD_LADDER_PAGE_2, STATE_WAIT_MS));
}

TEST_F(OnlineRequests, OwnLadderRecordUpdatesTheLocalRecordAnotherDoesNot) {
    OpenAndLogIn();
    // Another player's record goes to playerRanking alone. The local record keeps its 0 points and
    // the guild value stays 0, so looking somebody up can't change what the client believes about
    // its own user.
    ASSERT_EQ(Online_SendRequest2(0, "carol"), 1);
    EXPECT_STREQ(Online_Records.playerRanking.userId, "carol");
    EXPECT_EQ(Online_Records.localRanking.points, 0);
    EXPECT_EQ(Lobby_GetValue7(), 0);

    // The login is "alice", so the upper-case spelling shows that the comparison with the own id
    // ignores case. The local record and the guild value 301 are then both taken from the answer.
    ASSERT_EQ(Online_SendRequest2(0, "ALICE"), 1);
    EXPECT_EQ(Online_Records.localRanking.points, 1500);
    EXPECT_EQ(Online_Records.localRanking.guildId, 301);
    EXPECT_EQ(Lobby_GetValue7(), 301);

    // Without an answer the request blocks for at least 5000 ms before it returns 0, so a caller
    // on the main thread stalls for that long.
    lobby.SetDropAnswers(true);
    const u32 start = timeGetTime();
    EXPECT_EQ(Online_SendRequest2(0, "alice"), 0);
    EXPECT_GE(Since(start), 5000u);
}

TEST_F(OnlineRequests, RefusedChannelCreationLeavesRecordAndChannel) {
    OpenAndLogIn();
    ChannelRecord channel{};
    std::snprintf(channel.name, sizeof channel.name, "Main Hall");
    channel.codePage = 949;
    const ChannelRecord before = channel;
    // The return value is 1 for the refused creation and for the successful one below, so it
    // doesn't tell them apart. What does is the record, unchanged byte for byte here, and the
    // current channel, which stays the default one.
    EXPECT_EQ(Lobby_SendKind30(&channel), 1);
    EXPECT_EQ(std::memcmp(&channel, &before, sizeof channel), 0);
    EXPECT_EQ(Lobby_GetState(), testlobby::DEFAULT_CHANNEL);

    std::snprintf(channel.name, sizeof channel.name, "Quiet Corner");
    EXPECT_EQ(Lobby_SendKind30(&channel), 1);
    // On success the lobby's new channel number is written into the caller's record, and the
    // client is moved into that channel at once.
    EXPECT_GE(channel.channelId, 100);
    EXPECT_EQ(Lobby_GetState(), channel.channelId);

    EXPECT_EQ(Lobby_SendKind31(2, &channel), 1);
    EXPECT_STREQ(channel.name, "Veterans");
    EXPECT_EQ(Lobby_GetState(), 2);
    // Changing to a channel that doesn't exist does return 0, unlike a refused creation, and the
    // client stays in channel 2.
    EXPECT_EQ(Lobby_SendKind31(77, &channel), 0);
    EXPECT_EQ(Lobby_GetState(), 2);
}

TEST_F(OnlineRequests, UncountedGameClearsTheRecordAndCountsOneMoreGame) {
    OpenAndLogIn();
    // A reference, so the counts set here are the ones the report reads and not those of a copy.
    RankingRecord& local = Online_Records.localRanking;
    local.wins = 5;
    local.losses = 3;
    local.draws = 1;
    local.games = 9;
    u8 details[LOBBY_RATING_DETAILS_SIZE] = {};
    u8 result[LOBBY_GAME_RESULT_RECORD_SIZE] = {};
    result[0] = 0x5a;
    HeroItemInventory items{};
    ASSERT_EQ(Online_ReportGameResult(LOBBY_RESULT_UNCOUNTED, 1234, 2, 3, details, result, items),
              1);

    testlobby::Bytes frame;
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_GAME_RESULT, STATE_WAIT_MS, &frame));
    // The length is asserted before the fixed offsets below are read, since a shorter frame would
    // be read past its end.
    ASSERT_EQ(frame.size(), static_cast<size_t>(LOBBY_GAME_RESULT_LENGTH));
    EXPECT_EQ(frame[7], LOBBY_RESULT_UNCOUNTED);
    RankingRecord sent{};
    // The kind stands at 7, right after the header, and the ranking record follows at 8. Wins,
    // losses and draws go out as 0, while games becomes 9 + 1 = 10 and the points are the 1234
    // passed in.
    Read_Ranking_Record(frame.data() + 8, &sent);
    EXPECT_EQ(sent.wins, 0);
    EXPECT_EQ(sent.losses, 0);
    EXPECT_EQ(sent.draws, 0);
    EXPECT_EQ(sent.games, 10);
    EXPECT_EQ(sent.points, 1234);
    EXPECT_EQ(sent.furtherTotal1, 2);
    EXPECT_EQ(sent.furtherTotal2, 3);
    // The details carry the record as it was before this game.
    EXPECT_EQ(Peek_I32(frame.data() + 263 + 24), 5);
    EXPECT_EQ(Peek_I32(frame.data() + 263 + 28), 3);
    EXPECT_EQ(Peek_I32(frame.data() + 263 + 32), 9);
    // The games count above fills bytes 295 to 298 (263 + 32 and three more), so the caller's
    // result block begins at 299 with its marker byte.
    EXPECT_EQ(frame[299], 0x5a);

    EXPECT_EQ(Online_ReportGameResult(9, 1, 0, 0, details, result, items), 0) << "unknown kind";
    // A two-character user id makes the report fail even with a valid kind. This comes last
    // because it overwrites the local id. The count of 1 afterwards shows that neither failed call
    // sent a frame.
    std::snprintf(local.userId, sizeof local.userId, "ab");
    EXPECT_EQ(Online_ReportGameResult(LOBBY_RESULT_WIN, 1, 0, 0, details, result, items), 0);
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_GAME_RESULT), 1);
}

TEST_F(OnlineRequests, ChatLineOf993CharactersLeavesAs1030Bytes) {
    OpenAndLogIn();
    // 993 characters are the longest text accepted: 7 header bytes, 30 further bytes and the text
    // make 1030. One character more is refused before anything is sent.
    const std::string longest(993, 'x');
    ASSERT_EQ(Lobby_SendChat(Lobby_GetState(), longest.c_str(), 1, 1003), 1);
    testlobby::Bytes frame;
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_CHAT, STATE_WAIT_MS, &frame));
    EXPECT_EQ(frame.size(), 1030u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame.data() + 12)), "alice");
    EXPECT_EQ(Peek_I32(frame.data() + 32), 1003);
    EXPECT_EQ(Lobby_SendChat(Lobby_GetState(), std::string(994, 'x').c_str(), 0, 0), 0);
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_CHAT), 1);
}

TEST_F(OnlineRequests, GuildsJoinLeaveAndRefusal) {
    OpenAndLogIn();
    EXPECT_EQ(Lobby_LeaveGuild(), 1) << "without a guild nothing is sent";
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_LEAVE_GUILD), 0);

    GuildRecord guild{};
    std::snprintf(guild.name, sizeof guild.name, "Iron Hand");
    lobby.Configure([](testlobby::World&, testlobby::Behaviour& b) { b.guildRefusalNumber = 41; });
    // A refusal returns 0 and leaves its code and number in Online_Records, where the caller has
    // to look for the reason.
    EXPECT_EQ(Lobby_SendKind40(&guild), 0);
    EXPECT_EQ(Online_Records.guildRefusalCode, GUILD_REFUSAL_CODE);
    EXPECT_EQ(Online_Records.guildRefusalNumber, 41);

    ASSERT_EQ(Lobby_JoinGuild(302, &guild), 1);
    EXPECT_STREQ(guild.name, "Night Watch");
    EXPECT_EQ(Lobby_GetValue7(), 302);
    EXPECT_EQ(Lobby_JoinGuild(301, &guild), 0) << "one guild at a time";
    EXPECT_EQ(Lobby_LeaveGuild(), 1);
    EXPECT_EQ(Lobby_GetValue7(), 0);
    testlobby::Bytes frame;
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_LEAVE_GUILD, STATE_WAIT_MS, &frame));
    // The message names guild 302 although the local value is already 0 when the call returns, so
    // the number must go into the message before it is cleared.
    EXPECT_EQ(Peek_I32(frame.data() + 7), 302);
}

TEST_F(OnlineRequests, AnnounceJoinAndLeaveAGame) {
    OpenAndLogIn();
    // Emptied first, so the account 1001 found below can only have been filled in by the
    // announcement.
    Online_Local_Profile = OnlineProfile{};
    LobbyGameRecord game{};
    std::snprintf(game.name, sizeof game.name, "Mine");
    game.maxPlayers = 4;
    ASSERT_EQ(Lobby_SendSessionInfo(&game, 2350), 1);
    EXPECT_GE(game.gameId, 700);
    EXPECT_EQ(game.port, 2350);
    EXPECT_EQ(Lobby_GetCurrentGame(), game.gameId);
    EXPECT_EQ(Online_Local_Profile.account, 1001);
    // While a game is current, both a second announcement and joining game 501 return 0. Leaving
    // has to come first.
    EXPECT_EQ(Lobby_SendSessionInfo(&game, 2350), 0) << "one game at a time";
    EXPECT_EQ(Lobby_RequestSessionInfo(501, &game), 0);

    EXPECT_EQ(Lobby_SendLeaveGame(), 1);
    EXPECT_EQ(Lobby_GetCurrentGame(), 0);
    EXPECT_EQ(Lobby_SendGameUpdate(nullptr), 0);
    ASSERT_EQ(Lobby_RequestSessionInfo(501, &game), 1);
    EXPECT_STREQ(game.name, "Open Battle");
    EXPECT_EQ(Lobby_GetCurrentGame(), 501);

    u8 start[GAME_START_RECORD_SIZE] = {};
    start[0] = 1;
    // Apart from its first byte the caller's record is zero, so the 501 found at offset 146 of the
    // body was put there by the send. Those are the last four bytes of the frame: 7 + 146 + 4 =
    // 157.
    ASSERT_EQ(Lobby_SendGameUpdate(start), 1);
    testlobby::Bytes frame;
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_GAME_START, STATE_WAIT_MS, &frame));
    ASSERT_EQ(frame.size(), 157u);
    EXPECT_EQ(Peek_I32(frame.data() + 7 + 146), 501);
}

TEST_F(OnlineRequests, UserInformationAndChannelUsers) {
    OpenAndLogIn();
    UserInfoRecord info{};
    ASSERT_EQ(Online_SendRequest5(1003, &info), 1);
    EXPECT_STREQ(info.userId, "carol");
    EXPECT_EQ(Online_SendRequest5(4242, &info), 0) << "no such user";

    char names[2][LOBBY_USER_ID_FIELD];
    i32 count = 0;
    // The last argument must match the slots in names, here two.
    ASSERT_EQ(Online_SendRequest51(1, names, &count, 2), 1);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(names[0], "alice");

    ASSERT_EQ(Online_SendText("Night Watch", 0), 1);
    EXPECT_STREQ(Online_Records.guildRanking.guildName, "Night Watch");
    EXPECT_EQ(Online_CheckConnection(), 1);
}

}  // namespace
