// The validator that decides whether a map file can be offered. It reads the
// whole file against its exact length and refuses, with 0, everything the
// loader would stop on; every count is checked against the bytes left before
// it is used.
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "engine/base/game_services.h"
#include "engine/files/pack.h"
#include "world/map/map_file.h"
#include "world/map/map_read.h"
#include "world/map/msg_table.h"
#include "world/tiles/tile_tables.h"

namespace {

// Pixel positions are 16-bit: the last column starts at (columns - 1) x 64,
// the last row at (rows - 1) x 32.
constexpr i32 MAX_COLUMNS = 512;
constexpr i32 MAX_ROWS = 1024;
constexpr i32 TILE_BYTES = 3;
constexpr i32 OBJECT_RECORD_BYTES = 7;

struct Header {
    i32 version = 0;
    i32 columns = 0;
    i32 rows = 0;
    i32 worldType = 0;
    i32 objectCount = 0;
    i32 tileCount = 0;
};

// The tile kinds of the world's eleven definitions; 0 when one is missing.
i32 World_Tile_Kinds(i32 worldType, i32* kinds) {
    const i32 base = World_Tile_Base(worldType);
    if (base < 0) return 0;
    for (i32 k = 0; k < WORLD_TILE_DEFINITIONS; ++k) {
        const ObjectDef* def = Find_Definition(base + k);
        if (!def) return 0;
        kinds[k] = def->GetTileKind();
    }
    return 1;
}

// A tile the loader can build: a slope kind for its shape, its variant in
// the layout of a section code, an old code it can convert.
i32 Tile_Is_Buildable(i32 tileKind, i32 code, i32 variant, i32 convertOld) {
    if (convertOld && tileKind == TILE_KIND_ANIMATED &&
        !Convert_Old_Shape_Code(code, &code, &variant))
        return 0;
    if (Tile_Slope_Kind(tileKind, code) < 0) return 0;
    i32 column = 0;
    i32 row = 0;
    return code < 58 || code > 61 || Section_Position(code, variant, &column, &row);
}

i32 Check_Terrain(FileHandle file, const Header& h, const i32* kinds) {
    if (static_cast<i64>(h.columns) * h.rows * TILE_BYTES > Bytes_Left(file)) return 0;
    i64 present = 0;
    for (i32 cell = 0; cell < h.columns * h.rows; ++cell) {
        u16 word = 0;
        if (!Read_Word(file, &word)) return 0;
        const i32 n = word >> 11;
        if (n < 1 || n > MAP_MAX_CELL_TILES) return 0;
        for (i32 t = 0; t < n; ++t) {
            if (t > 0 && !Read_Word(file, &word)) return 0;
            u8 byte = 0;
            if (Read_Byte(file, &byte) != 1) return 0;
            if (!(word & 0x400)) continue;
            const i32 offset = (word >> 6) & 15;
            if (offset >= WORLD_TILE_DEFINITIONS) return 0;
            if (!Tile_Is_Buildable(kinds[offset], word & 63, byte >> 3, h.version < 2)) return 0;
            if (++present > MAP_MAX_TILES) return 0;
        }
    }
    return present == h.tileCount;
}

i32 Check_Object_List(FileHandle file, const Header& h, const i32* kinds) {
    if (h.objectCount < 0 ||
        static_cast<i64>(h.objectCount) * OBJECT_RECORD_BYTES > Bytes_Left(file))
        return 0;
    const i32 base = World_Tile_Base(h.worldType);
    // The loader groups the list's tiles by cell: a cell takes at most 24.
    std::vector<u8> perCell(static_cast<std::size_t>(h.columns) * static_cast<std::size_t>(h.rows));
    i32 tiles = 0;
    for (i32 i = 0; i < h.objectCount; ++i) {
        u8 r[OBJECT_RECORD_BYTES];
        if (Read_File(file, r, sizeof r) != 1) return 0;
        if (r[0] == 1) continue;
        if (r[0] != 2) return 0;
        const i32 offset = r[1] - base;
        if (offset < 0 || offset >= WORLD_TILE_DEFINITIONS) return 0;
        if (r[2] >= h.columns || r[3] >= h.rows || r[5] > 63 || r[6] > 31) return 0;
        if (!Tile_Is_Buildable(kinds[offset], r[5], r[6], 0)) return 0;
        if (++perCell[r[2] + static_cast<std::size_t>(r[3]) * h.columns] > MAP_MAX_CELL_TILES)
            return 0;
        ++tiles;
    }
    return tiles == h.tileCount;
}

i32 Check_Trailer(FileHandle file) {
    i32 marker = 0;
    if (!Read_I32(file, &marker)) return 0;
    if (marker != MAP_SECTION_MARKER) return 1;
    for (i32 block = 0; block < 2; ++block) {
        i32 length = 0;
        if (!Read_I32(file, &length) || !Skip_Bytes(file, length)) return 0;
    }
    return 1;
}

i32 Check_Ending(FileHandle file) {
    const i64 left = Bytes_Left(file);
    if (left > 2) return 0;
    for (i64 i = 0; i < left; ++i) {
        u8 byte = 0;
        if (Read_Byte(file, &byte) != 1 || (byte != '\r' && byte != '\n')) return 0;
    }
    return 1;
}

i32 Check_Open_File(FileHandle file) {
    Header h;
    i32 first = 0;
    i32 second = 0;
    if (!Read_I32(file, &first) || !Read_I32(file, &second)) return 0;
    Map_Version = 0;
    if (first == MAP_MAGIC) {
        if (second < 0 || second > MAP_MAX_VERSION) return 0;
        Map_Version = h.version = second;
        if (!Read_I32(file, &h.columns) || !Read_I32(file, &h.rows)) return 0;
    } else {
        h.columns = first;
        h.rows = second;
    }
    if (h.columns < 1 || h.rows < 1 || h.columns > MAX_COLUMNS || h.rows > MAX_ROWS) return 0;
    i32 players = 0;
    if (!Read_I32(file, &players) || !Read_I32(file, &h.worldType)) return 0;
    Map_WorldType = h.worldType;
    i32 kinds[WORLD_TILE_DEFINITIONS];
    if (!World_Tile_Kinds(h.worldType, kinds)) return 0;
    if (h.version >= 2 && !MsgTable_Replace(file)) return 0;
    if (!Read_I32(file, &h.objectCount) || !Read_I32(file, &h.tileCount)) return 0;
    Map_ObjectCount = h.objectCount;
    Map_TileCount = h.tileCount;
    if (h.tileCount < 0 || h.tileCount > MAP_MAX_TILES) return 0;
    if (!(h.version >= 1 ? Check_Terrain(file, h, kinds) : Check_Object_List(file, h, kinds)))
        return 0;
    if (!Read_Start_Section(file, h.version)) return 0;
    for (MakeTeamInfo& r : Map_Team_Setup) r = MakeTeamInfo{};
    if (!Map_Trigger_Hooks.loadTriggerData ||
        !Map_Trigger_Hooks.loadTriggerData(file, Map_Team_Setup, 1))
        return 0;
    if (h.version >= 5 && !Check_Trailer(file)) return 0;
    return Check_Ending(file);
}

// Files up to this size are checked from memory, as the loader reads them:
// the many small reads then never touch the disk. A bigger file is read
// from the disk, so its size can never exhaust the heap.
constexpr i32 CHECK_IN_MEMORY_BYTES = 4 << 20;

i32 Memory_Pack_Of(const char* name) {
    const FileHandle file = Open_File(name, "MAP");
    if (file == -1) return 0;
    const i32 length = File_Length(file);
    Close_File(file);
    if (length <= 0 || length > CHECK_IN_MEMORY_BYTES) return 0;
    const char* normalized = Normalize_File_Name(name, "MAP");
    return normalized ? Open_File_As_Pack(std::string(normalized).c_str()) : 0;
}

}  // namespace

i32 Check_Map_File(const char* name) {
    const i32 slot = Memory_Pack_Of(name);
    const FileHandle file = Open_File(name, "MAP");
    i32 valid = 0;
    if (file != -1) {
        valid = Check_Open_File(file);
        Close_File(file);
    }
    if (slot) Close_Pack_Slot(slot);
    return valid;
}
