// The ways into the machines: scripted orders into the machine of their
// actors' team, the per-tick step on the game tick, the machine of a new
// team made through the game information's hook, and datagram addresses.
#include <cstring>
#include <string>

#include "control/command/net_commands.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_globals.h"
#include "tests/netgame/machine_fixture.h"

namespace machine_test {
namespace {

using Routes = MachineWorld;

TEST_F(Routes, ScriptedOrdersForBothTeamsReachBoth) {
    OrderedUnit* mine = Add_Unit(0, 100, 100);
    OrderedUnit* theirs = Add_Unit(1, 300, 100);
    GameTick = 20;
    for (OrderedUnit* u : {mine, theirs}) {
        Cmd c{};
        c.code = 6001;
        c.executeTick = 21;
        c.team = 7;  // overwritten with the actor's machine
        c.unit = Index_Of(u);
        ASSERT_EQ(Queue_Team_Commands(&c, 1), 1);
    }
    EXPECT_NE(m0->Queue()->Peek(), nullptr);
    EXPECT_NE(m1->Queue()->Peek(), nullptr);
    Network_Hooks.machinesProcessCommands();
    EXPECT_TRUE(mine->orders.empty());
    GameTick = 21;
    Network_Hooks.machinesProcessCommands();
    ASSERT_EQ(mine->orders.size(), 1u);
    ASSERT_EQ(theirs->orders.size(), 1u);
    EXPECT_EQ(mine->orders[0].cmd.team, 0);
    EXPECT_EQ(theirs->orders[0].cmd.team, 1);
    EXPECT_TRUE(g_reports.empty());
    GameTick = 0;
}

TEST_F(Routes, ScriptedOrdersWithoutAnActorOrMachineAreRefused) {
    Cmd c{};
    c.code = 6001;
    c.unit = 300;
    EXPECT_EQ(Queue_Team_Commands(&c, 1), 0);
    c.unit = Index_Of(Add_Unit(5, 100, 100));  // a team without a machine
    EXPECT_EQ(Queue_Team_Commands(&c, 1), 0);
    EXPECT_EQ(Queue_Team_Commands(&c, 0), 0);
    EXPECT_EQ(Queue_Team_Commands(&c, 33), 0);
}

// A script or a computer player may name a target that is gone or was
// never there: the order is dropped when it comes due, the rest run.
TEST_F(Routes, ScriptedOrdersNamingAMissingTargetAreDroppedWhenDue) {
    OrderedUnit* mine = Add_Unit(0, 100, 100);
    OrderedUnit* gone = Add_Unit(0, 140, 100);
    const i32 freed = Index_Of(gone);
    units.pop_back();  // its index is free again
    GameTick = 1;
    for (i32 target : {freed, 40000, -1, Index_Of(mine)}) {
        Cmd c{};
        c.code = 2001;  // names its target in the first parameter
        c.executeTick = 2;
        c.unit = Index_Of(mine);
        c.param1 = target;
        ASSERT_EQ(Queue_Team_Commands(&c, 1), 1);
    }
    GameTick = 2;
    Network_Hooks.machinesProcessCommands();
    ASSERT_EQ(mine->orders.size(), 1u);
    EXPECT_EQ(mine->orders[0].cmd.param1, Index_Of(mine));
    GameTick = 0;
}

// A script that floods one tick fills its team's machine: the rest of its
// orders are refused, not a fatal stop, and the queued ones still run.
TEST_F(Routes, ScriptedOrdersBeyondAFullQueueAreRefused) {
    OrderedUnit* mine = Add_Unit(0, 100, 100);
    Cmd c{};
    c.code = 6001;
    c.executeTick = 1;
    c.unit = Index_Of(mine);
    i32 queued = 0;
    for (i32 i = 0; i < 400; ++i) queued += Queue_Team_Commands(&c, 1);
    EXPECT_EQ(queued, 299);
    EXPECT_TRUE(m0->Queue()->full);
    GameTick = 1;
    Network_Hooks.machinesProcessCommands();
    EXPECT_EQ(mine->orders.size(), 299u);
    GameTick = 0;
}

TEST_F(Routes, TheIssuingPathQueuesIntoTheNamedMachine) {
    OrderedUnit* u = Add_Unit(1, 100, 100);
    std::string list = List(1, 6001, {static_cast<u16>(Index_Of(u))}, 3).str();
    list.resize(CMD_LIST_ROOM, '\0');
    Queue_Net_Command(1, reinterpret_cast<const u8*>(list.data()));
    ASSERT_NE(m1->Queue()->Peek(), nullptr);
    EXPECT_EQ(m0->Queue()->Peek(), nullptr);
}

TEST_F(Routes, ANewTeamsMachineIsMadeAndRegisteredThroughTheHook) {
    GameInfoManager* g = GetGameInfoManager();
    MakeTeamInfo slot{};
    slot.teamNumber = 2;
    slot.computer = 1;
    Machine* m = Game_Info_Hooks.createMachine(&slot);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(g->machineCount, 3);
    EXPECT_EQ(g->machines[2], m);
    EXPECT_EQ(m->Number(), 2);
    EXPECT_EQ(m->IsInactive(), 1);
    EXPECT_EQ(g->localMachine, m0);
    EXPECT_EQ(static_cast<NetMachine*>(m)->FrameCount(), 2u);

    // A network game's machine takes the datagram address of the slot's two
    // address parts, or no message of the battle would reach it.
    Machine_Hooks.currentTransport = [] { return 3; };
    slot.teamNumber = 3;
    slot.computer = 0;
    const u8 address[4] = {127, 0, 0, 9};
    std::memcpy(slot.address1, address, 4);
    auto* human = static_cast<NetMachine*>(Game_Info_Hooks.createMachine(&slot));
    ASSERT_NE(human, nullptr);
    const u8 tcp[16] = {2, 0, 0x17, 0xE0, 127, 0, 0, 9};
    EXPECT_EQ(std::string(reinterpret_cast<char*>(human->address), 16),
              std::string(reinterpret_cast<const char*>(tcp), 16));
}

TEST_F(Routes, DatagramAddressesFollowTheTransport) {
    static i32 transport;
    Machine_Hooks.currentTransport = [] { return transport; };
    const u8 node[6] = {1, 2, 3, 4, 5, 6};
    transport = 3;
    m1->SetAddress(0x0100007F, node);
    const u8 tcp[16] = {2, 0, 0x17, 0xE0, 0x7F, 0, 0, 1};
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m1->address), 16),
              std::string(reinterpret_cast<const char*>(tcp), 16));
    transport = 4;
    m1->SetAddress(0xAABBCCDD, node);
    const u8 ipx[16] = {6, 0, 0, 0, 0xDD, 0xCC, 0xBB, 0xAA, 1, 2, 3, 4, 5, 6, 0xC0, 0x12};
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m1->address), 16),
              std::string(reinterpret_cast<const char*>(ipx), 16));
    transport = 1;
    m1->SetAddress(0, node);
    EXPECT_EQ(m1->address[0], 6);  // unchanged
}

}  // namespace
}  // namespace machine_test
