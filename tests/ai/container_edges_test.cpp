// The containers' edge cases as one table, each case on a fresh team with
// eight bases; the queries, the base's sums and area, the team's bases and
// events; and the fatal reports of misuse.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ai/team/team_events.h"
#include "ai/team/team_install.h"
#include "engine/base/rect.h"
#include "tests/ai/container_fixture.h"
#include "tests/support/fatal_stop.h"
#include "units/autoorder/auto_order.h"
#include "world/events/map_events.h"
#include "world/map/map.h"
#include "world/map/terrain_tiles.h"

using namespace team_test;

namespace {

// Fixture for the tests below. Flat_Map and Post are public because the table's captureless
// lambdas reach them through a Containers reference, which protected access would not allow from a
// test class derived from this one.
class Containers : public ContainerEnv {
  protected:
    void TearDown() override {
        // CurrentMap points into the map this fixture owns, so it is cleared before that map can
        // be replaced or destroyed. This also runs for tests that never called Flat_Map.
        CurrentMap = nullptr;
        Terrain_Free();
        ContainerEnv::TearDown();
    }

  public:
    // A map of columns x rows 64-pixel cells with flat, empty terrain.
    void Flat_Map(i32 columns, i32 rows) {
        map = std::make_unique<Map>();
        map->objectColumns = columns;
        map->objectRows = rows;
        // The terrain gets two rows for each row of object cells. A failed assertion leaves only
        // this helper, so CurrentMap stays unset while the calling test goes on.
        ASSERT_EQ(Terrain_Create(columns, rows * 2), 1);
        CurrentMap = map.get();
    }
    // Sends a team event about the unit, with the remaining fields zero. It names and reaches the
    // fixture's team whatever team the unit belongs to, so events for another team have to be
    // built by hand.
    void Post(i32 kind, K2Object* unit) {
        const GmEvent e{kind, team->teamNumber, unit->InstanceIndex(), 0, 0, 0, 0};
        PostGmEvent_To_Team(&e);
    }

    std::unique_ptr<Map> map;
};

// One row of the table. The body receives the team as an argument because the team is rebuilt
// between rows; a pointer captured when the table was made would be stale from the second row on.
struct EdgeCase {
    const char* what;
    std::function<void(Containers&, TeamRecord*)> body;
};

TEST_F(Containers, EdgeCases) {
    const EdgeCase cases[] = {
        {"a unit in an empty group before every other run starts the team's chain",
         [](Containers& f, TeamRecord* t) {
             Soldier* old = f.Unit(1001);
             t->poolGroup->AddUnit(old);  // the default base runs last
             auto* first = static_cast<Base*>(t->firstChild);
             Group* g = first->NewGroup();
             Soldier* u = f.Unit(1001);
             g->AddUnit(u);
             // One chain of nodes runs through the whole team, and the group, its base and the
             // team each point at their own first node in it. The new unit precedes every other
             // run, so all three must move to the same node, whose next link crosses into the
             // default base's group.
             EXPECT_EQ(t->firstNode, g->firstNode);
             EXPECT_EQ(first->firstNode, g->firstNode);
             EXPECT_EQ(g->firstNode->unit, u);
             EXPECT_EQ(g->firstNode->next->unit, old);
             EXPECT_EQ(t->count, 2);
         }},
        {"removing a group's last unit clears its first node and the counts reach 0",
         [](Containers& f, TeamRecord* t) {
             Soldier* u = f.Unit(1001);
             Group* g = t->bases[3]->NewGroup();
             g->AddUnit(u);
             EXPECT_EQ(g->RemoveUnit(u), 1);
             EXPECT_EQ(g->firstNode, nullptr);
             EXPECT_EQ(t->bases[3]->count, 0);
             EXPECT_EQ(t->count, 0);
             EXPECT_EQ(u->group, nullptr);
             // Membership holds a reference of its own. Leaving the group drops it, and the one
             // from creation remains.
             EXPECT_EQ(u->GetRefCount(), 1);
         }},
        {"taking 100 or more moves nothing; equal or higher priorities are never taken",
         [](Containers& f, TeamRecord* t) {
             Base* b = t->bases[0];
             Group* from = b->NewGroup();
             from->priority = 1;
             for (i32 i = 0; i < 3; ++i) from->AddUnit(f.Unit(1001, 1));
             Group* same = b->NewGroup();
             same->priority = 1;
             Group* higher = b->NewGroup();
             higher->priority = 2;
             EXPECT_EQ(higher->TakeUnits(b, 1, GROUP_TAKE_MAX), 0);
             EXPECT_EQ(higher->count, 0);
             // A result of 1 means that the request was accepted, not that units moved: the source
             // group has the same priority 1, so nothing is taken. The limit itself was refused
             // with 0 above, while 99 is still allowed.
             EXPECT_EQ(same->TakeUnits(b, 1, 99), 1);
             EXPECT_EQ(same->count, 0);
             // Priority 2 may take from priority 1, and the amount caps it: two of the three units
             // move and one stays.
             EXPECT_EQ(higher->TakeUnits(b, 1, 2), 1);
             EXPECT_EQ(higher->count, 2);
             EXPECT_EQ(from->count, 1);
         }},
        {"counting in a rectangle with equal corners counts everywhere",
         [](Containers& f, TeamRecord* t) {
             t->poolGroup->AddUnit(f.Unit(1001, 3, 10, 10));
             t->poolGroup->AddUnit(f.Unit(1001, 1, 3000, 900));
             t->poolGroup->AddUnit(f.Unit(1002, 3, 50, 50));
             const u32 p = Pack_Point(7, 7);
             EXPECT_EQ(t->CountInRect(1001, 1, p, p), 2);
             // Type 0 matches any type, and a unit needs both bits of mask 3. The units at (10,
             // 10) and (50, 50) have them; the one at (3000, 900) has only bit 1.
             EXPECT_EQ(t->CountInRect(0, 3, p, p), 2);
             EXPECT_EQ(t->CountInRect(0, 0, Pack_Point(0, 0), Pack_Point(60, 60)), 2);
             K2Object* out[4];
             i32 n = -1;
             // Three units match, but the buffer holds two, so collecting stops there and both the
             // result and n say 2. Without a place for the count, the call below collects nothing
             // even though the buffer has room.
             EXPECT_EQ(t->CollectInRect(0, 0, p, p, out, 2, &n), 2);
             EXPECT_EQ(n, 2);
             EXPECT_EQ(t->CollectInRect(0, 0, p, p, out, 4, nullptr), 0);
         }},
        {"a structure id without a count entry counts 0 in a base",
         [](Containers& f, TeamRecord* t) {
             Base* b = t->bases[2];
             b->mainGroup->AddUnit(f.Unit(1556));
             b->mainGroup->AddUnit(f.Unit(1502));
             b->mainGroup->AddUnit(f.Unit(1502));
             b->mainGroup->AddUnit(f.Unit(1001));
             EXPECT_EQ(b->CountType(1556), 0);
             // The qualified call skips the base's own version and uses the general container's,
             // which does find the unit. The 0 above therefore comes from the base's count
             // entries, not from a missing unit.
             EXPECT_EQ(b->UnitContainer::CountType(1556), 1);
             EXPECT_EQ(b->CountType(1502), 2);
             EXPECT_EQ(b->CountType(1001), 1);
         }},
        {"rectangles sharing an edge intersect in a line and overlap",
         [](Containers&, TeamRecord*) {
             const u32 a1 = Pack_Point(0, 0), a2 = Pack_Point(10, 10);
             const u32 b1 = Pack_Point(10, 5), b2 = Pack_Point(20, 30);
             u32 o1 = 0, o2 = 0;
             // Edges are inclusive: x runs from max(0, 10) = 10 to min(10, 20) = 10 and y from 5
             // to 10, which leaves a line of zero width that still counts as an intersection.
             EXPECT_EQ(Rect_Intersect(a1, a2, b1, b2, &o1, &o2), 1);
             EXPECT_EQ(o1, Pack_Point(10, 5));
             EXPECT_EQ(o2, Pack_Point(10, 10));
             EXPECT_EQ(Rect_Overlap(a1, a2, b1, b2), 1);
             u32 u1 = 0, u2 = 0;
             Rect_Union(a1, a2, b1, b2, &u1, &u2);
             EXPECT_EQ(u1, Pack_Point(0, 0));
             EXPECT_EQ(u2, Pack_Point(20, 30));
             // Marker values show that a failed intersection leaves its output alone. The second
             // rectangle now starts at x = 11, one pixel past the first one's edge.
             o1 = o2 = 7;
             EXPECT_EQ(Rect_Intersect(a1, a2, Pack_Point(11, 0), b2, &o1, &o2), 0);
             EXPECT_EQ(o1, 7u);
             EXPECT_EQ(Rect_HasPoint(a1, a2, Pack_Point(10, 0)), 1);
             EXPECT_EQ(Rect_HasPoint(a1, a2, Pack_Point(10, -1)), 0);
             // The corners are negative here, so the packed halves must be compared as signed
             // numbers; the point lies on the left edge and counts as inside.
             EXPECT_EQ(Rect_HasPoint(Pack_Point(-5, -5), a1, Pack_Point(-5, 0)), 1);
         }},
        {"an area wholly off the map is refused and the previous one stays",
         [](Containers& f, TeamRecord* t) {
             f.Flat_Map(10, 10);
             Base* b = t->bases[1];
             // Ten cells of 64 pixels give valid coordinates 0 to 639. The negative corner is
             // clipped to 0 before the centre is taken, hence (50, 100) rather than (0, 50).
             EXPECT_EQ(b->SetArea(Pack_Point(-100, -100), Pack_Point(100, 200)), 1);
             EXPECT_EQ(b->area[0], Pack_Point(0, 0));
             EXPECT_EQ(b->area[1], Pack_Point(100, 200));
             EXPECT_EQ(b->centre[0], 50);
             EXPECT_EQ(b->centre[1], 100);
             EXPECT_EQ(b->SetArea(Pack_Point(700, 0), Pack_Point(900, 100)), 0);
             EXPECT_EQ(b->SetArea(Pack_Point(-300, 0), Pack_Point(-1, 100)), 0);
             EXPECT_EQ(b->area[1], Pack_Point(100, 200));
             EXPECT_EQ(b->SetArea(Pack_Point(600, 600), Pack_Point(900, 900)), 1);
             // The far corner is clipped to the last pixel, 10 * 64 - 1 = 639, not to the map's
             // size of 640.
             EXPECT_EQ(b->area[1], Pack_Point(639, 639));
         }},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.body(*this, team);
        // The fixture is rebuilt by hand so that no row sees the units or areas of the one before.
        // The SetUp after the last row leaves a complete fixture for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// Past 256 columns x1 + x2 no longer fits 16 bits: the centre and the
// nearest base are still right.
TEST_F(Containers, CentresPastTwoHundredFiftySixColumnsDoNotWrap) {
    Flat_Map(300, 10);
    Base* east = team->bases[0];
    Base* west = team->bases[1];
    // The other bases are parked in the first cell, so they have a known area and cannot be
    // nearest to either query point.
    for (Base* b : team->bases) b->SetArea(Pack_Point(0, 0), Pack_Point(63, 63));
    ASSERT_EQ(east->SetArea(Pack_Point(17000, 0), Pack_Point(19199, 400)), 1);
    // 17000 + 19199 = 36199 is more than a signed 16-bit value holds (32767); halved in wider
    // arithmetic and rounded down it gives 18099.
    EXPECT_EQ(east->centre[0], 18099);
    EXPECT_EQ(east->centre[1], 200);
    ASSERT_EQ(west->SetArea(Pack_Point(0, 0), Pack_Point(2000, 400)), 1);
    EXPECT_EQ(team->FindNearestBase(Pack_Point(18000, 100)), east);
    EXPECT_EQ(team->FindNearestBase(Pack_Point(1500, 100)), west);
}

TEST_F(Containers, UnitsJoinTheirNearestBaseAndLeaveTheirGroup) {
    Flat_Map(200, 20);
    // The areas are 600 pixels wide with gaps of 400 between them, so x = 5250 lies inside base 5
    // alone, which spans 5000 to 5600.
    for (i32 i = 0; i < TEAM_BASES; ++i)
        team->bases[i]->SetArea(Pack_Point(i * 1000, 0), Pack_Point(i * 1000 + 600, 600));
    Soldier* u = Unit(1001, 0, 5250, 300);
    Post(GM_EVENT_JOINED, u);
    Post(GM_EVENT_JOINED, u);  // announced twice: still one node
    EXPECT_EQ(u->group, team->bases[5]->mainGroup);
    EXPECT_EQ(team->bases[5]->count, 1);
    EXPECT_EQ(team->count, 1);
    Soldier* v = Unit(1001, 0, 5300, 300);
    Post(GM_EVENT_JOINED, v);
    Post(GM_EVENT_LEAVING, u);
    EXPECT_EQ(u->group, nullptr);
    EXPECT_EQ(Run(team), std::vector<K2Object*>{v});
    // An unfinished structure stays; a finished one leaves.
    Soldier* site = Unit(1502, 0, 5300, 300);
    site->built = 0;
    Post(GM_EVENT_JOINED, site);
    Post(GM_EVENT_DESTROYED, site);
    // The two are v and the site, which is still a member after the first event.
    EXPECT_EQ(team->count, 2);
    site->built = 1;
    Post(GM_EVENT_DESTROYED, site);
    EXPECT_EQ(team->count, 1);
    // A team without bases keeps its units in the default base.
    TeamRecord* neutral = Team_At(1);
    auto* horse = new Soldier(neutral->teamNumber, 1700, 0, 5250, 300);
    const GmEvent joined{GM_EVENT_JOINED, neutral->teamNumber, horse->InstanceIndex(), 0, 0, 0, 0};
    PostGmEvent_To_Team(&joined);
    EXPECT_EQ(horse->group, neutral->poolGroup);

    // A unit changing team is announced to both teams, in either order; it
    // ends in one group, of its new team.
    for (bool leavingFirst : {true, false}) {
        SCOPED_TRACE(leavingFirst);
        Soldier* van = Unit(1001, 0, 5250, 300);
        Post(GM_EVENT_JOINED, van);
        // The unit already carries its new team when either event is handled. In the second round
        // the old team's leaving event arrives after the unit has joined the new group, and it
        // must not take the unit out again.
        van->team = neutral->teamNumber;
        const GmEvent left{GM_EVENT_LEAVING, team->teamNumber, van->InstanceIndex(), 0, 0, 0, 0};
        const GmEvent came{GM_EVENT_JOINED, neutral->teamNumber, van->InstanceIndex(), 0, 0, 0, 0};
        PostGmEvent_To_Team(leavingFirst ? &left : &came);
        PostGmEvent_To_Team(leavingFirst ? &came : &left);
        EXPECT_EQ(van->group, neutral->poolGroup);
        EXPECT_EQ(team->count, 1);
        // One reference from creation and one from its single group; a membership left behind in
        // the old team would show up as a third.
        EXPECT_EQ(van->GetRefCount(), 2);
        neutral->poolGroup->RemoveUnit(van);
    }
}

TEST_F(Containers, GroupsAreMadeOfTypesAndReleasedIntoTheMainGroup) {
    Base* b = team->bases[0];
    Soldier* poolWorker = Unit(1026);
    team->poolGroup->AddUnit(poolWorker);
    Soldier* mainWorker = Unit(1026);
    Soldier* knight = Unit(1001);
    b->mainGroup->AddUnit(knight);
    b->mainGroup->AddUnit(mainWorker);
    // Each unit found goes to the front of the new group, so the run is the reverse of the order
    // of this list: the knight, asked for last, comes first.
    const i32 types[] = {1026, 1026, 1001, 1999};
    Group* g = b->NewGroupOfTypes(types, 4);
    ASSERT_NE(g, nullptr);
    // The main group's worker first, then the pool's; the missing type skipped.
    EXPECT_EQ(Run(g), (std::vector<K2Object*>{knight, poolWorker, mainWorker}));
    EXPECT_EQ(team->poolGroup->count, 0);
    EXPECT_EQ(b->mainGroup->count, 0);
    const i32 missing[] = {1999};
    // Remembered to show that a request which finds no unit leaves no empty group among the base's
    // children.
    const UnitContainer* children = b->firstChild;
    EXPECT_EQ(b->NewGroupOfTypes(missing, 1), nullptr);
    EXPECT_EQ(b->firstChild, children);

    // Release hands the units over in run order, and each again goes to the front, so the main
    // group's run comes out reversed. The group is no longer a child of the base afterwards.
    g->Release();
    EXPECT_EQ(b->firstChild, b->mainGroup);
    EXPECT_EQ(b->mainGroup->nextSibling, nullptr);
    EXPECT_EQ(Run(b->mainGroup), (std::vector<K2Object*>{mainWorker, poolWorker, knight}));
    for (Soldier* s : {poolWorker, mainWorker, knight}) EXPECT_EQ(s->group, b->mainGroup);

    CmdGroup* c = b->NewCmdGroup();
    EXPECT_EQ(c->priority, 1);
    EXPECT_EQ(c->GetGroupType(), 2);
    EXPECT_EQ(c->TakeUnits(b, 0, 1), 1);
    // The taken unit's node reads ready in the command group, while the first node left in the
    // main group does not.
    EXPECT_EQ(c->firstNode->ready, 1);
    EXPECT_EQ(c->GetTeam(), team);
    EXPECT_EQ(b->mainGroup->firstNode->ready, 0);
}

// A unit's support spell looks through the unit's group in run order for
// the first member it may act on.
TEST_F(Containers, AUnitsGroupIsSearchedInRunOrderForAFriend) {
    Group* g = team->bases[0]->mainGroup;
    Soldier* far = Unit(1001, 0, 900, 0);
    Soldier* nearA = Unit(1001, 0, 10, 0);
    Soldier* nearB = Unit(1001, 0, 20, 0);
    for (Soldier* s : {nearB, nearA, far}) g->AddUnit(s);  // each goes first
    Install_Team_Hooks();
    ASSERT_NE(Auto_Order_Hooks.findGroupMember, nullptr);
    const i32 reach = 100;
    // The search takes a plain function and an untyped context pointer, so the lambda captures
    // nothing and reads its limit through r.
    auto within = [](K2Object* u, const void* r) {
        i16 p[3];
        u->GetPosition(p);
        return p[0] <= *static_cast<const i32*>(r);
    };
    // The run is far, nearA, nearB. The first fails at 900 > 100, and the search stops at nearA
    // although nearB would pass as well.
    EXPECT_EQ(Auto_Order_Hooks.findGroupMember(g, within, &reach), nearA);
    const i32 none = 5;
    EXPECT_EQ(Auto_Order_Hooks.findGroupMember(g, within, &none), nullptr);
    // The hooks are global, so they are emptied again for the tests that follow.
    Auto_Order_Hooks = {};
}

TEST_F(Containers, CombatValuesAreKeptPerClassAndQueriesFilterTheRun) {
    Base* b = team->bases[1];
    Soldier* a = Unit(1001, 0, 10, 10);
    a->strength[0] = 5;
    a->strength[1] = 7;
    a->armed = true;
    Soldier* flyer = Unit(1002, 4 | 1, 500, 500);
    flyer->strength[0] = 100;
    flyer->strength[1] = 1;
    b->mainGroup->AddUnit(a);
    b->mainGroup->AddUnit(flyer);
    team->bases[2]->mainGroup->AddUnit(Unit(1001, 0));
    i32 v[4];
    // The first pair sums the units that are not flyers, the second pair the flyers, so the two
    // classes never mix.
    b->GetCombatValueByClass(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[1], 7);
    EXPECT_EQ(v[2], 100);
    EXPECT_EQ(v[3], 1);
    team->GetCombatValueByClass(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[0] + v[2], 105);
    // The flyer at (500, 500) is outside the rectangle, so its 100 and 1 stay out of the sums.
    b->SumCombatValueInRect(&v[0], &v[1], Pack_Point(0, 0), Pack_Point(100, 100));
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[1], 7);
    b->mainGroup->RemoveUnit(flyer);
    b->GetCombatValueByClass(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 0);

    b->mainGroup->AddUnit(flyer);
    Group* guard = b->NewGroup();
    guard->priority = 2;
    Soldier* sentry = Unit(1001, 1);
    guard->AddUnit(sentry);
    K2Object* out[4];
    const u32 rect[2] = {Pack_Point(0, 0), Pack_Point(100, 100)};
    // One set of conditions and the number of matches expected among a, the flyer and the sentry.
    // Zero or null switches a condition off; a unit must have every bit of all, and is dropped
    // only if it has every bit of excl.
    struct Filter {
        i32 type, all, excl, below;
        const u32* rect;
        i32 (*predicate)(K2Object*);
        i32 want;
    };
    const Filter filters[] = {
        {0, 0, 0, 0, nullptr, nullptr, 3},
        {1001, 0, 0, 0, nullptr, nullptr, 2},
        {0, 1, 0, 0, nullptr, nullptr, 2},
        {0, 0, 5, 0, nullptr, nullptr, 2},  // only the flyer has both bits
        {0, 0, 1, 0, nullptr, nullptr, 1},
        {0, 0, 0, 2, nullptr, nullptr, 2},  // the sentry's group is not below 2
        {0, 0, 0, 0, rect, nullptr, 2},
        {0, 0, 0, 0, nullptr, [](K2Object* u) { return u->GetAttacker() ? 1 : 0; }, 1},
    };
    for (const Filter& f : filters) {
        // Without a buffer the call counts the full number of matches. With room for one unit, the
        // second call stops at 1.
        EXPECT_EQ(CollectUnitsFiltered(b, f.type, f.all, f.excl, f.below, f.rect, nullptr, 0,
                                       f.predicate),
                  f.want);
        EXPECT_EQ(
            CollectUnitsFiltered(b, f.type, f.all, f.excl, f.below, f.rect, out, 1, f.predicate),
            f.want > 0 ? 1 : 0);
    }
    EXPECT_EQ(b->FindTypeWithFlags(0, 5), flyer);
    EXPECT_EQ(b->FindType(1002), flyer);
    EXPECT_EQ(b->FindType(1555), nullptr);
}

TEST_F(Containers, ProductionIsCountedPerBase) {
    Base* b = team->bases[0];
    Soldier* builder = Unit(1026);
    builder->order.code = 9000;
    builder->order.param1 = 1502;
    Soldier* constructing = Unit(1026);
    constructing->order = builder->order;
    // This worker has the same order as the builder and differs only in this status bit, yet just
    // one of the two is counted for 1502.
    constructing->status = 0x20000;
    Soldier* barracks = Unit(1502);
    barracks->queuedType = 1001;
    barracks->queued = 3;
    Soldier* changing = Unit(1001);
    changing->status = 0x800;
    // While it changes, the unit still counts as the 1001 it is and also as a planned 1003.
    changing->order.param1 = 1003;
    Soldier* gatherer = Unit(1026);
    gatherer->order.code = 4002;
    for (Soldier* s : {builder, constructing, barracks, changing, gatherer})
        b->mainGroup->AddUnit(s);
    EXPECT_EQ(b->CountInProduction(1502), 1);
    EXPECT_EQ(b->CountInProduction(1001), 3);
    EXPECT_EQ(team->CountInProduction(1001), 3);
    EXPECT_EQ(b->CountTypePlanned(1001), 4);  // one there, three queued
    EXPECT_EQ(b->CountTypePlanned(1003), 1);
    EXPECT_EQ(b->CountTypePlanned(1502), 2);  // the barracks and the builder's
    // The area is written directly because this test has no map to clip it against. Of the two
    // constructions added next, only the one at (50, 50) lies inside, so the planned count rises
    // from 2 to 3.
    b->area[0] = Pack_Point(0, 0);
    b->area[1] = Pack_Point(100, 100);
    team->AddConstruction(Unit(1502, 0, 50, 50));
    team->AddConstruction(Unit(1502, 0, 500, 50));
    EXPECT_EQ(b->CountTypePlanned(1502), 3);
    EXPECT_EQ(b->CountOreWorkers(), 1);
    EXPECT_EQ(b->CountKiWorkers(), 0);
    K2Object* centres[2];
    i32 n = 0;
    b->mainGroup->AddUnit(Unit(1515));
    EXPECT_EQ(team->CollectBuildCenters(centres, 2, &n), 1);
}

TEST_F(Containers, MisuseIsFatal) {
    // The hook turns a fatal report into an exception, so Fatal_Of can return its code and the
    // test can go on to the next case.
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    Base* b = team->bases[0];
    Soldier* loose = Unit(1001);
    Group* g = b->NewGroup();
    g->AddUnit(Unit(1001));
    auto* stray = new Group();
    struct Case {
        const char* what;
        std::function<void()> body;
        i32 code;
    };
    const Case cases[] = {
        {"removing a unit the group lacks", [&] { g->RemoveUnit(loose); }, 2053107},
        {"removing a group that holds units", [&] { b->RemoveChild(g); }, 72616},
        {"removing a group of another base", [&] { b->RemoveChild(stray); }, 847572},
        {"a node from a container that is no child", [&] { b->OnAddNode(stray, g->firstNode, 1); },
         2053102},
        {"a removal from a container that is no child",
         [&] { b->OnRemoveNode(stray, g->firstNode); }, 2053104},
        {"a neighbour search for a container missing from its parent",
         [&] {
             // The parent is set without the base listing the group as a child, which is the
             // mismatch the search has to report. The rows before this one use stray without a
             // parent, so their order matters.
             stray->parent = b;
             stray->NodeBefore();
         },
         32721},
        {"a leaving unit without a group", [&] { Post(GM_EVENT_DESTROYED, loose); }, 1020305},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(test_support::Fatal_Of(c.body), c.code);
    }
    // Undoes the one-sided link made in the table, so that the group is deleted without a parent
    // that does not know it.
    stray->parent = nullptr;
    delete stray;
}

}  // namespace
