// Stand-ins for the battle view's drawing: objects that log their drawing
// and answer what the draw order reads, a driver that logs its viewport and
// scenes, and a map of stand-in tiles and objects.
#pragma once

#include <string>
#include <vector>

#include "engine/display/display_state.h"
#include "tests/world/world_fixture.h"
#include "world/map/map_draw_list.h"
#include "world/map/map_draw_view.h"
#include "world/map/map_view_hooks.h"

namespace world_test {

// What the drawing did, in order.
inline std::vector<std::string> g_drawLog;

inline std::string Box_Of(u32 ul, u32 lr) {
    return "(" + std::to_string(Packed_X(ul)) + "," + std::to_string(Packed_Y(ul)) + ")-(" +
           std::to_string(Packed_X(lr)) + "," + std::to_string(Packed_Y(lr)) + ")";
}

// An object whose answers to the draw order are set by the test; it logs
// its name, clip and view offset when drawn.
class Probe : public K2Object {
  public:
    Probe(std::string name, i32 px, i32 py, i32 pz = 0) : name(std::move(name)) {
        SetPositionRaw(Pack_XY(px, py), pz);
    }
    i32 Draw(u32 ul, u32 lr, u32 view) override {
        g_drawLog.push_back(name + " " + Box_Of(ul, lr) + " " + std::to_string(Packed_X(view)) +
                            "," + std::to_string(Packed_Y(view)));
        return 1;
    }
    i32 GetLayer() override { return layer; }
    i32 IsUnit() override { return unit; }
    i32 IsTile() override { return tile; }
    i32 IsShadow() override { return shadow; }
    i32 ShadowNeedsOffset() override { return followsOwner; }
    i32 IsStructure() override { return structure; }
    ObjectDef* GetDefinition() override { return def; }
    u16 ID() override { return definitionId; }
    i32 GetShapeCode() override { return code; }
    i32 GetSortZ() override { return sortZ; }
    i32 GetDrawZ() override { return drawZ; }
    i32 GetMajorType() override { return major; }
    i32 IsWeapon() override { return weapon; }
    i32 GetChargeFlags() override { return charge; }
    Shape* GetShape() override { return &g_box; }
    u32* CalcDrawUL(u32* out) override {
        *out = Pack_XY(x - 10, y - 10);
        return out;
    }
    u32* CalcDrawLR(u32* out) override {
        *out = Pack_XY(x + 10, y + 10);
        return out;
    }

    std::string name;
    i32 layer = 0;
    i32 unit = 0;
    i32 tile = 0;
    i32 shadow = 0;
    i32 followsOwner = 0;
    i32 structure = 0;
    ObjectDef* def = nullptr;
    u16 definitionId = 0;
    i32 code = 0;
    i32 sortZ = 0;
    i32 drawZ = 0;
    i32 major = 0;
    i32 weapon = 0;
    i32 charge = 0;
};

// The viewport and scene calls of the driver.
inline void Record_Driver() {
    Driver_Table = {};
    Driver_Table.Drv_Set_Viewport = [](i32 x0, i32 y0, i32 x1, i32 y1) {
        g_drawLog.push_back("viewport " + Box_Of(Pack_XY(x0, y0), Pack_XY(x1, y1)));
        return 1;
    };
    Driver_Table.Drv_Begin_Scene = [] {
        g_drawLog.push_back("begin");
        return 1;
    };
    Driver_Table.Drv_End_Scene = [] {
        g_drawLog.push_back("end");
        return 1;
    };
}

// A map of columns x rows object cells (terrain of columns x 2 rows cells
// given by the test), a view of 640 x 346 at (0, 0) and a recording driver.
class ViewEnv : public WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        g_drawLog.clear();
        Record_Driver();
        Map_View_Hooks = {};
        ViewRight = 639;
        ViewBottom = 345;
    }
    void TearDown() override {
        Driver_Table = {};
        Map_View_Hooks = {};
        objects.clear();
        WorldEnv::TearDown();
    }
    Map* Make_View_Map(i32 columns, i32 rows) {
        auto* m = new Map;
        CurrentMap = m;
        EXPECT_EQ(m->AllocGrid(columns, rows * 2), 1);
        m->viewSizeCells = Pack_XY(10, 6);
        return m;
    }
    // A probe inserted into the object cell of its position.
    Probe* Add(std::string name, i32 px, i32 py, i32 pz = 0) {
        objects.push_back(std::make_unique<Probe>(std::move(name), px, py, pz));
        Probe* p = objects.back().get();
        CurrentMap->Cell(px / 64, py / 64)->Insert(p);
        return p;
    }
    // Stand-in tiles as the terrain: tile k of a cell is named by the
    // test; cells are listed row by row over columns x rows terrain cells.
    void Probe_Terrain(i32 columns, i32 rows, const std::vector<std::vector<Probe*>>& cells) {
        g_probeTiles.clear();
        ASSERT_EQ(Terrain_Create(columns, rows), 1);
        for (std::size_t k = 0; k < cells.size(); ++k)
            for (Probe* t : cells[k]) {
                g_probeTiles.push_back(t);
                ASSERT_EQ(
                    Terrain_IndexTile(static_cast<i32>(k) % columns, static_cast<i32>(k) / columns,
                                      static_cast<i32>(g_probeTiles.size()) - 1),
                    1);
            }
        Terrain_Tiles.TileAt = [](i32 i) -> K2Object* {
            return g_probeTiles[static_cast<std::size_t>(i)];
        };
        Terrain_Tiles.tileCount = static_cast<i32>(g_probeTiles.size());
    }
    // A tile probe, owned by the test, not in any object cell.
    Probe* Tile(std::string name, i32 column, i32 row, ObjectDef* def = &g_ground) {
        objects.push_back(std::make_unique<Probe>(std::move(name), column * 64, row * 32));
        Probe* t = objects.back().get();
        t->tile = 1;
        t->def = def;
        return t;
    }
    static inline std::vector<K2Object*> g_probeTiles;

    // The logged names of drawn objects, in order.
    static std::vector<std::string> Drawn() {
        std::vector<std::string> out;
        for (const std::string& line : g_drawLog)
            if (line.rfind("viewport", 0) != 0 && line != "begin" && line != "end")
                out.push_back(line.substr(0, line.find(' ')));
        return out;
    }
    std::vector<std::unique_ptr<Probe>> objects;
};

}  // namespace world_test
