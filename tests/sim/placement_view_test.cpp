// The battle view while the player places, drawn by the game's repaint on
// the software driver: the ghost's footprint cells are tinted green and its
// outline drawn in green where the barracks may stand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "control/command/command_queue.h"
#include "control/place/build_orders.h"
#include "control/place/place_cursor.h"
#include "sim/sim_run.h"
#include "sim/sim_view.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/placement_record.h"
#include "tests/sim/view_picture.h"
#include "tests/support/child_process.h"
#include "world/map/map.h"

namespace {

// Runs a demo battle in a child process, finds a spot where a 3 x 3 cell barracks may stand, and
// compares two pictures of the same view, one without the ghost and one with it. The view is
// centred before the first picture, so a pixel has the same coordinates in both. Failed checks
// reach the parent through the child's exit status.
constexpr i32 VIEWED_BARRACKS = 1516;

bool Outline_Green(ViewRgb p) {
    return p.r < 16 && p.g > 230 && p.b < 16;
}

void Check_Placement_Picture(const TempDir& dir) {
    SimOptions options = Demo_Battle_Options(dir.file("demo"));
    options.view = true;
    Sim_Battle battle;
    ASSERT_TRUE(battle.Begin(options, stderr));
    Sim_View_Start();
    placement_record::Set_Footprint(VIEWED_BARRACKS, 3, 3);
    // The first spot near the temple where the barracks may stand.
    placement_record::Start_Placing(VIEWED_BARRACKS, 240, 400);
    // The loops end at the first allowed spot, but x has already stepped on by then, so the spot
    // is read back from the cursor.
    for (i32 y = 400; y < 560 && !Place_Cursor.result; y += 16)
        for (i32 x = 240; x < 400 && !Place_Cursor.result; x += 16) {
            MapPointX = static_cast<i16>(x);
            MapPointY = static_cast<i16>(y);
            UpdatePlacementCursor();
        }
    ASSERT_EQ(Place_Cursor.result, 1) << "no free spot for the barracks";
    const i32 gx = Place_Cursor.x;
    const i32 gy = Place_Cursor.y;
    // Clearing the placement keeps the ghost out of the first picture.
    Place_Cursor.Clear();
    Map_CenterViewOn(Pack_XY(gx, gy));
    ScreenPicture before;
    ASSERT_TRUE(Sim_View_Picture(&before));
    placement_record::Start_Placing(VIEWED_BARRACKS, gx, gy);
    ASSERT_EQ(Place_Cursor.result, 1);
    ScreenPicture during;
    ASSERT_TRUE(Sim_View_Picture(&during));
    const int left = gx - CurrentMap->viewLeft;
    const int top = gy - CurrentMap->viewTop;
    // The samples reach 48 pixels (3 cells of 16) right of and below the corner, so the whole box
    // must lie inside the picture.
    ASSERT_TRUE(left > 0 && left + 48 < 800 && top > 0 && top + 48 < 440) << left << "," << top;
    int outline = 0;
    // Two rows of 48 pixels give 96 samples, of which more than 80 must be green.
    for (int x = left; x < left + 48; ++x)
        outline += Outline_Green(View_Pixel(during, x, top)) +
                   Outline_Green(View_Pixel(during, x, top + 48));
    EXPECT_GT(outline, 80) << "the outline's top and bottom at " << left << "," << top;
    int greener = 0;
    // Offsets 4, 12, 20, 28 and 36 each way give 25 samples.
    for (int y = top + 4; y < top + 44; y += 8)
        for (int x = left + 4; x < left + 44; x += 8) {
            const ViewRgb a = View_Pixel(before, x, y);
            const ViewRgb b = View_Pixel(during, x, y);
            // Compares green's lead over red, so ground that is already green counts only if the
            // lead grows: from 10 it must reach 11.
            greener += b.g - b.r > a.g - a.r;
        }
    EXPECT_GT(greener, 20) << "the cells are tinted green";
}

class PlacementView : public DemoViewTest {};

TEST_F(PlacementView, GhostCellsAndOutlineShowInTheView) {
    const ChildResult r = Run_In_Child([&] {
        Check_Placement_Picture(dir);
        // _Exit does not flush stdio, so buffered failure messages would be lost without this.
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.out << r.err;
}

}  // namespace
