// Placement tests and free-spot searches on a small map: footprints from
// definitions and shapes, units and tiles in the way, the ring search's
// steps and the cell ring that skips its start.
#include "world/place/placement.h"

#include <string>
#include <vector>

#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "tests/world/world_fixture.h"

namespace world_test {
namespace {

class PlaceDef final : public ObjectDef {
  public:
    PlaceDef(i32 id, i32 flags, ShapeBox footprint, u8 kind = FOOTPRINT_RECT)
        : id(id), flags(flags), footprint(footprint), kind(kind) {}
    i32 GetID() const override { return id; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "PLC"; }
    i32 GetFlags() const override { return flags; }
    u8 GetFootprintKind() const override { return kind; }
    i32 GetFootprintLeft() const override { return footprint.left; }
    i32 GetFootprintTop() const override { return footprint.top; }
    i32 GetFootprintRight() const override { return footprint.right; }
    i32 GetFootprintBottom() const override { return footprint.bottom; }
    i32 id;
    i32 flags;
    ShapeBox footprint;
    u8 kind;
};

// What the motion hooks were asked for, and whether they answer.
struct MotionAsk {
    i32 id = 0;
    std::string file;
    bool motion = true;
    bool shape = true;
};
MotionAsk g_ask;
BoxShape g_first{-12, -20, 14, 6};

class Placement : public WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        Clear_Definitions();
        g_ask = {};
        Motion_Hooks.getMotion = [](i32 id, const char* file) {
            g_ask.id = id;
            g_ask.file = file;
            return g_ask.motion ? reinterpret_cast<Motion*>(&g_ask) : nullptr;
        };
        Motion_Hooks.getShape = [](Motion*, i32 action, i32 minor, i32 frame) -> Shape* {
            const bool first = action == 1 && minor == 1 && frame == 1;
            return g_ask.shape && first ? &g_first : nullptr;
        };
    }
    void TearDown() override {
        Motion_Hooks = {};
        Clear_Definitions();
        WorldEnv::TearDown();
    }
    // A map of columns x rows terrain cells without tiles, or with the given.
    Map* Open_Map(i32 columns, i32 rows, const std::vector<std::vector<TileTraits>>& cells = {}) {
        Build_Terrain(columns, rows, cells);
        return Make_Map(columns, rows);
    }
    static void Stand(TestUnit& u) { CurrentMap->InsertObject(u.x / 64, u.y / 64, &u, 0); }
    static void Leave(TestUnit& u) { CurrentMap->RemoveObject(u.x / 64, u.y / 64, &u); }
};

TEST_F(Placement, EffectiveAreaFromDefinitionOrFirstShape) {
    PlaceDef zero(1001, 0, {0, 0, 0, 0});
    PlaceDef own(1002, 0, {-30, -40, 30, 0});
    PlaceDef shared(1524, 0, {0, 0, 0, 0});
    ASSERT_EQ(Register_Definition(1001, &zero), 1);
    ASSERT_EQ(Register_Definition(1002, &own), 1);
    ASSERT_EQ(Register_Definition(1524, &shared), 1);
    struct Case {
        i32 id;
        u32 ul, lr;
        i32 motion;
    };
    for (const Case& c : {Case{1001, Pack_XY(-12, -20), Pack_XY(14, 6), 1001},
                          Case{1002, Pack_XY(-30, -40), Pack_XY(30, 0), 1002},
                          Case{1524, Pack_XY(-12, -20), Pack_XY(14, 6), 1530}}) {
        u32 ul = 0;
        u32 lr = 0;
        i32 w = 0;
        i32 h = 0;
        EXPECT_EQ(GetEffectiveArea(c.id, 1923, &ul, &lr, &w, &h), 1);
        EXPECT_EQ(ul, c.ul) << c.id;
        EXPECT_EQ(lr, c.lr) << c.id;
        EXPECT_EQ(g_ask.id, c.motion);
        EXPECT_EQ(g_ask.file, "PLC.MOT");
        EXPECT_EQ(w, 27);
        EXPECT_EQ(h, 27);
    }
}

TEST_F(Placement, EffectiveAreaFailuresAreFatal) {
    PlaceDef def(1001, 0, {0, 0, 0, 0});
    ASSERT_EQ(Register_Definition(1001, &def), 1);
    u32 ul = 0;
    u32 lr = 0;
    Fatal f = Fatal_Of([&] { GetEffectiveArea(1003, 5, &ul, &lr); });
    EXPECT_EQ(f.code, 8040);
    EXPECT_NE(f.text.find("GetEffectiveArea(1003)"), std::string::npos) << f.text;
    g_ask.motion = false;
    f = Fatal_Of([&] { GetEffectiveArea(1001, 77, &ul, &lr); });
    EXPECT_EQ(f.code, 84401);
    EXPECT_NE(f.text.find("GetEffectiveArea(1001), called(77), PLC.MOT"), std::string::npos)
        << f.text;
    g_ask = {};
    g_ask.shape = false;
    f = Fatal_Of([&] { GetEffectiveArea(1001, 77, &ul, &lr); });
    EXPECT_EQ(f.code, 477626);
    EXPECT_NE(f.text.find("motion(1001), shape(1)"), std::string::npos) << f.text;
}

// A unit standing in the tested box; only some kinds of exception count.
TEST_F(Placement, ExceptionKindsAndLevels) {
    Open_Map(8, 8);
    const u32 ul = Pack_XY(180, 80);
    const u32 lr = Pack_XY(220, 120);
    struct Case {
        u16 id;
        i32 z;  // the unit's height; the test is at 0
        bool asException;
        i32 strict;
        i32 free;
    };
    const Case cases[] = {
        {1127, 0, true, 0, 1},   {1127, 0, true, 1, 1},  {1026, 0, true, 0, 1},
        {1001, 0, true, 0, 0},   {1127, 0, false, 0, 0}, {1001, 40, false, 0, 1},
        {1001, 40, false, 1, 0}, {1001, 40, true, 1, 0},
    };
    for (const Case& c : cases) {
        TestUnit u(c.id, 200, 100, 0, c.z);
        Stand(u);
        MapPos p{Pack_XY(200, 100), 0};
        EXPECT_EQ(CurrentMap->TestArea(ul, lr, &p, 0, c.strict, 0, c.asException ? &u : nullptr),
                  c.free)
            << c.id << " z " << c.z << " strict " << c.strict;
        Leave(u);
    }
    // Off the grid nothing fits.
    MapPos p{Pack_XY(200, 100), 0};
    EXPECT_EQ(CurrentMap->TestArea(Pack_XY(-1, 80), lr, &p, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CurrentMap->TestArea(ul, Pack_XY(220, 256), &p, 0, 0, 0, nullptr), 0);
}

// The unit whose room is tested is not in its own way, whatever its kind;
// any other unit still is.
TEST_F(Placement, AUnitIsNotInItsOwnWay) {
    Open_Map(8, 8);
    TestUnit u(1001, 200, 100);
    Stand(u);
    TestUnit other(1001, 260, 100);
    const u32 ul = Pack_XY(180, 80);
    const u32 lr = Pack_XY(220, 120);
    MapPos p{Pack_XY(200, 100), 0};
    EXPECT_EQ(CurrentMap->TestArea(ul, lr, &p, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CurrentMap->TestArea(ul, lr, &p, 0, 0, 0, nullptr, &u), 1);
    EXPECT_EQ(CurrentMap->TestArea(ul, lr, &p, 0, 0, 0, nullptr, &other), 0);
    // A spot a few pixels on, overlapping where the unit stands.
    MapPos next{Pack_XY(210, 100), 0};
    EXPECT_EQ(CurrentMap->TestObjectPosition(&u, &next, 0, nullptr), 1);
    EXPECT_EQ(CurrentMap->TestObjectPosition(&other, &next, 0, nullptr), 0);
    Leave(u);
}

TEST_F(Placement, ExceptionAlsoFreesThePathGrid) {
    Open_Map(8, 8);
    for (u16 id : {1127, 1001}) {
        TestUnit u(id, 200, 100);
        u.structure = 1;
        ASSERT_EQ(Path_Map->AddBlock(&u), 1);
        MapPos p{Pack_XY(200, 100), 7};
        EXPECT_EQ(CurrentMap->TestArea(Pack_XY(190, 90), Pack_XY(210, 110), &p, 0, 0, 1, &u),
                  id == 1127 ? 1 : 0);
        EXPECT_EQ(p.z, id == 1127 ? 0 : 7);  // the ground height only on success
        Path_Map->RemoveBlock(&u);
    }
}

// Terrain cell (3, 3) holds a tile of the given shape code; the box covers
// cell (3, 3) or stays beside it.
TEST_F(Placement, SlopeTilesAlwaysBlock) {
    struct Case {
        i32 code;
        i32 boxLeft;
        i32 free;
    };
    for (const Case& c : {Case{57, 200, 1}, Case{58, 200, 0}, Case{61, 200, 0}, Case{62, 200, 1},
                          Case{60, 270, 1}}) {
        std::vector<std::vector<TileTraits>> cells(64);
        TileTraits slope;
        slope.z = 64;  // at another level than the test: only its shape code counts
        slope.code = c.code;
        cells[3 * 8 + 3] = {slope};
        Open_Map(8, 8, cells);
        MapPos p{Pack_XY(c.boxLeft, 100), 0};
        const u32 ul = Pack_XY(c.boxLeft, 100);
        const u32 lr = Pack_XY(c.boxLeft + 10, 110);
        EXPECT_EQ(CurrentMap->TestArea(ul, lr, &p, 0, 0, 0, nullptr), c.free) << c.code;
        delete CurrentMap;
        CurrentMap = nullptr;
        PathMap_Destroy();
    }
}

TEST_F(Placement, GroundTileAtAnotherLevelBlocksOnlyStrictTests) {
    std::vector<std::vector<TileTraits>> cells(64);
    TileTraits ground;
    ground.z = 64;
    cells[3 * 8 + 3] = {ground};
    Open_Map(8, 8, cells);
    MapPos p{Pack_XY(400, 100), 0};
    const u32 ul = Pack_XY(400, 100);
    const u32 lr = Pack_XY(410, 110);  // beside the tile's occupied box
    EXPECT_EQ(CurrentMap->TestArea(ul, lr, &p, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(CurrentMap->TestArea(ul, lr, &p, 0, 1, 0, nullptr), 1);  // no tile there
    const u32 onTile0 = Pack_XY(200, 100);
    const u32 onTile1 = Pack_XY(205, 105);
    EXPECT_EQ(CurrentMap->TestArea(onTile0, onTile1, &p, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(CurrentMap->TestArea(onTile0, onTile1, &p, 0, 1, 0, nullptr), 0);
    EXPECT_EQ(CurrentMap->TestArea(onTile0, onTile1, &p, 64, 0, 0, nullptr), 0);
}

TEST_F(Placement, CanPlaceAndObjectPosition) {
    Open_Map(8, 8);
    PlaceDef soldier(1001, 0, {0, 0, 0, 0});
    PlaceDef tower(1501, 0, {-16, -16, 16, 16}, 14);
    ASSERT_EQ(Register_Definition(1001, &soldier), 1);
    ASSERT_EQ(Register_Definition(1501, &tower), 1);
    TestUnit u(1001, 300, 100);
    Stand(u);
    MapPos near{Pack_XY(310, 110), 0};
    MapPos away{Pack_XY(100, 100), 0};
    EXPECT_EQ(CurrentMap->CanPlace(1001, &near, nullptr), 0);
    EXPECT_EQ(CurrentMap->CanPlace(1001, &away, nullptr), 1);
    // The tower stands in the path grid only: the unit in the object grid is no block.
    EXPECT_EQ(CurrentMap->CanPlace(1501, &near, nullptr), 1);
    TestUnit wall(1001, 100, 100);
    wall.structure = 1;
    wall.reach = 20;
    ASSERT_EQ(Path_Map->AddBlock(&wall), 1);
    EXPECT_EQ(CurrentMap->CanPlace(1501, &away, nullptr), 0);
    EXPECT_EQ(Fatal_Of([&] { CurrentMap->CanPlace(1002, &away, nullptr); }).code, 4873623);

    // An object is tested with its own rectangle moved; its exemption comes back.
    Path_Map->RemoveBlock(&wall);
    TestUnit other(1001, 300, 160);
    Stand(other);
    MapPos below{Pack_XY(300, 150), 0};
    EXPECT_EQ(CurrentMap->TestObjectPosition(&u, &below, 0, nullptr), 0);
    EXPECT_EQ(CurrentMap->TestObjectPosition(&u, &away, 0, nullptr), 1);
    EXPECT_EQ(u.GetNoBlock(), 0);
}

TEST_F(Placement, RingSearchStepsByFootprint) {
    Open_Map(16, 16);  // 1024 x 512 pixels
    TestUnit blocker(1001, 500, 250);
    blocker.reach = 0;
    Stand(blocker);
    struct Case {
        i32 half;
        u32 found;
    };
    // Ring 1 is one step out: the 20-wide box fits at once at step 16, the
    // 100-wide one still covers the blocker and fits on ring 2 at step 50.
    for (const Case& c : {Case{10, Pack_XY(484, 266)}, Case{50, Pack_XY(400, 350)}}) {
        MapPos out{};
        EXPECT_EQ(Map_SearchFreePlace(Pack_XY(500, 250), 0, 0, Pack_XY(-c.half, -c.half),
                                      Pack_XY(c.half, c.half), &out, 0),
                  1);
        EXPECT_EQ(out.xy, c.found) << c.half;
    }
    MapPos out{};
    ASSERT_EQ(
        Map_SearchFreePlace(Pack_XY(100, 300), 3, 0, Pack_XY(-10, -10), Pack_XY(10, 10), &out, 0),
        1);
    EXPECT_EQ(out.xy, Pack_XY(100, 300));
    EXPECT_EQ(out.z, 3);
    // A box larger than the map fits nowhere.
    EXPECT_EQ(
        Map_SearchFreePlace(Pack_XY(500, 250), 0, 0, Pack_XY(-600, -10), Pack_XY(600, 10), &out, 0),
        0);
}

// The searches for a definition and for an object find a place that the
// matching test then accepts.
TEST_F(Placement, PlaceNearDefinitionOrObject) {
    Open_Map(16, 16);
    PlaceDef soldier(1001, 0, {-10, -10, 10, 10});
    ASSERT_EQ(Register_Definition(1001, &soldier), 1);
    TestUnit u(1001, 500, 250);
    u.reach = 0;
    Stand(u);
    MapPos out{};
    ASSERT_EQ(Map_FindPlaceNear(Pack_XY(500, 250), 0, 1001, &out, 0), 1);
    EXPECT_EQ(out.xy, Pack_XY(484, 266));
    EXPECT_EQ(g_ask.id, 1001);
    MapPos check = out;
    EXPECT_EQ(CurrentMap->CanPlace(1001, &check, nullptr), 1);
    // The object's own rectangle (+-8) moved: the first ring one step out.
    TestUnit mover(1001, 100, 100);
    ASSERT_EQ(Map_FindPlaceNearObject(Pack_XY(500, 250), 0, &mover, &out), 1);
    EXPECT_EQ(out.xy, Pack_XY(484, 266));
    // Placed through the path grid, the standing unit in the object grid is no block.
    mover.structure = 1;
    ASSERT_EQ(Map_FindPlaceNearObject(Pack_XY(500, 250), 0, &mover, &out), 1);
    EXPECT_EQ(out.xy, Pack_XY(500, 250));
}

TEST_F(Placement, FindFreeSpotSkipsItsStartCell) {
    Open_Map(8, 8);  // object grid 8 x 4
    MapPos out{};
    ASSERT_EQ(Map_FindFreeSpot(Pack_XY(200, 100), 0, &out), 1);
    EXPECT_EQ(out.xy, Pack_XY(2 * 64 + 16, 0 * 64 + 16));  // ring 1, left column, top cell
    // With the first choice blocked in the path grid the bottom cell follows.
    TestUnit wall(1001, 140, 20);
    wall.structure = 1;
    wall.reach = 20;
    ASSERT_EQ(Path_Map->AddBlock(&wall), 1);
    ASSERT_EQ(Map_FindFreeSpot(Pack_XY(200, 100), 0, &out), 1);
    EXPECT_EQ(out.xy, Pack_XY(2 * 64 + 16, 2 * 64 + 16));
    Path_Map->RemoveBlock(&wall);
    // A grid of one cell has no ring at all.
    delete CurrentMap;
    CurrentMap = nullptr;
    PathMap_Destroy();
    Open_Map(1, 2);
    EXPECT_EQ(Map_FindFreeSpot(Pack_XY(20, 20), 0, &out), 0);
}

}  // namespace
}  // namespace world_test
