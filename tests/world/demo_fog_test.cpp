// The demo installation's fog: the "fog" shape loads from the loose files
// beside the packs as a sprite shape of 55 pieces of one fog cell, and a
// demo structure has a picture to be remembered by.
#include <gtest/gtest.h>

#include "core/defs/data_file.h"
#include "effects/shapes/load_shape.h"
#include "effects/shapes/shape_hmx.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/sprites/palette.h"
#include "tests/support/demo_install.h"
#include "tests/units/motion_fixture.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "world/fog/fog.h"

namespace {

class DemoFog : public motion_test::MotionEnv {
  protected:
    void SetUp() override {
        MotionEnv::SetUp();
        Driver_Type = DRIVER_NONE;
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        Install_Shape_Hooks();
        Copy_Demo_Installation(".");
    }
    void TearDown() override {
        Fog_FreeShape();
        Free_All_Motions();
        Palette_Free_All();
        Shape_Class_Hooks = {};
        MotionEnv::TearDown();
    }
};

TEST_F(DemoFog, TheFogShapeIsFiftyFivePiecesOfOneCell) {
    ASSERT_EQ(Fog_LoadShape(), 1);  // no pack open, as at start-up
    const auto* pieces = dynamic_cast<const ShapeHMX*>(Fog_Shape);
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->frameCount, 55);
    EXPECT_EQ(pieces->setWidth, 32);
    EXPECT_EQ(pieces->originX, 0);
    EXPECT_EQ(pieces->originY, 0);
}

TEST_F(DemoFog, EveryCommandCentreHasAPictureForTheFog) {
    ASSERT_NE(Open_Pack("res"), 0);
    ASSERT_EQ(LoadDataFile(), 1);
    for (const DemoTribe& t : Demo_Tribes())
        EXPECT_NE(GetStructureFogShape(t.commandCentre), nullptr) << t.group;
    Close_Pack("res");
}

}  // namespace
