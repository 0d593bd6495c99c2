// The marker a right click shows where an order was given is this machine's
// player's alone: in a network game, a machine that shows it prints the
// same digest every tick as one that does not, while the marker plays out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/orders/map_clicks.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_lines.h"
#include "world/map/map.h"

namespace {

constexpr u32 MARKER_MARK_TICK = 6;
constexpr u32 MARKER_RUN_TICKS = 160;

i32 Marker_Local_Tasks() {
    i32 n = 0;
    Task* t = MajorScheduler->head;
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next) n += t->local;
    return n;
}

// Digest lines; with marks, a marker shown each tick for a while from
// MARKER_MARK_TICK on; then whether any marker's task ran, and how many are
// left.
std::string Run_Marker_Machine(const std::string& data, bool marks) {
    ChildResult r = Run_In_Child([&] {
        control_battle::Print_Fatal_And_End();
        Sim_Battle battle;
        Begin_Demo_Battle(battle, data);
        GetGameInfoManager()->gameType = GAME_NETWORK;
        const std::vector<Cmd> none;
        std::size_t next = 0;
        const i32 before = Marker_Local_Tasks();
        i32 most = 0;
        while (GameTick < MARKER_RUN_TICKS) {
            if (GameTick >= MARKER_MARK_TICK && GameTick < MARKER_MARK_TICK + 8) {
                const i32 x = 300 + 20 * static_cast<i32>(GameTick - MARKER_MARK_TICK);
                if (marks) ShowTargetMarker(Pack_XY(x, 300));
                most = std::max(most, Marker_Local_Tasks() - before);
                // Between the click and the next tick, while the marker runs.
                std::printf("clicked %016llx\n",
                            static_cast<unsigned long long>(Hash_Game_State()));
            }
            battle.Tick(none, &next);
            std::printf("%u %016llx\n", GameTick,
                        static_cast<unsigned long long>(Hash_Game_State()));
        }
        std::printf("shown %d left %d\n", most > 0, Marker_Local_Tasks() - before);
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

TEST(TargetMarkerDigest, AMachineShowingOrderMarkersPrintsTheSameDigests) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    std::vector<std::string> marked = Text_Lines(Run_Marker_Machine(dir.file("demo"), true));
    std::vector<std::string> plain = Text_Lines(Run_Marker_Machine(dir.file("demo"), false));
    ASSERT_FALSE(marked.empty());
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(marked.back(), "shown 1 left 0") << "the markers ran and ended";
    marked.pop_back();
    plain.pop_back();
    ASSERT_EQ(marked.size(), static_cast<std::size_t>(MARKER_RUN_TICKS + 8));
    ASSERT_EQ(plain.size(), marked.size());
    for (std::size_t k = 0; k < marked.size(); ++k) ASSERT_EQ(marked[k], plain[k]) << "line " << k;
}

}  // namespace
