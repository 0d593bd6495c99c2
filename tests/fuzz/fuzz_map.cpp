// Offers arbitrary bytes as a map file. The validator must answer without a
// fatal report; a file it accepts must then build the whole map world (map,
// tiles, terrain index, path grid with the tiles' blocks, regions, path
// tracer) and trace a route over it without one either, from tile sets that
// hold every shape code and variant. Any fatal report is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/trigger/trigger_data.h"
#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/shell/fatal_error.h"
#include "engine/memory/heap.h"
#include "engine/memory/node_pool.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/tile_pack_writer.h"
#include "units/motion/motion_cache.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/map/map_world.h"
#include "world/map/msg_table.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"
#include "world/tiles/tile.h"

namespace {

class TileShape final : public Shape {};

[[noreturn]] void Finding(i32 code, const char*) {
    std::fprintf(stderr, "fatal report %d on a map file\n", code);
    std::abort();
}

std::string g_dir;

// Each world's eleven tiles mix the kinds: blocking, raised, drawn higher.
constexpr i32 KINDS[11] = {1, 1, 0, 0, 64, 128, 1, 0, 64, 128, 1};

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("map");
    fuzz::InDir in(g_dir);
    Install_Fatal_Report();
    Fatal_Report_Hooks.sendErrorReport = Finding;
    if (!Init_Mem(200 << 20, 200 << 20, 60000)) return false;
    Install_Motion_Hooks();
    LoadShape_Hook = [](const char*, i32) -> Shape* { return new TileShape; };
    Install_Trigger_Hooks();
    const char* packs[3] = {"mapmir00.PAK", "maptes00.PAK", "maparn00.PAK"};
    for (int w = 0; w < 3; ++w) {
        TilePackWriter pack;
        for (int k = 0; k < 11; ++k) {
            const int id = w * 100 + k;
            char name[8];
            std::snprintf(name, sizeof name, "TL%03d", id);
            const std::string row = Tile_Row(id, name).i32_at(33, KINDS[k]).str();
            if (!Create_Definition(id, row.data(), static_cast<i32>(row.size()))) return false;
            pack.tile(id, name);
        }
        if (!pack.save(packs[w])) return false;
    }
    return Dbg_Init_Node_Heap() != 0;
}

void Walk_World() {
    for (i32 i = 0; i < TileTableSize; ++i) {
        Tile* t = TileTable_At(i);
        u32 a = 0;
        u32 b = 0;
        t->GetSortZ();
        t->GetDrawZ();
        t->GetSectionOrigin(&a);
        t->GetOccupyRect(&a, &b);
        t->GetCellRect(1, &a, &b);
        t->GetLayerKind();
    }
    for (i32 row = -1; row <= CurrentMap->terrainRows; ++row)
        for (i32 column = -1; column <= CurrentMap->terrainColumns; ++column) {
            CurrentMap->GetGroundHeight(column * 64 + 3, row * 32 + 3);
            Map_GetRegionAt(column * 64 + 3, row * 32 + 3, 0);
        }
    // A route from corner to corner over the tiles' blocks.
    const u32 from = Pack_XY(0, 7);
    const u32 to = Pack_XY(CurrentMap->terrainColumns * 64 - 1, CurrentMap->terrainRows * 32 - 1);
    u32 route[100];
    i32 count = 0;
    PathTracer_FindPath(&from, 0, 0, &to, 0, route, &count, 100, 1, 0, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    FILE* f = std::fopen("FUZZ.MAP", "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    if (Check_Map_File("FUZZ.MAP")) {
        Dbg_Reset_Node_Heap();
        if (!Build_Map_World("FUZZ.MAP", 0)) {
            std::fprintf(stderr, "an accepted map was not built\n");
            std::abort();
        }
        Walk_World();
    }
    PathTracer_Destroy();
    PathMap_Destroy();
    Map_Free();
    Triggers_Free();
    Free_Start_Section();
    return 0;
}
