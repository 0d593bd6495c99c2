// Issuing the selection's commands: grouping by code, delivery kind, the
// filter of valid commands, control, network sending and refusals.
#include "control/select/issue_commands.h"

#include <cstring>

#include "control/command/cmd_list.h"
#include "control/command/net_commands.h"
#include "core/shell/shell_globals.h"
#include "engine/memory/heap.h"
#include "tests/control/select_fixture.h"

namespace select_test {
namespace {

// Checks how pending commands of the selected units become packed command lists. Give fills
// Unit_Control.pending, FilterUserCmdAndIssue filters and groups those entries, and
// IssuePlayerCommand is tried as the direct route for a single command. The queue hook copies each
// resulting list into a Queued entry, and the send hook counts the lists in each network message
// and returns a result the test chooses. Messages, sounds and effects go to the shared g_log.
struct Queued {
    i32 machine;
    std::vector<u8> list;
};
std::vector<Queued> g_queued;
std::vector<i32> g_sent;  // lists per message
// What the send hook answers; 0 plays a failed network send, after which nothing may be queued.
i32 g_sendResult = 1;

class Issuing : public SelectEnv {
  protected:
    void SetUp() override {
        SelectEnv::SetUp();
        g_queued.clear();
        g_sent.clear();
        g_sendResult = 1;
        // With the tick at 40, lists are expected to be stamped 41.
        GameTick = 40;
        Net_Command_Hooks.queueNetCommand = [](i32 machine, const u8* list) {
            // Copies exactly the packet's bytes, so a test can inspect the list after the issuing
            // call has returned.
            g_queued.push_back({machine, std::vector<u8>(list, list + Cmd_PacketSize(list))});
        };
        Net_Command_Hooks.sendCommandLists = [](const u8*, i32 n) {
            g_sent.push_back(n);
            return g_sendResult;
        };
        Unit_Control_Hooks.showMessageById = [](i32 id) {
            g_log.push_back("message " + std::to_string(id));
        };
    }
    void TearDown() override {
        Net_Command_Hooks = {};
        GameTick = 0;
        SelectEnv::TearDown();
    }
    // Selects the units and gives slot i the pending command code[i].
    void Give(const std::vector<Piece*>& units, const std::vector<i32>& codes) {
        // Everyone joins first, then each unit's slot is looked up, because the pending array is
        // indexed by selection slot and not by position in the vector.
        for (Piece* u : units) u->JoinSelection();
        for (std::size_t i = 0; i < codes.size(); ++i) {
            i32 slot = 0;
            ASSERT_EQ(FindInSelection(units[i], &slot), 1);
            // 500, 400 is the destination that the move test compares with a unit's current order.
            Unit_Control.pending[slot] =
                Cmd{2, 0, codes[i], 9, units[i]->InstanceIndex(), 0, 0, 0, 500, 400, 0};
        }
    }
    std::vector<Piece*> Squad(i32 n, i32 team = 0) {
        std::vector<Piece*> out;
        for (i32 i = 0; i < n; ++i) out.push_back(Add(1001, 100 + 5 * i, 100, team));
        return out;
    }
    // Reads the actor indexes, stored from byte 11 as two bytes each, low byte first. Bytes 0x2C,
    // 0x01 give 0x2C | 0x01 << 8 = 300; the shift binds tighter than the or.
    static std::vector<i32> Actors(const Queued& q) {
        std::vector<i32> out;
        for (i32 i = 0; i < CmdList_Count(q.list.data()); ++i)
            out.push_back(q.list[11 + 2 * i] | q.list[12 + 2 * i] << 8);
        return out;
    }
    static std::vector<i32> Indexes(const std::vector<Piece*>& units) {
        std::vector<i32> out;
        for (Piece* u : units) out.push_back(u->InstanceIndex());
        return out;
    }
    // Only a network game passes the lists through sendCommandLists; a skirmish queues them
    // directly.
    static void Network(bool on) {
        GetGameInfoManager()->gameType = on ? GAME_NETWORK : GAME_SKIRMISH;
    }
};

TEST_F(Issuing, ThirtyTwoUnitsOneCommandMakeOneList) {
    auto units = Squad(32);
    Give(units, std::vector<i32>(32, 3000));
    FilterUserCmdAndIssue();
    ASSERT_EQ(g_queued.size(), 1u);
    const u8* list = g_queued[0].list.data();
    EXPECT_EQ(g_queued[0].machine, 0);
    EXPECT_EQ(CmdList_Code(list), 3000);
    EXPECT_EQ(CmdList_Issuer(list), 0);  // the local machine, whatever was written
    EXPECT_EQ(CmdList_Tick(list), 41);   // single player: the next tick
    EXPECT_EQ(list[CMD_LIST_KIND], 0);
    EXPECT_EQ(Actors(g_queued[0]), Indexes(units));
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(Issuing, CodesMakeListsInOrderOfFirstOccurrence) {
    auto units = Squad(6);
    // The last unit's code 0 means no command, so six units give three lists: 5001 for units 0 and
    // 2, 3000 for units 1 and 4, 6000 for unit 3.
    Give(units, {5001, 3000, 5001, 6000, 3000, 0});
    Network(true);
    FilterUserCmdAndIssue();
    ASSERT_EQ(g_queued.size(), 3u);
    EXPECT_EQ(g_sent, std::vector<i32>{3});  // one message of three lists
    EXPECT_EQ(CmdList_Code(g_queued[0].list.data()), 5001);
    EXPECT_EQ(CmdList_Code(g_queued[1].list.data()), 3000);
    EXPECT_EQ(CmdList_Code(g_queued[2].list.data()), 6000);
    EXPECT_EQ(Actors(g_queued[0]), (Indexes({units[0], units[2]})));
    EXPECT_EQ(Actors(g_queued[1]), (Indexes({units[1], units[4]})));
}

TEST_F(Issuing, ShiftAppendsWithoutItReplaces) {
    auto units = Squad(2);
    Give(units, {3000, 3000});
    Key(KEY_LSHIFT, true);
    FilterUserCmdAndIssue();
    Key(KEY_LSHIFT, false);
    // Issuing leaves the pending commands in place, so the same selection can be issued again, now
    // without shift.
    FilterUserCmdAndIssue();
    ASSERT_EQ(g_queued.size(), 2u);
    EXPECT_EQ(g_queued[0].list[CMD_LIST_KIND], 1);
    EXPECT_EQ(g_queued[1].list[CMD_LIST_KIND], 0);
}

TEST_F(Issuing, MoveToTheCurrentDestinationIsDroppedForThatUnitOnly) {
    auto units = Squad(3);
    Give(units, {3000, 3000, 3000});
    units[1]->order = Cmd{0, 1, 3000, 0, units[1]->InstanceIndex(), 0, 0, 0, 500, 400, 0};
    // One step away from the commanded destination, 401 against 400, is enough to keep the move.
    units[2]->order = Cmd{0, 1, 3000, 0, units[2]->InstanceIndex(), 0, 0, 0, 500, 401, 0};
    FilterUserCmdAndIssue();
    ASSERT_EQ(g_queued.size(), 1u);
    EXPECT_EQ(Actors(g_queued[0]), (Indexes({units[0], units[2]})));
    // Every unit already going there: nothing is issued.
    g_queued.clear();
    // The copied order names units[1] as its actor for all three; the filter still drops them.
    for (Piece* u : units) u->order = units[1]->order;
    FilterUserCmdAndIssue();
    EXPECT_TRUE(g_queued.empty());
}

// Units the local player may not command take only the exempt codes.
TEST_F(Issuing, ForeignUnitsTakeOnlyExemptCodes) {
    auto own = Squad(1);
    auto foreign = Squad(2, 1);
    Piece* charmed = Add(1001, 300, 100, 1);
    charmed->effects2 = 0x8000;  // answers to whoever holds it
    foreign[0]->JoinSelection();
    foreign[1]->JoinSelection();
    own[0]->JoinSelection();
    charmed->JoinSelection();
    // The first 3000 is dropped with its foreign unit and does not reserve a place, so 6001 makes
    // the first list and the 3000 of the remaining two units the second.
    Give({foreign[0], foreign[1], own[0], charmed}, {3000, 6001, 3000, 3000});
    FilterUserCmdAndIssue();
    ASSERT_EQ(g_queued.size(), 2u);
    EXPECT_EQ(CmdList_Code(g_queued[0].list.data()), 6001);
    EXPECT_EQ(Actors(g_queued[0]), Indexes({foreign[1]}));
    EXPECT_EQ(Actors(g_queued[1]), (Indexes({own[0], charmed})));
}

TEST_F(Issuing, RefusalsIssueNothing) {
    auto units = Squad(2);
    Give(units, {3000, 3000});
    struct Case {
        const char* name;
        void (*prepare)();
        const char* message;
    };
    // Static so that the captureless prepare functions can reach it.
    static std::vector<MemHandle> blocks;
    const Case cases[] = {
        {"defeated local team", [] { Team_(0)->defeated = true; }, nullptr},
        {"fewer than 10000 free heap blocks",
         [] {
             // Uses up handles with tiny blocks until the free count falls just below the limit.
             // They stay allocated through both issuing calls and are freed at the end of the
             // case.
             while (Mem_Get_Handle_Count() - Mem_Get_Used_Blocks() >= ISSUE_MIN_FREE_BLOCKS)
                 blocks.push_back(Alloc_Mem(8));
         },
         "message 28003"},
        {"network send fails",
         [] {
             Network(true);
             g_sendResult = 0;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        c.prepare();
        FilterUserCmdAndIssue();
        Cmd one{0, 0, 6000, 0, units[0]->InstanceIndex(), 0, 0, 0, 0, 0, 0};
        // Both routes must refuse on the same conditions, which is why a message is expected
        // twice. A null message means the log is not checked.
        IssuePlayerCommand(&one, 1);
        EXPECT_TRUE(g_queued.empty());
        if (c.message) EXPECT_EQ(Count_Of(c.message), 2);
        // Undoes every preparation whichever case ran, so that each case fails for its own reason
        // alone.
        Team_(0)->defeated = false;
        for (MemHandle h : blocks) Free_Handle(h);
        blocks.clear();
        Network(false);
        g_sendResult = 1;
    }
    // With the heap back, the same commands go out.
    FilterUserCmdAndIssue();
    EXPECT_EQ(g_queued.size(), 1u);
}

TEST_F(Issuing, SingleCommandGoesOutAsOneList) {
    auto units = Squad(1);
    Cmd one{2, 0, 6000, 7, units[0]->InstanceIndex(), 0, 0, 0, 0, 0, 0};
    one.executeTick = Net_Get_Execute_Frame();
    ASSERT_EQ(IssuePlayerCommand(&one, 1), 1);
    ASSERT_EQ(g_queued.size(), 1u);
    EXPECT_EQ(CmdList_Issuer(g_queued[0].list.data()), 0);
    EXPECT_EQ(CmdList_Tick(g_queued[0].list.data()), 41);
    // 11 bytes ahead of the actors plus one two-byte actor index.
    EXPECT_EQ(Cmd_PacketSize(g_queued[0].list.data()), 13);
    // A removed actor leaves nothing to issue.
    units[0]->SetLifeState(1);
    EXPECT_EQ(IssuePlayerCommand(&one, 1), 0);
    EXPECT_EQ(g_queued.size(), 1u);
}

TEST_F(Issuing, AcknowledgeAndMarkTheTarget) {
    static K2Object* marked = nullptr;
    Unit_Control_Hooks.panelShowsKind = [] { return 1; };
    Unit_Control_Hooks.orderSound = [](K2Object*) { return 301; };
    Unit_Control_Hooks.startTextureAnim = [](K2Object* t, i32 effect, i32 registered) {
        marked = t;
        g_log.push_back("texture " + std::to_string(effect) + " " + std::to_string(registered));
    };
    auto units = Squad(2);
    Piece* target = Add(1002, 300, 100, 1);
    Give(units, {4001, 4001});
    // Give leaves param1 at 0, so the target is written afterwards, into every slot whether used
    // or not.
    for (Cmd& c : Unit_Control.pending) c.param1 = target->InstanceIndex();
    g_log.clear();
    FilterUserCmdAndIssue();
    // Two units are ordered but there is one sound and one effect: the acknowledgement belongs to
    // the order, not to each unit.
    EXPECT_EQ(g_log, (std::vector<std::string>{"sound 301", "texture 81 1"}));
    EXPECT_EQ(marked, target);
}

}  // namespace
}  // namespace select_test
