// The game's whole front end, headless, as a new user meets it: empty user
// folders, scripted keys, recorded. The intro starts (and is skipped), the
// main menu opens, a skirmish on DEMO.MAP with row 1 a computer player runs
// to its end (the computer's units die early), the game-over box and the
// score screen lead back to the main menu, and Esc there quits. The screens
// come in that order, the profile holds the intro flag, and the record
// replays twice with the same screens and digests.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "audio/movie/play_movie.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_hooks.h"
#include "platform/credential_store.h"
#include "platform/input_feed.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/profile/user_profile.h"
#include "screens/room/local_room_screen.h"
#include "screens/score/score_screen.h"
#include "sim/play_record.h"
#include "sim/play_script.h"
#include "tests/app/torv_play_runs.h"
#include "ui/panel/panel_manager.h"

namespace whole_path {

constexpr i32 PICK_COM = 1;
constexpr i32 COMPUTER_TEAM = 1;
constexpr u32 DEFEAT_TICK = 20;

ShellHookFn realStart = nullptr;
ShellHookFn realTick = nullptr;
i32 (*realHideMouse)() = nullptr;
i32 (*realShowMouse)() = nullptr;
bool battleSeen = false;

// What the player meets, a line each, in order.
i32 Watch_Start(i32 id) {
    const i32 r = realStart ? realStart(id) : 1;
    std::printf("screen %d\n", PanelManager.currentId);
    return r;
}

i32 Watch_Tick(i32 arg) {
    const i32 r = realTick ? realTick(arg) : 1;
    if (!battleSeen) {
        battleSeen = true;
        std::printf("battle\n");
    }
    if (GameTick == DEFEAT_TICK) app_test::Destroy_Team_Units(COMPUTER_TEAM);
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
    realHideMouse = Movie_Hooks.hideGameMouse;
    Movie_Hooks.hideGameMouse = [] {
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
        Script_Key(SCREEN_MAIN_MENU, app_test::USB_ESC, 300),
    };
}

// The watched lines of a run's output, in order, space-separated.
std::string Path_Of(const std::string& out) {
    std::string path;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        if (line == "movie" || line == "battle" || line.rfind("screen ", 0) == 0 ||
            line.rfind("exit ", 0) == 0)
            path += (path.empty() ? "" : " ") + line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return path;
}

TEST(TorvWholePath, ANewUsersScriptedRunFromTheIntroToQuitReplaysTwice) {
    app_test::TorvRuns runs;
    runs.Empty_User_Folders();
    Key_Script_File(Whole_Path()).save(runs.file("path.tvks"));
    const std::string record = runs.file("path.rec");
    const ChildResult live =
        runs.Run_Inside("live", Install_Watches,
                        {{"TORV_SCRIPT", runs.file("path.tvks")}, {"TORV_RECORD", record}});
    ASSERT_TRUE(live.exited) << live.out << live.err;
    ASSERT_EQ(live.status, 0) << live.out << live.err;
    const std::string path = Path_Of(live.out);
    EXPECT_EQ(path, "movie screen 1 screen 36 screen 37 battle screen 71 screen 78 screen 1 exit 0")
        << live.out;

    InputRecord recorded;
    std::string error;
    ASSERT_TRUE(Load_Input_Record(record, &recorded, &error)) << error;
    EXPECT_EQ(app_test::Recorded_Screen_Line(recorded), "1 36 37 71 78 1 ");
    EXPECT_GT(app_test::Recorded_Ticks(recorded), DEFEAT_TICK);

    // The profile the run left: the intro seen.
    MemoryCredentialStore store;
    Set_Credential_Store(&store);
    UserProfile saved;
    saved.Init();
    EXPECT_EQ(saved.Load(runs.file("live/config/torv/TORV").c_str()), 1);
    EXPECT_EQ(saved.Option(OPTION_INTRO_SEEN), 1);
    Set_Credential_Store(nullptr);

    for (const char* run : {"again", "once more"}) {
        const ChildResult r = runs.Run_Inside(run, Install_Watches, {{"TORV_REPLAY", record}});
        ASSERT_TRUE(r.exited) << run << r.out << r.err;
        EXPECT_EQ(r.status, 0) << run << "\n" << r.out << r.err;
        EXPECT_EQ(Path_Of(r.out), path) << run;
    }
}

}  // namespace whole_path
