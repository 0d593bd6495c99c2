/*
 * Runs the lobby client's threads against a fake service over a real socket: split, oversized and
 * stalled frames, queue limits, the handling of message types, and stopping or disconnecting in
 * mid-traffic. A test connects, starts the threads, lets the service send, and then looks at the
 * queues, the connected flag or the service's end of the connection. Where a test must know that
 * its frames have been handled, it installs Count_Chat_Line as the chat hook and uses
 * Send_And_Settle, which sends a chat line last and waits for the counter to rise. The counter
 * runs on across tests, so it is compared with an earlier reading.
 */
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "online/client/lobby_state.h"
#include "online/lists/lobby_lists.h"
#include "online/protocol/lobby_records.h"
#include "platform/tcp_socket.h"
#include "tests/online/lobby_client_fixture.h"

namespace {

using LobbyReceiveThreads = LobbyClientFixture;

// Atomic because the chat hook raises it while the test's own thread polls it.
std::atomic<int> Receive_Chat_Lines{0};

void Count_Chat_Line(i32, const char*, const char*) {
    ++Receive_Chat_Lines;
}

// The smallest useful chat line: 29 bytes before the text, with the sender's name at 5, then "h"
// and its terminator. With the header that makes 7 + 31 = 38 bytes.
std::vector<u8> Receive_Chat_Frame() {
    std::vector<u8> payload(29, 0);
    std::memcpy(payload.data() + 5, "host", 5);
    payload.push_back('h');
    payload.push_back(0);
    return Lobby_Frame(7, payload);
}

// Sends the frames and then a chat line, and waits until the receive thread
// has passed them all (it handles frames in order).
bool Send_And_Settle(LobbyFakeService& service, const std::vector<std::vector<u8>>& frames) {
    // Read before anything is sent, so a chat line handled early still counts. Without the chat
    // hook installed the counter stays put and the wait ends in false.
    const int before = Receive_Chat_Lines.load();
    for (const auto& frame : frames) service.send(frame);
    service.send(Receive_Chat_Frame());
    return LobbyClientFixture::Eventually([&] { return Receive_Chat_Lines.load() > before; });
}

// Whether the thread is inside a send call right now.
bool In_Send(pid_t thread) {
    // Linux gives the number of the system call a blocked thread is in as the first field here.
    // For a running thread the field is the word "running", so reading a number fails and the
    // result is false, as it is when the file cannot be opened.
    std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    return static_cast<bool>(call >> number) && number == SYS_sendto;
}

// Sends until the connection to a service that reads nothing takes no more.
void Fill_Connection() {
    std::vector<u8> frame = Lobby_Frame(200, std::vector<u8>(1017, 1));
    // Ends at the first send that fails; the bound keeps the loop finite should the connection
    // keep taking data.
    for (i32 sent = 0; sent < 100000 && Lobby_SendMessage(frame.data(), 1024); ++sent) {
    }
}

// Stops the threads: whether the stop came back within the suite's long
// bound, which only a stop that waits on something that never comes runs
// out; how long it took otherwise depends on the machine's load.
bool Stop_Threads_Returns() {
    const auto begun = std::chrono::steady_clock::now();
    Lobby_StopThreads();
    return std::chrono::steady_clock::now() - begun < std::chrono::milliseconds(STATE_WAIT_MS);
}

// Bytes that came to the client's socket and that it has not read yet.
int Client_Unread_Bytes() {
    int unread = 0;
    // A failed query gives -1, so it cannot be taken for an emptied socket by a caller that waits
    // for 0.
    return ioctl(Lobby_Client.socket.load(), FIONREAD, &unread) == 0 ? unread : -1;
}

}  // namespace

TEST_F(LobbyReceiveThreads, StartAndStopAnnounceThemselvesWithMessage19) {
    ConnectWithThreads();
    EXPECT_TRUE(Stop_Threads_Returns());
    const std::vector<u8> bye = service.readFrame();
    ASSERT_EQ(bye.size(), 8u);
    EXPECT_EQ(bye[4], 19);
    EXPECT_EQ(bye[7], 1);
    // Stopping the threads leaves the connection itself open.
    EXPECT_EQ(Lobby_IsConnected(), 1);
}

TEST_F(LobbyReceiveThreads, AFrameOf1024BytesIsTakenWhole) {
    Lobby_Client_Hooks.chatLine = Count_Chat_Line;
    ConnectWithThreads();
    std::vector<u8> payload(1017);
    // The payload of 1017 bytes and the 7-byte header make 1024, the largest frame allowed. The
    // varied bytes would show a lost or shifted part.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<u8>(i * 7);
    const std::vector<u8> frame = Lobby_Frame(200, payload);
    ASSERT_TRUE(Send_And_Settle(service, {frame}));
    u8 out[LOBBY_SLOT_SIZE];
    ASSERT_EQ(Lobby_GeneralQueue().Pop(out), 1);
    EXPECT_EQ(std::vector<u8>(out, out + 1024), frame);
    EXPECT_EQ(Lobby_IsConnected(), 1);
}

// The length counts the header, so 0 to 6 cannot be true, and 1025 is the first value above the
// limit. No such frame may reach the queue.
TEST_F(LobbyReceiveThreads, BadLengthsCloseTheConnectionAndTheThreadsStopAtOnce) {
    for (const u16 length : {0, 1, 2, 3, 4, 5, 6, 1025, 65535}) {
        SCOPED_TRACE(length);
        Connect();
        ASSERT_EQ(Lobby_StartThreads(), 1);
        service.readFrame();
        // More bytes than a length of 1025 asks for, so in that case the connection closes over
        // the length and not because data is missing.
        std::vector<u8> frame(1100, 0x41);
        frame[4] = 200;
        // Low byte first: 1025 is 0x0401 and goes out as 0x01, 0x04.
        frame[5] = static_cast<u8>(length & 0xff);
        frame[6] = static_cast<u8>(length >> 8);
        service.send(frame);
        EXPECT_TRUE(Eventually([] { return Lobby_IsConnected() == 0; }));
        EXPECT_TRUE(service.peerClosed());
        u8 out[LOBBY_SLOT_SIZE];
        EXPECT_EQ(Lobby_GeneralQueue().Pop(out), 0);
        EXPECT_TRUE(Stop_Threads_Returns());
        // The closed connection must still be released on both ends before the next round connects
        // again.
        Lobby_Disconnect();
        service.closePeer();
    }
}

// The stall's own time-out decides: the connection closes no sooner than
// it, and it does close, however long a loaded machine takes to get there.
TEST_F(LobbyReceiveThreads, AStalledHeaderOrBodyClosesOnceTheStallTimeOutHasPassed) {
    // The first stall ends inside the 7-byte header. The second announces 100 bytes and sends 10,
    // so 90 bytes of the body are missing.
    const std::vector<std::vector<u8>> stalls = {
        {0xff, 0xff, 0xff},
        {0xff, 0xff, 0xff, 0xff, 200, 100, 0, 1, 2, 3},
    };
    for (const auto& stall : stalls) {
        SCOPED_TRACE(stall.size());
        Connect();
        ASSERT_EQ(Lobby_StartThreads(), 1);
        service.readFrame();
        // Taken before the send, so the measured time covers the whole stall and cannot come out
        // shorter than it.
        const auto begun = std::chrono::steady_clock::now();
        service.send(stall);
        EXPECT_TRUE(Eventually([] { return Lobby_IsConnected() == 0; }));
        EXPECT_GE(std::chrono::steady_clock::now() - begun,
                  std::chrono::milliseconds(LOBBY_FRAME_STALL_MS));
        EXPECT_TRUE(service.peerClosed());
        EXPECT_TRUE(Stop_Threads_Returns());
        Lobby_Disconnect();
        service.closePeer();
    }
}

TEST_F(LobbyReceiveThreads, StopThreadsReturnsWhileAFrameIsHalfThere) {
    ConnectWithThreads();
    // The length bytes 0 and 2 announce 512 bytes, of which 9 are sent.
    service.send({0xff, 0xff, 0xff, 0xff, 200, 0, 2, 1, 2});
    // The receive thread has taken what came of the frame and waits for
    // the rest.
    ASSERT_TRUE(Eventually([] { return Client_Unread_Bytes() == 0; }));
    EXPECT_TRUE(Stop_Threads_Returns());
}

TEST_F(LobbyReceiveThreads, TheServiceClosingClearsTheConnectedFlagOnly) {
    ConnectWithThreads();
    service.closePeer();
    EXPECT_TRUE(Eventually([] { return Lobby_IsConnected() == 0; }));
    EXPECT_TRUE(Stop_Threads_Returns());
    // The flag is already clear, yet the disconnect still has its work to do and reports success.
    EXPECT_EQ(Lobby_Disconnect(), 1);
}

TEST_F(LobbyReceiveThreads, FramesSplitAnywhereAssembleInOrder) {
    Lobby_Client_Hooks.chatLine = Count_Chat_Line;
    ConnectWithThreads();
    std::vector<u8> stream;
    // Payloads grow by 13 bytes, from 0 to 247, so the 20 frames make 2610 bytes and their borders
    // fall at varying places within the pieces of 5. A 7-byte header never fits into one piece.
    for (u8 i = 0; i < 20; ++i) {
        const std::vector<u8> frame = Lobby_Frame(200, std::vector<u8>(i * 13u, i));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    for (size_t at = 0; at < stream.size(); at += 5) {
        service.send(
            std::vector<u8>(stream.begin() + static_cast<long>(at),
                            stream.begin() + static_cast<long>(std::min(at + 5, stream.size()))));
        // Short pauses every 100 bytes let the receive thread run into the end of the data in the
        // middle of a frame.
        if (at % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(Send_And_Settle(service, {}));
    u8 out[LOBBY_SLOT_SIZE];
    for (u8 i = 0; i < 20; ++i) {
        ASSERT_EQ(Lobby_GeneralQueue().Pop(out), 1);
        EXPECT_EQ(Lobby_MessageLength(out), 7 + i * 13);
        // Frame 0 has no payload, so there is no byte to check.
        if (i > 0) EXPECT_EQ(out[7], i);
    }
}

TEST_F(LobbyReceiveThreads, FifteenQueuedLeaveFourAfterADrainAndThe30thIsDropped) {
    Lobby_Client_Hooks.chatLine = Count_Chat_Line;
    ConnectWithThreads();
    std::vector<std::vector<u8>> frames;
    for (u8 i = 0; i < 15; ++i) frames.push_back(Lobby_Frame(200, {i}));
    ASSERT_TRUE(Send_And_Settle(service, frames));
    // One drain takes 11 of the 15 waiting messages.
    Lobby_DrainMessages();
    u8 out[LOBBY_SLOT_SIZE];
    i32 left = 0;
    while (Lobby_GeneralQueue().Pop(out)) ++left;
    EXPECT_EQ(left, 4);

    frames.clear();
    for (u8 i = 0; i < 30; ++i) frames.push_back(Lobby_Frame(200, {i}));
    ASSERT_TRUE(Send_And_Settle(service, frames));
    left = 0;
    while (Lobby_GeneralQueue().Pop(out)) {
        // The messages left are 0 to 28 in order, so a full queue drops the newcomer and keeps
        // what it holds.
        EXPECT_EQ(out[7], left);
        ++left;
    }
    EXPECT_EQ(left, 29);
}

TEST_F(LobbyReceiveThreads, AChatLineArrivesDuringAWaitFor148AndA122IsDiscarded) {
    Lobby_Client_Hooks.chatLine = Count_Chat_Line;
    ConnectWithThreads();
    const int before = Receive_Chat_Lines.load();
    std::thread service_side([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        service.send(Receive_Chat_Frame());
        service.send(Lobby_Frame(122, {1}));
        service.send(Lobby_Frame(148, {2, 0}));
    });
    u8 out[LOBBY_SLOT_SIZE];
    // A wait gives up after its 5 s; on a loaded machine the next one
    // takes the answer.
    const bool got = Eventually([&] { return Lobby_WaitMessage(out, 148, 5) == 1; });
    // Joined before the assertion, because a failed assertion leaves the test and destroying a
    // thread that is still joinable ends the program.
    service_side.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(out[4], 148);
    EXPECT_EQ(Receive_Chat_Lines.load(), before + 1);
    // The wait for 148 took the 122 off the queue and threw it away, so nothing is left.
    EXPECT_EQ(Lobby_GeneralQueue().Pop(out), 0);
}

TEST_F(LobbyReceiveThreads, ListAnswersWaitOnTheirOwnQueue) {
    Lobby_Client_Hooks.chatLine = Count_Chat_Line;
    ConnectWithThreads();
    // Both are in before the waits, which give up after their own limits.
    ASSERT_TRUE(Send_And_Settle(service, {Lobby_Frame(200, {1}), Lobby_Frame(130, {1})}));
    u8 out[LOBBY_SLOT_SIZE];
    // The 200 was sent first, yet the 130 comes out here, so the two do not share a queue. A wait
    // for type 0 then takes the 200, whatever its type.
    ASSERT_EQ(Lobby_WaitReply(out), 1);
    EXPECT_EQ(out[4], 130);
    ASSERT_EQ(Lobby_WaitMessage(out, 0, 2), 1);
    EXPECT_EQ(out[4], 200);
}

TEST_F(LobbyReceiveThreads, APushedFileArrivesInReversedChunksOverTheConnection) {
    Lobby_Client_Hooks.chatLine = Count_Chat_Line;
    ConnectWithThreads();
    // The first value is where the chunk ends in the file, followed by the file's full size and
    // the chunk's own size. The name starts at 12 and the data at 52. The call chunk(1500, second)
    // thus covers bytes 900 to 1499.
    auto chunk = [](i32 end, const std::string& bytes) {
        std::vector<u8> payload(52, 0);
        Lobby_Put_I32(payload, 0, end);
        Lobby_Put_I32(payload, 4, 1500);
        Lobby_Put_I32(payload, 8, static_cast<i32>(bytes.size()));
        std::memcpy(payload.data() + 12, "Motd.txt", 8);
        payload.insert(payload.end(), bytes.begin(), bytes.end());
        return Lobby_Frame(52, payload);
    };
    const std::string first(900, 'a'), second(600, 'b');
    ASSERT_TRUE(Send_And_Settle(service, {chunk(1500, second)}));
    // Chunks come from the end of the file backwards, so it must not appear before the chunk that
    // reaches its start.
    EXPECT_FALSE(dir.exists("data/torv/Pushed/Motd.txt"));
    ASSERT_TRUE(Send_And_Settle(service, {chunk(900, first)}));
    EXPECT_EQ(dir.read("data/torv/Pushed/Motd.txt"), first + second);
    u8 out[LOBBY_SLOT_SIZE];
    EXPECT_EQ(Lobby_GeneralQueue().Pop(out), 0);
}

TEST_F(LobbyReceiveThreads, DisconnectingWithTheThreadsRunningStopsThemFirst) {
    ConnectWithThreads();
    // Leaves the receive thread with an unfinished header when the disconnect comes.
    service.send({0xff, 0xff, 0xff});
    EXPECT_EQ(Lobby_Disconnect(), 1);
    EXPECT_FALSE(Lobby_ThreadsRunning());
    EXPECT_TRUE(service.peerClosed());
}

TEST_F(LobbyReceiveThreads, AServiceThatReadsNothingHoldsNeitherSendsNorTheStop) {
    ConnectWithThreads();
    // A send that finds the connection full gives up after the socket's
    // send time-out, the lobby's own setting.
    timeval limit{};
    socklen_t size = sizeof limit;
    ASSERT_EQ(getsockopt(Lobby_Client.socket.load(), SOL_SOCKET, SO_SNDTIMEO, &limit, &size), 0);
    EXPECT_EQ(limit.tv_sec * 1000 + limit.tv_usec / 1000, LOBBY_SEND_TIMEOUT_MS);
    std::vector<u8> frame = Lobby_Frame(200, std::vector<u8>(1017, 1));
    i32 sent = 0;
    while (Lobby_SendMessage(frame.data(), 1024) && sent < 100000) ++sent;
    // Shows that the loop ended on a refused send and not on its own bound.
    EXPECT_LT(sent, 100000);
    // The stop announces itself with a message too, and must return although the connection takes
    // no more data.
    EXPECT_TRUE(Stop_Threads_Returns());
}

TEST_F(LobbyReceiveThreads, ListsAreAppliedWhileTheirFirstRequestIsStuckInASend) {
    ConnectWithThreads();
    // Filled while the lobby's own send time-out still holds; under the ten minutes set next, the
    // last send of the filling would itself hang.
    Fill_Connection();
    // The next send stays stuck for as long as the test looks at it.
    Tcp_Set_Send_Timeout(Lobby_Client.socket.load(), 600000);
    std::atomic<pid_t> screen{0};
    std::atomic<bool> answered{false};
    std::thread asker([&] {
        // The kernel's thread id, which names the thread's directory under /proc/self/task.
        screen = gettid();
        LobbyGameEntry games[4];
        i32 count = 0;
        Lobby_GetGames(games, &count, 4);
        answered = true;
    });
    // A zero means the thread has not stored its id yet, so there is nothing to look up.
    ASSERT_TRUE(Eventually([&] { return screen != 0 && In_Send(screen); }));

    GameListRecord game{};
    game.operation = LIST_OP_ADD;
    game.game.gameId = 41;
    std::vector<u8> payload(4 + GAME_LIST_RECORD_SIZE);
    Lobby_Put_I32(payload, 0, 1);
    Write_Game_List_Record(game, payload.data() + 4);
    service.send(Lobby_Frame(LOBBY_ANS_GAME_LIST, payload));
    // The request is still inside its send, so this succeeds only if that send holds nothing the
    // receive thread needs to apply a list.
    const bool applied = Eventually([] { return Lobby_GamesChanged() == 1; });
    EXPECT_TRUE(applied) << "the receive thread waited for the stuck request";
    EXPECT_FALSE(answered.load()) << "the request was still stuck";
    // The service going away ends the stuck send.
    service.closePeer();
    // Must follow the closing of the service's end, or the join could last as long as the raised
    // time-out.
    asker.join();
}
