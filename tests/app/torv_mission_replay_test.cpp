// The demo mission through the game's own front end, headless, recorded
// and replayed: the main menu's skirmish command, MISSION.MAP chosen in the
// map list, MAP SETTING in the set-up room, the battle played to the
// mission's end (its countdown), the game-over box's OK and the main
// menu's Esc, all recorded; the record replays twice with the same screens
// and tick digests, and a changed command fails at the first difference.
// The recorded run's clock is the test's: it moves a tick's worth at each
// pass of the battle's loop, so that the mission ends in seconds.
#include <gtest/gtest.h>

#include <string>

#include "netgame/connect/connect_layout.h"
#include "netgame/setup/net_setup_records.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/room/local_room_screen.h"
#include "screens/score/score_screen.h"
#include "sim/play_record.h"
#include "tests/app/torv_play_runs.h"
#include "ui/panel/panel_manager.h"

namespace mission_run {

constexpr u16 MISSION_MAP_LINE = 3;  // DEMO, FIELD, MISSION, PLAY
constexpr i16 SCAN_F1 = 59;
constexpr i16 SCAN_F4 = 62;
// The mission's countdown runs out after this many ticks.
constexpr u32 MISSION_COUNTDOWN_TICKS = 17900;

std::vector<KeyScriptStep> Mission_Script() {
    return {
        Script_Key(SCREEN_MAIN_MENU, app_test::USB_F4, 300),
        Script_Control(SCREEN_SKIRMISH, ID_CONNECT_LIST, MISSION_MAP_LINE, 300),
        Script_Key(SCREEN_SKIRMISH, app_test::USB_ENTER, 300),
        Script_Control(SCREEN_LOCAL_ROOM, ID_GAME_TYPE, 0, 300),
        Script_Entry(SCREEN_LOCAL_ROOM, GAMETYPE_MAP_SETTING, 300),
        Script_Key(SCREEN_LOCAL_ROOM, app_test::USB_ENTER, 300),
        Script_Key(PANEL_GAME_OVER, app_test::USB_ENTER, 300),
        Script_Key(SCREEN_SCORE, app_test::USB_ESC, 300),
        Script_Key(SCREEN_MAIN_MENU, app_test::USB_ESC, 300),
    };
}

void Fast_Game() {
    Install_Torv_Hooks();
    app_test::Install_Fast_Game();
}

TEST(TorvMissionReplay, ThePlayedMissionReplaysTwiceAndAChangedCommandFailsAtItsFirstDifference) {
    app_test::TorvRuns runs;
    Key_Script_File(Mission_Script()).save(runs.file("mission.tvks"));
    const std::string record = runs.file("mission.rec");
    const ChildResult live = runs.Run_Inside(
        "live", Fast_Game, {{"TORV_SCRIPT", runs.file("mission.tvks")}, {"TORV_RECORD", record}});
    ASSERT_TRUE(live.exited) << live.out << live.err;
    ASSERT_EQ(live.status, 0) << live.out << live.err;
    InputRecord recorded;
    std::string error;
    ASSERT_TRUE(Load_Input_Record(record, &recorded, &error)) << error;
    // The main menu, the map list, the room, the battle to the mission's
    // end (the countdown's, a defeat) and its game-over box, the score
    // screen, the main menu.
    EXPECT_EQ(app_test::Recorded_Screen_Line(recorded), "1 36 37 71 78 1 ");
    EXPECT_GT(app_test::Recorded_Ticks(recorded), MISSION_COUNTDOWN_TICKS);

    for (const char* run : {"again", "once more"}) {
        const ChildResult r = runs.Run_Inside(run, Fast_Game, {{"TORV_REPLAY", record}});
        ASSERT_TRUE(r.exited) << run << r.out << r.err;
        EXPECT_EQ(r.status, 0) << run << "\n" << r.out << r.err;
    }

    // F1 where the player pressed F4 (the key's commands): the main menu
    // opens the campaign window, not the map list.
    int changed = 0;
    for (PlayEvent& e : recorded.events)
        if (e.kind == PLAY_POP && e.popped && e.command.keyCode == SCAN_F4) {
            e.command.keyCode = SCAN_F1;
            ++changed;
        }
    ASSERT_GT(changed, 0) << "no F4 in the record";
    ASSERT_TRUE(Input_Record_File(recorded).save(runs.file("changed.rec")));
    const ChildResult r =
        runs.Run_Inside("changed", Fast_Game, {{"TORV_REPLAY", runs.file("changed.rec")}});
    ASSERT_TRUE(r.exited) << r.out << r.err;
    EXPECT_EQ(r.status, PLAY_REPLAY_DIFFERS) << r.out << r.err;
    EXPECT_NE(r.err.find("screen 2 started where the record has screen 36 (the record's screen "
                         "number 2)"),
              std::string::npos)
        << r.err;
}

}  // namespace mission_run
