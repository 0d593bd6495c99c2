// Starting the driver, opening and closing the Glide window, and what the
// board's memory allows at each resolution.
#include <cstring>
#include <vector>

#include "glide_fixture.h"

namespace {

using Lines = std::vector<std::string>;

std::string Hex(const char* name, unsigned value) {
    char line[64];
    std::snprintf(line, sizeof line, "%s 0x%x", name, value);
    return line;
}

TEST_F(GlideTest, StartingAndOpeningTheWindowCallTheBoardInOrder) {
    ASSERT_TRUE(Open(2, 2));
    const Lines expected{
        // Start.
        "grGlideInit", "grSstQueryHardware", "grGlideGetVersion", Call("grSstSelect", {0}),
        // The window.
        Call("grSstWinOpen", {GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                              GR_ORIGIN_UPPER_LEFT, 2, 1}),
        Call("grTexCombine", {GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE,
                              GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, 0, 0}),
        // Flat shading: the constant colour alone.
        Call("grColorCombine", {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ONE,
                                GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_CONSTANT, 0}),
        Call("grDepthBiasLevel", {0}),
        Call("grTexClampMode", {GR_TMU0, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP}),
        Call("grDitherMode", {GR_DITHER_4x4}), Hex("grFogColorValue", 0xffffffff),
        Hex("grChromakeyValue", 0x42564c), Call("grChromakeyMode", {GR_CHROMAKEY_ENABLE}),
        Call("grAlphaTestFunction", {GR_CMP_GREATER}),
        Call("grTexFilterMode", {GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR}),
        Call("grDepthBufferFunction", {GR_CMP_LEQUAL}), Call("grDepthMask", {1}),
        Call("grDepthMask", {1}),
        // The mode's own settings.
        Call("grDepthBufferMode", {GR_DEPTHBUFFER_ZBUFFER}),
        Call("grDepthBufferFunction", {GR_CMP_LEQUAL}), Call("grDepthMask", {1}),
        Call("grCullMode", {GR_CULL_NEGATIVE}),
        Call("grTexFilterMode", {GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR}),
        Call("grAlphaTestFunction", {GR_CMP_ALWAYS}),
        Call("grAlphaBlendFunction",
             {GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO}),
        "grGammaCorrectionValue 1", Call("grDitherMode", {GR_DITHER_DISABLE})};
    // The whole log is compared, so an added, missing or reordered call fails the test; settings
    // made twice are listed twice.
    EXPECT_EQ(board->log, expected);
    EXPECT_EQ(Screen_Format, 2);
    // The text is set after a successful open too. Its number is the page count, not the mode: the
    // failed open of mode 2 with 3 pages further down ends in 3.
    EXPECT_STREQ(Display_Error_Text, "VOODOO Set VMode error, 2");
    EXPECT_EQ(Glide_State.open, GLIDE_INITIALISED | GLIDE_WINDOW_OPEN);
    for (const GrVertex& v : Glide_Vertex_Buffer.entry) {
        ASSERT_EQ(v.a, 255.0f);
        ASSERT_EQ(v.oow, 1.0f);
    }
}

TEST_F(GlideTest, DepthBufferIsLeftOutOnlyWhereTwoPagesOf800x600FillTwoMegabytes) {
    struct Case {
        int fbRam;
        VideoMode mode;
        i32 pages;
        int depthBuffers;
    };
    // At 2 bytes a pixel, an 800 x 600 buffer takes 960000 bytes. Two pages and a depth buffer
    // need 2880000, more than the 2097152 of 2 MB, while one page and a depth buffer need 1920000
    // and fit. Three buffers of 640 x 480 take 1843200 and fit as well.
    const Case cases[] = {{2, 5, 2, 0}, {2, 5, 3, 0}, {2, 2, 2, 1}, {2, 5, 1, 1}, {4, 5, 2, 1}};
    for (const Case& c : cases) {
        Reset_Glide_Driver();
        // The memory size is set after Reset, which puts the board back to its defaults, and
        // before Open, which reads it.
        board->Reset();
        board->fbRam = c.fbRam;
        ASSERT_TRUE(Open(c.mode, c.pages));
        EXPECT_EQ(board->auxBuffers, c.depthBuffers) << c.fbRam << " MB, mode " << c.mode;
        // The depth clear: with no depth buffer only the depth state moves.
        Glide_Set_Render_State(4, 0);
        board->log.clear();
        Glide_Clear_Z();
        Lines expected{Call("grDepthBufferFunction", {GR_CMP_LEQUAL}), Call("grDepthMask", {1})};
        // grBufferClear writes colour as well as depth, so colour writes are masked off around it
        // and 0x202020 never reaches the page.
        if (c.depthBuffers) {
            expected.push_back(Call("grColorMask", {0, 0}));
            expected.push_back("grBufferClear 0x202020 0 0xffff");
            expected.push_back(Call("grColorMask", {1, 0}));
        }
        EXPECT_EQ(board->log, expected) << c.fbRam << " MB, mode " << c.mode;
        Glide_Shutdown();
    }
}

TEST_F(GlideTest, DepthClearKeepsTheColourAndStaysInsideTheViewport) {
    ASSERT_TRUE(Open());
    std::fill(board->back.begin(), board->back.end(), 0x1234);
    std::fill(board->depth.begin(), board->depth.end(), 0x0101);
    Glide_Set_Viewport(10, 20, 19, 29);
    // The viewport's corners are inclusive but grClipWindow takes exclusive maximums, so 19 and 29
    // become 20 and 30, an area of 10 x 10 pixels.
    EXPECT_EQ(board->log.back(), Call("grClipWindow", {10, 20, 20, 30}));
    Glide_Clear_Z();
    int cleared = 0;
    for (size_t i = 0; i < board->depth.size(); ++i) {
        const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
        const bool inside = x >= 10 && x < 20 && y >= 20 && y < 30;
        ASSERT_EQ(board->depth[i], inside ? 0xffff : 0x0101) << x << "," << y;
        cleared += inside;
    }
    EXPECT_EQ(cleared, 100);
    // Every pixel of the back buffer must keep its value, inside the viewport as well as outside.
    EXPECT_EQ(std::count(board->back.begin(), board->back.end(), 0x1234),
              static_cast<long>(board->back.size()));
}

TEST_F(GlideTest, Sst96WindowOptionOpensAtTheWindowSizeFirst) {
    // The board type has to be set before Glide_Init, which records it in Glide_State.sst96.
    board->type = GR_SSTTYPE_SST96;
    board->refuseWindowSize = true;
    ASSERT_TRUE(Glide_Init(nullptr, 1));
    EXPECT_EQ(Glide_State.sst96, 1);
    Glide_Set_Render_State(19, 1);
    board->log.clear();
    ASSERT_EQ(Glide_Set_Mode(5, 2), 1);
    // The board refuses the window size, so a second open asks for the mode's own resolution. The
    // three zeros are the refresh rate, colour format and origin named in the first test.
    EXPECT_EQ(board->Lines("grSstWinOpen"),
              (Lines{Call("grSstWinOpen", {GR_RESOLUTION_NONE, 0, 0, 0, 2, 1}),
                     Call("grSstWinOpen", {GR_RESOLUTION_800x600, 0, 0, 0, 2, 1})}));
    // Without the option the mode's resolution is asked for at once.
    Glide_Set_Render_State(19, 0);
    board->log.clear();
    ASSERT_EQ(Glide_Set_Mode(2, 2), 1);
    EXPECT_EQ(
        board->Lines("grSstWin"),
        (Lines{"grSstWinClose", Call("grSstWinOpen", {GR_RESOLUTION_640x480, 0, 0, 0, 2, 1})}));
}

TEST_F(GlideTest, FailedOpenReportsTheErrorAndReleaseAndRestoreReopen) {
    ASSERT_TRUE(Glide_Init(nullptr, 1));
    // Just one open fails, so the next Glide_Set_Mode succeeds without another Glide_Init.
    board->failOpens = 1;
    board->log.clear();
    EXPECT_EQ(Glide_Set_Mode(2, 3), 0);
    EXPECT_STREQ(Display_Error_Text, "VOODOO Set VMode error, 3");
    // The open is the sole call: no settings are sent after it fails, and the driver stays
    // initialised without the window flag.
    EXPECT_EQ(board->log.size(), 1u);
    EXPECT_EQ(Glide_State.open, GLIDE_INITIALISED);

    ASSERT_EQ(Glide_Set_Mode(5, 2), 1);
    EXPECT_EQ(Glide_Release_Mode(), 1);
    EXPECT_EQ(board->log.back(), "grSstWinClose");
    EXPECT_FALSE(board->open);
    EXPECT_EQ(Glide_Release_Mode(), 1);
    // The log still holds both releases, so a single close shows that the second one succeeded
    // without calling the library.
    EXPECT_EQ(board->Lines("grSstWinClose").size(), 1u);
    board->log.clear();
    // Glide_Restore takes no arguments and reopens the last mode and page count, here 800 x 600
    // with 2 pages.
    EXPECT_EQ(Glide_Restore(), 1);
    EXPECT_EQ(board->log.front(), Call("grSstWinOpen", {GR_RESOLUTION_800x600, 0, 0, 0, 2, 1}));
    EXPECT_TRUE(board->open);

    board->log.clear();
    Glide_Shutdown();
    // The window is closed before the library is shut down. The log can still be read because the
    // fixture keeps its own handle on the library.
    EXPECT_EQ(board->log, (Lines{"grSstWinClose", "grGlideShutdown"}));
    EXPECT_EQ(Glide_State.library, nullptr);
    EXPECT_EQ(Glide_State.open, 0);
}

TEST_F(GlideTest, StartFailsWithoutABoardAndLetsTheLibraryGo) {
    board->hardwareQueryFails = true;
    EXPECT_EQ(Glide_Init(nullptr, 1), 0);
    EXPECT_EQ(Glide_State.library, nullptr);
    board->Reset();
    board->boards = 0;
    EXPECT_EQ(Glide_Init(nullptr, 1), 0);
    EXPECT_TRUE(board->Lines("grSstSelect").empty());
    board->Reset();
    board->boards = 2;
    // A successful start returns the number of boards found, which is why 0 means failure.
    EXPECT_EQ(Glide_Init(nullptr, 1), 2);
}

}  // namespace
