/*
 * Checks how the map view is drawn by reading a log: probes stand in for objects and tiles,
 * DrawView runs over a small map, and the names, rectangles and offsets left in g_drawLog are
 * compared with the expected ones. The first test asks GetDrawLayer alone for a probe's layer; in
 * the later tests that layer is the base of the sort key that decides the drawing order. Terrain
 * is placed before the view map is made, objects are added after it, and fog or placement hooks
 * are set before the draw they affect. The log grows from draw to draw until a test clears it.
 */
#include <functional>

#include "core/object/draw_state.h"
#include "tests/world/view_fixture.h"

namespace world_test {
namespace {

KindDef g_kindless{0};

// One row of the layer table: set changes a fresh probe, and layer is what GetDrawLayer must then
// return.
struct LayerCase {
    const char* what;
    std::function<void(Probe&)> set;
    i32 layer;
};

TEST_F(ViewEnv, DrawLayerFollowsItsTableInOrder) {
    auto raised = [](i32 code) {
        return [code](Probe& p) {
            p.def = &g_raised;
            p.code = code;
        };
    };
    // The returned setter captures by copy because it is called long after the arguments of this
    // lambda are gone.
    auto tile = [](ObjectDef* def, i32 code, u16 id = 0) {
        return [=](Probe& p) {
            p.tile = 1;
            p.def = def;
            p.code = code;
            p.definitionId = id;
        };
    };
    // Rows that set two properties pin which one wins. The first has both a moving layer and the
    // unit flag and expects 13, while the unit flag alone gives 10.
    const LayerCase cases[] = {
        {"moving layer beats unit",
         [](Probe& p) {
             p.layer = 2;
             p.unit = 1;
         },
         13},
        {"unit", [](Probe& p) { p.unit = 1; }, 10},
        {"shadow following its owner",
         [](Probe& p) {
             p.shadow = 1;
             p.followsOwner = 1;
         },
         -100},
        {"other shadow", [](Probe& p) { p.shadow = 1; }, 8},
        {"higher kind", [](Probe& p) { p.def = &g_higher; }, 6},
        {"raised code 1", raised(1), -104},
        {"raised code 26", raised(26), -104},
        {"raised code 58", raised(58), 140},
        {"raised code 61", raised(61), 140},
        {"raised code 3", raised(3), 12},
        {"id 13000", [](Probe& p) { p.definitionId = 13000; }, 14},
        {"id 13999", [](Probe& p) { p.definitionId = 13999; }, 14},
        {"id 15001", [](Probe& p) { p.definitionId = 15001; }, 9},
        {"id 15005", [](Probe& p) { p.definitionId = 15005; }, 9},
        {"id 15006", [](Probe& p) { p.definitionId = 15006; }, 11},
        {"not a tile", [](Probe&) {}, 11},
        {"slope tile, sort height at draw height", tile(&g_kindless, 58), -100},
        {"slope tile below its draw height",
         [](Probe& p) {
             // Here sortZ is moved to -64 and the result falls to -157, against -100 for the slope
             // tile whose two heights agree.
             p.tile = 1;
             p.code = 60;
             p.sortZ = -64;
         },
         -157},
        {"blocking tile code 3", tile(&g_ground, 3), -158},
        {"blocking tile code 16", tile(&g_ground, 16), -158},
        {"blocking tile code 7", tile(&g_ground, 7), -159},
        {"blocking tile code 0", tile(&g_ground, 0), -103},
        {"tile id 7", tile(&g_kindless, 0, 7), -101},
        {"tile id 8", tile(&g_kindless, 0, 8), -101},
        {"any other tile", tile(&g_kindless, 0, 9), -102},
    };
    for (const LayerCase& c : cases) {
        // A new probe for each row keeps the flags of one case out of the next.
        Probe p("p", 0, 0);
        c.set(p);
        EXPECT_EQ(GetDrawLayer(&p), c.layer) << c.what;
    }
}

TEST_F(ViewEnv, ObjectsDrawBackToFrontAndEqualKeysLeftToRight) {
    Make_View_Map(12, 8);
    // Keys: 10 + trunc((y + z) x 1.7173): a, b and e all 181.
    for (Probe* p : {Add("b", 300, 100), Add("a", 200, 100), Add("d", 100, 130), Add("c", 250, 90),
                     Add("e", 150, 50, 50)})
        p->unit = 1;
    EXPECT_EQ(CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345)), 1);
    // c has 10 + trunc(90 x 1.7173) = 164 and d has 10 + trunc(130 x 1.7173) = 233, so they come
    // first and last. The three keys of 181 are ordered by x: e at 150, a at 200, b at 300. The
    // order of adding differs from this, so the list can't come out right without a sort.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"c", "e", "a", "b", "d"}));
}

TEST_F(ViewEnv, RaisedTileSortsWithObjectsAndGroundTilesGoFirst) {
    Probe* raised = Tile("raised", 2, 3, &g_raised);
    raised->code = 3;  // layer 12: key 12 + trunc(96 x 1.7173) = 176
    // Cells are listed row by row, 12 to a row, so the tile cell (2, 3) is entry 3 x 12 + 2 = 38.
    // That is why the empty cells have to be spelled out before it.
    Probe_Terrain(12, 16,
                  {{Tile("g0", 0, 0)},
                   {Tile("g1", 1, 0)},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {raised, Tile("under", 2, 3)}});
    Make_View_Map(12, 8);
    Add("front", 140, 110)->unit = 1;  // 198
    Add("behind", 140, 80)->unit = 1;  // 147
    CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345));
    // The ground tiles come out from the last cell to the first, 38, 1, 0, ahead of everything
    // sorted. The raised tile shares its cell with "under" but takes its place by key: 147, 176,
    // 198.
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"under", "g1", "g0", "behind", "raised", "front"}));
    EXPECT_EQ(g_drawLog.front(), "viewport (0,0)-(639,345)");
    // Entry 0 is the viewport and the first drawn thing is entry 2. Its text is the name, the clip
    // rectangle and the draw offset.
    EXPECT_EQ(g_drawLog[2], "under (0,0)-(639,345) 0,0");
}

TEST_F(ViewEnv, TerrainOutOfSightIsNotDrawn) {
    Probe_Terrain(12, 16, {{Tile("seen", 0, 0)}, {Tile("never", 1, 0)}});
    Make_View_Map(12, 8);
    // A sum of 0 for column 1 keeps the tile "never" out, and a sum of 3 lets the other one
    // through.
    World_Hooks.Fog_CellSum = [](i32 column, i32) { return column == 1 ? 0 : 3; };
    CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"seen"}));
}

struct RedrawCase {
    u32 from, to;
    const char* viewport;
};

TEST_F(ViewEnv, NarrowRectanglesRedrawAloneAndWideOnesTheWholeView) {
    Make_View_Map(20, 12);
    // With the view's corner at (64, 64), the unit added at (184, 174) stands at (120, 110) in the
    // view, inside the narrow rectangle 100-149 by 100-120.
    CurrentMap->ScrollBy(64, 64);
    Add("u", 64 + 120, 64 + 110)->unit = 1;
    // Both edges count: 100 to 149 is 50 pixels wide and is redrawn alone, 100 to 150 is 51 and
    // turns into the whole view. The third row is 41 wide, stays narrow and is cut to the view's
    // last pixel (639, 345).
    const RedrawCase cases[] = {
        {Pack_XY(100, 100), Pack_XY(149, 120), "viewport (100,100)-(149,120)"},
        {Pack_XY(100, 100), Pack_XY(150, 120), "viewport (0,0)-(639,345)"},
        {Pack_XY(620, 300), Pack_XY(660, 400), "viewport (620,300)-(639,345)"},
    };
    for (const RedrawCase& c : cases) {
        g_drawLog.clear();
        EXPECT_EQ(CurrentMap->DrawView(c.from, c.to), 1);
        ASSERT_FALSE(g_drawLog.empty());
        EXPECT_EQ(g_drawLog.front(), c.viewport);
        EXPECT_EQ(g_drawLog.back(), "end");
    }
    // The unit is drawn with the narrow rectangle as clip and the view's
    // negated origin.
    g_drawLog.clear();
    CurrentMap->DrawView(Pack_XY(100, 100), Pack_XY(149, 120));
    EXPECT_EQ(g_drawLog[2], "u (100,100)-(149,120) -64,-64");
}

TEST_F(ViewEnv, NarrowRectangleOffTheViewDrawsNothing) {
    Probe_Terrain(12, 16, {{Tile("g0", 0, 0)}});
    Make_View_Map(12, 8);
    Add("u", 100, 100)->unit = 1;
    bool fogged = false;
    // Logging the fog as well makes an empty log mean that not even the fog was drawn.
    World_Hooks.Fog_Draw = [](u32, u32, u32) { g_drawLog.push_back("fog"); };
    // Both rectangles are 21 pixels wide, so they count as narrow and don't fall back to the whole
    // view. One starts right of 639, the other below 345.
    for (u32 from : {Pack_XY(700, 10), Pack_XY(10, 400)}) {
        EXPECT_EQ(CurrentMap->DrawView(from, Pack_XY(Packed_X(from) + 20, Packed_Y(from) + 20)), 1);
        fogged = fogged || !g_drawLog.empty();
    }
    EXPECT_FALSE(fogged);
    EXPECT_EQ(Highlight_Instance, -1);
}

TEST_F(ViewEnv, EveryObjectIsDrawnOnceAndLeavesUnmarked) {
    Probe* raised = Tile("raised", 1, 1, &g_raised);
    Probe_Terrain(12, 16, {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {raised}});
    Make_View_Map(12, 8);
    // Units in the view, in its margin (their boxes reaching in) and far off.
    std::vector<Probe*> all{raised};
    for (auto [x, y] : {std::pair{10, 10}, {300, 200}, {649, 100}, {700, 100}, {100, 352}})
        all.push_back(Add("u" + std::to_string(x), x, y));
    CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345));
    // u700 is missing because its box starts at 690, past the view's right edge 639. An exact list
    // also catches an object drawn twice, as one reached through both its cell and the margin
    // would be.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"u10", "raised", "u649", "u300", "u100"}));
    CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345));
    // The marks are read after a second draw, and for u700 too, which was never drawn.
    for (Probe* p : all) EXPECT_EQ(p->DrawMark(), 0) << p->name;
}

TEST_F(ViewEnv, MarginObjectsMustReachIntoTheRedrawRectangle) {
    // The view ends at x 639 and a box starts 10 left of its object, so 649 touches the last
    // column and 650 misses it by one pixel.
    Make_View_Map(20, 12);
    Add("reaches", 649, 100);  // box from 639
    Add("short", 650, 160);    // box from 640
    Add("far", 700, 40);
    CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"reaches"}));
}

TEST_F(ViewEnv, MarginObjectsGoByTheSightOfTheirOwnCell) {
    Make_View_Map(20, 12);
    Add("in sight", 649, 100);      // margin cell (10, 1)
    Add("out of sight", 649, 200);  // margin cell (10, 3)
    // The view cell looked at last before the margin cell (10, 3) is in sight.
    World_Hooks.Fog_IsMapCellVisible = [](i32 column, i32 row) {
        return column == 10 && row == 3 ? 0 : 1;
    };
    CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345));
    // Drawn gives a name only up to its first space, so "in sight" reads as "in".
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"in"}));
    // A narrow redraw shows what its margin holds, as it does its own cells.
    g_drawLog.clear();
    // The rectangle is 20 pixels wide and so narrow. It holds the object at y 200, though the hook
    // still answers 0 for cell (10, 3); the one at y 100 lies above it.
    CurrentMap->DrawView(Pack_XY(620, 190), Pack_XY(639, 210));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"out"}));
}

TEST_F(ViewEnv, FogHidesObjectsAndIsDrawnOverThem) {
    Make_View_Map(20, 12);
    Add("seen", 100, 100);
    Add("hidden cell", 300, 100);
    Add("hidden object", 100, 200);
    // Column 4 covers x 256 to 319, which hides the object at 300 by its cell. The object at (100,
    // 200) stands in a visible cell and is hidden by the object hook instead.
    World_Hooks.Fog_IsMapCellVisible = [](i32 column, i32) { return column == 4 ? 0 : 1; };
    World_Hooks.Fog_IsObjectVisible = [](K2Object* o) {
        return static_cast<Probe*>(o)->name == "hidden object" ? 0 : 1;
    };
    World_Hooks.Fog_Draw = [](u32 ul, u32 lr, u32 origin) {
        g_drawLog.push_back("fog " + Box_Of(ul, lr) + " " + std::to_string(Packed_X(origin)));
    };
    CurrentMap->ScrollBy(64, 0);
    CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"seen", "fog"}));
    // The last entry is "end", so the fog is the one before it, drawn after the objects.
    EXPECT_EQ(g_drawLog[g_drawLog.size() - 2], "fog (0,0)-(639,345) -64");
    // A narrow redraw shows what stands in a cell out of sight.
    g_drawLog.clear();
    // View x 236 to 256 is map x 300 to 320 after the scroll by 64, so "hidden" here is the object
    // in column 4.
    CurrentMap->DrawView(Pack_XY(300 - 64, 90), Pack_XY(300 - 64 + 20, 110));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"hidden", "fog"}));
}

TEST_F(ViewEnv, NarrowRedrawAddsChargedObjectsNearby) {
    Make_View_Map(20, 12);
    Probe* batch = Add("batch", 250, 180);
    batch->major = MAJOR_BATCHFXIMG;
    Add("charged", 300, 150)->weapon = 1;
    // The object just added is the last of objects, so this charges "charged" and leaves "idle"
    // with a weapon but no charge.
    objects.back()->charge = 1;
    Add("idle", 300, 160)->weapon = 1;
    CurrentMap->DrawView(Pack_XY(100, 100), Pack_XY(120, 120));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"charged", "batch"}));
    // A batch effect is drawn with the whole view as clip.
    EXPECT_EQ(g_drawLog[3], "batch (0,0)-(639,345) 0,0");
    EXPECT_EQ(g_drawLog[2], "charged (100,100)-(120,120) 0,0");
}

TEST_F(ViewEnv, PlacementDrawsNearbyFootprintsAfterTheFog) {
    Make_View_Map(20, 12);
    Add("near", 200, 100)->structure = 1;
    Add("far", 400, 100)->structure = 1;
    // The wall has no structure flag and gets its footprint through its definition id. The unit
    // stands inside the area but has neither, so none is drawn for it.
    Add("wall", 250, 100)->definitionId = 1117;
    Add("unit", 210, 100)->unit = 1;
    Map_View_Hooks.PlaceCursor_Active = [] { return 1; };
    Map_View_Hooks.PlaceCursor_Area = [](u32* ul, u32* lr) {
        *ul = Pack_XY(150, 50);
        *lr = Pack_XY(240, 120);
    };
    Map_View_Hooks.DrawObjectFootprint = [](K2Object* o) {
        g_drawLog.push_back("footprint " + static_cast<Probe*>(o)->name);
    };
    Map_View_Hooks.PlaceCursor_Draw = [] { g_drawLog.push_back("cursor"); };
    World_Hooks.Fog_Draw = [](u32, u32, u32) { g_drawLog.push_back("fog"); };
    CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345));
    const std::vector<std::string> tail(g_drawLog.end() - 5, g_drawLog.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"fog", "footprint near", "footprint wall", "cursor",
                                              "end"}));
}

TEST_F(ViewEnv, ViewOfDenseCellsDrawsEveryTile) {
    // 40 cells of 40 tiles: more than the 1039 a fixed list once held.
    std::vector<std::vector<Probe*>> cells(40);
    // Cell k sits at column k % 10 and row k / 10, matching the row by row order of a terrain 10
    // wide: cell 25 is (5, 2).
    for (i32 k = 0; k < 40; ++k)
        for (i32 t = 0; t < 40; ++t)
            cells[static_cast<std::size_t>(k)].push_back(Tile("t", k % 10, k / 10));
    Probe_Terrain(10, 16, cells);
    Make_View_Map(10, 8);
    CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345));
    EXPECT_EQ(Drawn().size(), 1600u);
}

TEST_F(ViewEnv, SortListIsFatalAtIts4096thEntry) {
    Make_View_Map(10, 6);
    // Objects are spread 600 to a row, 40 pixels apart in y, so that all of them lie in the view
    // and enter the list: k = 1234 goes to (44, 90).
    for (i32 k = 0; k < DRAW_SORT_MAX; ++k) Add("u", (k % 600) + 10, (k / 600) * 40 + 10);
    // Code 0 means that the draw ended without a fatal stop, so a list filled to its limit is
    // still accepted.
    EXPECT_EQ(Fatal_Of([] { CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345)); }).code, 0);
    EXPECT_EQ(Drawn().size(), static_cast<std::size_t>(DRAW_SORT_MAX));
    Add("one more", 320, 200);
    const Fatal f = Fatal_Of([] { CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345)); });
    EXPECT_EQ(f.code, DRAW_SORT_FULL_CODE);
    EXPECT_EQ(f.text, "TOO LARGE SORTLIST COUNT\n");
}

TEST_F(ViewEnv, TileInAnObjectCellIsFatal) {
    Make_View_Map(10, 6);
    // Add puts the probe into an object cell, and the tile flag then makes it something that
    // belongs in the terrain.
    Add("stray", 100, 100)->tile = 1;
    EXPECT_EQ(Fatal_Of([] { CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(639, 345)); }).code,
              DRAW_TILE_IN_OBJECT_CELL_CODE);
}

}  // namespace
}  // namespace world_test
