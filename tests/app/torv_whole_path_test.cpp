// The game's whole front end, headless, as a new user meets it: no profile,
// one saved game of torv-sim in the user's SAVE folder, scripted keys,
// recorded. The title with its bar from 0 to 100, the intro (skipped as it
// starts), the main menu; a skirmish on DEMO.MAP with row 1 a computer
// player to its end (the computer's units die early), the game-over box, the
// score screen, the main menu; campaign A-1 with its opening movie, its
// briefing, its battle won the same way, A-2's briefing; the options with
// 800x600 chosen, applied by Enter; the saved game loaded from the menu,
// whose battle goes on until the player quits. The screens come
// in that order, the profile holds campaign 0 at progress 0 and the intro
// flag, and the record replays twice with the same screens and digests.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "audio/movie/play_movie.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "platform/credential_store.h"
#include "platform/input_feed.h"
#include "platform/message.h"
#include "screens/campaign/campaign_state.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/options/options_screens.h"
#include "screens/profile/user_profile.h"
#include "screens/room/local_room_screen.h"
#include "screens/saveload/saveload_screens.h"
#include "screens/score/score_screen.h"
#include "sim/play_record.h"
#include "sim/play_script.h"
#include "tests/app/app_support.h"
#include "tests/app/torv_play_runs.h"
#include "tests/support/demo_install.h"
#include "ui/panel/panel_manager.h"

namespace whole_path {

constexpr i32 PICK_COM = 1;
constexpr i32 COMPUTER_TEAM = 1;
// The computer's units die at the battle's tick; the loaded battle runs
// so many ticks before the player quits.
constexpr u32 DEFEAT_TICK = 20;
constexpr u32 LOADED_TICKS = 10;
constexpr u32 SAVED_AT_TICK = 60;
// The options' resolution buttons: 640x480, 800x600.
constexpr u16 RESOLUTION_800_CHILD = 2;

ShellHookFn realStart = nullptr;
ShellHookFn realTick = nullptr;
ShellHookFn realProgress = nullptr;
i32 (*realHideMouse)() = nullptr;
i32 (*realShowMouse)() = nullptr;
i32 (*realOpening)(i32, i32) = nullptr;
// Battles begin at their first tick after a screen other than the game-over
// box started; ticks counts the battle's own.
bool inBattle = false;
i32 battles = 0;
u32 ticks = 0;
std::string bar;

// The title bar's steps so far, on a line of their own.
void Print_Bar() {
    if (bar.empty()) return;
    std::printf("title bar%s\n", bar.c_str());
    bar.clear();
}

// What the player meets, a line each, in order.
i32 Watch_Start(i32 id) {
    const i32 r = realStart ? realStart(id) : 1;
    Print_Bar();
    std::printf("screen %d\n", PanelManager.currentId);
    if (PanelManager.currentId != PANEL_GAME_OVER) inBattle = false;
    return r;
}

i32 Watch_Tick(i32 arg) {
    const i32 r = realTick ? realTick(arg) : 1;
    if (!inBattle) {
        inBattle = true;
        ticks = 0;
        ++battles;
        std::printf("battle\n");
    }
    ++ticks;
    if (battles < 3 && ticks == DEFEAT_TICK) app_test::Destroy_Team_Units(COMPUTER_TEAM);
    if (battles == 3 && ticks == LOADED_TICKS) {
        std::printf("battle at tick %u\n", GameTick);
        PostQuitMessage(0);
    }
    return r;
}

void Install_Watches() {
    Install_Torv_Hooks();
    app_test::Install_Fast_Game();
    realStart = Shell_Hooks.PanelManagerStartPanel;
    Shell_Hooks.PanelManagerStartPanel = Watch_Start;
    realTick = Shell_Hooks.Battle_Tick_Done;
    Shell_Hooks.Battle_Tick_Done = Watch_Tick;
    // A movie starts: Esc held down stops it at once (its frames take
    // most of a run's time under the sanitizers), and is let go after it.
    realProgress = Shell_Hooks.Draw_Progress;
    Shell_Hooks.Draw_Progress = [](i32 percent) {
        bar += " " + std::to_string(percent);
        return realProgress ? realProgress(percent) : 0;
    };
    realOpening = Campaign_Hooks.playIntroMovie;
    Campaign_Hooks.playIntroMovie = [](i32 campaign, i32 mission) {
        std::printf("opening of %d %d\n", campaign, mission);
        return realOpening ? realOpening(campaign, mission) : 1;
    };
    realHideMouse = Movie_Hooks.hideGameMouse;
    Movie_Hooks.hideGameMouse = [] {
        Print_Bar();
        std::printf("movie\n");
        Input_Feed_Key(app_test::USB_ESC, true);
        return realHideMouse ? realHideMouse() : 1;
    };
    realShowMouse = Movie_Hooks.showGameMouse;
    Movie_Hooks.showGameMouse = [] {
        Input_Feed_Key(app_test::USB_ESC, false);
        return realShowMouse ? realShowMouse() : 1;
    };
}

std::vector<KeyScriptStep> Whole_Path() {
    return {
        Script_Key(SCREEN_MAIN_MENU, app_test::USB_F4, 300),
        Script_Key(SCREEN_SKIRMISH, app_test::USB_ENTER, 300),
        Script_Control(SCREEN_LOCAL_ROOM, ID_ROW_PLAYER + 1, 0, 300),
        Script_Entry(SCREEN_LOCAL_ROOM, PICK_COM, 300),
        Script_Key(SCREEN_LOCAL_ROOM, app_test::USB_ENTER, 300),
        Script_Key(PANEL_GAME_OVER, app_test::USB_ENTER, 300),
        Script_Key(SCREEN_SCORE, app_test::USB_ESC, 300),
        Script_Key(SCREEN_MAIN_MENU, app_test::USB_F1, 300),
        Script_Key(SCREEN_CAMPAIGN, app_test::USB_ENTER, 300),
        Script_Key(SCREEN_BRIEFING, app_test::USB_ENTER, 300),
        Script_Key(PANEL_GAME_OVER, app_test::USB_ENTER, 300),
        Script_Key(SCREEN_SCORE, app_test::USB_ESC, 300),
        Script_Key(SCREEN_BRIEFING, app_test::USB_ESC, 300),
        Script_Key(SCREEN_CAMPAIGN, app_test::USB_ESC, 300),
        Script_Key(SCREEN_MAIN_MENU, app_test::USB_F6, 300),
        Script_Control(SCREEN_OPTIONS, ID_RESOLUTION_CHOICE, RESOLUTION_800_CHILD, 300),
        Script_Key(SCREEN_OPTIONS, app_test::USB_ENTER, 300),
        Script_Key(SCREEN_MAIN_MENU, app_test::USB_F5, 300),
        Script_Key(SCREEN_LOAD_GAME, app_test::USB_ENTER, 300),
    };
}

// The watched lines of a run's output, in order, space-separated.
std::string Path_Of(const std::string& out) {
    std::string path;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        if (line.rfind("title bar", 0) == 0)
            path += (path.empty() ? "" : " ") + std::string("title");
        else if (line == "movie" || line == "battle" || line.rfind("screen ", 0) == 0 ||
                 line.rfind("exit ", 0) == 0 || line.rfind("opening ", 0) == 0)
            path += (path.empty() ? "" : " ") + line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return path;
}

TEST(TorvWholePath, ANewUsersScriptedRunFromTheIntroToQuitReplaysTwice) {
    app_test::TorvRuns runs;
    runs.Empty_User_Folders();
    const std::string demo = runs.file("demo");
    Copy_Demo_Installation(demo);
    const ChildResult saved = app_test::Run_Program(
        "torv-sim", {"--data", demo, "--map", "DEMO.MAP", "--ticks", std::to_string(SAVED_AT_TICK),
                     "--save-at", std::to_string(SAVED_AT_TICK), runs.file("half.sav")});
    ASSERT_TRUE(saved.exited && saved.status == 0) << saved.out << saved.err;
    runs.Saved_Game(runs.file("half.sav"), "HALF.SAV");
    Key_Script_File(Whole_Path()).save(runs.file("path.tvks"));
    const std::string record = runs.file("path.rec");
    const ChildResult live =
        runs.Run_Inside("live", Install_Watches,
                        {{"TORV_SCRIPT", runs.file("path.tvks")}, {"TORV_RECORD", record}});
    ASSERT_TRUE(live.exited) << live.out << live.err;
    ASSERT_EQ(live.status, 0) << live.out << live.err;
    const std::string path = Path_Of(live.out);
    EXPECT_EQ(path,
              "title movie screen 1 screen 36 screen 37 battle screen 71 screen 78 screen 1 "
              "screen 2 opening of 0 0 movie screen 10 battle screen 71 screen 78 screen 10 "
              "screen 2 screen 1 screen 6 screen 1 screen 3 battle exit 0")
        << live.out;
    // The title's bar, from its start to its end, before the intro.
    const std::size_t title = live.out.find("title bar 0 ");
    ASSERT_NE(title, std::string::npos) << live.out;
    const std::size_t barEnd = live.out.find('\n', title);
    EXPECT_EQ(live.out.substr(barEnd - 4, 4), " 100") << live.out.substr(title, barEnd - title);
    // The loaded battle went on from the saved tick.
    const std::size_t loaded = live.out.find("battle at tick ");
    ASSERT_NE(loaded, std::string::npos) << live.out;
    EXPECT_EQ(std::stoul(live.out.substr(loaded + 15)), SAVED_AT_TICK + LOADED_TICKS);

    InputRecord recorded;
    std::string error;
    ASSERT_TRUE(Load_Input_Record(record, &recorded, &error)) << error;
    EXPECT_EQ(app_test::Recorded_Screen_Line(recorded), "1 36 37 71 78 1 2 10 71 78 10 2 1 6 1 3 ");
    EXPECT_GT(app_test::Recorded_Ticks(recorded), DEFEAT_TICK);

    // The profile the run left: the intro seen, A-1 won.
    MemoryCredentialStore store;
    Set_Credential_Store(&store);
    UserProfile profile;
    profile.Init();
    EXPECT_EQ(profile.Load(runs.file("live/config/torv/TORV").c_str()), 1);
    EXPECT_EQ(profile.Option(OPTION_INTRO_SEEN), 1);
    EXPECT_EQ(profile.Progress(0), 0);
    Set_Credential_Store(nullptr);

    for (const char* run : {"again", "once more"}) {
        const ChildResult r = runs.Run_Inside(run, Install_Watches, {{"TORV_REPLAY", record}});
        ASSERT_TRUE(r.exited) << run << r.out << r.err;
        EXPECT_EQ(r.status, 0) << run << "\n" << r.out << r.err;
        EXPECT_EQ(Path_Of(r.out), path) << run;
    }
}

}  // namespace whole_path
