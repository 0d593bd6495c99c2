// Changes of kind and researches of the demo battle given through the
// command lists: an interrupted change of a structure gives back what it
// was paid and leaves its team's limit counters as they were; a centre with
// every assignment place taken still trades ki for ore; a mobile centre
// whose command centre would stand over its neighbour is refused before
// anything is paid or changed, and one whose footprint is taken while it
// changes stays what it was; a mobile centre that becomes a command centre
// tests the player's pending placement again at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "control/command/command_queue.h"
#include "control/place/build_orders.h"
#include "control/place/place_cursor.h"
#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/placement_record.h"
#include "tests/sim/wire_lists.h"
#include "tools/demo/demo_ai_kinds.h"
#include "tools/demo/demo_defs.h"
#include "units/build/build_bits.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"
#include "world/map/map.h"

namespace {

using control_battle::Run_For;
using wire_lists::Order;

constexpr i32 TEAM = 0;
constexpr i32 OTHER_TEAM = 1;
constexpr i32 STOP = 6012;
constexpr i32 RESEARCH = 5002;
constexpr i32 MCC = 1127;
constexpr i32 COMMAND_CENTER = 1555;
constexpr u32 CHANGE_TICKS = 900;

enum class Blocker { NONE, BEFORE, WHILE_CHANGING };

class ChangeKindRoom : public DemoBattleFixture {
  protected:
    std::string Change_Mcc(Blocker blocker);
};

// The team's purse and limit counters, as they are read.
std::string Team_State() {
    const TeamRecord* t = Team_At(TEAM);
    std::string s =
        "ki " + std::to_string(t->GetKi()) + " ore " + std::to_string(t->GetOre()) + " limits";
    for (TeamLimit l : {LIMIT_POPULATION_USED, LIMIT_LARGE_USED, LIMIT_LARGE_CAPACITY,
                        LIMIT_POPULATION_CAPACITY, LIMIT_TOWERS_USED, LIMIT_TOWER_CAPACITY})
        s += " " + std::to_string(t->GetLimit(l));
    return s;
}

// An order queued through its team's machine as the player's orders are,
// and the tick it runs on.
void Give(Sim_Battle& battle, Cmd c) {
    c.executeTick = static_cast<i32>(GameTick) + 2;
    const std::vector<Cmd> orders{c};
    std::size_t next = 0;
    battle.Tick(orders, &next);
    Run_For(battle, 1);
}

TEST_F(ChangeKindRoom, AnInterruptedStructureChangeLeavesTheLimitCountsAsTheyWere) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 3);
        const i32 centre = Demo_Unit_Index(Demo_Tribes()[TEAM].commandCentre, TEAM);
        const std::string before = Team_State();
        Give(battle, Order(ORDER_CHANGE, centre, Demo_Tribes()[TEAM].housing));
        Run_For(battle, 30);
        const bool changing = InstTbl[centre]->TestEffect(BIT_CHANGING, 0) != 0;
        Give(battle, Order(STOP, centre));
        Run_For(battle, 30);
        std::printf("changing %d kind %d same %d\n", changing, InstTbl[centre]->ID(),
                    Team_State() == before);
        if (Team_State() != before) std::printf("%s\n%s\n", before.c_str(), Team_State().c_str());
    });
    EXPECT_EQ(out, "changing 1 kind 1515 same 1\n");
}

// The trade records nothing on the unit: eight recorded upgrades leave it
// free to run.
TEST_F(ChangeKindRoom, ACentreWithEveryPlaceRecordedStillTrades) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 3);
        wire_lists::Count_Reports();
        const i32 centre = Demo_Unit_Index(Demo_Tribes()[TEAM].commandCentre, TEAM);
        for (i32 i = 0; i < MAX_ASSIGNMENTS; ++i)
            InstTbl[centre]->UpdateAssignmentInfo(DEMO_AI_FIRST_RESEARCH + i);
        const i32 ki = Team_At(TEAM)->GetKi();
        const i32 ore = Team_At(TEAM)->GetOre();
        Give(battle, Order(RESEARCH, centre, DEMO_KI_TRADE));
        Run_For(battle, 5);
        std::printf("trading %d ", InstTbl[centre]->TestEffect(BIT_RESEARCHING, 0) != 0);
        Run_For(battle, DEMO_KI_TRADE_SECONDS * 30 + 100);
        std::printf("ki %d ore %d reports %d\n", Team_At(TEAM)->GetKi() - ki,
                    Team_At(TEAM)->GetOre() - ore, wire_lists::Reports());
    });
    EXPECT_EQ(out, "trading 1 ki -200 ore 100 reports 0\n");
}

// When the other team's housing stands in the way of the command centre a
// mobile centre of the team changes into (before the change or once it
// runs, or never): the mobile centre's kind, whether it stands on the map
// and takes commands, and whether its team's purse and limit counters
// moved, CHANGE_TICKS after the change was ordered. The demo's structures
// take no room in the path grid: both are given a footprint of 2 x 2 cells.
std::string ChangeKindRoom::Change_Mcc(Blocker blocker) {
    return In_Battle([=](Sim_Battle& battle) {
        const i32 housing = Demo_Tribes()[TEAM].housing;
        placement_record::Set_Footprint(COMMAND_CENTER, 2, 2);
        placement_record::Set_Footprint(housing, 2, 2);
        Run_For(battle, 3);
        Unit* mcc = control_battle::Spawn(MCC, TEAM);
        i16 at[3];
        mcc->GetPosition(at);
        auto block = [&] {
            if (!CreateUnit(-1, housing, Pack_XY(at[0] + 16, at[1] + 16), at[2], OTHER_TEAM))
                std::_Exit(6);
        };
        if (blocker == Blocker::BEFORE) block();
        Run_For(battle, 3);
        const std::string before = Team_State();
        Give(battle, Order(ORDER_CHANGE, mcc->InstanceIndex(), COMMAND_CENTER));
        Run_For(battle, 10);
        if (blocker == Blocker::WHILE_CHANGING) block();
        Run_For(battle, CHANGE_TICKS);
        std::printf("kind %d placed %d ready %d same %d\n", mcc->ID(), mcc->IsInserted(),
                    mcc->IsSelected(), Team_State() == before);
    });
}

TEST_F(ChangeKindRoom, AMobileCentreChangesOnlyWhereItsCommandCentreHasRoom) {
    EXPECT_EQ(Change_Mcc(Blocker::NONE), "kind 1555 placed 1 ready 1 same 0\n");
    EXPECT_EQ(Change_Mcc(Blocker::BEFORE), "kind 1127 placed 1 ready 1 same 1\n");
    EXPECT_EQ(Change_Mcc(Blocker::WHILE_CHANGING), "kind 1127 placed 1 ready 1 same 1\n");
}

// The player places a housing beyond the temple's reach, where a mobile
// centre of the team stands: the ghost is refused until the mobile centre
// becomes a command centre, then allowed without the mouse moving.
TEST_F(ChangeKindRoom, ANewCommandCentreTestsThePendingPlacementAgain) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 3);
        K2Object* temple = Demo_Unit(Demo_Tribes()[TEAM].commandCentre, TEAM);
        i16 at[3];
        temple->GetPosition(at);
        Unit* mcc = CreateUnit(-1, MCC, Pack_XY(at[0] + 450, at[1]), at[2], TEAM);
        if (!mcc) std::_Exit(5);
        Run_For(battle, 3);
        i16 m[3];
        mcc->GetPosition(m);
        MapPointX = m[0];
        MapPointY = m[1] + 120;
        const i32 worker = Demo_Unit_Index(Demo_Tribes()[TEAM].worker, TEAM);
        StartStructurePlacement(worker, Demo_Tribes()[TEAM].housing);
        std::printf("before %d ", Place_Cursor.result != 0);
        Give(battle, Order(ORDER_CHANGE, mcc->InstanceIndex(), COMMAND_CENTER));
        Run_For(battle, CHANGE_TICKS);
        std::printf("kind %d after %d\n", mcc->ID(), Place_Cursor.result != 0);
    });
    EXPECT_EQ(out, "before 0 kind 1555 after 1\n");
}

}  // namespace
