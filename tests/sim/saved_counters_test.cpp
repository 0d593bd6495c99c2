// Counters a saved game sets as it stands, at the top of their range, in the
// demo battle: the next fade-out and fade-in wrap them instead of
// overflowing (a sanitizer report ends the child).
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/light/light_table.h"
#include "effects/light/sfx_fade.h"
#include "effects/sfx/sfx.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/every_effect.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"

namespace {

TEST(SavedCounters, FadeCountersAtTheTopWrap) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::string data = dir.file("demo");
    ChildResult r = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, data);
        static const std::vector<SFXDef> rows = every_effect::Every_Kind();
        // The list's fade-in row, which needs no owner, started both ways.
        const SFXStartInfo fade = SFX_Row_Record(rows.data(), 3);
        LightTable& t = Light_Table;
        t.fadeOutAllowed = 1;
        t.fadeOutRequests = INT_MAX;
        t.fadeOutsStarted = INT_MAX;
        t.fadeInsStarted = INT_MAX;
        const i32 out = StartSFXFadeOut(fade);
        const i32 in = StartSFXFadeIn(fade);
        std::printf("%d %d %d %d %d\n", out, in, t.fadeOutRequests, t.fadeOutsStarted,
                    t.fadeInsStarted);
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    EXPECT_EQ(r.out, "1 1 " + std::to_string(INT_MIN) + " " + std::to_string(INT_MIN) + " " +
                         std::to_string(INT_MIN) + "\n");
}

}  // namespace
