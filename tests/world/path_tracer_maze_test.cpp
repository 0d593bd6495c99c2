// The path tracer on a maze map file: the wall followers give up on a way
// that leads far from the goal, and the route ends at the nearest point
// reached, though a plain A* finds the way.
#include <cmath>
#include <string>
#include <vector>

#include "core/shell/game_reset.h"
#include "engine/memory/node_pool.h"
#include "tests/world/grid_astar.h"
#include "tests/world/map_file_fixture.h"
#include "world/map/map_world.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"

namespace {

// Tiles: '#' a blocking tile, '.' open ground. Rooms at odd tiles.
const std::vector<std::string> MAZE = {
    "#####################", "#.#.................#", "#.#######.#########.#",
    "#.......#.#.....#...#", "#######.#.#.###.#.#.#", "#.......#.#.#.#...#.#",
    "#.#######.#.#.#####.#", "#.#.....#.#.#.......#", "#.#.###.###.#.#######",
    "#.#...#...#.#.......#", "#.#.#.###.#.#######.#", "#.#.#...#...#.......#",
    "#.#####.#####.#######", "#.#.....#...#.....#.#", "#.#.#####.#######.#.#",
    "#...#...#.......#.#.#", "#####.#.#.#####.#.#.#", "#...#.#...#...#.#.#.#",
    "#.###.#####.#.#.#.#.#", "#...........#.#.....#", "#####################",
};

class MazeMap : public map_test::MapEnv {
  protected:
    void SetUp() override {
        MapEnv::SetUp();
        Install_Map_World_Hooks();
    }
    void TearDown() override {
        Battle_Hooks = {};
        PathTracer_Destroy();
        PathMap_Destroy();
        Map_Free();
        Dbg_End_Node_Heap();
        MapEnv::TearDown();
    }
};

TEST_F(MazeMap, TheFollowersGiveUpAndTheRouteEndsNearestTheGoal) {
    mapfile::MapFile m;
    m.columns = static_cast<std::int32_t>(MAZE[0].size());
    m.rows = static_cast<std::int32_t>(MAZE.size());
    for (int row = 0; row < m.rows; ++row)
        for (int column = 0; column < m.columns; ++column)
            if (MAZE[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#')
                m.cell(column, row).tiles = {mapfile::Tile{true, 5, 0}};
    const std::string name = Save(m);
    ASSERT_EQ(Check_Map_File(name.c_str()), 1);
    ASSERT_EQ(Dbg_Init_Node_Heap(), 1);
    ASSERT_EQ(Build_Map_World(name.c_str(), 0), 1);
    ASSERT_NE(Path_Tracer, nullptr);
    EXPECT_EQ(Path_Tracer->capacity, m.columns * m.rows);

    // The grid as the reference sees it: every cell of a blocking tile taken.
    std::vector<std::uint8_t> free;
    for (i32 cy = 0; cy < Path_Map->rows; ++cy)
        for (i32 cx = 0; cx < Path_Map->columns; ++cx) {
            const char tile =
                MAZE[static_cast<std::size_t>(cy / 2)][static_cast<std::size_t>(cx / 4)];
            ASSERT_EQ(Path_Map->At(cx, cy)->object == nullptr, tile == '.') << cx << "," << cy;
            free.push_back(tile == '.');
        }
    grid_ref::GridAStar reference(Path_Map->columns, Path_Map->rows, free);
    // From the room at tile (1, 1) to the one at tile (11, 11).
    ASSERT_GT(reference.Steps(6, 2, 46, 22), 0);

    const u32 start = Pack_XY(96, 55);
    const u32 goal = Pack_XY(736, 375);
    u32 route[100];
    i32 count = 0;
    EXPECT_EQ(PathTracer_FindPath(&start, 0, 0, &goal, 0, route, &count, 100, 1, 0, nullptr), 0);
    ASSERT_GE(count, 2);
    EXPECT_EQ(route[0], start);
    for (i32 i = 1; i < count; ++i) EXPECT_EQ(Path_Map->IsCellFree(route[i], nullptr, 0), 1) << i;
    const u32 last = route[count - 1];
    EXPECT_NE(last, goal);
    EXPECT_LE(std::hypot(Packed_X(last) - 736, Packed_Y(last) - 375), 32.0);
    for (i32 i = 0; i < Path_Map->columns * Path_Map->rows; ++i)
        ASSERT_EQ(Path_Map->cells[i].flag, 0);
}

}  // namespace
