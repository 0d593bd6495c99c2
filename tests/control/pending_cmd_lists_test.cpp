// The pending command lists the batch issue packs into: records taken from
// the first on by the batches that keep a command, exactly those handed to
// the message and the queues, the largest list's room, the records a call
// never reaches, the program-start state and the reset.
#include "control/select/pending_cmd_lists.h"

#include <cstring>

#include "control/command/net_commands.h"
#include "control/select/issue_commands.h"
#include "core/defs/le_bytes.h"
#include "core/shell/shell_globals.h"
#include "tests/control/select_fixture.h"

namespace select_test {
namespace pending_lists {

constexpr u8 UNTOUCHED = 0xEE;
constexpr i32 PLACE_ATTACK = 12000;  // actors and a 10-byte tail

struct Queued {
    i32 machine;
    std::vector<u8> list;
};
std::vector<Queued> g_queued;
const u8* g_message = nullptr;
i32 g_messageLists = 0;

class PendingLists : public SelectEnv {
  protected:
    void SetUp() override {
        SelectEnv::SetUp();
        g_queued.clear();
        g_message = nullptr;
        g_messageLists = 0;
        GameTick = 40;
        Net_Command_Hooks.queueNetCommand = [](i32 machine, const u8* list) {
            g_queued.push_back({machine, std::vector<u8>(list, list + CMD_LIST_ROOM)});
        };
        Net_Command_Hooks.sendCommandLists = [](const u8* lists, i32 n) {
            g_message = lists;
            g_messageLists = n;
            return 1;
        };
        std::memset(PendingCmdLists, UNTOUCHED, sizeof PendingCmdLists);
    }
    void TearDown() override {
        Net_Command_Hooks = {};
        GameTick = 0;
        SelectEnv::TearDown();
    }
    // A batch of n commands of the code for n new units of team 0.
    i32 Batch(i32 b, i32 n, i32 code) {
        for (i32 i = 0; i < n; ++i) {
            Piece* u = Add(1001, 100 + 5 * (b * 32 + i) % 600, 100 + 20 * b, 0);
            batches[b][i] =
                Cmd{0, 41, code, 0, u->InstanceIndex(), u->InstanceIndex(), 0, 0, 500, 400, 0};
            units.push_back(u);
        }
        counts[b] = n;
        return n;
    }
    static bool Untouched(i32 record, i32 from = 0) {
        for (i32 k = from; k < CMD_LIST_ROOM; ++k)
            if (PendingCmdLists[record][k] != UNTOUCHED) return false;
        return true;
    }

    Cmd batches[ISSUE_MAX_CODES][ISSUE_MAX_UNITS] = {};
    i32 counts[ISSUE_MAX_CODES] = {};
    std::vector<Piece*> units;
};

// The first batch's actors are gone: it keeps nothing and takes no record.
TEST_F(PendingLists, BatchesThatKeepCommandsFillRecordsFromTheFirst) {
    Batch(0, 2, 6000);
    Batch(1, 3, 3000);
    Batch(2, 1, 4001);
    for (i32 i = 0; i < 2; ++i) units[static_cast<size_t>(i)]->SetLifeState(1);
    GetGameInfoManager()->gameType = GAME_NETWORK;
    ASSERT_EQ(IssueCommandGroups(batches, counts, 3), 1);
    EXPECT_EQ(CmdList_Code(PendingCmdLists[0]), 3000);
    EXPECT_EQ(CmdList_Count(PendingCmdLists[0]), 3);
    EXPECT_EQ(CmdList_Code(PendingCmdLists[1]), 4001);
    for (i32 r = 2; r < PENDING_CMD_LISTS; ++r) EXPECT_TRUE(Untouched(r)) << r;
    // The message is built from the array itself, two records long.
    EXPECT_EQ(g_message, &PendingCmdLists[0][0]);
    EXPECT_EQ(g_messageLists, 2);
    ASSERT_EQ(g_queued.size(), 2u);
    for (i32 r = 0; r < 2; ++r) {
        const std::vector<u8>& q = g_queued[static_cast<size_t>(r)].list;
        EXPECT_EQ(g_queued[static_cast<size_t>(r)].machine, 0);
        EXPECT_TRUE(std::equal(q.begin(), q.end(), PendingCmdLists[r])) << r;
    }
}

TEST_F(PendingLists, FiveBatchesNeverReachRecordsFiveToNine) {
    const i32 codes[ISSUE_MAX_CODES] = {6000, 3000, 4001, 5001, PLACE_ATTACK};
    for (i32 b = 0; b < ISSUE_MAX_CODES; ++b) Batch(b, 2, codes[b]);
    ASSERT_EQ(IssueCommandGroups(batches, counts, ISSUE_MAX_CODES), 1);
    for (i32 r = 0; r < ISSUE_MAX_CODES; ++r) EXPECT_EQ(CmdList_Code(PendingCmdLists[r]), codes[r]);
    for (i32 r = ISSUE_MAX_CODES; r < PENDING_CMD_LISTS; ++r) EXPECT_TRUE(Untouched(r)) << r;
    EXPECT_EQ(g_queued.size(), 5u);
}

TEST_F(PendingLists, ThirtyTwoActorsWithATenByteTailFill85Bytes) {
    Batch(0, ISSUE_MAX_UNITS, PLACE_ATTACK);
    ASSERT_EQ(IssueCommandGroups(batches, counts, 1), 1);
    EXPECT_EQ(Cmd_PacketSize(PendingCmdLists[0]), CMD_LIST_MAX_SIZE);
    EXPECT_EQ(CmdList_Count(PendingCmdLists[0]), 32);
    EXPECT_TRUE(Untouched(0, CMD_LIST_MAX_SIZE));
}

// More batches than records: the first ten are issued, nothing is written
// past the array.
TEST_F(PendingLists, BatchesBeyondTheTenthAreNotPacked) {
    constexpr i32 MANY = PENDING_CMD_LISTS + 2;
    static Cmd many[MANY][ISSUE_MAX_UNITS];
    i32 n[MANY];
    for (i32 b = 0; b < MANY; ++b) {
        Piece* u = Add(1001, 100 + 20 * b, 300, 0);
        many[b][0] = Cmd{0, 41, 3000, 0, u->InstanceIndex(), 0, 0, 0, 500, static_cast<i16>(b), 0};
        n[b] = 1;
    }
    ASSERT_EQ(IssueCommandGroups(many, n, MANY), 1);
    ASSERT_EQ(g_queued.size(), static_cast<size_t>(PENDING_CMD_LISTS));
    EXPECT_EQ(Peek_U16(&g_queued.back().list[CMD_LIST_HEADER_SIZE + 4]), PENDING_CMD_LISTS - 1);
}

// Nothing packed: the array is neither written nor handed on.
TEST_F(PendingLists, NoKeptCommandLeavesTheArrayAlone) {
    Batch(0, 2, 6000);
    for (Piece* u : units) u->SetLifeState(1);
    GetGameInfoManager()->gameType = GAME_NETWORK;
    EXPECT_EQ(IssueCommandGroups(batches, counts, 1), 0);
    for (i32 r = 0; r < PENDING_CMD_LISTS; ++r) EXPECT_TRUE(Untouched(r)) << r;
    EXPECT_EQ(g_message, nullptr);
    EXPECT_TRUE(g_queued.empty());
}

TEST_F(PendingLists, TheResetZeroesEveryByteAndTheNextIssueStartsAtRecordZero) {
    PendingCmdList_Reset();
    for (const auto& record : PendingCmdLists)
        for (u8 b : record) ASSERT_EQ(b, 0);
    Batch(0, 1, 3000);
    ASSERT_EQ(IssueCommandGroups(batches, counts, 1), 1);
    EXPECT_EQ(CmdList_Code(PendingCmdLists[0]), 3000);
    EXPECT_EQ(CmdList_Code(PendingCmdLists[1]), 0);
}

}  // namespace pending_lists
}  // namespace select_test

// Alone in its process: before any issue or reset every record holds the
// void code.
TEST(PendingListsAtStart, EveryRecordHoldsTheVoidCode) {
    for (const auto& record : PendingCmdLists) {
        EXPECT_EQ(CmdList_Code(record), CMD_LIST_VOID_CODE);
        EXPECT_EQ(CmdList_Count(record), 0);
    }
}
