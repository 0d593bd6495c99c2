// A team's resources, reservations and limit counters: what joins and leaves
// moves the counters, production asks them, and tribute moves only what the
// giver still holds.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ai/team/team_alliance.h"
#include "ai/team/team_install.h"
#include "ai/team/team_tribute.h"
#include "control/command/cmd_list.h"
#include "control/command/net_commands.h"
#include "core/defs/definitions.h"
#include "core/object/cmd.h"
#include "core/shape/shape.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "tests/ai/team_fixture.h"
#include "tools/formats/def_row_writer.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/impact_hooks.h"

using namespace team_test;

namespace {

// A unit with a copied kind and a production queue reporting limit uses.
class Kin : public TeamThing {
  public:
    // The thing reports team 0 even when a test puts it into another team's base. The copied kind
    // stays apart from id, so a test can tell which of the two is counted.
    Kin(u16 kind, u16 copy = 0) : TeamThing(0), copy(copy) { id = kind; }
    i32 GetKindCopy() override { return copy; }
    i32 ProducerQueuedCost(i32* a, i32* b, i32* c) override {
        // Without a queue the outputs stay untouched, so a caller has to go by the return value
        // before it adds them up.
        if (!queued) return 0;
        *a = 1;
        *b = 2;
        *c = 3;
        return 1;
    }
    u16 copy;
    bool queued = false;
};

class TeamResources : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        // Teams appends the neutral team, so these slots become teams 0 and 1 and the neutral one
        // is team 2.
        Teams({Slot(0), Slot(2)});
        t = Team_At(0);
    }
    // Sets the kind's population value, which the limit counters and the limit check work with. A
    // failed ASSERT here leaves just this helper, not the test that called it.
    static void Population(i32 id, i32 value) {
        const DefRow row = Unit_Row(id, "U").i32_at(137, value);
        ASSERT_EQ(Create_Definition(id, row.str().data(), static_cast<i32>(row.str().size())), 1);
    }
    u16 Limit(TeamLimit which) const { return t->GetLimit(which); }
    TeamRecord* t = nullptr;
};

TEST_F(TeamResources, ResourcesAddSubtractAndMarkTheDisplay) {
    t->SetOre(100);
    // Cleared after SetOre, so that the mark seen below comes from SubOre. Taking 150 from 100
    // stops at 0.
    t->resourceDisplayDirty = 0;
    EXPECT_EQ(t->SubOre(150), 0);
    EXPECT_EQ(t->resourceDisplayDirty, 1);
    EXPECT_EQ(t->AddResources(5, -20, 30), 1);
    EXPECT_EQ(t->GetKi(), 205);
    EXPECT_EQ(t->GetOre(), -20);  // adding is not clamped
    EXPECT_EQ(t->GetFood(), 730);

    // The kinds 1, 2 and 3 are ki, ore and food. Each case goes on from the balance the one before
    // it left: ore -20 + 50 = 30, then food 730 - 30 = 700.
    struct Case {
        i32 kind, amount, ki, ore, food;
    } cases[] = {{1, 10, 215, -20, 730}, {2, 50, 215, 30, 730}, {3, -30, 215, 30, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Team_AddResourceByKind(0, c.kind, c.amount), 1);
        EXPECT_EQ(t->GetKi(), c.ki);
        EXPECT_EQ(t->GetOre(), c.ore);
        EXPECT_EQ(t->GetFood(), c.food);
    }
    // A team index that names no team is refused with 0, while a resource kind outside 1 to 3 is
    // fatal.
    EXPECT_EQ(Team_AddResourceByKind(7, 1, 10), 0);
    EXPECT_EQ(Team_AddResourceByKind(-1, 1, 10), 0);
    for (i32 kind : {0, 4})
        defs_test::Expect_Fatal([&] { Team_AddResourceByKind(0, kind, 1); }, 49835);
}

TEST_F(TeamResources, AReservationSpendsAndItsReleaseGivesBack) {
    t->SetKi(40);
    // 50 ki against 40 is refused as a whole: nothing is spent and the first slot keeps the id -1
    // that marks it free.
    EXPECT_EQ(t->ReserveResource(7, 50, 0, 0), 0);
    EXPECT_EQ(t->GetKi(), 40);
    EXPECT_EQ(t->reservations[0].id, -1);

    t->SetKi(60);
    EXPECT_EQ(t->ReserveResource(7, 50, 0, 0), 1);
    EXPECT_EQ(t->GetKi(), 10);
    EXPECT_EQ(t->ReleaseReservation(8), 0);
    // As -1 marks a free slot, releasing it must be refused and not match an empty entry.
    EXPECT_EQ(t->ReleaseReservation(-1), 0);
    EXPECT_EQ(t->ReleaseReservation(7), 1);
    EXPECT_EQ(t->GetKi(), 60);
    // The first release freed the slot, so a second one finds nothing and cannot pay the 50 ki
    // back twice.
    EXPECT_EQ(t->ReleaseReservation(7), 0);
    EXPECT_EQ(t->GetKi(), 60);
}

TEST_F(TeamResources, AFullTableRefusesWithoutSpendingAndFreedSlotsAreReused) {
    t->SetOre(1000);
    // Each reservation costs 1 ore, so the drop from 1000 to 970 shows that the table has 30
    // slots.
    for (i32 i = 0; i < TEAM_RESERVATIONS; ++i) ASSERT_EQ(t->ReserveResource(100 + i, 0, 1, 0), 1);
    EXPECT_EQ(t->GetOre(), 970);
    // There is ore enough, so it is the full table that refuses, and it does so before anything is
    // spent.
    EXPECT_EQ(t->ReserveResource(200, 0, 1, 0), 0);
    EXPECT_EQ(t->GetOre(), 970);
    // Ids from 100 on filled the slots in order, so 105 lies in slot 5. Its release brings the ore
    // to 971, and the new reservation of 4 takes the same slot and leaves 967.
    EXPECT_EQ(t->ReleaseReservation(105), 1);
    EXPECT_EQ(t->ReserveResource(200, 0, 4, 0), 1);
    EXPECT_EQ(t->reservations[5].id, 200);
    EXPECT_EQ(t->reservations[5].ore, 4);
    EXPECT_EQ(t->GetOre(), 967);
}

TEST_F(TeamResources, EachKindMovesItsOwnCounter) {
    // The second counter is one that has to stay at 0, except for kind 1515, which feeds two at
    // once: a delta of 10 adds 10 to the population capacity and 6 to the large capacity, a delta
    // of 5 adds 5 and 3.
    struct Case {
        i32 id, delta;
        TeamLimit counter;
        u16 value;
        TeamLimit second;
        u16 secondValue;
    } cases[] = {
        {1510, 4, LIMIT_LARGE_CAPACITY, 4, LIMIT_POPULATION_CAPACITY, 0},
        {1512, 4, LIMIT_LARGE_CAPACITY, 4, LIMIT_POPULATION_CAPACITY, 0},
        {1549, 3, LIMIT_TOWER_CAPACITY, 3, LIMIT_TOWERS_USED, 0},
        {1536, 2, LIMIT_TOWERS_USED, 2, LIMIT_TOWER_CAPACITY, 0},
        {1546, 2, LIMIT_TOWERS_USED, 2, LIMIT_TOWER_CAPACITY, 0},
        {1515, 10, LIMIT_POPULATION_CAPACITY, 10, LIMIT_LARGE_CAPACITY, 6},
        {1515, 5, LIMIT_POPULATION_CAPACITY, 5, LIMIT_LARGE_CAPACITY, 3},
        {1501, 8, LIMIT_POPULATION_CAPACITY, 8, LIMIT_POPULATION_USED, 0},
        {1127, 8, LIMIT_POPULATION_CAPACITY, 8, LIMIT_POPULATION_USED, 0},
        {1121, 3, LIMIT_LARGE_USED, 3, LIMIT_POPULATION_USED, 0},
        {1052, 3, LIMIT_LARGE_USED, 3, LIMIT_POPULATION_USED, 0},
        {1003, 2, LIMIT_POPULATION_USED, 2, LIMIT_POPULATION_CAPACITY, 0},
        // Only population used is held at 0; the other counters wrap.
        {1003, -2, LIMIT_POPULATION_USED, 0, LIMIT_LARGE_USED, 0},
        {1054, -1, LIMIT_LARGE_USED, 0xFFFF, LIMIT_POPULATION_USED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Every case starts from zero counters, so the negative deltas show the lower edge:
        // population used stays at 0, while large used goes from 0 to 0xFFFF in its 16 bits.
        for (i32 i = 0; i < TEAM_LIMIT_COUNTERS; ++i) t->SetLimit(static_cast<TeamLimit>(i), 0);
        t->resourceDisplayDirty = 0;
        t->AddLimitCount(c.id, c.delta);
        EXPECT_EQ(Limit(c.counter), c.value);
        EXPECT_EQ(Limit(c.second), c.secondValue);
        // The display is marked in each case, even where the counter was held at 0 and so did not
        // change.
        EXPECT_EQ(t->resourceDisplayDirty, 1);
    }
}

TEST_F(TeamResources, JoiningAndLeavingUnitsFollowThePopulation) {
    Population(1515, 10);
    Population(1003, 2);
    Population(1052, 4);
    Population(1108, 9);
    auto* temple = new Kin(1515, 1515);
    ASSERT_EQ(t->poolGroup->AddUnit(temple), 1);
    EXPECT_EQ(Limit(LIMIT_POPULATION_CAPACITY), 10);
    EXPECT_EQ(Limit(LIMIT_LARGE_CAPACITY), 6);
    // This counter tells how many structures ever joined. It goes up here and stays at 1 when the
    // temple leaves, while both capacities return to 0.
    EXPECT_EQ(Limit(LIMIT_STRUCTURES_ADDED), 1);
    t->poolGroup->RemoveUnit(temple);
    EXPECT_EQ(Limit(LIMIT_POPULATION_CAPACITY), 0);
    EXPECT_EQ(Limit(LIMIT_LARGE_CAPACITY), 0);
    EXPECT_EQ(Limit(LIMIT_STRUCTURES_ADDED), 1);

    // A doppelganger that became a beholder counts as a doppelganger.
    auto* copy = new Kin(1108, 1052);
    // The value comes from the copied kind 1052, which is 4, and not from the thing's own id 1108,
    // which would give 9. Leaving must use the same kind, or the counter would not come back to 0.
    t->poolGroup->AddUnit(copy);
    EXPECT_EQ(Limit(LIMIT_LARGE_USED), 4);
    t->poolGroup->RemoveUnit(copy);
    EXPECT_EQ(Limit(LIMIT_LARGE_USED), 0);

    // Units counted before loading leave without driving the count below 0.
    auto* soldier = new Kin(1003, 1003);
    t->poolGroup->AddUnit(soldier);
    EXPECT_EQ(Limit(LIMIT_POPULATION_USED), 2);
    t->poolGroup->RemoveUnit(soldier);
    t->poolGroup->AddUnit(soldier);
    // Lowers the count behind the unit's back: 1 - 2 has to end at 0 and not wrap to a huge
    // population.
    t->SetLimit(LIMIT_POPULATION_USED, 1);
    t->poolGroup->RemoveUnit(soldier);
    EXPECT_EQ(Limit(LIMIT_POPULATION_USED), 0);
}

TEST_F(TeamResources, TheLimitCheckComparesRoomWithTheKindsValue) {
    Population(1003, 2);
    Population(1054, 3);
    Population(1536, 1);
    Population(1501, 50);
    // The room is capacity less used, and it must reach the kind's value: 10 - 8 = 2 is enough for
    // 2, 10 - 9 = 1 is not. The refusal names the limit: 0 for population, -2 for large units, -1
    // for towers. Room below zero, as 5 - 9, must refuse too and not wrap. Kind 1501 passes with
    // no room at all, despite its value of 50.
    struct Case {
        i32 id;
        TeamLimit capacity, used;
        u16 cap, use;
        i32 result;
    } cases[] = {
        {1003, LIMIT_POPULATION_CAPACITY, LIMIT_POPULATION_USED, 10, 8, 1},
        {1003, LIMIT_POPULATION_CAPACITY, LIMIT_POPULATION_USED, 10, 9, 0},
        {1003, LIMIT_POPULATION_CAPACITY, LIMIT_POPULATION_USED, 5, 9, 0},  // over capacity
        {1054, LIMIT_LARGE_CAPACITY, LIMIT_LARGE_USED, 6, 3, 1},
        {1054, LIMIT_LARGE_CAPACITY, LIMIT_LARGE_USED, 6, 4, -2},
        {1536, LIMIT_TOWER_CAPACITY, LIMIT_TOWERS_USED, 2, 1, 1},
        {1536, LIMIT_TOWER_CAPACITY, LIMIT_TOWERS_USED, 2, 2, -1},
        {1501, LIMIT_POPULATION_CAPACITY, LIMIT_POPULATION_USED, 0, 60000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.cap << "/" << c.use);
        // The counters are not cleared between cases, so each case sets both that its kind is
        // measured by.
        t->SetLimit(c.capacity, c.cap);
        t->SetLimit(c.used, c.use);
        EXPECT_EQ(t->CheckUnitLimit(c.id), c.result);
    }
}

TEST_F(TeamResources, StructuresFillingTheBaseAreasMarkTheBasesCrowded) {
    Population(1501, 0);
    auto* base = new Base(true);
    ASSERT_EQ(t->AddChild(base), 1);
    // AddChild alone is not relied on to list the base; the test fills the team's base table and
    // count by hand.
    t->bases[0] = base;
    t->baseCount = 1;
    base->area[0] = Pack_Point(0, 0);
    base->area[1] = Pack_Point(1000, 1000);  // 15 structures crowd it
    // Fourteen structures are one short of the limit for this area, so the flag must still be
    // clear; the fifteenth sets it.
    for (i32 i = 0; i < 14; ++i) base->mainGroup->AddUnit(new Kin(1501, 1501));
    EXPECT_EQ(t->shortageFlags & 4, 0);
    base->mainGroup->AddUnit(new Kin(1501, 1501));
    EXPECT_EQ(t->shortageFlags & 4, 4);

    // Tribe 1 never crowds.
    TeamRecord* other = Team_At(1);
    // The team was built as tribe 2; the tribe is changed on the record before any structure
    // joins.
    other->tribe = 1;
    auto* b1 = new Base(true);
    ASSERT_EQ(other->AddChild(b1), 1);
    other->bases[0] = b1;
    other->baseCount = 1;
    for (i32 i = 0; i < 3; ++i) b1->mainGroup->AddUnit(new Kin(1501, 1501));
    EXPECT_EQ(other->shortageFlags & 4, 0);
}

TEST_F(TeamResources, QueuedLimitUseSumsTheUnitsThatReportOne) {
    auto* a = new Kin(1003);
    auto* b = new Kin(1003);
    a->queued = true;
    b->queued = true;
    t->poolGroup->AddUnit(a);
    t->poolGroup->AddUnit(b);
    t->poolGroup->AddUnit(new Kin(1004));
    // Starting from 9 shows that the sums replace what the variables held: two queues of 1, 2, 3
    // give 2, 4, 6. The third unit reports no queue and adds nothing.
    i32 x = 9, y = 9, z = 9;
    TeamRecord::SumQueuedLimitUse(t, &x, &y, &z);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(z, 6);
    // A team without units must still write zeros over the 2, 4, 6 of the call before.
    TeamRecord::SumQueuedLimitUse(Team_At(1), &x, &y, &z);
    EXPECT_EQ(x + y + z, 0);
}

Cmd Tribute(i32 from, i32 to, i32 ki, i32 ore, i32 food) {
    Cmd c{};
    // A tribute carries the giver in team and the receiver's team index in unit; the three
    // parameters are ki, ore and food.
    c.code = 11002;
    c.team = static_cast<u8>(from);
    c.unit = to;
    c.param1 = ki;
    c.param2 = ore;
    c.param3 = food;
    return c;
}

TEST_F(TeamResources, ATributeMovesOnlyWhatTheGiverStillHolds) {
    TeamRecord* r = Team_At(1);  // both hold ki 200, ore 300, food 700
    // The giver columns are team 0 and the taker columns team 1 in every row, also in the last
    // two, where team 1 is the one that gives. Balances run on from row to row.
    struct Case {
        const char* name;
        Cmd cmd;
        i32 giverKi, giverOre, giverFood, takerKi, takerOre, takerFood;
    } cases[] = {
        {"within holdings", Tribute(0, 1, 50, 100, 0), 150, 200, 700, 250, 400, 700},
        {"more than held", Tribute(0, 1, 500, 0, 900), 0, 200, 0, 400, 400, 1400},
        {"negative amounts", Tribute(1, 0, -100, -5, 0), 0, 200, 0, 400, 400, 1400},
        {"no receiving team", Tribute(1, 7, 100, 100, 100), 0, 200, 0, 400, 400, 1400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each resource is cut by itself: asked for 500 ki and 900 food, team 0 gives its 150 and
        // 700, so team 1 ends with 250 + 150 = 400 and 700 + 700 = 1400. Negative amounts count as
        // nothing, or a giver could draw from the receiver. Without a receiver nothing leaves the
        // giver.
        Team_RunTribute(&c.cmd);
        EXPECT_EQ(t->GetKi(), c.giverKi);
        EXPECT_EQ(t->GetOre(), c.giverOre);
        EXPECT_EQ(t->GetFood(), c.giverFood);
        EXPECT_EQ(r->GetKi(), c.takerKi);
        EXPECT_EQ(r->GetOre(), c.takerOre);
        EXPECT_EQ(r->GetFood(), c.takerFood);
    }
}

TEST_F(TeamResources, AReceivedTributeIsPaidByTheMachineWhoseListHoldsIt) {
    TeamRecord* r = Team_At(1);  // both hold ki 200, ore 300, food 700
    // Machine 1 names team 0 as the giver: its own team pays, or nothing.
    const Cmd forged = Tribute(0, 1, 50, 0, 0);
    // The return of 1 means that the command was dealt with, not that anything moved: both
    // balances are still 200.
    ASSERT_EQ(Team_RunAllianceCommand(1, &forged), 1);
    EXPECT_EQ(t->GetKi(), 200);
    EXPECT_EQ(r->GetKi(), 200);
    const Cmd sent = Tribute(0, 1, 50, 0, 0);
    // The same tribute from machine 0, whose own team is the giver, does move the 50 ki.
    ASSERT_EQ(Team_RunAllianceCommand(0, &sent), 1);
    EXPECT_EQ(t->GetKi(), 150);
    EXPECT_EQ(r->GetKi(), 250);
}

TEST_F(TeamResources, TheReservationHooksReachTheTeam) {
    Install_Team_Hooks();
    auto* builder = new Kin(1003);
    ASSERT_EQ(Unit_Hooks.reserveResource(0, builder->InstanceIndex(), 150, 0, 0), 1);
    // The first reservation left 50 ki, so another 150 is refused. The next call costs nothing,
    // which leaves the missing team 8 as the reason for its refusal.
    EXPECT_EQ(Unit_Hooks.reserveResource(0, 99, 150, 0, 0), 0);
    EXPECT_EQ(Unit_Hooks.reserveResource(8, 99, 0, 0, 0), 0);
    EXPECT_EQ(t->GetKi(), 50);
    // Releasing takes the unit itself, while reserving took its instance index; both must lead to
    // the same reservation for the 150 ki to come back.
    Unit_Hooks.releaseReservation(0, builder);
    EXPECT_EQ(t->GetKi(), 200);
    Impact_Hooks.addResources(1, 10, 20, 30);
    EXPECT_EQ(Team_At(1)->GetOre(), 320);
    // These tables are global and TeamEnv's own TearDown clears just Team_Hooks, so the test
    // empties them itself.
    Unit_Hooks = {};
    Impact_Hooks = {};
    Unit_Place_Hooks = {};
}

// An icon that records where it was drawn.
class SpotShape : public Shape {
  public:
    i32 DrawAt(i32 x, i32 y) override {
        spots.push_back({x, y});
        return 1;
    }
    std::vector<std::pair<i32, i32>> spots;
};

u32 Last_Colour;
u32 Record_Colour(i32 r, i32 g, i32 b) {
    // Red goes into the low byte and blue into the third, so 0x00FFFF stands for full red and
    // green without blue.
    return Last_Colour = static_cast<u32>(r | g << 8 | b << 16);
}

TEST_F(TeamResources, TheStatusBlockShowsTheTribesOwnRowsInItsColour) {
    SpotShape icons[TEAM_STATUS_ICONS];
    Shape* saved[TEAM_STATUS_ICONS];
    // The global table points at icons on this test's stack, so the saved pointers must be put
    // back before the test returns.
    for (i32 i = 0; i < TEAM_STATUS_ICONS; ++i) {
        saved[i] = Team_Status_Icons[i];
        Team_Status_Icons[i] = &icons[i];
    }
    const DriverTable driver = Driver_Table;
    Driver_Table.Drv_Make_Color = Record_Colour;
    t->colour = 0x102030;
    struct Case {
        i32 tribe, subType, extraIcon;
        u32 colour;
    } cases[] = {{0, 0, 1, 0x00FFFF}, {2, 0, 3, 0x00FFFF}, {1, 2, -1, 0x102030}};
    // The icons 4, 2 and 0 fill three rows 16 pixels apart, at 15, 31 and 47. The tribe's extra
    // icon, 1 or 3, comes at 63, and tribe 1 has none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tribe);
        for (SpotShape& s : icons) s.spots.clear();
        t->tribe = c.tribe;
        Game(GAME_SKIRMISH, c.subType);
        t->DrawStatusLine(0, 5, 80, 0);
        EXPECT_EQ(icons[4].spots, (std::vector<std::pair<i32, i32>>{{90, 15}}));
        EXPECT_EQ(icons[2].spots, (std::vector<std::pair<i32, i32>>{{90, 31}}));
        EXPECT_EQ(icons[0].spots, (std::vector<std::pair<i32, i32>>{{90, 47}}));
        for (i32 i : {1, 3}) EXPECT_EQ(icons[i].spots.size(), i == c.extraIcon ? 1u : 0u) << i;
        if (c.extraIcon >= 0) EXPECT_EQ(icons[c.extraIcon].spots[0].second, 63);
        // The last colour made is the one the block ended with: the team's own 0x102030 in the
        // third case, a fixed one in the others.
        EXPECT_EQ(Last_Colour, c.colour);
    }
    Driver_Table = driver;
    for (i32 i = 0; i < TEAM_STATUS_ICONS; ++i) Team_Status_Icons[i] = saved[i];
}

// Kept at file level because the hook is a plain function without captures and has nowhere else to
// put the list.
std::vector<u8> Issued_List;

TEST_F(TeamResources, AnIssuedTributeIsCutToWhatTheLocalTeamHolds) {
    // The command does not name its giver in the choice below; it is taken from the local team,
    // which these slots do not set.
    GetGameInfoManager()->localTeam = t;
    Net_Command_Hooks.queueNetCommand = [](i32, const u8* list) {
        Issued_List.assign(list, list + CMD_LIST_ROOM);
    };
    // The choice is the receiver 1, then 500 ki, -3 ore and 10 food. Against holdings of 200, 300
    // and 700 the command goes out with 200, 0 and 10.
    Tribute_Choice = {1, 500, -3, 10};
    EXPECT_EQ(Issue_Tribute(), 1);
    // Emptied before the first ASSERT, which would leave the test and keep the hook in place for
    // the next one.
    Net_Command_Hooks = {};
    ASSERT_FALSE(Issued_List.empty());
    Cmd out[32] = {};
    i32 n = 0;
    ASSERT_EQ(CmdList2Cmd(out, Issued_List.data(), CMD_LIST_ROOM, &n), 1);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(out[0].code, 11002);
    EXPECT_EQ(out[0].team, 0);
    EXPECT_EQ(out[0].unit, 1);
    EXPECT_EQ(out[0].param1, 200);
    EXPECT_EQ(out[0].param2, 0);
    EXPECT_EQ(out[0].param3, 10);
    // Running the decoded command closes the circle: team 0 pays its whole 200 ki, and team 1 gets
    // 200 + 200 = 400 ki and 700 + 10 = 710 food.
    Team_RunTribute(&out[0]);
    EXPECT_EQ(t->GetKi(), 0);
    EXPECT_EQ(Team_At(1)->GetKi(), 400);
    EXPECT_EQ(Team_At(1)->GetFood(), 710);
}

}  // namespace
