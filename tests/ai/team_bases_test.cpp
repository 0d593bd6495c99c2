// A team's bases as its founding structures spread: the first base within
// reach grows, a new one takes in the pool, the ninth is refused; and the
// counts of a type over the bases and the construction list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/team/team_events.h"
#include "core/defs/definitions.h"
#include "core/shell/game_random.h"
#include "tests/ai/container_fixture.h"
#include "tests/support/fatal_stop.h"
#include "tools/formats/def_row_writer.h"
#include "world/events/map_events.h"
#include "world/map/map.h"
#include "world/map/terrain_tiles.h"
#include "world/world_hooks.h"

using namespace team_test;

namespace {

// Places structures on a 2560 by 2560 map and checks which base takes them, how base areas are
// computed and what the type counts include. Structure first lets the team put the unit in a
// group, then a test calls AddBuildingToBase to grow a base or open one. Base_At sets up bases
// directly, without NewBase, and so controls slots and areas exactly. Events posted through the
// world hook collect in g_posted, which shows whether a base was opened. The map and terrain must
// exist before bases are made, as new areas are clipped to the map.
std::vector<GmEvent> g_posted;

class TeamBases : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        Teams({Slot(0)});
        team = Team_At(0);
        map = std::make_unique<Map>();
        map->objectColumns = 40;  // 2560 pixels each way
        map->objectRows = 40;
        ASSERT_EQ(Terrain_Create(40, 80), 1);
        CurrentMap = map.get();
        g_posted.clear();
        World_Hooks.PostGmEvent = [](const GmEvent* e) { g_posted.push_back(*e); };
    }
    // Undoes SetUp in reverse: the hook and the global map pointer go before the terrain, and the
    // base fixture comes last. The pointer must not outlast the map, which the fixture owns.
    void TearDown() override {
        World_Hooks = {};
        CurrentMap = nullptr;
        Terrain_Free();
        TeamEnv::TearDown();
    }
    Base* Base_At(i32 slot, i32 x1, i32 y1, i32 x2, i32 y2) {
        auto* b = new Base(true);
        EXPECT_EQ(team->AddChild(b), 1);
        EXPECT_EQ(b->SetArea(Pack_Point(x1, y1), Pack_Point(x2, y2)), 1);
        // Slot and count are written by hand and have to stay in step, since tests compare
        // baseCount after further bases open.
        team->bases[slot] = b;
        ++team->baseCount;
        return b;
    }
    // A structure that joins the team as the event handling places it.
    Soldier* Structure(i16 x, i16 y, u16 kind = 1502) {
        auto* s = new Soldier(0, kind, 0x10000, x, y);
        // With no base yet the unit lands in the pool group, otherwise in the main group of the
        // nearest base.
        team->AddUnitToNearestBase(s);
        return s;
    }

    TeamRecord* team = nullptr;
    std::unique_ptr<Map> map;
};

TEST_F(TeamBases, TheFirstBaseWithinReachGrowsNotTheNearest) {
    Base* three = Base_At(3, 300, 1000, 1300, 2000);  // centre (800, 1500)
    Base* five = Base_At(5, 800, 1000, 1800, 2000);   // centre (1300, 1500)
    Soldier* s = Structure(1500, 1500);               // 700 and 200 away
    team->AddBuildingToBase(s);
    EXPECT_EQ(three->area[0], Pack_Point(300, 1000));
    // The structure claims 500 pixels each way, (1000, 1000) to (2000, 2000), and the area becomes
    // the union with the old one: only its right edge moves, from 1300 to 2000.
    EXPECT_EQ(three->area[1], Pack_Point(2000, 2000));
    EXPECT_EQ(five->area[1], Pack_Point(1800, 2000));
    EXPECT_EQ(team->baseCount, 2);
    EXPECT_TRUE(g_posted.empty());
    // The structure stays where the nearest base took it.
    EXPECT_EQ(s->GetGroupInfo(), five->mainGroup);

    // Beyond 750 of every centre a base opens in the first free slot.
    Soldier* far = Structure(300, 300);
    // Slots 3 and 5 are taken, so slot 0 is the first free one. The kind is BASE_LATER because the
    // team already had bases, whatever the slot number.
    team->AddBuildingToBase(far);
    ASSERT_NE(team->bases[0], nullptr);
    EXPECT_EQ(team->bases[0]->kind, BASE_LATER);
    EXPECT_EQ(team->baseCount, 3);
}

TEST_F(TeamBases, ANewBaseTakesTheStructureAndThePool) {
    // The 2 written here is what one such unit adds to the population: three make the 6 expected
    // below, and the structure adds nothing.
    const DefRow row = Unit_Row(1001, "U").i32_at(137, 2);
    ASSERT_EQ(Create_Definition(1001, row.str().data(), static_cast<i32>(row.str().size())), 1);
    std::vector<Soldier*> loose;
    for (i32 i = 0; i < 3; ++i) {
        loose.push_back(new Soldier(0, 1001, 0, static_cast<i16>(2000 + i), 2000));
        team->AddUnitToNearestBase(loose.back());
    }
    Soldier* s = Structure(600, 700);
    // The three loose units and the structure, as there is no base to take them.
    ASSERT_EQ(team->poolGroup->count, 4);
    ASSERT_EQ(team->GetLimit(LIMIT_POPULATION_USED), 6);

    team->AddBuildingToBase(s);
    Base* b = team->bases[0];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, BASE_FIRST);
    // 500 pixels each way from (600, 700).
    EXPECT_EQ(b->area[0], Pack_Point(100, 200));
    EXPECT_EQ(b->area[1], Pack_Point(1100, 1200));
    EXPECT_EQ(team->poolGroup->count, 0);
    EXPECT_EQ(b->mainGroup->count, 4);
    EXPECT_EQ(s->GetGroupInfo(), b->mainGroup);
    for (Soldier* u : loose) EXPECT_EQ(u->GetGroupInfo(), b->mainGroup);
    EXPECT_EQ(team->GetLimit(LIMIT_POPULATION_USED), 6);  // moved, not counted again
    ASSERT_EQ(g_posted.size(), 1u);
    EXPECT_EQ(g_posted[0].kind, 19);
    EXPECT_EQ(g_posted[0].value, 0);
    EXPECT_EQ(g_posted[0].unit, 0);

    // A base near a map corner is clipped to the map.
    EXPECT_EQ(team->NewBase(Pack_Point(2500, 100), 0), 1);
    // Unclipped the area would run from (2000, -400) to (3000, 600); the map's last pixel is 2559.
    EXPECT_EQ(team->bases[1]->area[0], Pack_Point(2000, 0));
    EXPECT_EQ(team->bases[1]->area[1], Pack_Point(2559, 600));
    EXPECT_EQ(team->bases[1]->kind, BASE_LATER);
}

TEST_F(TeamBases, TheSideOfANewBaseComesFromTheGameGenerator) {
    Game_Srand(12345);
    std::vector<i32> expected;
    for (i32 i = 0; i < 8; ++i) expected.push_back(GameRandom() % 4 == 0 ? 0 : 1);
    // The same seed replays the sequence. NewBase must draw exactly one number for a base, or the
    // later sides would no longer match.
    Game_Srand(12345);
    for (i32 i = 0; i < 8; ++i) {
        ASSERT_EQ(team->NewBase(Pack_Point(100 + 300 * i, 500), 0), i);
        EXPECT_EQ(team->bases[i]->placementSide, expected[i]) << i;
    }
    // With eight bases standing, NewBase returns -1 instead of a slot index and leaves the count
    // alone.
    EXPECT_EQ(team->NewBase(Pack_Point(100, 100), 0), -1);
    EXPECT_EQ(team->baseCount, 8);
}

TEST_F(TeamBases, ANinthFoundingStructureOpensNone) {
    for (i32 i = 0; i < TEAM_BASES; ++i) Base_At(i, 0, 0, 100, 100);
    // The bases are centred on (50, 50), far beyond the reach of 750, so none of them can grow
    // instead.
    Soldier* s = Structure(2000, 2000);
    Group* chosen = static_cast<Group*>(s->GetGroupInfo());
    team->AddBuildingToBase(s);
    EXPECT_EQ(team->baseCount, 8);
    EXPECT_EQ(s->GetGroupInfo(), chosen);
    for (Base* b : team->bases) EXPECT_EQ(b->area[1], Pack_Point(100, 100));
    EXPECT_TRUE(g_posted.empty());
}

TEST_F(TeamBases, TypesCountOverBasesAndConstructions) {
    Base* b = Base_At(0, 0, 0, 1000, 1000);
    b->mainGroup->AddUnit(new Soldier(0, 1502, 0, 10, 10));
    team->poolGroup->AddUnit(new Soldier(0, 1502, 0, 2000, 2000));
    team->poolGroup->AddUnit(new Soldier(0, 1001, 0, 2000, 2000));
    auto* inside = new Soldier(0, 1502, 0, 500, 500);
    auto* edge = new Soldier(0, 1502, 0, 1000, 1000);
    auto* outside = new Soldier(0, 1502, 0, 1001, 1000);
    auto* other = new Soldier(0, 1503, 0, 500, 500);
    for (K2Object* c : {static_cast<K2Object*>(inside), static_cast<K2Object*>(edge),
                        static_cast<K2Object*>(outside), static_cast<K2Object*>(other)})
        team->AddConstruction(c);
    // One in the base and one in the pool; units under construction are not included.
    EXPECT_EQ(team->CountType(1502), 2);
    EXPECT_EQ(team->CountType(1001), 1);
    // Despite its name this follows the construction list: inside, edge and outside make 3, and
    // removing edge below brings it to 2.
    EXPECT_EQ(team->CountOwnUnitsOfType(1502), 3);
    EXPECT_EQ(team->CountAllUnits(1502), 5);
    // The borders belong to the rectangle, so edge at (1000, 1000) counts and outside at x 1001
    // does not.
    EXPECT_EQ(team->CountConstructionsInRect(1502, Pack_Point(0, 0), Pack_Point(1000, 1000)), 2);
    EXPECT_EQ(team->RemoveConstruction(edge), 1);
    EXPECT_EQ(team->RemoveConstruction(edge), 0);
    EXPECT_EQ(team->CountOwnUnitsOfType(1502), 2);

    // The hook turns the fatal stop into an exception that Fatal_Of can catch. Adding a listed
    // construction again stops with 888899 and leaves the list at 3, four added less one removed.
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    EXPECT_EQ(test_support::Fatal_Of([&] { team->AddConstruction(inside); }), 888899);
    EXPECT_EQ(team->constructionCount, 3);
}

}  // namespace
