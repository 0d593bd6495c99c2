// The demo installation's shapes: every shape its motions name loads as a
// sprite shape of the demo's art, for the units from res.pak and for the
// tiles from the world's tile pack.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effects/shapes/load_shape.h"
#include "effects/shapes/shape3x.h"
#include "effects/shapes/shape_hmx.h"
#include "effects/shapes/shape_tex.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/sprites/palette.h"
#include "tests/effects/shape_loading.h"
#include "tests/support/demo_install.h"
#include "tests/units/motion_fixture.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_textured.h"
#include "tools/demo/demo_tiles.h"

namespace {

// Finds the demo's motions by id or by file name and checks the shapes they hand back. The fixture
// copies the installation into the working directory and installs the shape hooks. Each test then
// opens the res pack and runs LoadDataFile before it looks up a motion, and closes its packs at
// the end. Loaded motions and palettes are shared state, which the teardown frees before the base
// environment goes.
class DemoShapes : public motion_test::MotionEnv {
  protected:
    void SetUp() override {
        MotionEnv::SetUp();
        // No display is opened here. With no driver set, plain sprites load as ShapeHMX, which the
        // cast in Sprite relies on.
        Driver_Type = DRIVER_NONE;
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        Install_Shape_Hooks();
        Copy_Demo_Installation(".");
    }
    void TearDown() override {
        Free_All_Motions();
        Free_Shared_Model_Motions();
        Palette_Free_All();
        // The hooks are a global table, so it is emptied again for whatever test runs next in the
        // process.
        Shape_Class_Hooks = {};
        MotionEnv::TearDown();
    }
    // A shape of another class comes back as null, so a caller's null check tests the class as
    // well. Actions and minors count from 1.
    static const ShapeHMX* Sprite(const Motion* m, i32 action, i32 minor) {
        return dynamic_cast<const ShapeHMX*>(m->GetShape(action, minor, 1));
    }
};

TEST_F(DemoShapes, EveryShapeOfTheUnitsMotionsIsASpriteOfTheDemoArt) {
    ASSERT_NE(Open_Pack("res"), 0);
    ASSERT_EQ(LoadDataFile(), 1);
    for (const DemoTribe& t : Demo_Tribes()) {
        SCOPED_TRACE(t.group);
        for (i32 id : {t.worker, t.fighter}) {
            const Motion* m = Find_Motion(id);
            ASSERT_NE(m, nullptr);
            for (i32 action = 1; action <= 4; ++action)
                for (i32 minor = 1; minor <= m->GetMinorCount(action); ++minor) {
                    // The swing is a Shape3X, for which the cast in Sprite gives null and would
                    // fail the check below.
                    if (id == t.fighter && action == 3) continue;  // a model's swing
                    const ShapeHMX* s = Sprite(m, action, minor);
                    ASSERT_NE(s, nullptr) << action << " " << minor;
                    EXPECT_EQ(s->setWidth, DEMO_UNIT_WIDTH);
                    EXPECT_EQ(s->frameCount, DEMO_UNIT_FRAMES);
                    EXPECT_EQ(s->originY, 41);  // on its feet
                }
        }
        const ShapeHMX* banner = Sprite(Find_Motion(t.commandCentre), 1, 1);
        ASSERT_NE(banner, nullptr);
        // The flags are compared whole, so a further flag bit fails as well as a missing one.
        EXPECT_EQ(banner->sprite.flags, HMX_FLAGS_PALETTED);
        EXPECT_NE(banner->sprite.palette, nullptr);
        // Every kind draws its shapes at full size.
        std::vector<const ShapeHMX*> small{Sprite(Find_Motion(t.shadow), 1, 1)};
        // The list ends with 14 shapes: the shadow, eight bullet directions, three selector bars,
        // the banner and the worker.
        for (i32 d = 1; d <= 8; ++d) small.push_back(Sprite(Find_Motion(t.bullet), 1, d));
        for (i32 bar = 1; bar <= 3; ++bar) small.push_back(Sprite(Find_Motion(t.selector), bar, 1));
        for (const ShapeHMX* s : {banner, Sprite(Find_Motion(t.worker), 1, 1)}) small.push_back(s);
        for (const ShapeHMX* s : small) {
            ASSERT_NE(s, nullptr);
            EXPECT_FLOAT_EQ(s->baseScaleX, 1.0f);
            // An inclusive right edge would make this difference one less than the set width.
            EXPECT_EQ(s->boxRight - s->boxLeft, s->setWidth);  // scaled as an exclusive edge
        }
    }
    Close_Pack("res");
}

// All of a textured kind's shapes are held at once by its motion: the
// engine's share one model and one motion.
TEST_F(DemoShapes, TheTexturedKindsMotionsHoldTheirShapes) {
    ASSERT_NE(Open_Pack("res"), 0);
    ASSERT_EQ(LoadDataFile(), 1);
    const Motion* golem = Find_Motion(DEMO_GOLEM);
    const Motion* engine = Find_Motion(DEMO_ENGINE);
    ASSERT_NE(golem, nullptr);
    ASSERT_NE(engine, nullptr);
    // The shape all the others are compared with; it is dereferenced in the loop, so a failed cast
    // has to stop the test here.
    const auto* first = dynamic_cast<Shape3X*>(engine->GetShape(1, 1, 1));
    ASSERT_NE(first, nullptr);
    // Three actions of eight minors and one of a single minor make 25 shapes for each kind.
    for (i32 action = 1; action <= 4; ++action) {
        ASSERT_EQ(golem->GetMinorCount(action), action == 4 ? 1 : 8);
        ASSERT_EQ(engine->GetMinorCount(action), action == 4 ? 1 : 8);
        // Both counts were just asserted equal, so the golem's count also bounds the lookups in
        // the engine's motion.
        for (i32 minor = 1; minor <= golem->GetMinorCount(action); ++minor) {
            const auto* tex = dynamic_cast<const ShapeTex*>(golem->GetShape(action, minor, 1));
            ASSERT_NE(tex, nullptr) << action << " " << minor;
            EXPECT_EQ(tex->quadMode, 1);
            auto* shape = dynamic_cast<Shape3X*>(engine->GetShape(action, minor, 1));
            ASSERT_NE(shape, nullptr) << action << " " << minor;
            // Pointers are compared, so a separate copy with equal contents would fail.
            EXPECT_EQ(shape->modelData, first->modelData);
            EXPECT_EQ(shape->motion, first->motion);
        }
    }
    Close_Pack("res");
}

TEST_F(DemoShapes, TheTilePackHoldsEveryTileMotionWithItsShapes) {
    ASSERT_NE(Open_Pack("res"), 0);
    ASSERT_EQ(LoadDataFile(), 1);
    ASSERT_NE(Open_Pack("mapmir00"), 0);
    std::set<u32> groundColours;
    for (i32 id = 0; id < DEMO_TILE_KINDS; ++id) {
        SCOPED_TRACE(id);
        // A tile motion is asked for by id and file name, while the units' motions are found by id
        // alone.
        const Motion* m = Get_Motion(id, (Demo_Tile_Name(id) + ".MOT").c_str());
        ASSERT_NE(m, nullptr);
        // Actions count from 1, so tile code 0 is action 1. Codes that are not ground, rock,
        // raised or slope must have no minors at all, and the variant loop then does not run.
        for (i32 code = 0; code <= DEMO_TILE_SLOPE; ++code) {
            const i32 expected =
                code == DEMO_TILE_SLOPE ? DEMO_TILE_SLOPE_VARIANTS
                : code == DEMO_TILE_GROUND || code == DEMO_TILE_ROCK || code == DEMO_TILE_RAISED
                    ? 1
                    : 0;
            ASSERT_EQ(m->GetMinorCount(code + 1), expected) << code;
            for (i32 variant = 0; variant < expected; ++variant) {
                const ShapeHMX* s = Sprite(m, code + 1, variant + 1);
                ASSERT_NE(s, nullptr) << code << " " << variant;
                EXPECT_EQ(s->GetWidth(), DEMO_TILE_WIDTH);
                EXPECT_EQ(s->GetHeight(),
                          code == DEMO_TILE_RAISED ? DEMO_TILE_RAISED_HEIGHT : DEMO_TILE_HEIGHT);
                EXPECT_EQ(s->originX, 0);
                EXPECT_EQ(s->originY, 0);
            }
        }
        // The minimap shows each terrain kind's ground in its own colour.
        const ShapeHMX* ground = Sprite(m, 1, 1);
        // The first byte lands lowest: bytes 1, 2, 3 give 0x030201.
        const u32 colour =
            ground->mapColor[0] | ground->mapColor[1] << 8 | ground->mapColor[2] << 16;
        // The first four kinds fill the set and later ones must reuse a colour from it, so the ids
        // have to be walked in ascending order. The size check after the loop proves that those
        // four colours differ.
        if (id < 4)
            groundColours.insert(colour);
        else
            EXPECT_TRUE(groundColours.count(colour));
    }
    EXPECT_EQ(groundColours.size(), 4u);
    // The slope's variants fill the cells of one section, one each.
    bool taken[8][5] = {};
    for (i32 v = 0; v < DEMO_TILE_SLOPE_VARIANTS; ++v) {
        const DemoSlopeCell c = Demo_Slope_Cell(v);
        // A negative row would index before the array, so this stops the test instead of only
        // recording a failure.
        ASSERT_GE(c.row, 0) << v;
        EXPECT_FALSE(taken[c.row][c.column]) << v;
        taken[c.row][c.column] = true;
    }
    Close_Pack("mapmir00");
    Close_Pack("res");
}

}  // namespace
