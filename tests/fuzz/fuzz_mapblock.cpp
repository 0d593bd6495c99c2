// Loads arbitrary bytes as save block 1000 over a small map of 4 x 4 cells
// with a few units, their shadows and markers in the instance table. Each
// input loads or is refused (0, or a fatal report, which the harness turns
// into a rejection and clears up after).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "core/shell/game_reset.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "engine/memory/node_pool.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "world/map/map.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"

namespace {

struct Refused {};
// Throwing instead of returning unwinds the loader at the point of the error, so nothing after a
// refused value runs; the entry point catches it.
[[noreturn]] void Refuse(i32) {
    throw Refused{};
}

class Tile final : public K2Object {
  public:
    i32 IsTile() override { return 1; }
    i16 GetRegion() override { return region; }
    void SetRegion(i32 r) override { region = static_cast<i16>(r); }
    // Corners are inclusive: a tile at (64, 32) gives (64, 32) to (127, 63). The corners are
    // written even for an open tile, whose result is 0.
    i32 GetPathRect(u32* ul, u32* lr) override {
        *ul = Pack_XY(x, y);
        *lr = Pack_XY(x + 63, y + 31);
        return blocks ? 0xFF : 0;
    }
    void Place_At(i32 column, i32 row, bool block) {
        SetPositionRaw(Pack_XY(column * 64, row * 32), 0);
        blocks = block;
    }
    bool blocks = false;
    i16 region = 0;
};

// One flag settles both roles, so a part is either a shadow or a selector. The owner is a plain
// back pointer; the parts live inside their unit.
class Part : public K2ObjChild {
  public:
    Part(K2Object* owner, bool shadow) : owner(owner), shadow(shadow) {}
    i32 IsShadow() override { return shadow; }
    i32 IsSelector() override { return !shadow; }
    K2Object* GetOwner() override { return owner; }
    K2Object* owner;
    i32 shadow;
};

// The kind picks the case a unit covers: 0 stands still and has a selector, 1 reports itself
// moving and busy, 2 has no footprint. A selector exists in each unit but is handed out for kind 0
// alone.
class Unit : public K2ObjChild {
  public:
    Unit(i32 px, i32 py, i32 kind) : shadow(this, true), selector(this, false), kind(kind) {
        id = 1001;
        SetPositionRaw(Pack_XY(px, py), 0);
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    i32 IsUnit() override { return 1; }
    i32 GetFlags() override { return flags; }
    // Adds bits to those already set and returns the result; a bit goes away through ClearFlags or
    // a direct assignment.
    i32 SetFlags(i32 f) override { return flags |= f; }
    i32 ClearFlags(i32 f) override { return flags &= ~f; }
    i32 IsInPathMap() override { return (flags & PATHMAP_FLAG) ? 1 : 0; }
    i32 IsMoving() override { return kind == 1; }
    i32 IsMoverBusy() override { return kind == 1; }
    i32 GetFootprintKind() override { return kind == 2 ? 0 : FOOTPRINT_RECT; }
    u32* GetFootprintOffset(u32* out) override {
        *out = Pack_XY(-32, -32);
        return out;
    }
    u32* GetFootprintSize(u32* out) override {
        *out = Pack_XY(31, 31);
        return out;
    }
    K2Object* GetShadow() override { return &shadow; }
    K2Object* GetSelector() override { return kind == 0 ? &selector : nullptr; }
    Part shadow;
    Part selector;
    i32 kind;
    i32 flags = 0;
};

Tile g_tiles[16];
Unit* g_units[3];

K2Object* Tile_At(i32 i) {
    return &g_tiles[i];
}

// Builds the map through the hook on the fixed tiles: 4 x 4 tiles of 64 x 32 make the 256 x 128
// area. On 0 the new map stays in CurrentMap, where End_Battle deletes it.
i32 Rebuild_Map(const char* name, i32) {
    auto* m = new Map;
    CurrentMap = m;
    std::snprintf(m->name, sizeof m->name, "%s", name);
    if (!m->AllocGrid(4, 4) || !PathMap_Create(256, 128, 16, 16)) return 0;
    // The tiles outlive each map, so regions of the previous input would otherwise still be there.
    for (Tile& t : g_tiles) t.region = 0;
    m->InsertTileBlocks();
    m->ComputeRegions();
    return 1;
}

std::string g_savePath;

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("mapblock") + "/FUZZ";
    if (!Init_Mem(32 << 20, 64 << 20, 20000)) std::abort();
    Start_Inst_Table();
    System_Error_Msg_Hook = Refuse;
    if (!Terrain_Create(4, 4)) std::abort();
    for (i32 k = 0; k < 16; ++k) {
        // Tile 5 is the one blocker, at column 1, row 1.
        g_tiles[k].Place_At(k % 4, k / 4, k == 5);
        Terrain_IndexTile(k % 4, k / 4, k);
    }
    Terrain_Tiles.TileAt = Tile_At;
    Terrain_Tiles.tileCount = 16;
    // The units are made once and serve every input, so End_Battle resets them rather than freeing
    // them.
    g_units[0] = new Unit(40, 40, 0);
    g_units[1] = new Unit(130, 70, 1);
    g_units[2] = new Unit(200, 100, 2);
    Battle_Hooks.buildMapWorld = Rebuild_Map;
    return true;
}

// The end of a battle: the map, the path grid and the node pool go.
void End_Battle() {
    delete CurrentMap;
    CurrentMap = nullptr;
    PathMap_Destroy();
    Dbg_End_Node_Heap();
    for (Unit* u : g_units)
        for (K2Object* o : {static_cast<K2Object*>(u), static_cast<K2Object*>(&u->shadow),
                            static_cast<K2Object*>(&u->selector)})
            o->SetDrawValue(0);
    // Assignment, not SetFlags, so bits left by the last load are dropped and each unit reports
    // itself in the path map.
    for (Unit* u : g_units) u->flags = PATHMAP_FLAG;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::Save_As_Block(g_savePath, 1000, data, size);
    // Also runs before the first load, when CurrentMap may be null, so that the first input starts
    // from the same unit flags as later ones.
    End_Battle();
    SaveLoadManager s;
    if (s.Open4Load(g_savePath.c_str()) == 1 && s.GotoBlock(1000)) {
        try {
            SLGameMap(&s);
        } catch (const Refused&) {
        }
    }
    // Outside the try block, so the file is closed and the half-built map removed after a refusal
    // too.
    s.Close();
    End_Battle();
    return 0;
}
