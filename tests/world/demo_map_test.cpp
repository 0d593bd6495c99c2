// The demo installation's map: offered by the validator against the demo's
// own database and built into a map world.
#include "tools/demo/demo_map.h"

#include <filesystem>
#include <string>

#include "core/defs/data_file.h"
#include "engine/files/pack.h"
#include "engine/memory/node_pool.h"
#include "tests/support/demo_install.h"
#include "tests/world/map_file_fixture.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "world/map/map_world.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"

namespace {

class DemoMap : public map_test::MapEnv {
  protected:
    void SetUp() override {
        MapEnv::SetUp();
        Free_All_Motions();
        Clear_Definitions();
        Copy_Demo_Installation(".");
        ASSERT_NE(Open_Pack("res"), 0);
        ASSERT_EQ(LoadDataFile(), 1);
        Close_Pack("res");
        // Until the demo brings its own tile pack, one of stand-in motions
        // of the same tile names.
        if (!std::filesystem::exists("mapmir00.pak")) {
            TilePackWriter pack;
            for (int id = 0; id <= 10; ++id)
                pack.tile(id, "TL" + std::string(id < 10 ? "0" : "") + std::to_string(id), 61, 25);
            ASSERT_TRUE(pack.save("mapmir00.pak"));
        }
    }
    void TearDown() override {
        PathTracer_Destroy();
        PathMap_Destroy();
        Map_Free();
        Dbg_End_Node_Heap();
        MapEnv::TearDown();
    }
};

TEST_F(DemoMap, TheDemoMapIsOfferedAndBuilds) {
    ASSERT_EQ(Check_Map_File(DEMO_MAP), 1);
    EXPECT_EQ(Map_Version, 10);
    EXPECT_EQ(Map_Start_Section->playerCount, 2);
    EXPECT_EQ(Map_Start_Section->unitCount, DEMO_MAP_OTHER_UNITS + 2 * DEMO_GROUP_SIZE);
    EXPECT_EQ(+Map_Start_Section->units[5]->team, 8);
    EXPECT_EQ(Map_SupportsMapSetting(DEMO_MAP), 1);
    EXPECT_STREQ(Map_Msg_Table->first->text3, "Demo Valley");
    EXPECT_EQ(+Map_Team_Setup[1].computer, 1);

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

}  // namespace
