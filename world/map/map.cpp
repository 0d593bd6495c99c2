// The map record, its object grid and the battle view's fields.
#include "world/map/map.h"

#include <new>

#include "core/object/k2object.h"
#include "core/object/object_grid.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/memory/heap.h"
#include "world/events/map_events.h"
#include "world/map/map_draw_view.h"
#include "world/map/terrain_tiles.h"
#include "world/world_hooks.h"

Map* CurrentMap = nullptr;

// The event table outlives a map: a new map starts with every record unused.
// The view starts at (0, 0), as many cells as cover the screen above the
// battle panel.
Map::Map() {
    Map_Events_MarkUnused();
    // Rounds up to whole cells: a width of 800 gives 863 / 64 = 13 columns, and viewRight becomes
    // 831.
    const i32 viewColumns = (Screen_Width + 63) / 64;
    // Rounds up with 32 pixels to spare: 512 pixels above the panel give 607 / 64 = 9 rows, not 8.
    const i32 viewRows = (Screen_Height - BATTLE_PANEL_HEIGHT + 95) / 64;
    viewSizeCells = Pack_XY(viewColumns, viewRows > 0 ? viewRows : 0);
    viewRight = static_cast<i16>(viewColumns * 64 - 1);
    viewBottom = static_cast<i16>(viewRows * 64 - 1);
    viewBottomRightCell = Pack_XY(viewColumns > 0 ? viewColumns - 1 : 0, viewRows > 0 ? viewRows - 1 : 0);
}

// The objects' grid hooks lead to the current map: they go with it.
Map::~Map() {
    if (World_Hooks.UnregisterEventRegions) World_Hooks.UnregisterEventRegions();
    // Destroying a map that is not the current one must leave the hooks alone, as they serve the
    // other map.
    if (CurrentMap == this) Map_Object_Grid = {};
    FreeGrid();
}

i32 Map::AllocGrid(i32 columnCount, i32 rowCount) {
    // The old grid goes before the sizes are tested, so a refused call also leaves the map without
    // a grid.
    FreeGrid();
    if (columnCount <= 0 || rowCount <= 0) return 0;
    // Two terrain rows make one object row, rounded down: 101 rows x 32 / 64 = 50. The product is
    // taken in 64 bits so that it cannot overflow.
    const i32 rowsOfObjects =
        static_cast<i32>(i64{rowCount} * TERRAIN_CELL_HEIGHT / OBJECT_CELL_SIZE);
    const u64 cellBytes = u64{static_cast<u32>(rowsOfObjects)} * sizeof(MapNode);
    if (cellBytes > 0x7FFFFFFF ||
        u64{static_cast<u32>(columnCount)} * sizeof(MapNode*) > 0x7FFFFFFF)
        return 0;
    terrainColumns = columnCount;
    terrainRows = rowCount;
    auto* table = static_cast<MapNode**>(New_Mem(static_cast<u32>(columnCount * sizeof(MapNode*))));
    if (!table) return 0;
    // Every entry is nulled first, so that after a failed allocation FreeGrid can tell the columns
    // that exist from those that do not.
    for (i32 c = 0; c < columnCount; ++c) table[c] = nullptr;
    // The table and sizes are stored before the columns are allocated, because FreeGrid works from
    // these fields when it undoes a partial grid.
    columns = table;
    objectColumns = columnCount;
    objectRows = rowsOfObjects;
    // A single terrain row gives no object rows; the call still succeeds, with null columns that
    // Cell never reaches.
    for (i32 c = 0; c < columnCount && rowsOfObjects > 0; ++c) {
        void* cells = New_Mem(static_cast<u32>(cellBytes));
        if (!cells) {
            FreeGrid();
            return 0;
        }
        table[c] = static_cast<MapNode*>(cells);
        // New_Mem returns raw memory, so each node is constructed in place.
        for (i32 r = 0; r < rowsOfObjects; ++r) new (&table[c][r]) MapNode;
    }
    return 1;
}

void Map::FreeGrid() {
    if (columns) {
        for (i32 c = 0; c < objectColumns; ++c) {
            if (!columns[c]) continue;
            // The nodes' own lists are released before the memory that holds them.
            for (i32 r = 0; r < objectRows; ++r) columns[c][r].FreeNodes();
            Free_Mem(columns[c]);
        }
        Free_Mem(columns);
    }
    // Cleared so that a repeated call does nothing and Cell answers null.
    columns = nullptr;
    objectColumns = objectRows = 0;
}

MapNode* Map::Cell(i32 column, i32 row) {
    if (!columns || column < 0 || row < 0 || column >= objectColumns || row >= objectRows)
        return nullptr;
    // The grid is stored by column: the first index is the column, the second the row.
    return &columns[column][row];
}

void Map::InsertObject(i32 column, i32 row, K2Object* object, i32) {
    MapNode* cell = Cell(column, row);
    if (!cell) Report_System_Error(2053133, "%s", "");
    cell->Insert(object);
}

void Map::RemoveObject(i32 column, i32 row, K2Object* object) {
    MapNode* cell = Cell(column, row);
    if (!cell) Report_System_Error(2053134, "%s", "");
    cell->Remove(object);
}

namespace {
// Plain functions to fit the hook table; they look up CurrentMap at each call, so it must not be
// null while they are attached.
void Grid_Insert(i32 column, i32 row, K2Object* object, i32 unused) {
    CurrentMap->InsertObject(column, row, object, unused);
}
void Grid_Remove(i32 column, i32 row, K2Object* object) {
    CurrentMap->RemoveObject(column, row, object);
}
}  // namespace

void Map_AttachObjectGrid() {
    if (!CurrentMap) {
        Map_Object_Grid = {};
        return;
    }
    // The sizes are copied, not referenced, so this has to run again after the current map or its
    // grid changes.
    Map_Object_Grid = {CurrentMap->objectColumns, CurrentMap->objectRows, Grid_Insert, Grid_Remove};
}
