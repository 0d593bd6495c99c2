// The demo installation's map: offered by the validator against the demo's
// own database and built into a map world.
#include "tools/demo/demo_map.h"

#include "effects/shapes/load_shape.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "tests/world/demo_map_fixture.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "world/map/map_world.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"

namespace {

using map_test::DemoMap;

TEST_F(DemoMap, TheDemoMapIsOfferedAndBuilds) {
    ASSERT_EQ(Check_Map_File(DEMO_MAP), 1);
    EXPECT_EQ(Map_Version, 10);
    EXPECT_EQ(Map_Start_Section->playerCount, 3);
    EXPECT_EQ(Map_Start_Section->unitCount,
              DEMO_MAP_OTHER_UNITS + 2 * DEMO_GROUP_SIZE + DEMO_LATE_WORKERS);
    EXPECT_EQ(+Map_Start_Section->units[5]->team, 8);
    EXPECT_EQ(Map_SupportsMapSetting(DEMO_MAP), 1);
    EXPECT_STREQ(Map_Msg_Table->first->text3, "Demo Valley");
    EXPECT_EQ(+Map_Team_Setup[1].computer, 0);

    Install_Map_World_Hooks();
    ASSERT_EQ(Dbg_Init_Node_Heap(), 1);
    ASSERT_EQ(Build_Map_World(DEMO_MAP, 0), 1);
    EXPECT_EQ(CurrentMap->terrainColumns, DEMO_MAP_COLUMNS);
    EXPECT_EQ(TileTableSize, DEMO_MAP_COLUMNS * DEMO_MAP_ROWS);
    // The boulders block, the plateau stands one level up, the line has a gap.
    EXPECT_NE(Path_Map->At(7 * 4, 2 * 5)->object, nullptr);
    EXPECT_EQ(CurrentMap->GetGroundHeight(11 * 64 + 5, 3 * 32 + 5), 64);
    const i32 west = Map_GetRegionAt(100, 100, 0);
    EXPECT_GT(west, 0);
    EXPECT_EQ(Map_GetRegionAt(15 * 64, 23 * 32, 0), west);
    u32 origin = 0;
    K2Object* slope = Terrain_Tile(Terrain_CellTiles(4, 16).first);
    slope->GetSectionOrigin(&origin);
    EXPECT_EQ(Packed_X(origin), 2);
    EXPECT_EQ(Packed_Y(origin), 12);
}

// The minimap colour of a cell is its first tile's picture colour, stored as
// RGB565, widened to 0xRRGGBB and lighter by the tile's height.
TEST_F(DemoMap, MinimapColoursAreTheDemoTilesOwn) {
    Driver_Type = DRIVER_NONE;
    Screen_Format = PIXEL_RGB565;
    Build_Pixel_Tables();
    Install_Shape_Hooks();  // the tile pack's own sprite shapes
    Install_Map_World_Hooks();
    ASSERT_EQ(Dbg_Init_Node_Heap(), 1);
    ASSERT_EQ(Build_Map_World(DEMO_MAP, 0), 1);
    struct Case {
        i32 column, row;
        u32 colour;
        const char* what;
    } cases[] = {
        {0, 0, 0x407C30, "ground (70, 125, 50) at level 0"},
        {4, 0, 0x785C38, "ground (125, 95, 60) at level 0"},
        {11, 3, 0x5C943C, "the plateau (90, 145, 60), one level up: +4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrentMap->GetMinimapColor(c.column, c.row), c.colour) << c.what;
    Shape_Class_Hooks = {};
}

}  // namespace
