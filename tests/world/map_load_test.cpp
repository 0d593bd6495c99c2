// Building the battle's map from writer files: the tile table, the terrain
// index, the object grid and regions, the world's tiles, and the loader's
// stops on files the validator refuses.
#include <iterator>
#include <string>
#include <vector>

#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_reset.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "engine/memory/arena.h"
#include "engine/memory/node_pool.h"
#include "tests/world/map_file_fixture.h"
#include "world/map/map_world.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"

namespace {

using mapfile::MapFile;
using mapfile::Tile;

using MapLoad = map_test::MapWorldEnv;

const ::Tile* Tile_Of_Cell(i32 column, i32 row, i32 k = 0) {
    const CellTiles run = Terrain_CellTiles(column, row);
    return k < run.count ? TileTable_At(run.first + k) : nullptr;
}

TEST_F(MapLoad, TheTileTableTerrainIndexAndGridFollowTheFile) {
    MapFile m;
    m.columns = 3;
    m.rows = 5;
    m.cell(0, 0).tiles = {Tile{true, 0, 8, 6}, Tile{true, 0, 2, 4}, Tile{true, 0, 9, 5}};
    m.cell(1, 0).tiles = {Tile{false}, Tile{false}};          // placeholders only
    m.cell(2, 0).tiles = {Tile{false}, Tile{true, 3, 0, 2}};  // below ground, blocking
    m.cell(0, 1).tiles = {Tile{true, 1, 8, 5}};               // raised only
    Create(m);

    EXPECT_EQ(TileTableSize, 3 + 1 + 1 + 11);
    EXPECT_EQ(CurrentMap->terrainColumns, 3);
    EXPECT_EQ(CurrentMap->objectColumns, 3);
    EXPECT_EQ(CurrentMap->objectRows, 5 * 32 / 64);
    EXPECT_EQ(Terrain_CellTiles(0, 0).count, 3);
    EXPECT_EQ(Terrain_CellTiles(1, 0).count, 0);
    EXPECT_EQ(Terrain_CellTiles(2, 0).first, 3);
    EXPECT_EQ(Terrain_CellTiles(2, 0).count, 1);
    EXPECT_EQ(Terrain_CellTiles(2, 4).first, TileTableSize - 1);

    const ::Tile* lifted = Tile_Of_Cell(0, 0, 2);
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(const_cast<::Tile*>(lifted)->GetDrawZ(), 129);
    const ::Tile* low = Tile_Of_Cell(2, 0);
    EXPECT_EQ(const_cast<::Tile*>(low)->ID(), 0);
    i16 p[3];
    const_cast<::Tile*>(low)->GetPosition(p);
    EXPECT_EQ(p[0], 128);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], -64);
    EXPECT_EQ(const_cast<::Tile*>(low)->GetLayerFlag(), 1);
    EXPECT_EQ(const_cast<::Tile*>(Tile_Of_Cell(0, 0, 1))->GetLayerFlag(), 2);
    EXPECT_EQ(const_cast<::Tile*>(lifted)->GetLayerFlag(), 0);  // drawn-higher tiles keep no mark

    // The ground is the first tile that is not raised.
    EXPECT_EQ(CurrentMap->GetGroundHeight(10, 10), 64);
    EXPECT_EQ(CurrentMap->GetGroundHeight(-1, 10), 0);
    EXPECT_EQ(CurrentMap->GetGroundHeight(3 * 64, 10), 0);
    EXPECT_EQ(CurrentMap->GetGroundHeight(64 + 5, 5), 0);   // a cell of placeholders only
    EXPECT_EQ(CurrentMap->GetGroundHeight(10, 32 + 5), 0);  // a raised-only cell
    EXPECT_EQ(CurrentMap->IsCellBlocked(0, 1), 0);
    EXPECT_EQ(CurrentMap->IsCellBlocked(2, 0), 1);
    EXPECT_EQ(CurrentMap->IsCellBlocked(1, 1), 0);
}

TEST_F(MapLoad, RegionsAndPathBlocksComeFromTheTiles) {
    MapFile m;
    m.columns = 3;
    m.rows = 2;
    for (int row = 0; row < 2; ++row) m.cell(1, row).tiles = {Tile{true, 5, 0}};  // a wall
    const std::string name = Save(m);
    ASSERT_EQ(Check_Map_File(name.c_str()), 1);
    ASSERT_EQ(LoadGameMap(name.c_str(), 0), 1);  // the shell builds with the map's hooks
    ASSERT_NE(Path_Map, nullptr);
    EXPECT_NE(Path_Map->At(64 / 16, 0)->object, nullptr);
    EXPECT_EQ(Path_Map->At(0, 0)->object, nullptr);
    const i32 left = Map_GetRegionAt(10, 10, 0);
    const i32 right = Map_GetRegionAt(2 * 64 + 10, 40, 0);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_NE(left, right);
    EXPECT_EQ(Map_GetRegionAt(10, 40, 0), left);
}

TEST_F(MapLoad, VersionZeroTilesAreIndexedByTheirCell) {
    MapFile m;
    m.magic = false;
    m.version = 0;
    m.objects = {{2, 3, 1, 1, 2}, {2, 4, 0, 0, 1}, {1, 7, 0, 0}, {2, 5, 1, 1, 3}, {2, 6, 1, 0, 0}};
    Create(m);
    EXPECT_EQ(TileTableSize, 4);
    EXPECT_EQ(Terrain_CellTiles(0, 0).count, 1);
    EXPECT_EQ(const_cast<::Tile*>(Tile_Of_Cell(0, 0))->ID(), 4);
    EXPECT_EQ(const_cast<::Tile*>(Tile_Of_Cell(1, 0))->ID(), 6);
    // Within a cell the file's order holds.
    EXPECT_EQ(const_cast<::Tile*>(Tile_Of_Cell(1, 1, 0))->ID(), 3);
    EXPECT_EQ(const_cast<::Tile*>(Tile_Of_Cell(1, 1, 1))->ID(), 5);
    EXPECT_EQ(Terrain_CellTiles(0, 1).count, 0);  // left empty by the list
    EXPECT_EQ(CurrentMap->GetGroundHeight(10, 40), 0);
    EXPECT_EQ(CurrentMap->GetGroundHeight(64 + 10, 40), 128);
}

TEST_F(MapLoad, WorldTilesStayForTheSameWorldAndGoForAnother) {
    MapFile m;
    Create(m);
    ASSERT_EQ(Loaded_Tile_World(), 1);
    EXPECT_NE(Find_Motion(0), nullptr);
    EXPECT_TRUE(Arena_Contains(0, Find_Motion(0)));
    Map_Free();
    // The same world again: the pack is not opened a second time.
    dir.write("mapmir00.PAK", "");
    ASSERT_EQ(Map_Create(Save(m).c_str()), 1);
    Map_Free();

    m.world = 2;
    ASSERT_EQ(Map_Create(Save(m).c_str()), 1);
    EXPECT_EQ(Loaded_Tile_World(), 2);
    EXPECT_EQ(Find_Motion(0), nullptr);
    EXPECT_NE(Find_Motion(100), nullptr);
    EXPECT_EQ(TileTable_At(0)->ID(), 100);
}

TEST_F(MapLoad, SectionOriginsStandWhereTheLayoutPutsTheVariant) {
    MapFile m;
    m.columns = 6;
    m.rows = 8;
    m.cell(5, 6).tiles = {Tile{true, 58, 0, 3, 9}};  // layout row 3, column 1
    m.cell(0, 0).tiles = {Tile{true, 61, 1, 3, 0}};  // row 1, column 1: origin off the map
    m.cell(2, 2).tiles = {Tile{true, 7, 0, 3}};
    Create(m);
    u32 origin = 0;
    const_cast<::Tile*>(Tile_Of_Cell(5, 6))->GetSectionOrigin(&origin);
    EXPECT_EQ(Packed_X(origin), 4);
    EXPECT_EQ(Packed_Y(origin), 3);
    const_cast<::Tile*>(Tile_Of_Cell(0, 0))->GetSectionOrigin(&origin);
    EXPECT_EQ(Packed_X(origin), -1);
    EXPECT_EQ(Packed_Y(origin), -1);
    const_cast<::Tile*>(Tile_Of_Cell(2, 2))->GetSectionOrigin(&origin);
    EXPECT_EQ(Packed_X(origin), 2);
    EXPECT_EQ(Packed_Y(origin), 2);
    EXPECT_EQ(const_cast<::Tile*>(Tile_Of_Cell(5, 6))->GetSlopeKind(), 4);
    EXPECT_EQ(const_cast<::Tile*>(Tile_Of_Cell(0, 0))->GetSlopeKind(), 3);
}

TEST_F(MapLoad, TilesBlockSortAndLayerByKindAndShape) {
    struct Expect {
        Tile tile;
        i32 mask, sortZ, drawZ, layerKind;
    };
    const Expect cases[] = {
        {{true, 0, 0}, 0, 0, 0, 0},            // shape 0 never blocks
        {{true, 3, 0}, 207, -64, 0, 0},        // a fixed mask
        {{true, 3, 2}, 0, 0, 0, 0},            // a tile kind that does not block
        {{true, 5, 8}, 0, 0, 0, 0},            // animated ground never blocks
        {{true, 0, 9, 4}, 0, 64, 65, 1},       // drawn one higher, layer kind 1
        {{true, 60, 1, 3, 1}, 63, -64, 0, 2},  // section mask by definition and variant
        {{true, 60, 0, 3, 24}, 0, 0, 0, 2},    // the sort table's zero corner
        {{true, 58, 1, 3, 18}, 48, -64, 0, 2},
        {{true, 58, 10, 3, 18}, 255, -64, 0, 2},  // a definition without section masks
        {{true, 30, 0}, 255, -64, 0, 0},          // a code past the fixed table
    };
    MapFile m;
    const int n = static_cast<int>(std::size(cases));
    m.columns = n;
    m.rows = 1;
    for (int i = 0; i < n; ++i) m.cell(i, 0).tiles = {cases[i].tile};
    Create(m);
    for (int i = 0; i < n; ++i) {
        auto* t = const_cast<::Tile*>(Tile_Of_Cell(i, 0));
        u32 ul = 0;
        u32 lr = 0;
        EXPECT_EQ(t->GetOccupyRect(&ul, &lr), cases[i].mask) << i;
        EXPECT_EQ(Packed_X(lr), i * 64 + 63);
        EXPECT_EQ(t->GetSortZ(), cases[i].sortZ) << i;
        EXPECT_EQ(t->GetDrawZ(), cases[i].drawZ) << i;
        EXPECT_EQ(t->GetLayerKind(), cases[i].layerKind) << i;
        EXPECT_EQ(t->GetTerrainByte(), cases[i].tile.offset) << i;
    }
}

std::vector<TileDrawing> Drawn;

TEST_F(MapLoad, TilesDrawTheirShapeAtTheirHeightAndFrame) {
    MapFile m;
    m.columns = 6;
    m.rows = 1;
    m.cell(0, 0).tiles = {Tile{true, 7, 0, 4}};      // definition 0 draws 64 lower
    m.cell(1, 0).tiles = {Tile{true, 7, 1, 4}};      // other definitions do not
    m.cell(2, 0).tiles = {Tile{true, 60, 0, 3, 7}};  // a flat piece of the slope
    m.cell(3, 0).tiles = {Tile{true, 60, 0, 3, 0}};  // a low one
    m.cell(4, 0).tiles = {Tile{true, 12, 0, 3}};     // half a level
    m.cell(5, 0).tiles = {Tile{true, 2, 8, 3}};      // raised ground, animated
    Create(m);
    Drawn.clear();
    EXPECT_EQ(TileTable_At(0)->Draw(0, Pack_XY(800, 600), Pack_XY(-10, 5)), 0);  // no shape layer
    Tile_Draw_Hooks.draw = [](::Tile*, const TileDrawing& d) {
        Drawn.push_back(d);
        return 1;
    };
    for (i32 i = 0; i < 6; ++i)
        EXPECT_EQ(TileTable_At(i)->Draw(0, Pack_XY(800, 600), Pack_XY(-10, 5)), 1);
    Tile_Draw_Hooks = {};
    ASSERT_EQ(Drawn.size(), 6u);
    const i32 z[] = {0, 64, 0, -64, -32, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Drawn[i].z, z[i]) << i;
        EXPECT_EQ(Drawn[i].x, i * 64 - 10);
        EXPECT_EQ(Drawn[i].y, 5);
        EXPECT_EQ(Drawn[i].animated, i == 5 ? 1 : 0);
        EXPECT_EQ(Drawn[i].layered, i == 2 || i == 3 ? 1 : 0);
        EXPECT_EQ(Drawn[i].clipLowerRight, Pack_XY(800, 600));
        EXPECT_NE(Drawn[i].shape, nullptr);
    }
}

TEST_F(MapLoad, GroundTilesAnimateEverySixTicksWhileTheTableLives) {
    ASSERT_EQ(Scheduler_Init(64), 1);
    GameTick = 0;
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 0);  // every ring starts with it
    Create(MapFile{});
    EXPECT_EQ(TileTable_IndexOf(TileTable_At(3)), 3);
    const ::Tile outside;
    EXPECT_EQ(TileTable_IndexOf(&outside), -1);
    std::vector<i32> frames;
    for (GameTick = 1; GameTick <= 28; ++GameTick) {
        ProcessAllTasks();
        frames.push_back(Tile_Anim_Frame);
    }
    const std::vector<i32> want = {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                   2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 0};
    EXPECT_EQ(frames, want);
    EXPECT_EQ(MajorScheduler->taskCount, 2);
    Map_Free();
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    Scheduler_Shutdown();
    GameTick = 0;
}

// A saved game brings its animation task back with the task ring, before
// its map is built: the job is known from start-up, and building the map
// keeps that task rather than adding a second one.
TEST_F(MapLoad, ALoadedGameKeepsItsOneAnimationTask) {
    ASSERT_EQ(Scheduler_Init(64), 1);
    GameTick = 0;
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 0);
    Install_Tile_Table();
    EXPECT_GE(Job_Id_Of(LookupByID(9012)), 0);
    Task** slot = Global_Task_Refs[GLOBAL_TASK_TILE_ANIM];
    ASSERT_NE(slot, nullptr);
    const std::string name = Save(MapFile{});
    Map_Free();
    Task* loaded = AddTask(LookupByID(9012), nullptr, nullptr, 3);
    *slot = loaded;
    ASSERT_EQ(Build_Map_World(name.c_str(), 1), 1);
    EXPECT_EQ(MajorScheduler->taskCount, 2);
    EXPECT_EQ(*slot, loaded);
    EXPECT_EQ(loaded->due, 3u);
    Map_Free();
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(*slot, nullptr);
    Scheduler_Shutdown();
}

TEST_F(MapLoad, AMapThatCannotBeBuiltFailsTheBattle) {
    // The file ends inside the first cell's tile.
    const std::string name = "SHORT.MAP";
    dir.write(name, mapfile::Str(MapFile{}).substr(0, 38));
    EXPECT_EQ(Check_Map_File(name.c_str()), 0);
    EXPECT_EQ(LoadGameMap(name.c_str(), 0), 0);
    EXPECT_EQ(CurrentMap, nullptr);
    EXPECT_EQ(TileTableSize, 0);
    // A good map builds afterwards.
    Create(MapFile{});
}

TEST_F(MapLoad, FilesTheValidatorRefusesStopTheLoader) {
    MapFile m;
    m.version = 11;
    const std::string v11 = Save(m, "V11.MAP");
    defs_test::Expect_Fatal([&] { Map_Create(v11.c_str()); }, 2053129);

    m.version = 10;
    m.cell(1, 1).count = 0;
    // The cell's fatal text names the map; a long name is cut to the buffer.
    const std::string longName = std::string(240, 'n') + ".MAP";
    Save(m, longName);
    defs_test::Expect_Fatal(
        [&] {
            Install_Fatal_Report();
            Map_Create(longName.c_str());
        },
        2053121, "Error, nodeTileCount 0 saveTileFirstWord 1024 [nnnn");

    m = MapFile{};
    m.triggers.pairsA.numbers[3] = 7;
    const std::string order = Save(m, "ORDER.MAP");
    defs_test::Expect_Fatal([&] { Map_Create(order.c_str()); }, 2053302);
}

TEST_F(MapLoad, TilesAreNeverMadeWhileABattleRuns) {
    defs_test::Expect_Fatal(
        [] {
            Install_Fatal_Report();
            battleRunning = 1;
            AllocTileTable(1);
        },
        476625, "inGame, Tile::Tile called");
}

}  // namespace
