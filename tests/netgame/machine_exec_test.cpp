// Running received lists: a good one reaches its units by delivery kind; a
// forged or broken one is refused (its sender reported) or, for a unit the
// sender may not command, skipped, and the game is left as it was.
#include "control/command/command_queue.h"
#include "core/defs/le_bytes.h"
#include "tests/netgame/machine_fixture.h"

namespace machine_test {
namespace {

class Execute : public MachineWorld {
  protected:
    void SetUp() override {
        MachineWorld::SetUp();
        own = Add_Unit(1, 100, 100);
        own2 = Add_Unit(1, 140, 100);
        foreign = Add_Unit(0, 300, 100);
        rock = Add_Rock(200, 150);
        a = static_cast<u16>(Index_Of(own));
        b = static_cast<u16>(Index_Of(own2));
    }
    OrderedUnit* own = nullptr;
    OrderedUnit* own2 = nullptr;
    OrderedUnit* foreign = nullptr;
    cmd_test::Rock* rock = nullptr;
    u16 a = 0, b = 0;
};

TEST_F(Execute, AGoodListReachesEachActorByItsDeliveryKind) {
    Receive_And_Run(1, List(1, 6001, {a, b}, 5, "", 0).str(), 5);
    Receive_And_Run(1, List(1, 6002, {a}, 6, "", 1).str(), 6);
    Receive_And_Run(1, List(1, 6003, {b}, 7, "", 2).str(), 7);
    ASSERT_EQ(own->orders.size(), 2u);
    EXPECT_EQ(own->orders[0].how, 'S');
    EXPECT_EQ(own->orders[1].how, 'A');
    ASSERT_EQ(own2->orders.size(), 2u);
    EXPECT_EQ(own2->orders[1].how, 'P');
    EXPECT_EQ(own2->orders[1].cmd.team, 1);
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(Execute, ForgedListsChangeNothing) {
    const u16 t = static_cast<u16>(Index_Of(Add_Unit(1, 250, 120)));
    OrderedUnit* gone = Add_Unit(1, 260, 120);
    const u16 freed = static_cast<u16>(Index_Of(gone));
    units.pop_back();  // its index is free again

    const std::string xyz = Le16(100) + Le16(80) + Le16(0);
    CmdListRecord tooMany = List(1, 6001, std::vector<u16>(33, a), 5);
    struct Case {
        const char* what;
        std::string list;
        i32 cut;        // bytes missing from the block
        bool reported;  // refused with a report, else skipped quietly
    };
    const Case cases[] = {
        {"another machine's issuer byte", List(0, 6001, {a}, 5).str(), 0, true},
        {"another team's unit", List(1, 6001, {static_cast<u16>(Index_Of(foreign))}, 5).str(), 0,
         false},
        {"index 16384", List(1, 6001, {16384}, 5).str(), 0, true},
        {"index 65535", List(1, 6001, {65535}, 5).str(), 0, true},
        {"a non-unit actor", List(1, 6001, {static_cast<u16>(Index_Of(rock))}, 5).str(), 0, true},
        {"33 commands", tooMany.str(), 0, true},
        {"one byte short", List(1, 3000, {a}, 5, xyz).str(), 1, true},
        {"kind 7", List(1, 6001, {a}, 5, "", 7).str(), 0, true},
        {"category 13", List(1, 13001, {a}, 5).str(), 0, true},
        {"4013 with a freed target", List(1, 4013, {a}, 5, Le16(freed)).str(), 0, true},
        {"4013 with a target outside the table", List(1, 4013, {a}, 5, Le16(40000)).str(), 0, true},
        {"an off-map destination", List(1, 3000, {a, b}, 5, Le16(5000) + Le16(80) + Le16(0)).str(),
         0, true},
        {"a negative destination", List(1, 3000, {a}, 5, Le16(-4) + Le16(80) + Le16(0)).str(), 0,
         true},
        {"an unknown definition in 1001", Single(1, 1001, 5, Le32(1777) + xyz).str(), 0, true},
        {"a team outside the game in 11002",
         Single(1, 11002, 5, Le32(7) + Le16(5) + Le16(0) + Le16(0) + xyz).str(), 0, true},
        {"a code of category 11 naming no unit",
         Single(1, 11513, 5, Le32(100000) + Le16(0) + Le16(0) + Le16(0) + xyz).str(), 0, false},
        {"a target outside the table", List(1, 2001, {a}, 5, Le16(t + 30000) + Le32(0)).str(), 0,
         true},
    };
    u32 frame = 5;
    for (const Case& c : cases) {
        g_reports.clear();
        const u64 before = State_Hash();
        std::string list = c.list;
        // Every case runs at a frame of its own, with the tick of its list.
        Poke_I32(list.data() + CMD_LIST_TICK, static_cast<i32>(frame));
        Receive_And_Run(1, list, frame, c.cut);
        EXPECT_EQ(State_Hash(), before) << c.what;
        EXPECT_EQ(g_reports.size(), c.reported ? 1u : 0u) << c.what;
        if (!g_reports.empty()) EXPECT_EQ(g_reports[0].first, 1) << c.what;
        EXPECT_EQ(m1->Queue()->Peek(), nullptr) << c.what;
        ++frame;
    }
    // And the world still takes good lists.
    Receive_And_Run(1, List(1, 6001, {a}, static_cast<i32>(frame)).str(), frame);
    EXPECT_EQ(own->orders.size(), 1u);
}

TEST_F(Execute, ARefusedListInABlockLeavesTheListsAfterIt) {
    std::string bad = List(1, 6001, std::vector<u16>(33, a), 5).str();
    std::string good = List(1, 6002, {a}, 5).str();
    std::string payload = std::string(1, '\2') + bad + good;
    Queue_Net_Command_Batch(1, reinterpret_cast<const u8*>(payload.data()),
                            static_cast<i32>(payload.size()));
    GameTick = 5;
    Machines_SetClosedFrames(5);
    Machines_ProcessCommands();
    ASSERT_EQ(own->orders.size(), 1u);
    EXPECT_EQ(own->orders[0].cmd.code, 6002);
    EXPECT_EQ(g_reports.size(), 1u);
}

TEST_F(Execute, AListDueBeforeTheMachinesFrameIsDroppedOnArrival) {
    GameTick = 9;
    Machines_SetClosedFrames(9);
    std::string payload = std::string(1, '\1') + List(1, 6001, {a}, 8).str();
    Queue_Net_Command_Batch(1, reinterpret_cast<const u8*>(payload.data()),
                            static_cast<i32>(payload.size()));
    EXPECT_EQ(m1->Queue()->Peek(), nullptr);
    EXPECT_EQ(g_reports.size(), 1u);
}

TEST_F(Execute, AListDueBeforeTheOneAheadOfItIsDroppedOnArrival) {
    // A void list between them hides nothing.
    std::string payload = std::string(1, '\3') + List(1, 6001, {a}, 11).str() +
                          List(1, CMD_LIST_VOID_CODE, {}, 12).str() + List(1, 6002, {a}, 10).str();
    Queue_Net_Command_Batch(1, reinterpret_cast<const u8*>(payload.data()),
                            static_cast<i32>(payload.size()));
    EXPECT_EQ(g_reports.size(), 1u);
    for (u32 frame : {10u, 11u}) {
        GameTick = frame;
        Machines_SetClosedFrames(frame);
        Machines_ProcessCommands();
    }
    ASSERT_EQ(own->orders.size(), 1u);
    EXPECT_EQ(own->orders[0].cmd.code, 6001);
}

TEST_F(Execute, AFloodOfListsFillsTheQueueAndTheRestIsRefused) {
    std::string payload(1, '\xFF');
    for (i32 i = 0; i < 255; ++i) payload += List(1, 6001, {a}, 5).str();
    for (i32 block = 0; block < 2; ++block)
        Queue_Net_Command_Batch(1, reinterpret_cast<const u8*>(payload.data()),
                                static_cast<i32>(payload.size()));
    EXPECT_EQ(m1->Queue()->full, 1);
    EXPECT_EQ(g_reports.size(), 2u * 255 - 299);
    GameTick = 5;
    Machines_SetClosedFrames(5);
    Machines_ProcessCommands();
    EXPECT_EQ(own->orders.size(), 299u);
}

TEST_F(Execute, SharedControlLetsAnAlliedHumanTeamCommand) {
    struct Allied : StubTeam {
        using StubTeam::StubTeam;
        i32 IsAllied(i32) const override { return 1; }
    };
    GameInfoManager* g = GetGameInfoManager();
    delete g->teams[0];
    delete g->teams[1];
    g->teams[0] = new Allied(0, 0);
    g->teams[1] = new Allied(1, 0);
    const std::string list = List(1, 6001, {static_cast<u16>(Index_Of(foreign))}, 5).str();
    Receive_And_Run(1, list, 5);
    EXPECT_TRUE(foreign->orders.empty());  // not the shared-control mode
    g->subType = 2;
    std::string again = list;
    Poke_I32(again.data() + CMD_LIST_TICK, 6);
    Receive_And_Run(1, again, 6);
    EXPECT_EQ(foreign->orders.size(), 1u);
}

// No producing unit exists in the game yet, so a recording one stands in:
// only the sender's own structure takes the production orders.
TEST_F(Execute, ProductionOrdersReachOnlyTheSendersOwnUnits) {
    struct Producing : OrderedUnit {
        using OrderedUnit::OrderedUnit;
        i32 ProducerMake(i32 kind) override { return Keep('M', kind); }
        i32 ProducerCancel(i32 kind) override { return Keep('C', kind); }
        i32 Keep(char how, i32 kind) {
            Cmd c{};
            c.param1 = kind;
            return OrderedUnit::Keep(how, &c);
        }
    };
    units.push_back(std::make_unique<Producing>(1001, 120, 160, 1));
    auto* mine = static_cast<Producing*>(units.back().get());
    units.push_back(std::make_unique<Producing>(1001, 320, 160, 0));
    auto* theirs = static_cast<Producing*>(units.back().get());
    i32 frame = 5;
    for (i32 code : {5008, 5009})
        for (Producing* u : {mine, theirs}) {
            const u16 at = static_cast<u16>(Index_Of(u));
            Receive_And_Run(1, List(1, code, {at}, frame, Le32(1042)).str(),
                            static_cast<u32>(frame));
            ++frame;
        }
    ASSERT_EQ(mine->orders.size(), 2u);
    EXPECT_EQ(mine->orders[0].how, 'M');
    EXPECT_EQ(mine->orders[1].how, 'C');
    EXPECT_EQ(mine->orders[1].cmd.param1, 1042);
    EXPECT_TRUE(theirs->orders.empty());
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(Execute, ADuelRequestForTheLocalMachineReachesTheRing) {
    gCommandQueue.Reset(1);
    gCommandQueue.Open();
    i32 partner = -1;
    static i32* sink;
    sink = &partner;
    Machine_Hooks.setTransferPartner = [](i32 m) { *sink = m; };
    const std::string tail = Le32(0) + Le16(1) + Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le16(0);
    Receive_And_Run(1, Single(1, 11001, 5, tail).str(), 5);
    UserCmd* c = gCommandQueue.Pop();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->code, UC_DUEL_REQUEST);
    EXPECT_EQ(c->param, 0);
    EXPECT_EQ(partner, 1);
    gCommandQueue.Reset(1);
}

}  // namespace
}  // namespace machine_test
