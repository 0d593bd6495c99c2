// Map tests on the demo installation: its database, its tile pack and its
// map, in a working folder of their own.
#pragma once

#include <filesystem>
#include <string>

#include "core/defs/data_file.h"
#include "engine/files/pack.h"
#include "engine/memory/node_pool.h"
#include "tests/support/demo_install.h"
#include "tests/world/map_file_fixture.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"

namespace map_test {

class DemoMap : public map_test::MapEnv {
  protected:
    void SetUp() override {
        MapEnv::SetUp();
        Free_All_Motions();
        Clear_Definitions();
        Copy_Demo_Installation(".");
        ASSERT_NE(Open_Pack("res"), 0);
        ASSERT_EQ(LoadDataFile(), 1);
        Close_Pack("res");
        // Until the demo brings its own tile pack, one of stand-in motions
        // of the same tile names.
        if (!std::filesystem::exists("mapmir00.pak")) {
            TilePackWriter pack;
            for (int id = 0; id <= 10; ++id)
                pack.tile(id, "TL" + std::string(id < 10 ? "0" : "") + std::to_string(id), 61, 25);
            ASSERT_TRUE(pack.save("mapmir00.pak"));
        }
    }
    void TearDown() override {
        PathTracer_Destroy();
        PathMap_Destroy();
        Map_Free();
        Dbg_End_Node_Heap();
        MapEnv::TearDown();
    }
};

}  // namespace map_test
