// The demo installation's unit shapes under the software and Direct3D
// displays: each loads as the class the driver and its file choose.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "effects/shapes/load_shape.h"
#include "effects/shapes/model_data.h"
#include "effects/shapes/shape3x.h"
#include "effects/shapes/shape_d3d.h"
#include "effects/shapes/shape_hmx.h"
#include "effects/shapes/shape_tex.h"
#include "engine/files/pack.h"
#include "tests/effects/shape_loading.h"
#include "tests/render3d/d3d_fixture.h"
#include "tests/render3d/soft3d_fixture.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_shapes.h"
#include "tools/demo/demo_textured.h"
#include "tools/demo/demo_tiles.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Every shape of the files loaded by name from the open packs, each handed
// to the check and then deleted.
template <class Check>
void Load_Each(const Files& files, i32 preferD3D, Check check) {
    for (const auto& [file, bytes] : files) {
        if (!file.ends_with(".SHP")) continue;
        const std::string name = file.substr(0, file.size() - 4);
        SCOPED_TRACE(name + (preferD3D ? " preferring Direct3D" : ""));
        Shape* shape = LoadShape(name.c_str(), preferD3D);
        ASSERT_NE(shape, nullptr);
        check(name, shape);
        delete shape;
    }
}

// Units load their shapes without asking for Direct3D, tiles asking for it
// (as their motions do): the golem's quad-drawn shapes are textured under
// any driver and the engine's are model shapes; a sprite is textured under
// a 3D driver, and the Direct3D class when asked for under Direct3D.
void Expect_Demo_Shape_Classes(bool direct3D) {
    Copy_Demo_Installation(".");
    Install_Shape_Hooks();
    ASSERT_NE(Open_Pack("res"), 0);
    int golems = 0, engines = 0;
    Load_Each(Demo_Unit_Shape_Files(), 0, [&](const std::string& name, Shape* shape) {
        if (name.starts_with(DEMO_ENGINE_LETTERS)) {
            ++engines;
            auto* model = dynamic_cast<Shape3X*>(shape);
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->GetFrameCount(), 2 * DEMO_ENGINE_MOTION_FRAMES);  // the map's
            ASSERT_NE(model->GetFrameMap(), nullptr);
            EXPECT_EQ(model->GetFrameMap()[2 * DEMO_ENGINE_MOTION_FRAMES - 1],
                      DEMO_ENGINE_MOTION_FRAMES - 1);
            const ModelData& d = *model->modelData;
            for (i32 kind : {NODE_FIREPOS, NODE_BLUR, NODE_HOLD, NODE_PART})
                EXPECT_EQ(d.nodeKindCounts[kind], 1) << kind;
            EXPECT_EQ(d.partGroups[0].count, 1);
            EXPECT_EQ(model->GetBoneCount(), 2);  // the root and the turret
            return;
        }
        if (name.starts_with(DEMO_FIGHTER_ATTACK_LETTERS) ||
            name.starts_with(DEMO_WORKER_WORK_LETTERS)) {
            // A fighter's swing or a worker's work: a model shape whose one
            // fire frame comes.
            auto* model = dynamic_cast<Shape3X*>(shape);
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->GetFrameCount(), DEMO_FIGHTER_ATTACK_FRAMES);
            EXPECT_EQ(model->NextNodeFrame(0), DEMO_FIGHTER_FIRE_FRAME);
            EXPECT_EQ(model->NextNodeFrame(DEMO_FIGHTER_FIRE_FRAME), -1);
            return;
        }
        const bool golem = name.starts_with(DEMO_GOLEM_LETTERS);
        if (golem || direct3D) {
            auto* tex = dynamic_cast<ShapeTex*>(shape);
            ASSERT_NE(tex, nullptr);
            EXPECT_EQ(tex->quadMode, golem ? 1 : 0);
        } else {
            EXPECT_NE(dynamic_cast<ShapeHMX*>(shape), nullptr);
        }
        if (golem) {
            ++golems;
            EXPECT_EQ(shape->GetWidth(), DEMO_GOLEM_WIDTH);
            EXPECT_EQ(shape->originY, DEMO_GOLEM_ORIGIN_Y);
        }
    });
    // Stand, move and attack in eight directions, and a fall.
    EXPECT_EQ(golems, 25);
    EXPECT_EQ(engines, 25);
    EXPECT_EQ(Model_Data_List.next, nullptr);

    // Asked for Direct3D, the golem's shapes take their point tables.
    Files golem;
    for (const auto& file : Demo_Unit_Shape_Files())
        if (file.first.starts_with(DEMO_GOLEM_LETTERS)) golem.push_back(file);
    Load_Each(golem, 1, [&](const std::string&, Shape* shape) {
        if (!direct3D) {
            EXPECT_NE(dynamic_cast<ShapeTex*>(shape), nullptr);
            return;
        }
        auto* d3d = dynamic_cast<ShapeD3D*>(shape);
        ASSERT_NE(d3d, nullptr);
        EXPECT_EQ(d3d->pointCount, 2);
    });
    Close_Pack("res");

    ASSERT_NE(Open_Pack("mapmir00"), 0);
    int tiles = 0;
    Load_Each(Demo_Tile_Pack_Files(), 1, [&](const std::string&, Shape* shape) {
        ++tiles;
        if (direct3D)
            EXPECT_NE(dynamic_cast<ShapeD3D*>(shape), nullptr);
        else
            EXPECT_NE(dynamic_cast<ShapeHMX*>(shape), nullptr);
    });
    EXPECT_GT(tiles, 0);
    Close_Pack("mapmir00");
}

class DemoShapesSoftware : public SoftTest {
  protected:
    void TearDown() override {
        Free_Shape_Loading();
        SoftTest::TearDown();
    }
    TempDir dir{true};
};

TEST_F(DemoShapesSoftware, EveryUnitShapeLoadsAsTheDriverAndItsFileChoose) {
    ASSERT_TRUE(Open());
    ASSERT_EQ(Get_Driver_Type(), DRIVER_SOFTWARE);
    Expect_Demo_Shape_Classes(false);
}

class DemoShapesDirect3D : public D3DTest {
  protected:
    void TearDown() override {
        Free_Shape_Loading();
        D3DTest::TearDown();
    }
    TempDir dir{true};
};

TEST_F(DemoShapesDirect3D, EveryUnitShapeLoadsAsTheDriverAndItsFileChoose) {
    ASSERT_TRUE(Open());
    ASSERT_EQ(Get_Driver_Type(), DRIVER_DIRECT3D);
    Expect_Demo_Shape_Classes(true);
}

}  // namespace
