/*
 * Exercises the lobby client's general reply queue through Push, Pop and Lobby_DrainMessages: its
 * capacity, its first-in first-out order, the lengths it accepts and its state after a restart.
 * The fixture starts the client before a test and stops it afterwards, so a test begins with an
 * empty queue. Messages are hand-built bytes, and byte 7 carries a tag that tells one from another
 * once popped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "online/client/lobby_client.h"

namespace {

// The type is byte 4 and the length bytes 5 and 6, low byte first; the 8 counts the whole message,
// header included.
std::vector<u8> Queue_Message(u8 type, u8 tag) {
    return {0xff, 0xff, 0xff, 0xff, type, 8, 0, tag};
}

class LobbyReplyQueue : public ::testing::Test {
  protected:
    void SetUp() override { StartHVNet(); }
    void TearDown() override { StopHVNet(); }
    ReplyQueue& queue = Lobby_GeneralQueue();
    u8 out[LOBBY_SLOT_SIZE] = {};
};

}  // namespace

TEST_F(LobbyReplyQueue, HoldsTwentyNineAndDropsTheThirtiethUntilOneIsTaken) {
    for (u8 i = 0; i < 29; ++i) ASSERT_EQ(queue.Push(Queue_Message(200, i).data()), 1) << int(i);
    EXPECT_EQ(queue.Push(Queue_Message(200, 29).data()), 0);
    ASSERT_EQ(queue.Pop(out), 1);
    EXPECT_EQ(out[7], 0);
    EXPECT_EQ(queue.Push(Queue_Message(200, 30).data()), 1);
    EXPECT_EQ(queue.Push(Queue_Message(200, 31).data()), 0);
    // The order survives the wrap: 1..28, then 30.
    for (u8 i = 1; i < 29; ++i) {
        ASSERT_EQ(queue.Pop(out), 1);
        EXPECT_EQ(out[7], i);
    }
    ASSERT_EQ(queue.Pop(out), 1);
    EXPECT_EQ(out[7], 30);
    EXPECT_EQ(queue.Pop(out), 0);
}

TEST_F(LobbyReplyQueue, DrainTakesElevenAtMost) {
    for (u8 i = 0; i < 15; ++i) queue.Push(Queue_Message(200, i).data());
    Lobby_DrainMessages();
    i32 left = 0;
    while (queue.Pop(out)) ++left;
    EXPECT_EQ(left, 4);
    // The Pop that ended the loop returned 0 and left out untouched, so it still holds the
    // fifteenth message's tag.
    EXPECT_EQ(out[7], 14);
}

TEST_F(LobbyReplyQueue, AMessageKeepsItsOwnLengthAndABadLengthIsNeverQueued) {
    std::vector<u8> longest(LOBBY_MAX_MESSAGE, 0x5a);
    longest[4] = 200;
    longest[5] = LOBBY_MAX_MESSAGE & 0xff;
    longest[6] = LOBBY_MAX_MESSAGE >> 8;
    ASSERT_EQ(queue.Push(longest.data()), 1);
    ASSERT_EQ(queue.Pop(out), 1);
    EXPECT_EQ(std::vector<u8>(out, out + LOBBY_MAX_MESSAGE), longest);
    std::vector<u8> tooLong(LOBBY_SLOT_SIZE + 8, 0);
    tooLong[5] = (LOBBY_MAX_MESSAGE + 1) & 0xff;
    tooLong[6] = (LOBBY_MAX_MESSAGE + 1) >> 8;
    EXPECT_EQ(queue.Push(tooLong.data()), 0);
    // A length of 6 covers bytes 0 to 5 only, so it would end inside the length field itself.
    EXPECT_EQ(queue.Push(std::vector<u8>{0, 0, 0, 0, 200, 6, 0}.data()), 0);
    EXPECT_EQ(queue.Pop(out), 0);
}

TEST_F(LobbyReplyQueue, StartAndStopLeaveBothQueuesEmpty) {
    queue.Push(Queue_Message(200, 1).data());
    Lobby_ListReplyQueue().Push(Queue_Message(126, 2).data());
    StopHVNet();
    EXPECT_EQ(StopHVNet(), 1);
    StartHVNet();
    EXPECT_EQ(queue.Pop(out), 0);
    EXPECT_EQ(Lobby_ListReplyQueue().Pop(out), 0);
}
