// The team's searches for sites, villages, drop-offs and centres, its idle
// workers' orders and its small queries over units and kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "core/defs/definitions.h"
#include "core/shell/shell_globals.h"
#include "tests/ai/team_sites_fixture.h"
#include "tests/support/fatal_stop.h"
#include "tools/formats/def_row_writer.h"
#include "units/unit/unit_hooks.h"

using namespace team_test;

namespace {

// Holds team 0 and the neutral team for the tests. An object made with new Prop alone is met by
// searches over the instance table but enters a team's unit list only through AddUnit, and the
// tests rely on that difference.
class TeamSites : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        // Teams has to run before the lookups, which fetch the records it sets up. Two slots are
        // given, and the neutral team is found at index 2 after them.
        Teams({Slot(0), Slot(1)});
        team = Team_At(0);
        neutral = Team_At(2);
    }
    // A site of the neutral team's list.
    Prop* Neutral(u16 kind, i16 x, i16 y) {
        auto* p = new Prop(neutral->teamNumber, kind, x, y);
        neutral->poolGroup->AddUnit(p);
        return p;
    }

    TeamRecord* team = nullptr;
    TeamRecord* neutral = nullptr;
};

TEST_F(TeamSites, KiSitesPreferTheNearestUnmarkedElseTheLastMarkedMet) {
    auto* worker = new Prop(0, 1080, 1000, 1000);
    auto* nearMarked = new Prop(2, 1556, 1010, 1000);
    auto* farMarked = new Prop(2, 1557, 1600, 1000);  // 600 away, met last
    nearMarked->mark = farMarked->mark = 1;
    auto* beyond = new Prop(2, 1558, 1700, 1000);  // 700 away
    // Both sites within 640 are marked, so the later one wins although it is 600 away and the
    // other only 10. The unmarked site at 700 is out of reach and does not count.
    EXPECT_EQ(TeamRecord::FindNearestKiSite(worker, 1), farMarked);

    auto* docked = new Prop(2, 1556, 1001, 1000);
    docked->dock = 1;
    auto* empty = new Prop(2, 1556, 1002, 1000);
    empty->ki = 0;
    auto* free = new Prop(2, 1558, 1300, 1000);
    // With 1 the search passes over the docked site at distance 1 and the empty one at 2, and
    // takes the unmarked site at 300. With 0 the empty site is good enough, but a docked one still
    // is not.
    EXPECT_EQ(TeamRecord::FindNearestKiSite(worker, 1), free);
    EXPECT_EQ(TeamRecord::FindNearestKiSite(worker, 0), empty);
    empty->Dead();
    EXPECT_EQ(TeamRecord::FindNearestKiSite(worker, 0), free);
    // A site never finds itself; around a point the height counts.
    EXPECT_EQ(TeamRecord::FindNearestKiSite(free, 1), beyond);
    // This point is 700 straight above the free site, so the height alone puts it out of reach.
    // From height 0 the same site is found at distance 0, as a search around a point leaves
    // nothing out.
    const i16 high[3] = {1300, 1000, 700};
    EXPECT_EQ(TeamRecord::FindKiSiteNear(high), nullptr);
    const i16 low[3] = {1300, 1000, 0};
    EXPECT_EQ(TeamRecord::FindKiSiteNear(low), free);
}

TEST_F(TeamSites, OreSitesAndVillagesWithinReach) {
    auto* worker = new Prop(0, 1080, 0, 0);
    auto* high = new Prop(2, 1559, 300, 0, 600);  // 2D 300, 3D 670
    auto* emptyOre = new Prop(2, 1559, 100, 0);
    emptyOre->ore = 0;
    // The search around a unit ignores height, so the raised site counts as 300 away. Around a
    // point it is 670 away, which is why nothing is left there once the empty site is dead.
    EXPECT_EQ(TeamRecord::FindNearestOreSite(worker, 1), high);
    EXPECT_EQ(TeamRecord::FindNearestOreSite(worker, 0), emptyOre);
    const i16 origin[3] = {0, 0, 0};
    EXPECT_EQ(TeamRecord::FindOreSiteNear(origin), emptyOre);
    emptyOre->Dead();
    EXPECT_EQ(TeamRecord::FindOreSiteNear(origin), nullptr);

    auto* village = new Prop(2, 1711, 0, 640);
    auto* twin = new Prop(2, 1806, 0, 641);
    // The limit of 640 is inclusive: the village at exactly 640 is found and its twin at 641 is
    // not. Searching from the village leaves it out and finds the twin 1 away.
    EXPECT_EQ(TeamRecord::FindVillageNear(origin), village);
    EXPECT_EQ(TeamRecord::FindVillageNearUnit(worker), village);
    EXPECT_EQ(TeamRecord::FindVillageNearUnit(village), twin);
}

TEST_F(TeamSites, NeutralSitesArePreferredUnmarkedAndCountedPerBase) {
    auto* worker = new Prop(0, 1080, 0, 0);
    Prop* markedNear = Neutral(1559, 50, 0);
    markedNear->mark = 1;
    Prop* unmarkedFar = Neutral(1559, 600, 0);
    Neutral(1556, 10, 10)->ki = 0;
    Neutral(1557, 20, 0);
    new Prop(2, 1559, 1, 0);  // a site outside the neutral team's list
    // An unmarked site at 600 is taken before a marked one at 50. Marked sites are the fallback,
    // used below once the unmarked one has no ore and ore is asked for.
    EXPECT_EQ(TeamRecord::FindNeutralOreSite(worker, 1), unmarkedFar);
    unmarkedFar->ore = 0;
    EXPECT_EQ(TeamRecord::FindNeutralOreSite(worker, 1), markedNear);
    EXPECT_EQ(TeamRecord::FindNeutralOreSite(worker, 0), unmarkedFar);
    // With 0 the empty ki site at (10, 10) is counted too; with 1 only the one at (20, 0) remains.
    // The ore count takes the marked site, so marks do not matter for counting.
    EXPECT_EQ(TeamRecord::CountKiSitesNear(worker, 0), 2);
    EXPECT_EQ(TeamRecord::CountKiSitesNear(worker, 1), 1);
    EXPECT_EQ(TeamRecord::CountOreSitesNear(worker, 1), 1);

    // Without bases nothing is near them, however near the units are.
    EXPECT_EQ(team->CountKiSitesNearBases(0), 0);
    // The bases sit in slots 2 and 6 while baseCount ends at 2, so a walk that stopped at index
    // baseCount would meet neither.
    for (i32 slot : {2, 6}) {
        auto* b = new Base(true);
        ASSERT_EQ(team->AddChild(b), 1);
        b->centre[0] = static_cast<i16>(slot == 2 ? 0 : 500);
        team->bases[slot] = b;
        ++team->baseCount;
    }
    EXPECT_EQ(team->CountKiSitesNearBases(0), 4);  // both sites near both bases
    EXPECT_EQ(team->CountOreSitesNearBases(0), 4);
    // Only the ore site at x = 50 still has ore. It is 50 from one base and 450 from the other, so
    // it counts twice.
    EXPECT_EQ(team->CountOreSitesNearBases(1), 2);

    // A dead unit in the neutral team's list is fatal, one code per walk.
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    // Kind 1001 is no site, yet its death still stops each walk, so the check comes before the
    // kind is looked at. This has to come last, as the dead unit stays in the list for the walks
    // that follow.
    Neutral(1001, 0, 0)->Dead();
    const std::pair<std::function<void()>, i32> walks[] = {
        {[&] { TeamRecord::FindNeutralOreSite(worker, 0); }, 2053513},
        {[&] { TeamRecord::CountKiSitesNear(worker, 0); }, 2053516},
        {[&] { TeamRecord::CountOreSitesNear(worker, 0); }, 2053519},
        {[&] { team->CountKiSitesNearBases(0); }, 2053522},
        {[&] { team->CountOreSitesNearBases(0); }, 2053525},
    };
    for (const auto& [walk, code] : walks) EXPECT_EQ(test_support::Fatal_Of(walk), code);
}

TEST_F(TeamSites, DropOffsOfTheTeamNearestInThreeDimensions) {
    auto* worker = new Prop(0, 1080, 0, 0);
    team->poolGroup->AddUnit(worker);
    auto* castle = new Prop(0, 1550, 300, 0);
    auto* unfinished = new Prop(0, 1548, 100, 0);
    unfinished->built = 0;
    auto* temple = new Prop(0, 1515, 0, 300);  // as near as the castle
    auto* raised = new Prop(0, 1515, 0, 100, 500);
    auto* theirs = new Prop(1, 1515, 10, 0);
    for (Prop* p : {castle, unfinished, temple, raised}) team->poolGroup->AddUnit(p);
    Team_At(1)->poolGroup->AddUnit(theirs);
    // The list is newest first: the temple comes before the castle there.
    EXPECT_EQ(team->FindNearestDropOff(worker), unfinished);
    EXPECT_EQ(team->FindNearestDropOffAt(Pack_XY(0, 0), 0), castle);  // first in the table
    unfinished->Dead();
    // A dead unit in the list is passed over here, not fatal as in the neutral team's walks.
    // Castle and temple tie at 300, and the list order now favours the temple.
    EXPECT_EQ(team->FindNearestDropOff(worker), temple);
    EXPECT_EQ(Team_At(1)->FindNearestDropOffAt(Pack_XY(0, 0), 0), theirs);
    EXPECT_EQ(neutral->FindNearestDropOffAt(Pack_XY(0, 0), 0), nullptr);

    System_Error_Msg_Hook = test_support::Throw_Fatal;
    // Team 7 is none of the teams set up for this test. The search stops with a fatal code instead
    // of returning null.
    auto* teamless = new Prop(7, 1080, 0, 0);
    EXPECT_EQ(test_support::Fatal_Of([&] { team->FindNearestDropOff(teamless); }), 37823772);
}

TEST_F(TeamSites, IdleWorkersAreSentToTheirResource) {
    // The hook answers with the unit's copy field, so each test object chooses its own resource: 1
    // leads to ore and order 4002, 2 to ki and order 4001.
    Team_Hooks.gatheringKind = [](K2Object* u) { return static_cast<Prop*>(u)->copy; };
    auto* oreWorker = new Prop(0, 1026, 0, 0);
    oreWorker->copy = 1;
    auto* kiWorker = new Prop(0, 1124, 0, 0);
    kiWorker->copy = 2;
    // No site lies within 640 of (2000, 2000), so this worker gets no order at all, though it
    // still counts as a worker.
    auto* stranded = new Prop(0, 1080, 2000, 2000);
    stranded->copy = 2;
    auto* soldier = new Prop(0, 1001, 0, 0);
    for (Prop* p : {oreWorker, kiWorker, stranded, soldier}) team->poolGroup->AddUnit(p);
    auto* ore = new Prop(2, 1559, 100, 0);
    auto* ki = new Prop(2, 1556, 0, 100);
    GameTick = 40;

    team->LetDoWork();
    ASSERT_EQ(oreWorker->orders.size(), 1u);
    const Cmd& o = oreWorker->orders[0];
    EXPECT_EQ(o.code, 4002);
    // The order is due on the tick after the current one: 40 + 1.
    EXPECT_EQ(o.executeTick, 41);
    EXPECT_EQ(o.team, 0);
    EXPECT_EQ(o.unit, oreWorker->InstanceIndex());
    EXPECT_EQ(o.param1, ore->InstanceIndex());
    // Joining the fields with OR gives 0 only if each of them is 0, so one check covers the unused
    // part of the order.
    EXPECT_EQ(o.param2 | o.param3 | o.x | o.y | o.z | o.delivery, 0);
    ASSERT_EQ(kiWorker->orders.size(), 1u);
    EXPECT_EQ(kiWorker->orders[0].code, 4001);
    EXPECT_EQ(kiWorker->orders[0].param1, ki->InstanceIndex());
    EXPECT_TRUE(stranded->orders.empty());
    EXPECT_TRUE(soldier->orders.empty());
    EXPECT_EQ(team->CountWorkers(), 3);

    System_Error_Msg_Hook = test_support::Throw_Fatal;
    // One dead unit in the list makes both walks fatal, each with its own code.
    stranded->Dead();
    EXPECT_EQ(test_support::Fatal_Of([&] { team->LetDoWork(); }), 896412325);
    EXPECT_EQ(test_support::Fatal_Of([&] { team->CountWorkers(); }), 2053528);
    // GameTick is a global, so it is put back for the tests that run later.
    GameTick = 0;
}

TEST_F(TeamSites, TeamQueriesOverUnitsAndKinds) {
    auto* copying = new Prop(0, 1052, 0, 0);
    copying->copy = 1003;
    auto* abbot = new Prop(0, 1051, 0, 0);
    auto* centre = new Prop(0, 1555, 0, 0);
    auto* hero = new Prop(1, 1027, 0, 0);
    hero->hero = true;
    for (Prop* p : {copying, abbot, centre}) team->poolGroup->AddUnit(p);
    // The unit of kind 1052 that copies 1003 answers for both kinds.
    EXPECT_EQ(TeamHasUnitType(0, 1052), 1);
    EXPECT_EQ(TeamHasUnitType(0, 1003), 1);
    EXPECT_EQ(TeamHasUnitType(0, 1515), 0);

    K2Object* out[4] = {};
    i32 n = -1;
    EXPECT_EQ(CollectTeamBuildCenters(copying, out, 4, &n), 2);
    EXPECT_EQ(n, 2);
    // Team 9 has no record. The collector returns 0 and still writes the count, which the preset
    // -1 makes visible, while TeamHasUnitType below treats an unknown team as fatal.
    auto* stray = new Prop(9, 1001, 0, 0);
    n = -1;
    EXPECT_EQ(CollectTeamBuildCenters(stray, out, 4, &n), 0);
    EXPECT_EQ(n, 0);

    // The hero was never added to team 1's unit list, so being alive, a hero and of that team is
    // enough to be found.
    EXPECT_EQ(FindTeamHero(1), hero);
    EXPECT_EQ(FindTeamHero(0), nullptr);
    hero->Dead();
    EXPECT_EQ(FindTeamHero(1), nullptr);

    EXPECT_EQ(team->SumUnitValue(1502), 0);
    // The sum asks the hook once for each unit of the list: 2 for the 1052, 2 for the 1051 and 0
    // for the 1555 make 4. Without a hook the sum is 0.
    Team_Hooks.countBuildOrders = [](K2Object* u, i32 id) {
        return id == 1502 && u->ID() != 1555 ? 2 : 0;
    };
    EXPECT_EQ(team->SumUnitValue(1502), 4);

    System_Error_Msg_Hook = test_support::Throw_Fatal;
    EXPECT_EQ(test_support::Fatal_Of([] { TeamHasUnitType(5, 1001); }), 9876568);
}

TEST_F(TeamSites, LimitUseOfEachKindClass) {
    struct Case {
        i32 id, value;
        i32 population, large, towers;
    };
    const Case cases[] = {
        {1003, 10, 10, 0, 0},  {1052, 10, 0, 10, 0},  {1121, 10, 0, 10, 0},  {1127, 10, -10, 0, 0},
        {1502, 10, -10, 0, 0}, {1510, 10, 0, -10, 0}, {1512, 10, 0, -10, 0}, {1515, 7, -7, -4, 0},
        {1536, 10, 0, 0, 10},  {1546, 10, 0, 0, 10},  {1549, 10, 0, 0, -10}, {1550, 10, -10, 0, 0},
    };
    for (const Case& c : cases) {
        // The definition's value at offset 137 feeds the three results, and the kind decides which
        // one it goes to and with what sign. 1515 is the one case that changes two: a value of 7
        // gives -7 and -4.
        const DefRow row = Unit_Row(c.id, "U").i32_at(137, c.value);
        ASSERT_EQ(Create_Definition(c.id, row.str().data(), static_cast<i32>(row.str().size())), 1);
        // Starting from 99 shows that each result is written, also where the answer is 0.
        i32 p = 99, l = 99, t = 99;
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetUnitLimitUse(c.id, &p, &l, &t), 1);
        EXPECT_EQ(p, c.population);
        EXPECT_EQ(l, c.large);
        EXPECT_EQ(t, c.towers);
    }
    i32 p = 99, l = 99, t = 99;
    // A kind without a definition returns 0 and still clears the three results.
    EXPECT_EQ(GetUnitLimitUse(1999, &p, &l, &t), 0);
    EXPECT_EQ(p | l | t, 0);
}

}  // namespace
