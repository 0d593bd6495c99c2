// Map file tests: a heap, tile definitions of worlds 1 and 2 with their tile
// packs in a working folder, the motion cache with stand-in shapes, and the
// trigger reader hooked into the map.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ai/trigger/trigger_data.h"
#include "core/defs/data_file.h"
#include "core/defs/definitions.h"
#include "core/shell/game_reset.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "engine/memory/node_pool.h"
#include "engine/text/font.h"
#include "tests/core/defs_fixture.h"
#include "tests/support/shape_box.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/map_writer.h"
#include "tools/formats/tile_pack_writer.h"
#include "units/motion/motion_cache.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/map/map_world.h"
#include "world/map/msg_table.h"
#include "world/map/team_id_list.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"
#include "world/tiles/tile.h"

namespace map_test {

class TileShape final : public Shape {
  public:
    TileShape() { Set_Shape_Box(*this, {0, 0, 63, 31}); }
};

inline Shape* Load_Tile_Shape(const char*, i32) {
    return new TileShape;
}

// Tile kinds by offset: 0, 1 and 10 block, 8 is raised (animated, passed
// under), 9 is drawn one higher.
inline i32 Tile_Kind_At(int offset) {
    switch (offset) {
        case 0:
        case 1:
        case 10:
            return 1;
        case 8:
            return 64;
        case 9:
            return 128;
        default:
            return 0;
    }
}

inline std::string Tile_Name(int id) {
    char name[8];
    std::snprintf(name, sizeof name, "TL%03d", id);
    return name;
}

// A suite uses the heap another suite of the program keeps for its life, or
// makes one of its own for its tests and ends it after them.
class MapEnv : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        u32 a = 0;
        u32 b = 0;
        u32 c = 0;
        OwnHeap = !Mem_Get_Stats(&a, &b, &c);
        if (OwnHeap && !Init_Mem(32 << 20, 64 << 20, 20000)) std::abort();
    }
    static void TearDownTestSuite() {
        if (OwnHeap) End_Mem();
    }
    void SetUp() override {
        Set_Code_Page(1252);
        System_Error_Msg_Hook = nullptr;
        Data_Load_Hooks = {};
        Motion_Hooks = {};
        Textured_Shapes = 0;
        Clear_Definitions();
        Clear_Motion_Tables();
        Reset_Motion_Globals();
        Install_Motion_Hooks();
        LoadShape_Hook = Load_Tile_Shape;
        Install_Trigger_Hooks();
        Triggers_Reset();
        for (int base : {0, 100}) {
            TilePackWriter pack;
            for (int k = 0; k < 11; ++k) {
                const std::string row = Tile_Row(base + k, Tile_Name(base + k))
                                            .i32_at(13, 0x100 + k)
                                            .i32_at(33, Tile_Kind_At(k))
                                            .str();
                ASSERT_EQ(Create_Definition(base + k, row.data(), static_cast<i32>(row.size())), 1);
                pack.tile(base + k, Tile_Name(base + k));
            }
            ASSERT_TRUE(pack.save(dir.file(base == 0 ? "mapmir00.PAK" : "maptes00.PAK")));
        }
    }
    void TearDown() override {
        Map_Free();
        Free_World_Tiles();
        Free_All_Motions();
        Triggers_Free();
        Free_Start_Section();
        FreeDataFile();
        Clear_Definitions();
        Data_Load_Hooks = {};
        Motion_Hooks = {};
        LoadShape_Hook = nullptr;
    }

    std::string Save(const mapfile::MapFile& map, const std::string& name = "TEST.MAP") const {
        EXPECT_TRUE(mapfile::Build(map).save(dir.file(name)));
        return name;
    }
    i32 Check(const mapfile::MapFile& map) const { return Check_Map_File(Save(map).c_str()); }

    TempDir dir{true};
    static inline bool OwnHeap = false;
};

// Map file tests that build the whole map world through the map's hooks.
class MapWorldEnv : public MapEnv {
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
    void Create(const mapfile::MapFile& m) {
        const std::string name = Save(m);
        ASSERT_EQ(Check_Map_File(name.c_str()), 1);
        Map_Free();
        ASSERT_EQ(Build_Map_World(name.c_str(), 0), 1);
        ASSERT_NE(CurrentMap, nullptr);
    }
};

}  // namespace map_test
