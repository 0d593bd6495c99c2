// A HERO WARS skirmish from the game's main menu, headless, played by a
// key script: F4, Enter on DEMO.MAP, row 1 made "COM" and the game type
// HERO WARS picked in the set-up room, then Enter. The battle is a hero
// game: each team starts with the twelve heroes of every side around the
// start it drew and with the hero wars' technologies. Saved a while in and
// loaded by torv-sim, the battle prints the digests the game printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/game_save.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "netgame/room/room_controls.h"
#include "netgame/setup/net_setup_records.h"
#include "platform/message.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/room/local_room_screen.h"
#include "sim/play_script.h"
#include "sim/sim_run.h"
#include "tests/app/app_support.h"
#include "tests/app/torv_play_runs.h"
#include "tests/support/child_process.h"

namespace hero_wars_run {

constexpr i32 PICK_COM = 1;
constexpr i32 PLAYING_TEAMS = 2;
constexpr i32 HEROES_A_TEAM = 12;
// A hero stands within this of its team's start (the slots' offsets reach
// 125 pixels each way, a free place a little further).
constexpr i32 BESIDE = 260;
// A hero wars technology: its requirement row's first alternative is the
// research every team starts with.
constexpr i32 HERO_WAR_TECH = 2227;
constexpr u32 SAVE_TICK = 150;
constexpr u32 END_TICK = 300;
constexpr char SAVE_NAME[] = "HEROWARS.SAV";
constexpr i32 HEROES[] = {1009, 1012, 1018, 1073, 1027, 1030, 1042, 1045, 1055, 1058, 1061, 1067};

ShellHookFn realTick = nullptr;
bool shown = false;

// Where the team's first unit stands: the start it drew.
bool Team_Start(i32 team, i16* at) {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->IsUnit() && o->GetTeam() == team) {
            o->GetPosition(at);
            return true;
        }
    }
    return false;
}

void Show_Heroes() {
    std::printf("hero game %d\n", Team_Hooks.isHeroGame ? Team_Hooks.isHeroGame() : 0);
    const i32 tech =
        Team_Hooks.requirementAlternative ? Team_Hooks.requirementAlternative(HERO_WAR_TECH) : 0;
    for (i32 t = 0; t < PLAYING_TEAMS; ++t) {
        i16 start[3] = {};
        if (!Team_Start(t, start)) continue;
        i32 heroes = 0, far = 0;
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (!o || !o->IsUnit() || o->GetTeam() != t ||
                std::find(std::begin(HEROES), std::end(HEROES), o->ID()) == std::end(HEROES))
                continue;
            ++heroes;
            i16 at[3];
            o->GetPosition(at);
            far = std::max({far, std::abs(at[0] - start[0]), std::abs(at[1] - start[1])});
        }
        const TeamRecord* team = Team_At(t);
        std::printf("team %d heroes %d far %d tech %d\n", t, heroes, far,
                    team && tech ? team->GetTechCount(tech) : -1);
    }
}

// The heroes at the battle's first tick, the save, then the end.
i32 Watch_Tick(i32 arg) {
    const i32 r = realTick ? realTick(arg) : 1;
    if (!shown) {
        shown = true;
        Show_Heroes();
    }
    if (GameTick == SAVE_TICK) {
        const bool saved = GameSave(SAVE_NAME) && Write_Sim_Rng(SAVE_NAME, Game_Rand_State(), 0);
        std::printf("saved %d\n", saved ? 1 : 0);
    }
    if (GameTick >= END_TICK) PostQuitMessage(0);
    return r;
}

// The tick's digest of each "TICK DIGEST" line.
std::map<u32, std::string> Digests(const std::string& text) {
    std::map<u32, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        unsigned tick = 0;
        char hex[17] = {};
        if (std::sscanf(line.c_str(), "%u %16[0-9a-f]", &tick, hex) == 2) out[tick] = hex;
    }
    return out;
}

bool Has(const std::string& out, const std::string& line) {
    return out.find(line + "\n") != std::string::npos;
}

TEST(TorvHeroWars, EachTeamStartsWithItsHeroesAndTheSaveLoadsIntoTheSameBattle) {
    app_test::TorvRuns runs;
    const std::string digests = runs.file("herowars.digests");
    const ChildResult r =
        runs.Run_Inside("herowars",
                        [] {
                            Install_Torv_Hooks();
                            realTick = Shell_Hooks.Battle_Tick_Done;
                            Shell_Hooks.Battle_Tick_Done = Watch_Tick;
                            Play_Script_Begin({
                                Script_Key(SCREEN_MAIN_MENU, app_test::USB_F4, 300),
                                Script_Key(SCREEN_SKIRMISH, app_test::USB_ENTER, 300),
                                Script_Control(SCREEN_LOCAL_ROOM, ID_ROW_PLAYER + 1, 0, 300),
                                Script_Entry(SCREEN_LOCAL_ROOM, PICK_COM, 300),
                                Script_Control(SCREEN_LOCAL_ROOM, ID_GAME_TYPE, 0, 300),
                                Script_Entry(SCREEN_LOCAL_ROOM, GAMETYPE_HERO_WARS, 300),
                                Script_Key(SCREEN_LOCAL_ROOM, app_test::USB_ENTER, 300),
                            });
                        },
                        {{"TORV_DIGESTS", digests}});
    ASSERT_TRUE(r.exited) << r.out << r.err;
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, "hero game 1")) << r.out;
    for (i32 t = 0; t < PLAYING_TEAMS; ++t) {
        const std::size_t at = r.out.find("team " + std::to_string(t) + " heroes");
        ASSERT_NE(at, std::string::npos) << r.out;
        int heroes = 0, far = 0, tech = 0;
        ASSERT_EQ(std::sscanf(r.out.c_str() + at, "team %*d heroes %d far %d tech %d", &heroes,
                              &far, &tech),
                  3);
        EXPECT_EQ(heroes, HEROES_A_TEAM) << "team " << t;
        EXPECT_LE(far, BESIDE) << "team " << t << "'s heroes stand beside its start";
        EXPECT_GE(tech, 1) << "team " << t << " starts with the hero wars' technologies";
    }
    ASSERT_TRUE(Has(r.out, "saved 1")) << r.out;

    // torv-sim loads the save and runs on to the game's last tick.
    const std::string install = runs.file("herowars") + "/install";
    const ChildResult loaded = Run_In_Child([&] {
        SimOptions options;
        options.data = install;
        options.load = install + "/" + SAVE_NAME;
        options.ticks = END_TICK;
        const int code = Run_Sim(options, stdout, stderr);
        std::fflush(stdout);
        std::_Exit(code);
    });
    ASSERT_TRUE(loaded.exited && loaded.status == 0) << loaded.status << loaded.err;
    const std::map<u32, std::string> game = Digests(Whole_File(digests));
    const std::map<u32, std::string> sim = Digests(loaded.out);
    ASSERT_EQ(sim.size(), END_TICK - SAVE_TICK) << loaded.out;
    for (const auto& [tick, digest] : sim) {
        ASSERT_TRUE(game.count(tick)) << "the game ran no tick " << tick;
        EXPECT_EQ(digest, game.at(tick)) << "tick " << tick;
    }
}

}  // namespace hero_wars_run
