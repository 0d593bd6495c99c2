// Building the battle's map from a map file: the tile table, the terrain
// index, the object grid, the start section and the trigger block.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/files/pack.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/map/map_read.h"
#include "world/map/msg_table.h"
#include "world/map/terrain_tiles.h"
#include "world/tiles/tile.h"
#include "world/tiles/tile_tables.h"

namespace {

constexpr i32 OBJECT_RECORD_BYTES = 7;

// A version-0 tile record: where it stands in the file, and its cell.
struct ListedTile {
    // File position two bytes into the record, past the marker and the definition, where
    // ReadMapRecord takes over.
    i32 offset;
    i32 cell;
    u8 definition;
};

// The version-0 object list. Its tiles are created cell by cell (in file
// order within a cell) so each cell's tiles are one run of the table.
i32 Load_Object_List(Map* map, FileHandle file) {
    // The count comes from the file, so it is held against the bytes left before the loop trusts
    // it. The product is 64-bit because a count of 1,000,000,000 would need 7,000,000,000 bytes,
    // more than an i32 holds.
    if (Map_ObjectCount < 0 ||
        static_cast<i64>(Map_ObjectCount) * OBJECT_RECORD_BYTES > Bytes_Left(file))
        return 0;
    std::vector<ListedTile> tiles;
    for (i32 i = 0; i < Map_ObjectCount; ++i) {
        const i32 at = Tell_File(file);
        u8 r[OBJECT_RECORD_BYTES];
        if (Read_File(file, r, sizeof r) != 1) return 0;
        // A record marked 1 counts towards Map_ObjectCount but makes no tile.
        if (r[0] == 1) continue;
        if (r[0] != 2) System_Error(2053132);
        // Cells number row by row: with 40 columns, r[2] = 5 and r[3] = 3 give cell 125.
        // terrainColumns must be set before this runs.
        tiles.push_back({at + 2, r[2] + r[3] * map->terrainColumns, r[1]});
    }
    // The second pass seeks back into the records, so the list's end is kept and restored for the
    // section that follows.
    const i32 end = Tell_File(file);
    // The sort must be stable: tiles of one cell compare equal, and their file order has to
    // survive.
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const ListedTile& a, const ListedTile& b) { return a.cell < b.cell; });
    // The place in the sorted list becomes the table index, which gives the tiles of a cell
    // consecutive indexes.
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        Tile* tile = NewTile(static_cast<i32>(k), tiles[k].definition);
        Seek_File(file, tiles[k].offset, 0);
        if (!tile->ReadMapRecord(file)) return 0;
        map->IndexTile(tile, static_cast<i32>(k));
    }
    Seek_File(file, end, 0);
    return 1;
}

void Mark_Tile_Layers() {
    for (i32 i = 0; i < TileTableSize; ++i) TileTbl[i].MarkLayer();
}

}  // namespace

// Takes the cell from the tile's own position, so the tile's record must have been read first.
void Map::IndexTile(K2Object* tile, i32 index) {
    i16 p[3];
    tile->GetPosition(p);
    const i32 column = p[0] / TERRAIN_CELL_WIDTH;
    const i32 row = p[1] / TERRAIN_CELL_HEIGHT;
    // Negative coordinates need their own test: division cuts towards zero, so a slightly negative
    // position would pass as column or row 0.
    if (p[0] < 0 || p[1] < 0 || column >= terrainColumns || row >= terrainRows) System_Error(89769);
    if (index == TERRAIN_NO_TILE) System_Error(2345278);
    if (!Terrain_IndexTile(column, row, index)) System_Error(89769);
}

// The tiles of version 1 and later, stored cell by cell along each row. Tiles are made in that
// order, so here too each cell's tiles are one run of the table. Returns 0 when a read fails.
i32 Map::LoadTiles(FileHandle file) {
    i32 base = World_Tile_Base(Map_WorldType);
    if (base < 0) {
        base = 0;
        System_Error(2053120);
    }
    i32 i = 0;
    for (i32 row = 0; row < terrainRows; ++row) {
        for (i32 column = 0; column < terrainColumns; ++column) {
            u16 word = 0;
            if (!Read_Word(file, &word)) return 0;
            // The first word of a cell carries the tile count in its top five bits and is also the
            // first tile's word. 0x1440 gives 2 tiles, has bit 0x400 set and picks definition base
            // + 1.
            const i32 n = word >> 11;
            if (n == 0 || n > MAP_MAX_CELL_TILES)
                Report_System_Error(
                    2053121,
                    "Error, nodeTileCount %d saveTileFirstWord %d [%s][%d][%d,%d][%d,%d]\n", n,
                    word, name, Map_WorldType, column, terrainColumns, row, terrainRows);
            for (i32 t = 0; t < n; ++t) {
                if (t > 0 && !Read_Word(file, &word)) return 0;
                u8 byte = 0;
                if (Read_Byte(file, &byte) != 1) return 0;
                // A word without bit 0x400 still has its byte consumed, which keeps the file
                // position right, but takes no index. So i counts created tiles, the number
                // compared with Map_TileCount below.
                if (!(word & 0x400)) continue;
                Tile* tile = NewTile(i, static_cast<u16>(base + ((word >> 6) & 15)));
                tile->ReadTileWord(word, byte, column, row, Map_Version);
                IndexTile(tile, i);
                ++i;
            }
        }
    }
    if (i > MAP_MAX_TILES) System_Error(320976);
    if (i != Map_TileCount) System_Error(2053125);
    return 1;
}

i32 Map::Load(const char* fileName) {
    Map_Version = Map_ObjectCount = Map_TileCount = 0;
    const FileHandle file = Open_File(fileName, "MAP");
    if (file == -1) return 0;
    // Closes the file on every return below.
    struct Closer {
        FileHandle file;
        ~Closer() { Close_File(file); }
    } closer{file};

    // The first two values are either the magic number and a version, or, in a file without that
    // header, the columns and rows themselves. In the second case Map_Version stays 0 and selects
    // the object list further down.
    i32 first = 0;
    i32 second = 0;
    i32 columns = 0;
    i32 rows = 0;
    if (!Read_I32(file, &first) || !Read_I32(file, &second)) return 0;
    if (first == MAP_MAGIC) {
        if (second > MAP_MAX_VERSION) System_Error(2053129);
        Map_Version = second;
        if (!Read_I32(file, &columns) || !Read_I32(file, &rows)) return 0;
    } else {
        columns = first;
        rows = second;
    }
    if (std::strlen(fileName) > MAP_NAME_SIZE - 1) System_Error(338696);
    std::strcpy(name, fileName);

    i32 players = 0;
    if (!Read_I32(file, &players) || !Read_I32(file, &Map_WorldType)) return 0;
    if (Map_Version >= 2) MsgTable_Replace(file);
    if (!Read_I32(file, &Map_ObjectCount) || !Read_I32(file, &Map_TileCount)) return 0;
    // The tile table, the grid and the terrain index must exist before the tiles are read, since
    // each tile is created in the table and then indexed by its cell.
    if (!AllocTileTable(Map_TileCount)) return 0;
    if (!AllocGrid(columns, rows) || !Terrain_Create(columns, rows)) return 0;

    if (!(Map_Version >= 1 ? LoadTiles(file) : Load_Object_List(this, file))) return 0;
    if (!Read_Start_Section(file, Map_Version))
        System_Error(Map_Version < 2 ? 7779080 : Map_Version == 2 ? 7779081 : 7779082);
    // Entries left from an earlier map are cleared before the trigger data fills the table.
    for (MakeTeamInfo& r : Map_Team_Setup) r = MakeTeamInfo{};
    if (!Map_Trigger_Hooks.loadTriggerData ||
        !Map_Trigger_Hooks.loadTriggerData(file, Map_Team_Setup, 0))
        System_Error(7779083);
    Mark_Tile_Layers();
    return 1;
}

// The world's tiles are loaded before the map, whose type is read from the file ahead of the full
// load. The pack slot stays open just around Load and is closed whether or not it succeeds.
i32 Map_Create(const char* fileName) {
    if (CurrentMap) System_Error(88776644);
    CurrentMap = new (std::nothrow) Map();
    if (!CurrentMap) return 0;
    if (!LoadWorldTiles(Map_ReadWorldType(fileName))) System_Error(988998);
    const char* normalized = Normalize_File_Name(fileName, "MAP");
    const i32 slot = normalized ? Open_File_As_Pack(std::string(normalized).c_str()) : 0;
    if (!slot) Report_System_Error(5198934, "Open_File_Mem(%s) error\n", fileName);
    const i32 loaded = CurrentMap->Load(fileName);
    Close_Pack_Slot(slot);
    // A map that cannot be built is no map: the battle does not start on it.
    if (!loaded) Map_Free();
    return loaded;
}

// Also works without a current map: the start section, terrain index and tile table live outside
// the Map object and are freed either way.
void Map_Free() {
    Free_Start_Section();
    if (CurrentMap) {
        delete CurrentMap;
        CurrentMap = nullptr;
    }
    Terrain_Free();
    FreeTileTable();
}
