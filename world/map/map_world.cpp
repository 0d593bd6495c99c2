// Building a battle's map world from its file, in order: the map with its
// tiles, the path occupancy grid and its tracer, the fog, the tiles' blocked cells,
// the regions, the object model's view of the grid and the minimap.
#include "world/map/map_world.h"

#include "core/shell/game_reset.h"
#include "core/shell/shell_hooks.h"
#include "world/events/map_events.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/map/map_scroll.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"
#include "world/place/placement.h"
#include "world/tiles/tile.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 PATH_CELL = 16;

}  // namespace

i32 Build_Map_World(const char* mapFile, i32 loading) {
    // A saved game names its map: a file the validator refuses (changed or
    // damaged since the save) fails the load instead of stopping the program.
    if (loading && !Check_Map_File(mapFile)) return 0;
    if (!Map_Create(mapFile)) return 0;
    if (!PathMap_Create(CurrentMap->terrainColumns * TERRAIN_CELL_WIDTH,
                        CurrentMap->terrainRows * TERRAIN_CELL_HEIGHT, PATH_CELL, PATH_CELL))
        return 0;
    if (!PathTracer_Create(CurrentMap->terrainColumns, CurrentMap->terrainRows)) return 0;
    // A saved game brings the fog's recompute task back with its own tasks.
    if (World_Hooks.Fog_Create)
        World_Hooks.Fog_Create(CurrentMap->terrainColumns * 2, CurrentMap->terrainRows, loading);
    CurrentMap->InsertTileBlocks();
    CurrentMap->ComputeRegions();
    Map_AttachObjectGrid();
    if (World_Hooks.MiniMap_Create)
        World_Hooks.MiniMap_Create(CurrentMap->terrainColumns, CurrentMap->terrainRows, loading);
    return 1;
}

void Install_Map_World_Hooks() {
    Battle_Hooks.buildMapWorld = Build_Map_World;
    Shell_Hooks.Map_Free = [](i32) {
        Map_Free();
        return 1;
    };
    Shell_Hooks.PathTracer_Destroy = [](i32) {
        PathTracer_Destroy();
        return 1;
    };
    Shell_Hooks.FreeTileTable = [](i32) {
        FreeTileTable();
        return 1;
    };
    Shell_Hooks.Map_ProcessScroll = [](i32) {
        return CurrentMap ? CurrentMap->ProcessScroll() : 0;
    };
    Install_Map_Scroll();
    Install_Placement_Hooks();
    Install_Map_Event_Hooks();
    Install_Tile_Table();
}
