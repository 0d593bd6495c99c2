// The test lobby answering over loopback: requests built by the game's own
// protocol code, answers read by its readers, so that the lobby's codec and
// the game's check each other.
#include "tools/lobby/test_lobby.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/protocol/lobby_answers.h"
#include "online/protocol/lobby_requests.h"
#include "online/protocol/update_exchange.h"
#include "tests/online/lobby_wire_client.h"
#include "tests/support/loopback_block.h"

namespace {

// The lobby's fixed port is bound at an address of this process's own.
const std::string LOBBY_AT = Loopback_Address(122, 1);

// A new lobby is started for every test, so scripted statuses and changes to the world end with
// the test that made them. Clients are opened by the tests themselves.
class TestLobbyThreadsFixture : public ::testing::Test {
  protected:
    // The assertion is fatal: if the address or port cannot be bound, the test body does not run.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(lobby.Start(LOBBY_AT, &error)) << error;
    }
    void TearDown() override { lobby.Stop(); }

    // Sends one built frame and hands back the answer of the given type. Callers may build the
    // frame inside the argument list: frame is just a pointer, and the builder has filled the
    // buffer before this body starts.
    std::vector<u8> Ask(LobbyWireClient& client, const u8* frame, i32 length, u8 answer) {
        EXPECT_TRUE(client.Send(frame, static_cast<std::size_t>(length)));
        return client.ReadFrameOfType(answer);
    }
    // Logs alice in with the given password; the answer's status.
    i8 Login(LobbyWireClient& client, const char* user, const char* password, bool arena = false) {
        // The user name fills two fields of the request. The same client may log in repeatedly,
        // which the scripted tests rely on.
        u8 frame[LOBBY_SLOT_SIZE];
        LoginRequest request{arena, user, password, user, nullptr, 0, 1252};
        i32 length = Build_Login(LOBBY_MSG_LOGIN, request, frame);
        std::vector<u8> answer = Ask(client, frame, length, LOBBY_ANS_LOGIN);
        LoginAnswer login{};
        // The record starts zeroed and 0 is also a real status, so a failed read has to be
        // recorded here. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(Read_Login_Answer(answer.data(), static_cast<i32>(answer.size()), &login));
        return login.status;
    }

    testlobby::TestLobby lobby;
};

using TestLobbyThreads = TestLobbyThreadsFixture;

// With no script the world decides: 0 for an unknown user, 1 for a wrong password. A script
// overrides that and is used from the front, so the next two logins give 4 and then 2 although the
// password is right.
TEST_F(TestLobbyThreads, LoginStatusesFollowTheWorldAndTheScript) {
    LobbyWireClient client(LOBBY_AT);
    ASSERT_TRUE(client.connected());
    EXPECT_EQ(Login(client, "nobody", "x"), 0);
    EXPECT_EQ(Login(client, "alice", "wrong"), 1);
    EXPECT_EQ(Login(client, "alice", "wonder1"), LOGIN_STATUS_SUCCESS);
    lobby.Configure([](testlobby::World&, testlobby::Behaviour& b) { b.loginStatuses = {4, 2}; });
    EXPECT_EQ(Login(client, "alice", "wonder1"), 4);
    EXPECT_EQ(Login(client, "alice", "wonder1"), 2);
    // Ask again: the script is used up and the world answers.
    EXPECT_EQ(Login(client, "bob", "builder2"), 2);
}

// The request is built by hand because the Login helper returns the status alone, and the channel
// fields of the answer are wanted here. It also sets the first field to true, which the helper
// leaves false by default.
TEST_F(TestLobbyThreads, SuccessfulLoginNamesTheChannel) {
    LobbyWireClient client(LOBBY_AT);
    u8 frame[LOBBY_SLOT_SIZE];
    LoginRequest request{true, "alice", "wonder1", "alice", nullptr, 0, 1252};
    i32 length = Build_Login(LOBBY_MSG_LOGIN, request, frame);
    std::vector<u8> answer = Ask(client, frame, length, LOBBY_ANS_LOGIN);
    LoginAnswer login{};
    ASSERT_TRUE(Read_Login_Answer(answer.data(), static_cast<i32>(answer.size()), &login));
    EXPECT_EQ(login.status, LOGIN_STATUS_SUCCESS);
    EXPECT_EQ(login.channel.channelId, 1);
    EXPECT_STREQ(login.channel.name, "Main Hall");
}

// With the script {5, 4}, the 5 is sent once and followed by 1200 ms of silence. The 4 is the last
// entry, so it comes a second time with no new request.
TEST_F(TestLobbyThreads, RepeatedStatusKeepsComingUntilTheNextRequest) {
    lobby.Configure([](testlobby::World&, testlobby::Behaviour& b) {
        b.loginStatuses = {5, 4};
        b.repeatLastStatus = true;
    });
    LobbyWireClient client(LOBBY_AT);
    // Only the last status of the script comes again.
    EXPECT_EQ(Login(client, "alice", "wonder1"), 5);
    EXPECT_TRUE(client.ReadFrame(1200).empty());
    EXPECT_EQ(Login(client, "alice", "wonder1"), 4);
    // This frame was not asked for. It is checked raw: the full 294 bytes of a login answer, the
    // type in byte 4, and the status in byte 7, the first after the header.
    std::vector<u8> again = client.ReadFrame(2500);
    ASSERT_EQ(again.size(), 294u);
    EXPECT_EQ(again[4], LOBBY_ANS_LOGIN);
    EXPECT_EQ(again[7], 4);
}

// Logs in, then fetches the four lists one after another over the same connection. Each answer
// goes through the same steps: check the count against the frame's size, find a record by index,
// and read it into a struct.
TEST_F(TestLobbyThreads, ListsStreamTheWorld) {
    LobbyWireClient client(LOBBY_AT);
    ASSERT_EQ(Login(client, "alice", "wonder1"), LOGIN_STATUS_SUCCESS);
    u8 frame[LOBBY_SLOT_SIZE];

    std::vector<u8> users =
        Ask(client, frame, Build_Lobby_Empty(LOBBY_MSG_GET_USERS, frame), LOBBY_ANS_USER_LIST);
    i32 count = 0;
    // The count comes out of the frame, so it is read and checked against the frame's size and
    // record size before any record is touched.
    ASSERT_TRUE(Read_List_Count(users.data(), static_cast<i32>(users.size()), USER_LIST_RECORD_SIZE,
                                &count));
    std::vector<std::string> ids;
    for (i32 i = 0; i < count; ++i) {
        UserListRecord r{};
        Read_User_List_Record(List_Record_At(users.data(), i, USER_LIST_RECORD_SIZE), &r);
        EXPECT_EQ(r.channelId, 1);
        EXPECT_EQ(r.operation, USER_OP_ADD_OR_UPDATE);
        ids.push_back(r.userId);
    }
    // The ids are compared as a sequence, so the order of the users matters as well as their
    // number.
    EXPECT_EQ(ids, (std::vector<std::string>{"alice", "bob", "carol"}));

    std::vector<u8> games =
        Ask(client, frame, Build_Lobby_Empty(LOBBY_MSG_GET_GAMES, frame), LOBBY_ANS_GAME_LIST);
    ASSERT_TRUE(Read_List_Count(games.data(), static_cast<i32>(games.size()), GAME_LIST_RECORD_SIZE,
                                &count));
    // Fatal, because the next lines read record 1, which must exist.
    ASSERT_EQ(count, 2);
    GameListRecord game{};
    // The second record is read rather than the first: a wrong record size would still find record
    // 0 but would miss this one.
    Read_Game_List_Record(List_Record_At(games.data(), 1, GAME_LIST_RECORD_SIZE), &game);
    EXPECT_EQ(game.operation, LIST_OP_ADD);
    EXPECT_EQ(game.game.gameId, 502);
    EXPECT_STREQ(game.game.name, "Closed Ranks");
    EXPECT_STREQ(game.game.password, "pass");
    EXPECT_EQ(game.game.flags, 2);

    std::vector<u8> channels = Ask(client, frame, Build_Lobby_Empty(LOBBY_MSG_GET_CHANNELS, frame),
                                   LOBBY_ANS_CHANNEL_LIST);
    ASSERT_TRUE(Read_List_Count(channels.data(), static_cast<i32>(channels.size()),
                                CHANNEL_LIST_RECORD_SIZE, &count));
    ASSERT_EQ(count, 3);
    ChannelListRecord channel{};
    // Index 2 is the last of three, so the record size is applied twice to reach it.
    Read_Channel_List_Record(List_Record_At(channels.data(), 2, CHANNEL_LIST_RECORD_SIZE),
                             &channel);
    EXPECT_STREQ(channel.channel.name, "Locked Room");
    EXPECT_EQ(channel.channel.codePage, 1250);

    std::vector<u8> guilds =
        Ask(client, frame, Build_Lobby_Empty(LOBBY_MSG_GET_GUILDS, frame), LOBBY_ANS_GUILD_LIST);
    ASSERT_TRUE(Read_List_Count(guilds.data(), static_cast<i32>(guilds.size()),
                                GUILD_LIST_RECORD_SIZE, &count));
    ASSERT_EQ(count, 2);
    GuildListRecord guild{};
    // Again the last record, here the second of two, with the password as its final checked field.
    Read_Guild_List_Record(List_Record_At(guilds.data(), 1, GUILD_LIST_RECORD_SIZE), &guild);
    EXPECT_EQ(guild.guildId, 302);
    EXPECT_STREQ(guild.password, "moon");
}

// The exchange has two steps: the lobby's answer names the address and port of the update server,
// and the update request then goes to the port just learned, as the game itself would do it.
TEST_F(TestLobbyThreads, VersionExchangeNamesItsPortsAndAnswersTheUpdateRequest) {
    LobbyWireClient client(LOBBY_AT);
    u8 frame[LOBBY_SLOT_SIZE];
    std::vector<u8> answer =
        Ask(client, frame, Build_Lobby_Empty(LOBBY_MSG_SERVER_INFO, frame), LOBBY_ANS_SERVER_INFO);
    ServerInfo info{};
    ASSERT_TRUE(Read_Server_Info(answer.data(), static_cast<i32>(answer.size()), &info));
    // Addresses are compared in network byte order, as inet_addr returns them, while the ports are
    // compared as plain numbers.
    EXPECT_EQ(info.updateAddress, inet_addr(LOBBY_AT.c_str()));
    EXPECT_EQ(info.updatePort, lobby.UpdatePort());
    EXPECT_EQ(info.reportAddress, inet_addr(LOBBY_AT.c_str()));
    EXPECT_EQ(info.reportPort, lobby.ReportPort());

    // Each flag gets its own connection and request, and the value set on the lobby must come back
    // through the game's own reader.
    for (u8 flag : {0, 1}) {
        lobby.SetUpdateMode(testlobby::UpdateMode::Answer, flag);
        LobbyWireClient update(LOBBY_AT, info.updatePort);
        u8 request[UPDATE_REQUEST_LENGTH];
        Build_Update_Request(47, request);
        ASSERT_TRUE(update.Send(request, sizeof request));
        // Four bytes are the whole answer in this mode. If fewer come, the reader is given the
        // shorter size and the assertion below it stops the test.
        std::vector<u8> bytes = update.ReadBytes(4, 3000);
        UpdateAnswer reply{};
        ASSERT_TRUE(Read_Update_Answer(bytes.data(), static_cast<i32>(bytes.size()), &reply));
        EXPECT_EQ(reply.updateFlag, flag);
    }
    // The lobby notes the version of every update request; two rounds of the loop leave two
    // entries.
    EXPECT_EQ(lobby.UpdateVersions(), (std::vector<i32>{47, 47}));
}

}  // namespace
