// Two machines of one mission, each with another local team: a trigger
// puts a plain marker on a camp for the second player and later takes it
// away. Both machines make and remove it alike and print the same digest
// every tick; only the selected player's fog shows its place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/shell/shell_globals.h"
#include "effects/marker/marker_fximg.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/mission_trigger_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_lines.h"

using namespace mission_test;

namespace {

constexpr u32 RUN_TICKS = 480;
constexpr u32 MARKED_TICK = 300;  // after the marks, before the removal
constexpr std::int32_t MARK = 5001;
constexpr std::int32_t UNMARK = 5002;

// "markers N shown S": the live plain markers and those this fog shows.
std::string Marker_Counts() {
    int n = 0;
    int shown = 0;
    for (MarkerFXImg* m : MarkerList) {
        if (!m) continue;
        ++n;
        shown += m->fogShown;
    }
    char line[64];
    std::snprintf(line, sizeof line, "markers %d shown %d", n, shown);
    return line;
}

std::string Run_Machine(const std::string& data, u32 localTeam) {
    ChildResult r = Run_In_Child([&] {
        SimOptions options = Demo_Battle_Options(data);
        options.ticks = RUN_TICKS;
        options.localTeam = localTeam;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::exit(2);
        const std::vector<Cmd> orders;
        std::size_t next = 0;
        while (GameTick < RUN_TICKS) {
            battle.Tick(orders, &next);
            std::printf("%u %016llx\n", GameTick,
                        static_cast<unsigned long long>(Hash_Game_State()));
            if (GameTick == MARKED_TICK) std::printf("%s\n", Marker_Counts().c_str());
        }
        std::printf("%s\n", Marker_Counts().c_str());
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

TEST(MissionMarkers, EveryMachineMarksAlikeAndOnlyTheSelectedPlayersFogShowsIt) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    ASSERT_TRUE(Install_Mission(dir.file("demo"), {After_Seconds(4, MARK, 1, EAST_CAMP),
                                                   After_Seconds(4, MARK, 4, WEST_CAMP),
                                                   After_Seconds(12, UNMARK, 1, EAST_CAMP)}));
    const std::vector<std::string> first = Text_Lines(Run_Machine(dir.file("demo"), 0));
    const std::vector<std::string> second = Text_Lines(Run_Machine(dir.file("demo"), 1));
    ASSERT_EQ(first.size(), RUN_TICKS + 2);
    ASSERT_EQ(second.size(), RUN_TICKS + 2);
    for (std::size_t k = 0; k < first.size(); ++k) {
        if (first[k].rfind("markers", 0) == 0) continue;
        ASSERT_EQ(first[k], second[k]) << "line " << k;
    }
    const std::string marked = "markers 2 shown ";
    EXPECT_EQ(first[MARKED_TICK], marked + "0");
    EXPECT_EQ(second[MARKED_TICK], marked + "1");
    // The camp's marker is gone on both; the one for a team not playing stays.
    EXPECT_EQ(first.back(), "markers 1 shown 0");
    EXPECT_EQ(second.back(), "markers 1 shown 0");
}

}  // namespace
