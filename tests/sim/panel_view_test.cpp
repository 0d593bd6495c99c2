// The battle panel in torv-sim's view picture of the demo battle: with a
// fighter selected through the selection code, the picture written as
// --png-at writes it shows the panel's stone strip under the battle view,
// the fighter's portrait and its name in the information area.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "control/panel/battle_panel.h"
#include "control/select/unit_control.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_view.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/demo_camp_units.h"
#include "tests/sim/view_picture.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/png_read.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_defs.h"

namespace {

constexpr u32 PICTURE_TICK = 30;
// Where the panel's upper picture and its information area lie on an
// 800 x 600 screen.
constexpr int UPPER_Y = 600 - 156 + 32;
constexpr int INFO_X = 262, INFO_Y = UPPER_Y + 32;

// Within what a 16-bit page leaves of a colour 0xRRGGBB.
bool Close_To(ViewRgb a, std::uint32_t colour) {
    const int r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
    return std::abs(a.r - r) <= 12 && std::abs(a.g - g) <= 12 && std::abs(a.b - b) <= 12;
}

int Count_In(const ScreenPicture& p, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += Close_To(View_Pixel(p, x, y), colour);
    return n;
}

class PanelView : public DemoViewTest {};

// The picture with the west camp's fighter selected; the child reports a
// failed check through its exit status.
void Check_Panel_Picture(const TempDir& dir) {
    SimOptions options = Demo_Battle_Options(dir.file("demo"));
    options.ticks = PICTURE_TICK;
    options.view = true;
    options.pngAt = PICTURE_TICK;
    options.pngFile = dir.file("view.png");
    Sim_Battle battle;
    ASSERT_TRUE(battle.Begin(options, stderr));
    Sim_View_Start();
    ASSERT_NE(Panel_Controls.upper, nullptr) << "the view has its panel";
    const std::vector<Cmd> none;
    std::size_t next = 0;
    while (GameTick < PICTURE_TICK) battle.Tick(none, &next);
    K2Object* fighter = InstTbl[WEST_FIGHTER];
    ASSERT_NE(fighter, nullptr);
    ASSERT_EQ(fighter->ID(), Demo_Tribes()[0].fighter);
    SelectUnits(&fighter, 1, 1);
    ASSERT_EQ(GetSelectedCount(), 1);
    ASSERT_TRUE(Sim_View_Write_Png(options.pngFile, stderr));
    ScreenPicture picture;
    ASSERT_TRUE(test_support::Read_Stored_Png(options.pngFile, &picture));
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);

    // The strip: the upper picture's stone left of the button area, and
    // its gold studs at both ends (the picture spans the screen's width).
    const ViewRgb stone = View_Pixel(picture, 10, UPPER_Y + 40);
    EXPECT_TRUE(std::abs(stone.r - stone.g) <= 8 && std::abs(stone.g - stone.b) <= 8 &&
                stone.r >= 40 && stone.r <= 90)
        << stone.r << "," << stone.g << "," << stone.b;
    for (int x : {40, 760})
        EXPECT_GT(Count_In(picture, x - 8, UPPER_Y + 52, x + 8, UPPER_Y + 68,
                           Demo_Palette_Colour(RAMP_GOLD + 9)),
                  150)
            << "the gold stud at " << x;
    // The portrait: the fighter's head, a gold disc of radius 14.
    EXPECT_GT(Count_In(picture, INFO_X + 9, INFO_Y + 6, INFO_X + 95, INFO_Y + 86,
                       Demo_Palette_Colour(RAMP_GOLD + 11)),
              400)
        << "the portrait's head";
    // The name, in the highlighted text colour inside its rectangle.
    EXPECT_GT(
        Count_In(picture, INFO_X + 109, INFO_Y + 6, INFO_X + 109 + 186, INFO_Y + 21, 0x64C864), 10)
        << "the name's text";
}

TEST_F(PanelView, ThePictureShowsThePanelThePortraitAndTheNameOfTheSelectedUnit) {
    const ChildResult r = Run_In_Child([&] {
        Check_Panel_Picture(dir);
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.out << r.err;
}

}  // namespace
