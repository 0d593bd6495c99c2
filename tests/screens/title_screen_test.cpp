// The title screen and its progress bar against a reference page: the
// picture on both pages, segments by percentage, and the calls that must
// draw nothing.
#include "core/shell/shell_hooks.h"
#include "tests/screens/title_fixture.h"

using namespace titletest;

namespace {

// Compares the display's pages pixel by pixel with a reference that Title_Reference builds and
// Add_Segments fills up to a given count. Draw_Title_Screen draws the background and enables the
// global Progress_Bar; Draw_Progress works from that bar, so it returns 0 until the title has been
// drawn and again once Progress_Disable has run. Some tests change Progress_Bar directly to reach
// shapes the title does not set up. The base fixture clears the screen and disables the bar before
// each test.
class TitleScreen : public TitleDisplay {};

TEST_F(TitleScreen, ShowsThePictureOnBothPagesWithAnEmptyBar) {
    ASSERT_EQ(Draw_Title_Screen(), 1);
    const RefPage ref = Title_Reference();
    EXPECT_TRUE(Shows(0, ref));
    EXPECT_TRUE(Shows(1, ref));
    EXPECT_EQ(Progress_Bar.enabled, 1);
    EXPECT_EQ(Progress_Bar.x, 252);
    EXPECT_EQ(Progress_Bar.width, 296);
}

TEST_F(TitleScreen, MissingImagesLeaveTheirPlaceBlack) {
    std::remove("MJLOTTL2.HMX");
    std::remove("MJEXIT.HMX");
    ASSERT_EQ(Draw_Title_Screen(), 1);
    RefPage ref = Title_Reference();
    // The picture lies on the black background, but the exit image lies on the grey strip along
    // the top, so its empty place shows the strip's colour.
    ref.Fill(0, 148, 120, 60, Color(0, 0, 0)).Fill(753, 0, 47, 22, Color(198, 195, 198));
    EXPECT_TRUE(Shows(0, ref));
}

TEST_F(TitleScreen, ProgressDrawsOneTwentiethSegmentsUpToThePercentage) {
    struct Case {
        i32 percent, segments;
    };
    // Counts are rounded up over 292 pixels: 4 percent is 11 pixels and (291 + 20 * 11) / 292
    // gives 1 segment, while 99 percent is 289 pixels and gives 20.
    const Case cases[] = {{50, 10}, {5, 1}, {0, 0}, {4, 1}, {99, 20}, {100, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        // Redrawn for each case because a lower percentage erases nothing: after 50 percent, the 5
        // percent case would still show ten segments.
        ASSERT_EQ(Draw_Title_Screen(), 1);
        EXPECT_EQ(Draw_Progress(c.percent), 1);
        RefPage ref = Title_Reference();
        Add_Segments(ref, c.segments, 252, 440, 296, 17);
        EXPECT_TRUE(Shows(0, ref));
    }
}

TEST_F(TitleScreen, ALowerPercentageErasesNoSegment) {
    ASSERT_EQ(Draw_Title_Screen(), 1);
    ASSERT_EQ(Draw_Progress(50), 1);
    ASSERT_EQ(Draw_Progress(5), 1);
    RefPage ref = Title_Reference();
    Add_Segments(ref, 10, 252, 440, 296, 17);
    EXPECT_TRUE(Shows(0, ref));
}

TEST_F(TitleScreen, OutOfRangeOrBeforeTheTitleDrawsNothing) {
    EXPECT_EQ(Draw_Progress(50), 0) << "before the title";
    EXPECT_TRUE(Shows(0, RefPage(Color(0, 0, 0))));
    ASSERT_EQ(Draw_Title_Screen(), 1);
    ASSERT_EQ(Draw_Progress(30), 1);
    // Taken with segments already drawn, so a rejected call that cleared or extended the bar on
    // either page would show.
    const std::vector<u16> before = Page(0), back = Page(1);
    for (i32 percent : {101, -1, 1000, -100}) {
        SCOPED_TRACE(percent);
        EXPECT_EQ(Draw_Progress(percent), 0);
        EXPECT_TRUE(Page(0) == before);
        EXPECT_TRUE(Page(1) == back);
    }
    Progress_Disable();
    EXPECT_EQ(Draw_Progress(50), 0) << "after the bar was disabled";
    EXPECT_TRUE(Page(0) == before);
}

TEST_F(TitleScreen, ABarOffTheScreenOrTooSmallForSegments) {
    ASSERT_EQ(Draw_Title_Screen(), 1);
    const std::vector<u16> before = Page(0);
    // Too thin for segments: nothing to draw, and that is no failure.
    Progress_Bar.height = 4;
    EXPECT_EQ(Draw_Progress(100), 1);
    Progress_Bar.height = 17;
    // Two pixels remain inside the frame, so a twentieth is at most 1 pixel wide and the 2-pixel
    // gap leaves nothing to draw.
    Progress_Bar.width = 4;
    EXPECT_EQ(Draw_Progress(100), 1);
    EXPECT_TRUE(Page(0) == before);
    // Narrower than twenty segments: only those with room are drawn.
    Progress_Bar.width = 25;
    EXPECT_EQ(Draw_Progress(100), 1);
    RefPage ref = Title_Reference();
    for (i32 i = 0; i < 20; ++i) {
        const i32 from = i * 23 / 20, to = (i + 1) * 23 / 20;
        if (to - from - 2 > 0) ref.Fill(254 + from, 442, to - from - 2, 13, Color(252, 184, 35));
    }
    EXPECT_TRUE(Shows(0, ref));
    // A rectangle that left the screen.
    Progress_Bar.width = 296;
    // The bar would run from 700 to 996, past the 800 columns; unlike a bar too small for
    // segments, this is refused with 0.
    Progress_Bar.x = TITLE_W - 100;
    EXPECT_EQ(Draw_Progress(50), 0);
    Progress_Bar.x = -1;
    EXPECT_EQ(Draw_Progress(50), 0);
}

TEST_F(TitleScreen, NoBarOnAScreenTooSmallForIt) {
    // At the full height the bar takes rows 440 to 456, more than 450 rows can hold.
    Screen_Height = 450;
    EXPECT_EQ(Draw_Title_Screen(), 0);
    EXPECT_EQ(Progress_Bar.enabled, 0);
    EXPECT_EQ(Draw_Progress(50), 0);
    Screen_Height = TITLE_H;
}

TEST_F(TitleScreen, TheShellHooksShowTheTitleWithTheBarAdvancingWhileDataLoads) {
    const ShellHooks saved = Shell_Hooks;
    Install_TitleScreen();
    ASSERT_EQ(Run_Hook(Shell_Hooks.LoadScreen_Create), 1);
    ASSERT_EQ(Run_Hook(Shell_Hooks.LoadScreen_Show), 1);
    EXPECT_TRUE(Shows(0, Title_Reference()));
    for (i32 percent : {0, 10, 30, 40, 50, 80, 90}) {
        SCOPED_TRACE(percent);
        EXPECT_EQ(Run_Hook(Shell_Hooks.Draw_Progress, percent), 1);
        RefPage ref = Title_Reference();
        // For 30 percent: 30 * 292 / 100 is 87, and (291 + 1740) / 292 gives 6 segments. The
        // percentages rise, so the title need not be redrawn between them.
        Add_Segments(ref, (291 + 20 * (percent * 292 / 100)) / 292, 252, 440, 296, 17);
        EXPECT_TRUE(Shows(0, ref));
    }
    EXPECT_EQ(Run_Hook(Shell_Hooks.Draw_Progress, 100), 1);
    // The loading screen has no thread to stop: its bar stays.
    EXPECT_EQ(Run_Hook(Shell_Hooks.LoadScreen_Stop), 0);
    EXPECT_EQ(Progress_Bar.enabled, 1);
    EXPECT_EQ(Run_Hook(Shell_Hooks.LoadScreen_Destroy), 1);
    EXPECT_EQ(Run_Hook(Shell_Hooks.LoadScreen_Show), 0) << "destroyed";
    RefPage full = Title_Reference();
    Add_Segments(full, 20, 252, 440, 296, 17);
    EXPECT_TRUE(Shows(0, full));
    Shell_Hooks = saved;
}

}  // namespace
