// orla-demo without a display: the picture it writes shows the demo's
// sprites and cursor in their own colours; missing data is named.
#include <gtest/gtest.h>

#include "tests/app/app_support.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_scene.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/pak_writer.h"

using namespace app_test;

namespace {

const std::vector<std::pair<std::string, std::string>> kHeadless{{"TORV_BACKEND", "headless"}};

const u32 kPanel =
    Shown(Rgb565_Of_Rgb(DEMO_PANEL_RED << 16 | DEMO_PANEL_GREEN << 8 | DEMO_PANEL_BLUE));

// Compares a frame drawn at (x0, y0) with its art: opaque pixels in their
// screen colour, transparent ones showing `under` (when given).
template <typename Colour>
void Expect_Frame(const ScreenPicture& shot, int x0, int y0, int width, const DemoFrame& art,
                  Colour colour, const u32* under, const char* what) {
    int wrong = 0, opaque = 0;
    for (size_t i = 0; i < art.size(); ++i) {
        const int x = x0 + static_cast<int>(i) % width, y = y0 + static_cast<int>(i) / width;
        if (x < 0 || y < 0) continue;
        const u32 got = Pixel_At(shot, x, y);
        if (art[i] != HMX_CLEAR) {
            ++opaque;
            if (got != colour(art[i])) ++wrong;
        } else if (under && got != *under) {
            ++wrong;
        }
    }
    EXPECT_GT(opaque, 0) << what;
    EXPECT_EQ(wrong, 0) << what << " at " << x0 << "," << y0;
}

class OrlaDemo : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }
    TempDir dir;
};

TEST_F(OrlaDemo, PictureShowsEverySpriteFrameAndTheCursor) {
    ChildResult run = Run_Program(
        "orla-demo", {"--data", dir.file("demo"), "--png", dir.file("shot.png")}, kHeadless);
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("wrote " + dir.file("shot.png") + " (800x600)"), std::string::npos);
    ScreenPicture shot;
    ASSERT_TRUE(Read_Png(dir.file("shot.png"), &shot));
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);

    auto unitColour = [](std::int32_t p) { return Shown(Rgb565_Of_555(p & 0xFFFF)); };
    auto bannerColour = [](std::int32_t p) { return Shown(Rgb565_Of_Rgb(Demo_Palette_Colour(p))); };
    for (int f = 0; f < DEMO_UNIT_FRAMES; ++f)
        Expect_Frame(shot, DEMO_ROW_X + f * DEMO_UNIT_STEP, DEMO_UNIT_ROW_Y, DEMO_UNIT_WIDTH,
                     Demo_Unit_Pose(Demo_Unit_Pose_Of(f)), unitColour, &kPanel, "soldier");
    for (int f = 0; f < DEMO_BANNER_FRAMES; ++f)
        Expect_Frame(shot, DEMO_ROW_X + f * DEMO_BANNER_STEP, DEMO_BANNER_ROW_Y, DEMO_BANNER_WIDTH,
                     Demo_Banner_Frame(f), bannerColour, &kPanel, "banner");
    // The animated pair at its first step.
    Expect_Frame(shot, DEMO_ANIM_X, DEMO_ANIM_UNIT_Y, DEMO_UNIT_WIDTH, Demo_Unit_Pose(0),
                 unitColour, &kPanel, "walking soldier");
    Expect_Frame(shot, DEMO_ANIM_X, DEMO_ANIM_BANNER_Y, DEMO_BANNER_WIDTH, Demo_Banner_Frame(0),
                 bannerColour, &kPanel, "waving banner");

    // Cursor frames are blended by their opacity: the opaque arrow keeps its
    // colours, its shadow darkens the panel, the rest shows the panel.
    for (int f = 0; f < DEMO_CURSOR_FRAMES; ++f) {
        DemoFrame arrow = Demo_Cursor_Frame(f);
        int darker = 0;
        for (size_t i = 0; i < arrow.size(); ++i) {
            if ((arrow[i] >> 16) != DEMO_CURSOR_SHADOW_SHADE) continue;
            arrow[i] = HMX_CLEAR;
            const int x =
                DEMO_ROW_X + f * DEMO_CURSOR_STEP + static_cast<int>(i) % DEMO_CURSOR_WIDTH;
            const int y = DEMO_CURSOR_ROW_Y + static_cast<int>(i) / DEMO_CURSOR_WIDTH;
            darker +=
                Pixel_At(shot, x, y) != kPanel && (Pixel_At(shot, x, y) & 0xFF) < (kPanel & 0xFF);
        }
        EXPECT_GT(darker, 0);
        Expect_Frame(
            shot, DEMO_ROW_X + f * DEMO_CURSOR_STEP, DEMO_CURSOR_ROW_Y, DEMO_CURSOR_WIDTH, arrow,
            [](std::int32_t p) { return Shown(Rgb565_Of_444(p & 0xFFFF)); }, nullptr, "cursor row");
    }
    // The pointer starts at the top-left corner: the arrow's tip is there,
    // cut by the screen's edges.
    DemoFrame pointer = Demo_Cursor_Frame(0);
    for (std::int32_t& p : pointer)
        if ((p >> 16) != 31) p = HMX_CLEAR;
    Expect_Frame(
        shot, -DEMO_CURSOR_HOT_X, -DEMO_CURSOR_HOT_Y, DEMO_CURSOR_WIDTH, pointer,
        [](std::int32_t p) { return Shown(Rgb565_Of_444(p & 0xFFFF)); }, nullptr, "pointer");
}

// Through Direct3D and through the software driver the textured cube, and
// the same cube read from its .X file, stand over the ramp in their
// texture's colours, and nothing of them reaches beyond their box.
TEST_F(OrlaDemo, EachRendererDrawsTheTexturedModelWhereItStands) {
    struct Case {
        const char* render3d;
        const char* name;
    } cases[] = {{"DIRECT3D", "renderer: Direct3D"}, {"SOFTWARE", "renderer: software 3D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.render3d);
        const std::string png = dir.file(std::string(c.render3d) + ".png");
        ChildResult run = Run_Program("orla-demo", {"--data", dir.file("demo"), "--png", png},
                                      {{"TORV_BACKEND", "headless"}, {"RENDER3D", c.render3d}});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.name), std::string::npos) << run.out;
        ScreenPicture shot;
        ASSERT_TRUE(Read_Png(png, &shot));
        const ModelColours colours = Model_Colours(shot);
        for (int k = 0; k < 4; ++k) EXPECT_GT(colours.count[k], 100) << "texture colour " << k;
        // The cube read from its .X file stands beside it, just as textured.
        const ModelColours fromX = Model_Colours(shot, 0, 0, Demo_X_Model_Box());
        for (int k = 0; k < 4; ++k) EXPECT_GT(fromX.count[k], 100) << "texture colour " << k;
        const DemoBox box = Demo_Model_Box();
        for (int x : {box.x0 - 3, box.x1 + 3}) {
            const u32 p = Pixel_At(shot, x, DEMO_MODEL_Y);
            EXPECT_EQ(p >> 16, p & 0xFF) << x;
        }
    }
}

TEST_F(OrlaDemo, NamesWhatIsMissing) {
    const std::string empty = dir.file("empty");
    ChildResult none = Run_Program("orla-demo", {"--data", empty}, kHeadless);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "orla-demo: " + empty + "/DEMO.PAK is missing (torv-mkdemo " + empty +
                            " writes the demo data)\n");

    dir.write("junk/DEMO.PAK", "");
    ChildResult junk = Run_Program("orla-demo", {"--data", dir.file("junk")}, kHeadless);
    EXPECT_EQ(junk.status, 1);
    EXPECT_EQ(junk.err, "orla-demo: " + dir.file("junk") + "/DEMO.PAK is not a readable pack\n");

    // A pack with only some of the files.
    PakWriter partial;
    for (const auto& [name, bytes] : Demo_Pack_Files())
        if (name == DEMO_PALETTE || name == DEMO_BANNER) partial.add(name, bytes);
    dir.write("partial/DEMO.PAK", partial.build().str());
    ChildResult some = Run_Program("orla-demo", {"--data", dir.file("partial")}, kHeadless);
    EXPECT_EQ(some.status, 1);
    EXPECT_EQ(some.err, "orla-demo: " + dir.file("partial") +
                            "/DEMO.PAK lacks UNIT.HMX, CURSOR.HMX, DEMO.SYF (torv-mkdemo " +
                            dir.file("partial") + " writes a complete one)\n");

    // A file that is there but cannot be loaded.
    PakWriter broken;
    for (const auto& [name, bytes] : Demo_Pack_Files())
        broken.add(name, name == DEMO_UNIT ? bytes.substr(0, 20) : bytes);
    dir.write("broken/DEMO.PAK", broken.build().str());
    ChildResult bad = Run_Program(
        "orla-demo", {"--data", dir.file("broken"), "--png", dir.file("no.png")}, kHeadless);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("orla-demo: cannot load UNIT.HMX from the demo pack\n"),
              std::string::npos)
        << bad.err;
    EXPECT_FALSE(dir.exists("no.png"));
}

TEST(OrlaDemoArgs, RefusesUnknownArguments) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data"}, {"--png"}, {"--frobnicate"}, {"extra"}}) {
        ChildResult run = Run_Program("orla-demo", args, kHeadless);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "usage: orla-demo [--data DIR] [--png FILE]\n");
    }
}

}  // namespace
