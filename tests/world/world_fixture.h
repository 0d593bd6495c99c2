// Stand-ins for the map and path grid tests: tiles with the answers the
// terrain queries read, units with a position, team, footprint and flags,
// a small terrain built cell by cell, and fatal reports caught as exceptions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/object/object_grid.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "engine/memory/node_pool.h"
#include "tests/support/shape_box.h"
#include "world/map/map.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"
#include "world/world_hooks.h"

namespace world_test {

struct Fatal {
    i32 code;
    std::string text;
};

// A tile definition that answers its tile kind.
class KindDef final : public ObjectDef {
  public:
    explicit KindDef(i32 kind) : kind(kind) {}
    i32 GetID() const override { return 0; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "tile"; }
    i32 GetTileKind() const override { return kind; }
    i32 kind;
};
inline KindDef g_ground{1};
inline KindDef g_raised{64};
inline KindDef g_higher{128};

struct TileTraits {
    i32 z = 0;
    ObjectDef* def = &g_ground;
    i32 mask = 0;  // path block mask
    i32 code = 0;  // shape code
    i32 layer = 0;
    i32 colour = 0;
};

class TestTile final : public K2Object {
  public:
    TestTile(i32 column, i32 row, const TileTraits& traits) : traits(traits) {
        SetPositionRaw(Pack_XY(column * 64, row * 32), traits.z);
    }
    i32 IsTile() override { return 1; }
    ObjectDef* GetDefinition() override { return traits.def; }
    i32 GetDrawZ() override { return traits.z + (traits.def == &g_higher ? 1 : 0); }
    i32 GetSortZ() override { return traits.z - 64; }
    i16 GetRegion() override { return region; }
    void SetRegion(i32 r) override { region = static_cast<i16>(r); }
    i32 GetPathRect(u32* ul, u32* lr) override {
        *ul = Pack_XY(x, y);
        *lr = Pack_XY(x + 63, y + 31);
        return traits.mask;
    }
    i32 GetShapeCode() override { return traits.code; }
    i32 GetLayerKind() override { return traits.layer; }
    i32 GetTileMinimapColour() override { return traits.colour; }
    TileTraits traits;
    i16 region = 0;
};

// The tile table of the test terrain.
inline std::vector<std::unique_ptr<TestTile>> g_tiles;
inline K2Object* Tile_At(i32 i) {
    return g_tiles[static_cast<std::size_t>(i)].get();
}

// Builds a terrain of columns x rows cells; cells lists, row by row, the
// tiles of each cell (an empty list: a cell of placeholders only).
inline void Build_Terrain(i32 columns, i32 rows,
                          const std::vector<std::vector<TileTraits>>& cells) {
    g_tiles.clear();
    ASSERT_EQ(Terrain_Create(columns, rows), 1);
    for (i32 k = 0; k < columns * rows; ++k) {
        const i32 column = k % columns;
        const i32 row = k / columns;
        if (static_cast<std::size_t>(k) >= cells.size()) continue;
        for (const TileTraits& traits : cells[static_cast<std::size_t>(k)]) {
            g_tiles.push_back(std::make_unique<TestTile>(column, row, traits));
            ASSERT_EQ(Terrain_IndexTile(column, row, static_cast<i32>(g_tiles.size()) - 1), 1);
        }
    }
    Terrain_Tiles.TileAt = Tile_At;
    Terrain_Tiles.tileCount = static_cast<i32>(g_tiles.size());
}

// A shape of a fixed box around its object's position.
class BoxShape final : public Shape {
  public:
    BoxShape(i16 left, i16 top, i16 right, i16 bottom) : box{left, top, right, bottom} {
        Set_Shape_Box(*this, box);
    }
    i32 GetFrameCount() const override { return 1; }
    i32 GetBox(float, float, float, u32* ul, u32* lr) override {
        *ul = Pack_XY(box.left, box.top);
        *lr = Pack_XY(box.right, box.bottom);
        return 1;
    }
    ShapeBox box;
};
inline BoxShape g_box{-10, -10, 10, 10};

// A unit on the drawable base, registered in the instance table.
class TestUnit : public K2ObjChild {
  public:
    TestUnit(u16 definition, i32 px, i32 py, i32 team = 0, i32 pz = 0) : team(team) {
        id = definition;
        shape = &g_box;
        SetPositionRaw(Pack_XY(px, py), pz);
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    ~TestUnit() override {
        if (instanceIndex >= 0 && InstTbl && InstTbl[instanceIndex] == this)
            RemoveFromInstTbl(instanceIndex);
    }
    using K2ObjChild::x;
    using K2ObjChild::y;
    i32 IsUnit() override { return 1; }
    Shape* GetShape() override { return shape; }
    i32 IsStructure() override { return structure; }
    i32 GetTeam() override { return team; }
    i32 GetFlags() override { return flags; }
    i32 SetFlags(i32 f) override { return flags |= f; }
    i32 ClearFlags(i32 f) override { return flags &= ~f; }
    i32 IsInPathMap() override { return (flags & PATHMAP_FLAG) ? 1 : 0; }
    i32 IsMoving() override { return moving; }
    i32 IsMoverBusy() override { return moving; }
    i32 IsCloaked() override { return cloaked; }
    i32 GetHP() override { return hp; }
    i32 GetMaxHP() override { return 100; }
    i32 GetFootprintKind() override { return footprintKind; }
    i32 GetFootprintFlags() override { return footprintFlags; }
    u32* GetFootprintOffset(u32* out) override {
        *out = footprintOffset;
        return out;
    }
    u32* GetFootprintSize(u32* out) override {
        *out = footprintSize;
        return out;
    }
    // The occupied and path rectangles: the position +- reach.
    i32 GetOccupyRect(u32* ul, u32* lr) override {
        *ul = Pack_XY(x - reach, y - reach);
        *lr = Pack_XY(x + reach, y + reach);
        return 1;
    }
    i32 GetPathRect(u32* ul, u32* lr) override { return GetOccupyRect(ul, lr); }

    i32 team;
    i32 structure = 0;
    i32 flags = 0;
    i32 moving = 0;
    i32 cloaked = 0;
    i32 hp = 100;
    i32 reach = 8;
    i32 footprintKind = FOOTPRINT_RECT;
    i32 footprintFlags = 0;
    u32 footprintOffset = 0;
    u32 footprintSize = 0;
};

// A point packed as the map and the path searches take it, in pixels.
inline u32 P(i32 x, i32 y) {
    return Pack_XY(x, y);
}

// The fatal code a body stops with (0 when it returns) and its text.
template <class F>
Fatal Fatal_Of(F body) {
    try {
        body();
    } catch (const Fatal& f) {
        return f;
    }
    return {0, ""};
}

// Frees the map, its path grid, tracer and terrain.
inline void Free_Test_World() {
    Map_Object_Grid = {};
    delete CurrentMap;
    CurrentMap = nullptr;
    PathTracer_Destroy();
    PathMap_Destroy();
    Terrain_Free();
    Terrain_Tiles = {};
    g_tiles.clear();
}

// Each test has a heap, an instance table and a node pool of its own, and
// leaves none behind.
class WorldEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(32 << 20, 64 << 20, 20000), 0u);
        Start_Inst_Table();
        System_Error_Msg_Hook = [](i32 c) { throw Fatal{c, SystemErrorText}; };
        World_Hooks = {};
        ASSERT_EQ(Dbg_Init_Node_Heap(), 1);
        Dbg_Reset_Node_Heap();
    }
    void TearDown() override {
        Free_Test_World();
        Dbg_End_Node_Heap();
        World_Hooks = {};
        System_Error_Msg_Hook = nullptr;
        Free_Inst_Table();
        End_Mem();
    }
    // A map over the test terrain with its path grid, tiles inserted.
    static Map* Make_Map(i32 columns, i32 rows) {
        auto* m = new Map;
        CurrentMap = m;
        EXPECT_EQ(m->AllocGrid(columns, rows), 1);
        m->viewSizeCells = Pack_XY(2, 2);
        EXPECT_EQ(PathMap_Create(columns * 64, rows * 32, 16, 16), 1);
        m->InsertTileBlocks();
        m->ComputeRegions();
        Map_AttachObjectGrid();
        return m;
    }
};

// The objects of an object-grid cell, first to last.
inline std::vector<K2Object*> Cell_Objects(Map* m, i32 column, i32 row) {
    std::vector<K2Object*> out;
    for (u32 n = m->Cell(column, row)->first; n; n = Node_At(n)->next)
        out.push_back(Node_At(n)->object);
    return out;
}

}  // namespace world_test
