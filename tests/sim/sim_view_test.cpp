// torv-sim's view of the demo battle, in a child process as the other
// battles (a battle leaves the game arena full behind it): drawing a frame
// leaves the digest as it was, and the picture after tick 240 shows the
// local team's units in their kind's colour where they stand, on terrain.
// The picture file written while a worker works its KI site shows the
// worker there in its team's colour.
#include "sim/sim_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/view_picture.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/png_read.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_gather.h"
#include "tools/demo/demo_orders.h"
#include "units/unit/unit_hooks.h"
#include "units/worker/worker.h"
#include "world/fog/fog.h"
#include "world/fog/fog_grid.h"
#include "world/map/map.h"
#include "world/map/map_draw_view.h"

namespace {

constexpr u32 PICTURE_TICK = 240;

// Within what a 16-bit page and the renderer's rounding leave of a colour.
bool Near(ViewRgb a, const DemoTunic& t) {
    return std::abs(a.r - t.red) <= 24 && std::abs(a.g - t.green) <= 24 &&
           std::abs(a.b - t.blue) <= 24;
}

bool Black(ViewRgb a) {
    return a.r < 8 && a.g < 8 && a.b < 8;
}

// The screen point of a map point in the current view.
struct Point {
    int x, y;
};
Point On_Screen(K2Object* o) {
    i16 p[3];
    o->GetPosition(p);
    return {p[0] - CurrentMap->viewLeft, p[1] - CurrentMap->viewTop};
}

// How the screen's fog blocks look against the sight the grid holds.
struct Fog_Looks {
    int inSight = 0, dithered = 0, black = 0, wrong = 0;
};
Fog_Looks Fog_Looks_Of(const ScreenPicture& picture) {
    Fog_Looks looks;
    const int left = CurrentMap->viewLeft, top = CurrentMap->viewTop;
    for (int cy = top / FOG_CELL; (cy + 1) * FOG_CELL - top <= ViewBottom; ++cy)
        for (int cx = left / FOG_CELL; (cx + 1) * FOG_CELL - left <= ViewRight; ++cx) {
            const int x0 = cx * FOG_CELL - left, y0 = cy * FOG_CELL - top;
            if (x0 < 0 || y0 < 0) continue;
            int low = 0, core = 0;
            for (int k = 0; k < 4; ++k) {
                const int sight = Fog_Grid->At(cx + k % 2, cy + k / 2).sight;
                low += sight == FOG_EXPLORED;
                core += sight == FOG_CORE;
            }
            const bool never = Fog_GetCellSight(Pack_XY(cx, cy)) == 0;
            int dark = 0;
            for (int y = y0; y < y0 + FOG_CELL; ++y)
                for (int x = x0; x < x0 + FOG_CELL; ++x) dark += Black(View_Pixel(picture, x, y));
            const int all = FOG_CELL * FOG_CELL;
            if (core == 4) {
                ++looks.inSight;
                looks.wrong += dark > all / 10;
            } else if (low + core > 0 && !never) {
                // At the rim of sight the fog pieces dither: some pixels
                // black, some terrain.
                looks.dithered += dark > all / 10 && dark < all * 9 / 10;
            } else if (never) {
                ++looks.black;
                looks.wrong += dark != all;
            }
        }
    return looks;
}

class SimView : public DemoViewTest {};

// The battle and every check on its pictures; the child reports a failed
// check through its exit status, the check's message on its output.
void Check_Battle_Pictures(const TempDir& dir) {
    SimOptions options = Demo_Battle_Options(dir.file("demo"));
    options.ticks = PICTURE_TICK;
    options.view = true;
    options.pngAt = PICTURE_TICK;
    options.pngFile = dir.file("view.png");
    const std::vector<Cmd> orders = Demo_Orders();
    Sim_Battle battle;
    ASSERT_TRUE(battle.Begin(options, stderr));
    Sim_View_Start();
    std::size_t next = 0;
    ScreenPicture picture;
    while (GameTick < PICTURE_TICK) {
        battle.Tick(orders, &next);
        const u64 digest = Hash_Game_State();
        ASSERT_TRUE(Sim_View_Picture(&picture));
        ASSERT_EQ(Hash_Game_State(), digest) << "tick " << GameTick;
    }
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);

    // Team 0's worker wears the first tunic: with the view centred on it,
    // the tunic shows within its sprite above where it stands, on terrain.
    K2Object* worker = nullptr;
    for (i32 i = 0; i < MAX_INSTANCES && !worker; ++i)
        if (InstTbl[i] && InstTbl[i]->ID() == Demo_Tribes()[0].worker) worker = InstTbl[i];
    ASSERT_NE(worker, nullptr);
    i16 at[3];
    worker->GetPosition(at);
    Map_CenterViewOn(Pack_XY(at[0], at[1]));
    ASSERT_TRUE(Sim_View_Picture(&picture));
    const Point s = On_Screen(worker);
    ASSERT_TRUE(s.x >= 16 && s.x < 784 && s.y >= 48 && s.y < 470) << s.x << "," << s.y;
    int tunic = 0;
    for (int y = s.y - 48; y <= s.y; ++y)
        for (int x = s.x - 16; x <= s.x + 16; ++x)
            tunic += Near(View_Pixel(picture, x, y), DEMO_TUNIC);
    EXPECT_GT(tunic, 40) << "the worker's tunic at " << s.x << "," << s.y;
    EXPECT_FALSE(Black(View_Pixel(picture, s.x + 20, s.y + 4))) << "terrain by the worker";

    // The fog over the same picture, by the sight of each 2 x 2 block of
    // fog cells: in sight, terrain; at the rim of sight, a dither; never
    // seen, black. Far from team 0 the map's corner has never been seen.
    const Fog_Looks near = Fog_Looks_Of(picture);
    EXPECT_GT(near.inSight, 10);
    EXPECT_GT(near.dithered, 0);
    EXPECT_EQ(near.wrong, 0);
    Map_ScrollTo(Pack_XY(5000, 5000));
    ASSERT_TRUE(Sim_View_Picture(&picture));
    const Fog_Looks afar = Fog_Looks_Of(picture);
    EXPECT_GT(afar.black, 100);
    EXPECT_EQ(afar.wrong, 0);
}

TEST_F(SimView, PictureShowsTheLocalUnitsAndDrawingChangesNoDigest) {
    const ChildResult r = Run_In_Child([&] {
        Check_Battle_Pictures(dir);
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.out << r.err;
}

// The west camp's ki drawer runs the demo script until it stands docked on
// its KI site in its work action; the picture torv-sim's --png-at writes
// then, read back from its file, holds the worker's team colour (its
// tunic at work) around the worker's screen point.
void Check_Worker_At_Work_Picture(const TempDir& dir) {
    SimOptions options = Demo_Battle_Options(dir.file("demo"));
    options.ticks = DEMO_ORDER_TICKS;
    options.view = true;
    options.pngFile = dir.file("work.png");
    const std::vector<Cmd> orders = Demo_Orders();
    Sim_Battle battle;
    ASSERT_TRUE(battle.Begin(options, stderr));
    Sim_View_Start();
    constexpr i32 WORK_ACTION = 6;
    std::size_t next = 0;
    Worker* worker = nullptr;
    K2Object* site = nullptr;
    while (GameTick < 1200) {
        battle.Tick(orders, &next);
        worker = dynamic_cast<Worker*>(InstTbl[DEMO_WEST_WORKERS[1]]);
        site = InstTbl[DEMO_WEST_KI_SITE_INDEX];
        ASSERT_TRUE(worker && site);
        if (worker->GetMark() && worker->Site().unit == site && worker->GetSubKind() == WORK_ACTION)
            break;
    }
    ASSERT_LT(GameTick, 1200u) << "the ki drawer never worked its site";
    // It stands by the point where the site docks its worker, within a
    // step of the walk's grid.
    i16 at[3], dock[3];
    worker->GetPosition(at);
    ASSERT_TRUE(site->Dock(dock, worker));
    EXPECT_TRUE(std::abs(at[0] - dock[0]) <= 32 && std::abs(at[1] - dock[1]) <= 32)
        << at[0] << "," << at[1] << " docked at " << dock[0] << "," << dock[1];
    ASSERT_TRUE(Sim_View_Write_Png(options.pngFile, stderr));

    ScreenPicture picture;
    ASSERT_TRUE(test_support::Read_Stored_Png(options.pngFile, &picture));
    ASSERT_EQ(picture.width, 800);
    const Point s = On_Screen(worker);
    ASSERT_TRUE(s.x >= 24 && s.x < 776 && s.y >= 48 && s.y < 460)
        << "the worker is in the picture: " << s.x << "," << s.y;
    u8 rgb[3];
    ASSERT_TRUE(Unit_Hooks.teamColour && Unit_Hooks.teamColour(worker->GetTeam(), rgb));
    const DemoTunic team{rgb[0], rgb[1], rgb[2], 0, 0, 0};
    int near = 0;
    for (int y = s.y - 48; y <= s.y + 8; ++y)
        for (int x = s.x - 24; x <= s.x + 24; ++x) near += Near(View_Pixel(picture, x, y), team);
    EXPECT_GT(near, 60) << "the worker's team colour at " << s.x << "," << s.y << ", tick "
                        << GameTick;
    std::printf("worker at %d,%d on tick %u: %d pixels of its colour\n", s.x, s.y, GameTick, near);
}

TEST_F(SimView, PictureShowsAWorkerAtWorkOnItsKiSiteInItsTeamColour) {
    const ChildResult r = Run_In_Child([&] {
        Check_Worker_At_Work_Picture(dir);
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.out << r.err;
}

}  // namespace
