// The test lobby's hostile modes on the wire: each sends exactly the bytes it
// claims, and its timing modes hold back, drop or pad the answers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "online/protocol/lobby_requests.h"
#include "tests/online/lobby_wire_client.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "tools/lobby/lobby_pushes.h"
#include "tools/lobby/test_lobby.h"

namespace {

// The lobby's fixed port is bound at addresses of this process's own.
const std::string HOSTILE_AT = Loopback_Address(122, 11);

// Every test gets its own lobby and one raw client connected to it, so a mode set on the lobby or
// a connection it closed does not reach the next test.
class TestLobbyHostileThreadsFixture : public ::testing::Test {
  protected:
    // A TCP connect can succeed on the client's side before the lobby has accepted it. The wait
    // makes sure that the lobby knows its client before a test pushes frames to it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(lobby.Start(HOSTILE_AT, &error)) << error;
        client = std::make_unique<LobbyWireClient>(HOSTILE_AT);
        ASSERT_TRUE(client->connected());
        Eventually([&] { return lobby.ClientConnected(); });
        // Eventually's outcome is not looked at, so the condition is asserted once more; a fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(lobby.ClientConnected());
    }
    // The client's end is closed before the lobby stops.
    void TearDown() override {
        client.reset();
        lobby.Stop();
    }
    // The builder returns the length it wrote, and just those bytes of the slot-sized buffer are
    // sent.
    std::vector<u8> Request(u8 type) {
        u8 frame[LOBBY_SLOT_SIZE];
        i32 n = Build_Lobby_Empty(type, frame);
        return std::vector<u8>(frame, frame + n);
    }

    testlobby::TestLobby lobby;
    std::unique_ptr<LobbyWireClient> client;
};

using TestLobbyHostileThreads = TestLobbyHostileThreadsFixture;

// The frames are kept in one vector in the order pushed, and the checks at the end go by index: 0
// to 6 are the short lengths and 7 is the oversized frame. A frame inserted before those would
// shift the checks.
TEST_F(TestLobbyHostileThreads, PushedFramesArriveByteForByte) {
    std::vector<testlobby::Bytes> frames;
    for (u16 length = 0; length <= 6; ++length)
        frames.push_back(testlobby::Short_Length_Frame(length));
    frames.push_back(testlobby::Oversized_Frame());
    for (u8 type : {120, 121, 127, 131, 141, 145})
        frames.push_back(testlobby::Count_Past_Frame(type));
    frames.push_back(testlobby::Unterminated_Chat());
    frames.push_back(testlobby::Unterminated_Notice());
    frames.push_back(testlobby::Unterminated_Game_Fields());
    for (u8 type : {126, 130, 140, 148}) frames.push_back(testlobby::Unknown_Status(type));
    for (auto fault :
         {testlobby::ChunkFault::PastTotal, testlobby::ChunkFault::ChangedTotal,
          testlobby::ChunkFault::AbsoluteName, testlobby::ChunkFault::UnterminatedName})
        for (const testlobby::Bytes& f : testlobby::Bad_Chunk(fault)) frames.push_back(f);
    for (const testlobby::Bytes& f : frames) lobby.Push(f);
    // Reading goes by the known size of each frame and not by its length field, since that field
    // is often the lie under test. TCP keeps the order, so one missing or extra byte would upset
    // the comparisons after it.
    for (const testlobby::Bytes& f : frames) EXPECT_EQ(client->ReadBytes(f.size(), 3000), f);

    // What the hostile frames claim of themselves.
    EXPECT_EQ(frames[0][5] | frames[0][6] << 8, 0);
    // Bytes 5 and 6 hold the length, low byte first. This frame claims 6 while it is 7 bytes long,
    // so the claim is smaller than the header itself.
    EXPECT_EQ(frames[6][5] | frames[6][6] << 8, 6);
    EXPECT_EQ(frames[6].size(), 7u);
    EXPECT_EQ(frames[7].size(), 1025u);
    // 1025 is stored as 1 and 4: 1 | 4 << 8 = 1 + 1024. Here the claim and the real size agree.
    EXPECT_EQ(frames[7][5] | frames[7][6] << 8, 1025);
}

// The frame claims 100 bytes but 50 are sent. The client gets those 50, then nothing for 300 ms,
// and the connection stays up, so a reader is left waiting for the rest.
TEST_F(TestLobbyHostileThreads, TruncatedFrameStallsWithTheConnectionOpen) {
    testlobby::Bytes part = testlobby::Truncated_Frame(126, 50);
    ASSERT_EQ(part.size(), 50u);
    EXPECT_EQ(part[5] | part[6] << 8, 100);
    lobby.Push(part);
    EXPECT_EQ(client->ReadBytes(50, 3000), part);
    EXPECT_TRUE(client->ReadBytes(1, 300).empty());
    EXPECT_TRUE(lobby.ClientConnected());
}

// Three modes run in turn on one connection, and each is switched off before the next is set, so
// that their effects do not mix.
TEST_F(TestLobbyHostileThreads, LateAnswersWaitDroppedOnesNeverComePaddedOnesFollowNoise) {
    lobby.SetAnswerDelay(400);
    // The clock is read before the request is sent, so the measured time covers the lobby's whole
    // delay.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(client->Send(Request(LOBBY_MSG_GET_GAMES)));
    std::vector<u8> late = client->ReadFrame(3000);
    auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(late.empty());
    EXPECT_EQ(late[4], LOBBY_ANS_GAME_LIST);
    // The lobby counts its delay in whole milliseconds from a reading that
    // drops the fraction, so the answer may leave up to one early.
    EXPECT_GE(waited, std::chrono::milliseconds(399));

    lobby.SetAnswerDelay(0);
    lobby.SetDropAnswers(true);
    ASSERT_TRUE(client->Send(Request(LOBBY_MSG_GET_CHANNELS)));
    // Waiting until the lobby has the request proves that the silence after it comes from the
    // dropped answer and not from a request still on its way.
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_GET_CHANNELS, STATE_WAIT_MS));
    EXPECT_TRUE(client->ReadFrame(300).empty());

    lobby.SetDropAnswers(false);
    lobby.SetNoiseBeforeAnswers(2);
    ASSERT_TRUE(client->Send(Request(LOBBY_MSG_GET_GUILDS)));
    // Two noise frames of type 200 come ahead of the real answer. As the first frame read is
    // noise, this also shows that the channel answer dropped above was not sent late.
    EXPECT_EQ(client->ReadFrame()[4], 200);
    EXPECT_EQ(client->ReadFrame()[4], 200);
    EXPECT_EQ(client->ReadFrame()[4], LOBBY_ANS_GUILD_LIST);
}

// The two faults are treated differently: a wrong length for the type leaves the stream in step,
// while a length below the header size ends the connection. The first case must come first,
// because the second uses the connection up.
TEST_F(TestLobbyHostileThreads, BadRequestsGetNoAnswerAndBadLengthsClose) {
    // A logout of the wrong length: recorded, not answered.
    std::vector<u8> wrong = Request(LOBBY_MSG_SERVER_INFO);
    wrong.push_back(0);
    // The length field is raised to cover the added byte, so the frame is whole on the wire and
    // wrong just for its type.
    wrong[5] = 8;
    ASSERT_TRUE(client->Send(wrong));
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_SERVER_INFO, STATE_WAIT_MS));
    EXPECT_TRUE(client->ReadFrame(300).empty());
    ASSERT_TRUE(client->Send(testlobby::Short_Length_Frame(3)));
    EXPECT_TRUE(client->ClosedWithin(3000));
    bool noted = false;
    // The log is searched after the close was seen; one matching line anywhere in it is enough.
    for (const std::string& line : lobby.Log())
        noted |= line.find("length 3 refused") != std::string::npos;
    EXPECT_TRUE(noted);
}

TEST_F(TestLobbyHostileThreads, CloseClientEndsTheConnection) {
    lobby.CloseClient();
    EXPECT_TRUE(client->ClosedWithin(3000));
}

// The update server listens on a port of its own, so each mode gets a new connection and the
// fixture's client plays no part.
TEST_F(TestLobbyHostileThreads, UpdateServerModes) {
    struct Case {
        testlobby::UpdateMode mode;
        std::size_t bytes;
        bool closes;
    };
    for (Case c : {Case{testlobby::UpdateMode::Answer, 4, false},
                   Case{testlobby::UpdateMode::Long, 2000, false},
                   Case{testlobby::UpdateMode::Silent, 0, false},
                   Case{testlobby::UpdateMode::Close, 0, true}}) {
        lobby.SetUpdateMode(c.mode, 1);
        LobbyWireClient update(HOSTILE_AT, lobby.UpdatePort());
        const u8 request[8] = {12, 8, 0, 0, 47, 0, 0, 0};
        ASSERT_TRUE(update.Send(request, sizeof request));
        // For a mode that sends nothing, one byte is asked for and 400 ms waited, so any stray
        // byte would show. The others ask for their exact size and get up to 3000 ms.
        std::vector<u8> answer = update.ReadBytes(c.bytes ? c.bytes : 1, c.bytes ? 3000 : 400);
        EXPECT_EQ(answer.size(), c.bytes) << int(c.mode);
        if (c.bytes) {
            EXPECT_EQ(answer[3], 1);
            // The answer's length sits in bytes 1 and 2, low byte first: 2000 is 208 + 7 * 256.
            // Byte 3 carries the flag set above, also in the overlong answer.
            EXPECT_EQ(answer[1] | answer[2] << 8, static_cast<int>(c.bytes));
        }
        if (c.closes) EXPECT_TRUE(update.ClosedWithin(3000));
    }
}

// UDP gives no sign of arrival, so the test polls the lobby's reports until one is there. The size
// is asserted before element 0 is read.
TEST_F(TestLobbyHostileThreads, ReportSinkKeepsEachDatagram) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(lobby.ReportPort());
    to.sin_addr.s_addr = inet_addr(HOSTILE_AT.c_str());
    std::vector<u8> datagram(508, 0);
    // One nonzero byte at a known place makes the comparison check content and position, not just
    // a run of zeros.
    datagram[8] = 'x';
    ASSERT_EQ(sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
                     sizeof to),
              508);
    close(fd);
    Eventually([&] { return !lobby.Reports().empty(); });
    ASSERT_EQ(lobby.Reports().size(), 1u);
    EXPECT_EQ(lobby.Reports()[0], datagram);
}

TEST(TestLobbyAddressThreads, ListensOnlyOnLoopback) {
    testlobby::TestLobby lobby;
    std::string error;
    EXPECT_FALSE(lobby.Start("192.168.1.1", &error));
    EXPECT_NE(error.find("127.0.0.0/8"), std::string::npos) << error;
    EXPECT_FALSE(lobby.Start("0.0.0.0", &error));
    EXPECT_FALSE(lobby.Start("localhost", &error));
    const std::string at = Loopback_Address(122, 12);
    ASSERT_TRUE(lobby.Start(at, &error)) << error;
    testlobby::TestLobby second;
    EXPECT_FALSE(second.Start(at, &error));
}

// Six requests carry six different passwords, so a leaked one points to the request that logged
// it. The log lines are searched for each of them.
TEST(TestLobbyAddressThreads, LogNeverHoldsAPassword) {
    testlobby::TestLobby lobby;
    const std::string at = Loopback_Address(122, 13);
    ASSERT_TRUE(lobby.Start(at));
    LobbyWireClient client(at);
    u8 frame[LOBBY_SLOT_SIZE];
    const char* secrets[] = {"wonder1", "creatorpw", "chanpw", "guildpw", "gamepw", "newguildpw"};
    LoginRequest login{false, "alice", secrets[0], "alice", nullptr, 0, 1252};
    client.Send(frame, static_cast<std::size_t>(Build_Login(LOBBY_MSG_LOGIN, login, frame)));
    LoginRequest account{true, "zed", secrets[1], "zed", "contact", 0, 1252};
    client.Send(frame,
                static_cast<std::size_t>(Build_Login(LOBBY_MSG_NEW_ACCOUNT, account, frame)));
    // The records start zeroed, so the fields not set here are zero when the builder reads them.
    ChannelRecord channel{};
    std::strcpy(channel.name, "Room");
    std::strcpy(channel.password, secrets[2]);
    client.Send(frame, static_cast<std::size_t>(Build_Create_Channel(channel, frame)));
    GuildRecord guild{};
    std::strcpy(guild.name, "Guild");
    std::strcpy(guild.password, secrets[3]);
    client.Send(frame, static_cast<std::size_t>(Build_Create_Guild(guild, frame)));
    LobbyGameRecord game{};
    std::strcpy(game.name, "Game");
    std::strcpy(game.password, secrets[4]);
    client.Send(frame, static_cast<std::size_t>(Build_Announce_Game(game, frame)));
    client.Send(frame, static_cast<std::size_t>(Build_Guild_Password(301, secrets[5], frame)));
    // All six requests share one TCP connection and arrive in the order sent, so once the last one
    // is in, the earlier ones are too.
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_GUILD_PASSWORD, STATE_WAIT_MS));
    // Without this wait the search could run over a log that is still nearly empty and pass
    // without having checked anything.
    Eventually([&] { return lobby.Log().size() >= 8; });
    for (const std::string& line : lobby.Log())
        for (const char* secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
