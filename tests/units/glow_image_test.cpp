// The glow image of the special weapons' blades: the definitions load needs
// it, reads it once and keeps it until the data is freed; a missing or
// damaged set fails the load plainly and leaves the definitions in place.
#include "units/weapon/glow_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/defs/data_file.h"
#include "engine/files/pack.h"
#include "engine/textures/texture.h"
#include "tests/support/demo_install.h"
#include "tests/units/motion_fixture.h"
#include "tools/demo/demo_glow.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/hmx_writer.h"
#include "units/weapon/special_weapons.h"

using namespace motion_test;

namespace {

// A kind of the demo database, registered before the glow image is loaded.
constexpr u16 DEMO_KIND = 1;

i32 Texture_Count() {
    i32 n = 0;
    for (Texture* t = Texture_List; t; t = t->listNext) ++n;
    return n;
}

class GlowImage : public MotionEnv {
  protected:
    void SetUp() override {
        MotionEnv::SetUp();
        Copy_Demo_Installation(".");
        ASSERT_NE(Open_Pack("res"), 0);
        LoadShape_Hook = nullptr;
        Install_Special_Weapons();
    }
    void TearDown() override {
        Close_Pack("res");
        MotionEnv::TearDown();
        EXPECT_EQ(Glow_Image, nullptr);
    }
};

TEST_F(GlowImage, TheDemoDefinitionsLoadItOnceAndFreeingTheDataReleasesIt) {
    ASSERT_EQ(LoadDataFile(), 1);
    ASSERT_NE(Glow_Image, nullptr);
    Texture* first = Glow_Image;
    // Frame 0 whole: the set's width squared.
    EXPECT_EQ(first->width, DEMO_GLOW_SIZE);
    EXPECT_EQ(first->height, DEMO_GLOW_SIZE);
    EXPECT_EQ(Texture_Count(), 1);

    ASSERT_EQ(LoadDataFile(), 1);
    EXPECT_EQ(Glow_Image, first);
    EXPECT_EQ(Texture_Count(), 1);
    EXPECT_EQ(first->refCount, 1);

    FreeDataFile();
    EXPECT_EQ(Glow_Image, nullptr);
    EXPECT_EQ(Texture_List, nullptr);
    // A later load reads the set again.
    ASSERT_EQ(LoadDataFile(), 1);
    EXPECT_NE(Glow_Image, nullptr);
}

// Without a usable "glow2" the load answers 0 with no fatal report; the
// definitions it read stay registered, and nothing is kept.
TEST_F(GlowImage, AMissingOrDamagedSetFailsTheLoad) {
    std::filesystem::remove(DEMO_GLOW_SET);
    ASSERT_EQ(LoadDataFile(), 0);
    EXPECT_EQ(Glow_Image, nullptr);
    EXPECT_EQ(Load_Definition(DEMO_KIND)->GetID(), DEMO_KIND);

    const std::string whole = Demo_Glow_Files()[0].second;
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"cut in its header", whole.substr(0, 7)},
        {"cut in its frame", whole.substr(0, whole.size() / 2)},
        {"no frames", HmxWriter(DEMO_GLOW_SIZE, DEMO_GLOW_SIZE, HMX_FLAG_SHADE).str()},
        {"no width", HmxWriter(0, DEMO_GLOW_SIZE, HMX_FLAG_SHADE).frame({}).str()},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(ByteWriter().bytes(d.bytes).save(DEMO_GLOW_SET));
        EXPECT_EQ(LoadDataFile(), 0);
        EXPECT_EQ(Glow_Image, nullptr);
        EXPECT_EQ(Texture_List, nullptr);
    }
    ASSERT_TRUE(ByteWriter().bytes(whole).save(DEMO_GLOW_SET));
    EXPECT_EQ(LoadDataFile(), 1);
}

}  // namespace
