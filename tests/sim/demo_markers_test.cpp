// Visible map markers in the drawn demo battle: more placed at once than the
// list has room for, and a unit of the marker's kind as a map or an order
// could place it. The battle draws, runs, saves and loads them without a
// stop, and the markers past the list's fifty leave the instance table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "effects/marker/marker_fximg.h"
#include "engine/base/game_services.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "units/unit/unit_factory.h"

namespace {

constexpr i32 MARKERS_PLACED = MARKER_SLOTS + 10;
constexpr u32 MARKER_RUN_TICKS = 300;

i32 Listed_Markers() {
    i32 n = 0;
    for (MarkerFXImg* m : MarkerList) n += m ? 1 : 0;
    return n;
}

TEST(DemoMarkers, MoreMarkersThanTheListHoldsAndAMarkerUnitDrawRunSaveAndLoad) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    ChildResult r = Run_In_Child([&] {
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char* text) {
            std::printf("fatal %d %s\n", code, text);
            std::fflush(stdout);
            std::_Exit(0);
        };
        SimOptions options = Demo_Battle_Options(dir.file("demo"));
        options.view = true;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::_Exit(2);
        const i32 before = _InstCount;
        for (i32 k = 0; k < MARKERS_PLACED; ++k) Marker_CreateAtPoint(Pack_XY(300 + 8 * k, 300), 0);
        if (!CreateUnitAt(DEMO_MARKER, Pack_XY(400, 400), 0, 1, 1, 0)) std::_Exit(4);
        const std::vector<Cmd> none;
        std::size_t next = 0;
        const u32 end = GameTick + MARKER_RUN_TICKS;
        while (GameTick < end) battle.Tick(none, &next);
        std::printf("listed %d, made %d\n", Listed_Markers(), _InstCount - before);
        const std::string save = dir.file("markers.sav");
        if (!battle.Save(save)) std::_Exit(3);
        const i32 loaded = battle.Load(save);
        for (u32 t = 0; loaded == 1 && t < MARKER_RUN_TICKS; ++t) battle.Tick(none, &next);
        std::printf("loaded %d, listed %d\n", loaded, Listed_Markers());
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    EXPECT_EQ(r.out, "listed 50, made 51\nloaded 1, listed 50\n") << r.err;
}

}  // namespace
