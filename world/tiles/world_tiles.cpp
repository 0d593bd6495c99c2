/*
 * Keeps the tile motions of one world type loaded at a time. LoadWorldTiles drops the previous
 * world, makes a dedicated arena current, opens the world's pack, requests a motion for each of
 * its definitions, then restores the caller's arena. Loaded_World records the type, with 0 meaning
 * none, and turns a repeated load of the same type into a no-op.
 */
#include <cstdio>

#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/files/pack.h"
#include "engine/memory/arena.h"
#include "world/map/map.h"
#include "world/tiles/tile.h"
#include "world/tiles/tile_tables.h"

namespace {

constexpr i32 TILE_ARENA = 1;
constexpr i32 TILE_ARENA_SIZE = 0x400000;

i32 Loaded_World;

const char* World_Pack(i32 worldType) {
    switch (worldType) {
        case 1:
            return "mapmir00";
        case 2:
            return "maptes00";
        case 4:
            return "maparn00";
        default:
            return nullptr;
    }
}

void Load_Tile_Motions(i32 worldType) {
    const i32 base = World_Tile_Base(worldType);
    if (base < 0) System_Error(2053533);
    // The load lock is cleared for these requests and put back afterwards. Missing lock hooks are
    // tolerated, but a missing getMotion hook is an error.
    const i32 lock = Motion_Hooks.getLoadLock ? Motion_Hooks.getLoadLock() : 0;
    if (Motion_Hooks.setLoadLock) Motion_Hooks.setLoadLock(0);
    for (i32 k = 0; k < WORLD_TILE_DEFINITIONS; ++k) {
        const ObjectDef* def = Find_Definition(base + k);
        if (!def) System_Error(2053534);
        char file[64];
        std::snprintf(file, sizeof file, "%s.MOT", def->GetName());
        if (!Motion_Hooks.getMotion || !Motion_Hooks.getMotion(base + k, file))
            System_Error(2053535);
    }
    if (Motion_Hooks.setLoadLock) Motion_Hooks.setLoadLock(lock);
}

void Drop_Loaded_World() {
    // The hook runs while the arena still exists, so it may still touch memory there.
    if (Loaded_World && Motion_Hooks.freeTileMotions) Motion_Hooks.freeTileMotions();
    Arena_Free(TILE_ARENA);
    Loaded_World = 0;
}

}  // namespace

i32 LoadWorldTiles(i32 worldType) {
    if (Loaded_World && worldType == Loaded_World) return 1;
    const i32 arena = Arena_Get_Current();
    const i32 enabled = Arena_Is_Enabled();
    if (Loaded_World) Drop_Loaded_World();
    const char* pack = World_Pack(worldType);
    if (!pack) {
        if (CurrentMap)
            Report_System_Error(3375835, "Unknown World-Tile type %d, map = %s\n", worldType,
                                CurrentMap->name);
        Report_System_Error(3375835, "Unknown World-Tile type %d, map\n", worldType);
    }
    Arena_Create(TILE_ARENA, TILE_ARENA_SIZE);
    Arena_Select(TILE_ARENA);
    Arena_Enable(1);
    if (!Open_Pack(pack)) System_Error(37876535);
    Load_Tile_Motions(worldType);
    Close_Pack(pack);
    Arena_Select(arena);
    Arena_Enable(enabled);
    // Set last, so the type counts as loaded only once every motion has been requested.
    Loaded_World = worldType;
    return 1;
}

i32 Loaded_Tile_World() {
    return Loaded_World;
}

void Free_World_Tiles() {
    if (!Loaded_World) return;
    Drop_Loaded_World();
}
