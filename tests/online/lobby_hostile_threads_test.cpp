// The client against the test lobby's hostile frames: each one ends in a
// refused frame (the stream goes on: a chat line after it still arrives) or
// a closed connection, never a crash, a stall or a file on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/online/lobby_client_fixture.h"
#include "tests/support/state_wait.h"
#include "tools/lobby/lobby_pushes.h"
#include "tools/lobby/test_lobby.h"

namespace {

// Atomic because a client thread can add to it while the test polls. It is never reset, so a check
// compares it with a count taken beforehand.
std::atomic<int> Hostile_Chat_Lines{0};

class LobbyHostileThreads : public LobbyClientFixture {
  protected:
    void SetUp() override {
        LobbyClientFixture::SetUp();
        std::string error;
        ASSERT_TRUE(lobby.Start(lobbyAddress, &error)) << error;
        Lobby_Write_Setting(LOBBY_FALLBACK_VALUE, lobbyAddress);
        Lobby_Client_Hooks.chatLine = [](i32, const char*, const char*) { ++Hostile_Chat_Lines; };
    }
    void TearDown() override {
        // The client is torn down first, while the lobby it talks to is still running.
        LobbyClientFixture::TearDown();
        lobby.Stop();
    }
    // Connects, starts the threads and waits for the lobby to hear of them.
    void Join() {
        // Counted before connecting, so that a rejoin waits for its own message 19: after one join
        // the count is 1 and the wait is for 2.
        const int announced = lobby.ReceivedCount(19);
        ASSERT_EQ(Lobby_Connect(), 1);
        ASSERT_EQ(Lobby_StartThreads(), 1);
        ASSERT_TRUE(lobby.WaitReceived(19, STATE_WAIT_MS, nullptr, announced + 1));
    }
    // After the frames, either the connection is gone or a chat line pushed
    // behind them still arrives whole.
    bool Refused_Or_Closed(const std::vector<testlobby::Bytes>& frames) {
        // Read before the frames are pushed, or a chat line that arrives quickly would already be
        // in it and the wait would miss it.
        const int before = Hostile_Chat_Lines.load();
        for (const auto& frame : frames) lobby.Push(frame);
        lobby.PushChat(0, "after", "still in step");
        return Eventually(
            [&] { return Lobby_IsConnected() == 0 || Hostile_Chat_Lines.load() > before; });
    }
    // The names of the files in the Pushed folder. A missing folder counts as empty, since
    // directory_iterator would throw on it.
    std::vector<std::string> Written() const {
        std::vector<std::string> names;
        if (!std::filesystem::exists(dir.file("data/torv/Pushed"))) return names;
        for (const auto& e : std::filesystem::directory_iterator(dir.file("data/torv/Pushed")))
            names.push_back(e.path().filename().string());
        return names;
    }
    // The threads stop before the connection is dropped, so that none of them still works on the
    // old socket when Join starts new ones.
    void Rejoin() {
        Lobby_StopThreads();
        Lobby_Disconnect();
        Join();
    }

    std::string lobbyAddress = Lobby_Test_Address(2);
    testlobby::TestLobby lobby;
};

}  // namespace

TEST_F(LobbyHostileThreads, EveryBadFrameIsRefusedOrClosesTheConnection) {
    using namespace testlobby;
    // Each entry pairs a label for the failure trace with the frames to push.
    std::vector<std::pair<std::string, std::vector<Bytes>>> modes;
    // Lengths 0 to 6 are all shorter than the seven-byte header they would have to cover.
    for (u16 length = 0; length <= 6; ++length)
        modes.push_back({"length " + std::to_string(length), {Short_Length_Frame(length)}});
    modes.push_back({"1025 bytes", {Oversized_Frame()}});
    modes.push_back({"truncated header", {Truncated_Frame(200, 4)}});
    modes.push_back({"truncated body", {Truncated_Frame(200, 60)}});
    for (u8 type : {120, 121, 127, 131, 141, 145})
        modes.push_back({"count past " + std::to_string(type), {Count_Past_Frame(type)}});
    modes.push_back({"unterminated chat", {Unterminated_Chat()}});
    modes.push_back({"unterminated notice", {Unterminated_Notice()}});
    modes.push_back({"unterminated game fields", {Unterminated_Game_Fields()}});
    for (u8 type : {126, 130, 140, 148})
        modes.push_back({"unknown status " + std::to_string(type), {Unknown_Status(type)}});
    Join();
    for (const auto& [name, frames] : modes) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Refused_Or_Closed(frames));
        // Only a closed connection is renewed. After a refused frame the next one goes down the
        // same stream, so a client that lost its place would fail there.
        if (!Lobby_IsConnected()) Rejoin();
    }
    EXPECT_TRUE(Written().empty());
}

TEST_F(LobbyHostileThreads, BadChunksWriteNothingAndAGoodFileStillArrivesReversed) {
    using namespace testlobby;
    Join();
    for (ChunkFault fault :
         {ChunkFault::PastTotal, ChunkFault::BeforeStart, ChunkFault::NegativeLength,
          ChunkFault::PastFrame, ChunkFault::ChangedTotal, ChunkFault::HugeTotal,
          ChunkFault::NegativeTotal, ChunkFault::FolderName, ChunkFault::ParentName,
          ChunkFault::AbsoluteName, ChunkFault::UnterminatedName, ChunkFault::EmptyName}) {
        SCOPED_TRACE(static_cast<int>(fault));
        EXPECT_TRUE(Refused_Or_Closed(Bad_Chunk(fault)));
        if (!Lobby_IsConnected()) Rejoin();
    }
    EXPECT_TRUE(Written().empty());

    Bytes content(2500);
    // The pattern makes misplaced chunks visible: pieces of 900 bytes start at 0, 900 and 1800,
    // where the values are 7, 3 and 255.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<u8>(i * 31 + 7);
    lobby.PushFile("ladder.txt", content, 900, true);
    // The wait is for the name alone and the content is read at once, so the file must appear
    // under its final name only when it is whole.
    ASSERT_TRUE(Eventually([&] { return dir.exists("data/torv/Pushed/ladder.txt"); }));
    const std::string got = dir.read("data/torv/Pushed/ladder.txt");
    EXPECT_EQ(Bytes(got.begin(), got.end()), content);
    for (const std::string& name : Written()) {
        struct stat info {};
        ASSERT_EQ(stat(dir.file("data/torv/Pushed/" + name).c_str(), &info), 0);
        // Mask 0111 covers the execute bits of owner, group and others: a pushed file may have
        // none of them.
        EXPECT_EQ(info.st_mode & 0111, 0u) << name;
    }
}
