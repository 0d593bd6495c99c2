// Object queries: picking under the mouse, objects at and near a point,
// units in an area, and the structures the fog remembers.
#include "core/defs/definitions.h"
#include "tests/world/world_fixture.h"

namespace world_test {
namespace {

// Owns the units a test adds and takes them off the map before destroying them, because the map's
// lists refer to them. A test that inserts a local object of its own must remove that object
// itself.
class Objects : public WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        map = Make_Map(8, 8);  // 8 x 4 object cells, 512 x 256 pixels
    }
    // The unit lives on the heap, so the returned reference stays good when a later Add makes the
    // vector grow.
    TestUnit& Add(i32 x, i32 y, i32 team = 0, i32 z = 0, u16 id = 1001) {
        units.push_back(std::make_unique<TestUnit>(id, x, y, team, z));
        EXPECT_EQ(units.back()->Insert2Map(), 1);
        return *units.back();
    }
    void TearDown() override {
        for (auto& u : units)
            if (u->IsInserted()) u->RemoveFromMap();
        units.clear();
        WorldEnv::TearDown();
    }
    Map* map = nullptr;
    std::vector<std::unique_ptr<TestUnit>> units;
};

TEST_F(Objects, PickTakesTheNearerThenTheHigher) {
    TestUnit& a = Add(100, 100);
    TestUnit& b = Add(110, 100);
    // x 108 is 8 from a but only 2 from b; x 103 is 3 from a and 7 from b.
    EXPECT_EQ(map->PickObjectAt(108, 100), &b);
    EXPECT_EQ(map->PickObjectAt(103, 100), &a);
    TestUnit& low = Add(300, 100, 0, 0);
    TestUnit& high = Add(300, 100, 0, 20);
    TestUnit& lower = Add(300, 100, 0, -20);
    // The three units share one spot and tie on distance, so height decides: 20 beats 0 and -20.
    EXPECT_EQ(map->PickObjectAt(305, 100), &high);
    high.RemoveFromMap();
    lower.RemoveFromMap();
    // Equal keys: the first found stays, and a cell is searched last to first.
    TestUnit& twin = Add(300, 100, 0, 0);
    EXPECT_EQ(map->PickObjectAt(305, 100), &twin);
    (void)low;
    // Found across the cell edge, never beyond the grown rectangle.
    EXPECT_EQ(map->PickObjectAt(128, 100), &b);
    // b stands at 110, in the object cell that spans 64..127. Point 128 is in the next cell, 18
    // from b, and still picks it; one pixel further is out of reach.
    EXPECT_EQ(map->PickObjectAt(129, 100), nullptr);
    EXPECT_EQ(map->PickObjectAt(-50, -50), nullptr);
}

TEST_F(Objects, PointQueriesFindTheLastInsertedFirst) {
    World_Hooks.AllianceFlag = [](i32 team, i32 other) { return i32{team == other}; };
    World_Hooks.LocalTeam = [] { return 1; };
    TestUnit& first = Add(100, 100, 1);
    TestUnit& second = Add(102, 100, 1);
    EXPECT_EQ(map->FindObjectAtPoint(101, 100, 0), &second);
    second.cloaked = 1;  // an ally's cloaked unit still counts
    EXPECT_EQ(map->FindObjectAtPoint(101, 100, 0), &second);
    // second is now cloaked and of another team than the local 1. With a last argument of 0 it is
    // passed over for first; with 1 it is found.
    second.team = 2;
    EXPECT_EQ(map->FindObjectAtPoint(101, 100, 0), &first);
    EXPECT_EQ(map->FindObjectAtPoint(101, 100, 1), &second);
    EXPECT_EQ(map->FindObjectOfTypeAt(101, 100, 1001), &second);
    EXPECT_EQ(map->FindObjectOfTypeAt(101, 100, 1002), nullptr);
    // x 119 is 17 to the right of second: outside its own box for the query by type, yet inside
    // the grown box of the query below.
    EXPECT_EQ(map->FindObjectOfTypeAt(119, 100, 1001), nullptr);  // not grown
    EXPECT_EQ(map->FindObjectAtPoint(119, 100, 1), &second);      // grown by 10
    // By type any object counts, not only units and weapons.
    class Marker : public TestUnit {
      public:
        using TestUnit::TestUnit;
        i32 IsUnit() override { return 0; }
    };
    // A local outside units, which TearDown will not remove, so it has to leave the map before the
    // test returns.
    Marker marker(3001, 300, 200);
    ASSERT_EQ(marker.Insert2Map(), 1);
    EXPECT_EQ(map->FindObjectOfTypeAt(300, 200, 3001), &marker);
    EXPECT_EQ(map->FindObjectAtPoint(300, 200, 1), nullptr);
    marker.RemoveFromMap();
    EXPECT_EQ(map->FindDamagedObjectAt(101, 100, 1), nullptr);
    first.hp = 40;
    EXPECT_EQ(map->FindDamagedObjectAt(101, 100, 1), &first);
}

TEST_F(Objects, AreaQueries) {
    World_Hooks.AllianceFlag = [](i32 team, i32 other) { return i32{team == other}; };
    TestUnit& centre = Add(200, 100, 1);
    Add(210, 110, 1);
    TestUnit& enemy = Add(260, 100, 2);
    Add(480, 200, 1);
    EXPECT_EQ(map->CountAlliedUnitsNear(&centre, 20, 20, 1), 2);
    EXPECT_EQ(map->CountAlliedUnitsNear(&centre, 20, 20, 2), 1);
    K2Object* found = nullptr;
    EXPECT_EQ(map->FindEnemyUnitNear(1, Pack_XY(200, 100), 50, &found), 0);
    EXPECT_EQ(map->FindEnemyUnitNear(1, Pack_XY(200, 100), 60, &found), 1);
    EXPECT_EQ(found, &enemy);
    // Seen from team 2, centre and the unit at (210, 110) are both enemies inside the rectangle;
    // centre, inserted first, is the answer.
    EXPECT_EQ(map->FindEnemyUnitInRect(2, Pack_XY(150, 50), Pack_XY(215, 115), &found), 1);
    EXPECT_EQ(found, &centre);
    K2Object* list[4] = {};
    i32 count = -1;
    EXPECT_EQ(map->CollectUnitsInRect(Pack_XY(150, 50), Pack_XY(300, 150), list, 4, &count), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(map->CollectUnitsInRect(Pack_XY(150, 50), Pack_XY(300, 150), list, 2, &count), 2);
    EXPECT_EQ(map->CollectUnitsInRect(Pack_XY(0, 0), Pack_XY(511, 255), list, 4, &count), 4);
    Add(330, 30, 0, 0, 1559);
    EXPECT_EQ(map->IsNearKiOreSite(Pack_XY(300, 30), 29), 0);
    EXPECT_EQ(map->IsNearKiOreSite(Pack_XY(300, 30), 30), 1);
}

// A building definition with a fixed footprint of 64 x 64 pixels.
class BuildingDef final : public ObjectDef {
  public:
    explicit BuildingDef(i32 flags) : flags(flags) {}
    i32 GetID() const override { return 0; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "building"; }
    i32 GetFlags() const override { return flags; }
    u8 GetFootprintKind() const override { return 0; }
    i32 GetFootprintLeft() const override { return -32; }
    i32 GetFootprintTop() const override { return -32; }
    i32 GetFootprintRight() const override { return 31; }
    i32 GetFootprintBottom() const override { return 31; }
    i32 flags;
};

TEST_F(Objects, KiAndOreSitesNearAFootprint) {
    // Three ways to choose the box: 1501 gets the fixed footprint even with flags 0, 1010 gets it
    // through flag 0x10, and 1011 with flags 0 does not get it.
    BuildingDef structure(0), flagged(0x10), plain(0);
    ASSERT_EQ(Register_Definition(1501, &structure), 1);
    ASSERT_EQ(Register_Definition(1010, &flagged), 1);
    ASSERT_EQ(Register_Definition(1011, &plain), 1);
    Add(250, 100, 0, 0, 1556);
    // Footprint cells 1..2 with one cell of margin: 0..3.
    EXPECT_EQ(map->FootprintNearKiOre(1501, Pack_XY(100, 100)), 1);
    EXPECT_EQ(map->FootprintNearKiOre(1010, Pack_XY(100, 100)), 1);
    // At x 40 the footprint spans 8..71, cells 0..1. The margin reaches cell 2, and the site at x
    // 250 is in cell 3.
    EXPECT_EQ(map->FootprintNearKiOre(1501, Pack_XY(40, 100)), 0);
    // Without the fixed footprint the placement's box is asked; none here.
    EXPECT_EQ(map->FootprintNearKiOre(1011, Pack_XY(100, 100)), 0);
    // The corners are offsets from the placement point: at x 40 the box spans 30..140, cells 0..2,
    // and the margin reaches the site in cell 3.
    World_Hooks.GetEffectiveArea = [](i32, i32, u32* ul, u32* lr) {
        *ul = Pack_XY(-10, -10);
        *lr = Pack_XY(100, 10);
        return 1;
    };
    EXPECT_EQ(map->FootprintNearKiOre(1011, Pack_XY(40, 100)), 1);
    // The definitions are locals of this test, so the table must let go of them before they are
    // destroyed.
    for (i32 id : {1501, 1010, 1011}) Register_Definition(id, nullptr);
}

TEST_F(Objects, StandingUnitsNear) {
    class Flyer : public TestUnit {
      public:
        using TestUnit::TestUnit;
        i32 GetLayer() override { return 1; }
        i32 GetCarrierIndex() override { return carrier; }
        i32 carrier = -1;
    };
    Flyer f(1001, 120, 100);
    ASSERT_EQ(f.Insert2Map(), 1);
    EXPECT_EQ(Map_HasStandingUnitNear(nullptr, 100, 100), 1);
    EXPECT_EQ(Map_HasStandingUnitNear(&f, 100, 100), 0);
    EXPECT_EQ(Map_HasStandingUnitNear(nullptr, 90, 100), 0);  // 30 away
    f.moving = 1;
    EXPECT_EQ(Map_HasStandingUnitNear(nullptr, 100, 100), 0);
    f.moving = 0;
    f.carrier = 5;
    EXPECT_EQ(Map_HasStandingUnitNear(nullptr, 100, 100), 0);
    // The flyer is still carried, and a ground unit 10 pixels away does not count in its place.
    Add(110, 100);  // a ground unit
    EXPECT_EQ(Map_HasStandingUnitNear(nullptr, 100, 100), 0);
    f.RemoveFromMap();
}

TEST_F(Objects, FogRemembersTheFirstStructureAndTheSightWakesSleepers) {
    class Sleeper : public TestUnit {
      public:
        using TestUnit::TestUnit;
        i32 IsDormant() override { return dormant; }
        i32 WakeUp() override { return dormant = 0; }
        i32 dormant = 1;
    };
    Sleeper s(1001, 70, 70);
    ASSERT_EQ(s.Insert2Map(), 1);
    TestUnit& first = Add(90, 70);
    first.structure = 1;
    TestUnit& last = Add(92, 80);
    last.structure = 1;
    FogStructureMemo memo;
    map->RememberFogStructure(2, 2, &memo);  // fog cell x 64..95, y 64..95
    EXPECT_EQ(memo.structure, &last);
    // The 32-pixel fog cell splits at 16. last at (92, 80) is 28 right and 16 down, the lower
    // right quarter, 3; first at (90, 70) is only 6 down, the upper right, 1.
    EXPECT_EQ(memo.quadrant, 3);
    // Remembering is the local fog's; waking is every machine's, apart.
    EXPECT_EQ(s.dormant, 1);
    // These are object cells of 64 pixels, not fog cells: the sleeper at (70, 70) is in (1, 1), so
    // cell (0, 1) wakes nothing.
    EXPECT_EQ(map->WakeDormantUnits(0, 1), 0);
    EXPECT_EQ(map->WakeDormantUnits(1, 1), 1);
    EXPECT_EQ(s.dormant, 0);
    EXPECT_EQ(map->WakeDormantUnits(1, 1), 0);
    EXPECT_EQ(map->WakeDormantUnits(-1, 40), 0);
    last.RemoveFromMap();
    map->RememberFogStructure(2, 2, &memo);
    EXPECT_EQ(memo.structure, &first);
    EXPECT_EQ(memo.quadrant, 1);
    map->RememberFogStructure(3, 2, &memo);
    EXPECT_EQ(memo.structure, nullptr);
    // A pointer other than null, so that a memo left alone can be told from one that was cleared.
    memo.structure = &first;
    map->RememberFogStructure(40, 2, &memo);  // off the grid: unchanged
    EXPECT_EQ(memo.structure, &first);
    s.RemoveFromMap();
}

}  // namespace
}  // namespace world_test
