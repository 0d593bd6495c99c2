// The game's own record and replay, headless, on the front end: a scripted
// run from the main menu to the campaign window and back, recorded, replays
// twice with the same screens; another key in the record's commands fails at
// the first screen that differs; records that cannot be replayed are
// refused before the game starts. A run whose sound output was refused (as a
// window's may be, where a headless run always has the null device)
// replays to its end.
#include <gtest/gtest.h>

#include <string>

#include "audio/movie/play_movie.h"
#include "platform/input_feed.h"
#include "platform/sound_null.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "sim/play_record.h"
#include "tests/app/torv_play_runs.h"

namespace {

using app_test::TorvRuns;

constexpr i16 SCAN_F1 = 59;
constexpr i16 SCAN_F2 = 60;

std::string Output(const ChildResult& r) {
    return r.out + r.err;
}

TEST(TorvReplay, AScriptedFrontEndRunReplaysTwiceAndAnotherKeyFailsAtItsScreen) {
    TorvRuns runs;
    const ChildResult live =
        runs.Record("live", {Script_Key(SCREEN_MAIN_MENU, app_test::USB_F1, 300),
                             Script_Key(SCREEN_CAMPAIGN, app_test::USB_ESC, 300),
                             Script_Key(SCREEN_MAIN_MENU, app_test::USB_ESC, 300)});
    ASSERT_TRUE(live.exited) << live.err;
    ASSERT_EQ(live.status, 0) << Output(live);
    InputRecord record;
    std::string error;
    ASSERT_TRUE(Load_Input_Record(runs.file("live.rec"), &record, &error)) << error;
    EXPECT_EQ(record.version, PLAY_RECORD_VERSION);
    EXPECT_EQ(app_test::Recorded_Screens(record),
              (std::vector<i32>{SCREEN_MAIN_MENU, SCREEN_CAMPAIGN, SCREEN_MAIN_MENU}));

    for (const char* run : {"again", "once more"}) {
        const ChildResult r = runs.Replay(run, runs.file("live.rec"));
        ASSERT_TRUE(r.exited) << r.err;
        EXPECT_EQ(r.status, 0) << run << "\n" << Output(r);
    }

    // F2 where the player pressed F1 (the key's commands): the main menu
    // opens another screen.
    int changed = 0;
    for (PlayEvent& e : record.events)
        if (e.kind == PLAY_POP && e.popped && e.command.keyCode == SCAN_F1) {
            e.command.keyCode = SCAN_F2;
            ++changed;
        }
    ASSERT_GT(changed, 0) << "no F1 in the record";
    ASSERT_TRUE(Input_Record_File(record).save(runs.file("changed.rec")));
    const ChildResult r = runs.Replay("changed", runs.file("changed.rec"));
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, PLAY_REPLAY_DIFFERS) << Output(r);
    EXPECT_NE(r.err.find("where the record has screen 2 (the record's screen number 2)"),
              std::string::npos)
        << r.err;
}

TEST(TorvReplay, RecordsThatCannotBeReplayedAreRefusedBeforeTheGameStarts) {
    TorvRuns runs;
    InputRecord simRecord;
    simRecord.map = "DEMO.MAP";
    ASSERT_TRUE(Input_Record_File(simRecord).save(runs.file("sim.rec")));
    ByteWriter damaged = Input_Record_File(InputRecord{PLAY_RECORD_VERSION});
    damaged.u8(PLAY_SCREEN);
    ASSERT_TRUE(damaged.save(runs.file("damaged.rec")));
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        const char* says;
    } cases[] = {
        {"both",
         {{"TORV_RECORD", runs.file("x.rec")}, {"TORV_REPLAY", runs.file("sim.rec")}},
         "TORV_RECORD and TORV_REPLAY cannot both be set"},
        {"sim", {{"TORV_REPLAY", runs.file("sim.rec")}}, "is a record of torv-sim"},
        {"missing", {{"TORV_REPLAY", runs.file("none.rec")}}, "cannot open the input record"},
        {"damaged", {{"TORV_REPLAY", runs.file("damaged.rec")}}, "bytes after the last event"},
        {"script", {{"TORV_SCRIPT", runs.file("sim.rec")}}, "not a key script"},
        {"unwritable",
         {{"TORV_RECORD", runs.file("no/such/folder/x.rec")}},
         "cannot write the record"},
    };
    for (const auto& c : cases) {
        const ChildResult r = runs.Run(c.name, c.env);
        ASSERT_TRUE(r.exited) << c.name << ": " << r.err;
        EXPECT_EQ(r.status, 2) << c.name << "\n" << Output(r);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    }
}

}  // namespace

namespace sound_replay {

using app_test::TorvRuns;

i32 (*realHideMouse)() = nullptr;
i32 (*realShowMouse)() = nullptr;

// The game with its movies ended by Esc as they start.
void Game_Skipping_Movies() {
    Install_Torv_Hooks();
    realHideMouse = Movie_Hooks.hideGameMouse;
    Movie_Hooks.hideGameMouse = [] {
        Input_Feed_Key(app_test::USB_ESC, true);
        return realHideMouse ? realHideMouse() : 1;
    };
    realShowMouse = Movie_Hooks.showGameMouse;
    Movie_Hooks.showGameMouse = [] {
        Input_Feed_Key(app_test::USB_ESC, false);
        return realShowMouse ? realShowMouse() : 1;
    };
}

// A briefing plays its sound as it opens: with an output, the sample's start
// reads the clock; without one, it does not.
TEST(TorvReplay, ARunWhoseSoundOutputWasRefusedReplaysToItsEndHeadless) {
    TorvRuns runs;
    Key_Script_File({Script_Key(SCREEN_MAIN_MENU, app_test::USB_F1, 300),
                     Script_Key(SCREEN_CAMPAIGN, app_test::USB_ENTER, 300),
                     Script_Key(SCREEN_BRIEFING, app_test::USB_ESC, 300),
                     Script_Key(SCREEN_CAMPAIGN, app_test::USB_ESC, 300),
                     Script_Key(SCREEN_MAIN_MENU, app_test::USB_ESC, 300)})
        .save(runs.file("briefing.tvks"));
    const std::string record = runs.file("refused.rec");
    const ChildResult live =
        runs.Run_Inside("refused",
                        [] {
                            Game_Skipping_Movies();
                            Platform_Sound_Fail_Output(true);
                        },
                        {{"TORV_SCRIPT", runs.file("briefing.tvks")}, {"TORV_RECORD", record}});
    ASSERT_TRUE(live.exited) << Output(live);
    ASSERT_EQ(live.status, 0) << Output(live);
    InputRecord recorded;
    std::string error;
    ASSERT_TRUE(Load_Input_Record(record, &recorded, &error)) << error;
    EXPECT_EQ(app_test::Recorded_Screen_Line(recorded), "1 2 10 2 1 ");
    int opens = 0;
    for (const PlayEvent& e : recorded.events)
        if (e.kind == PLAY_SOUND_OUTPUT) {
            EXPECT_EQ(e.value, 0u) << "the output was refused";
            opens += static_cast<int>(e.count);
        }
    EXPECT_GT(opens, 0) << "the record holds no answer of the sound output's open";

    // The replay's own output would open: the record's refusal stands.
    const ChildResult replay =
        runs.Run_Inside("replay", Game_Skipping_Movies, {{"TORV_REPLAY", record}});
    ASSERT_TRUE(replay.exited) << Output(replay);
    EXPECT_EQ(replay.status, 0) << Output(replay);

    // The same run with its output open replays with the null device.
    const std::string opened = runs.file("opened.rec");
    const ChildResult withSound =
        runs.Run_Inside("opened", Game_Skipping_Movies,
                        {{"TORV_SCRIPT", runs.file("briefing.tvks")}, {"TORV_RECORD", opened}});
    ASSERT_EQ(withSound.status, 0) << Output(withSound);
    const ChildResult again = runs.Run_Inside("opened again",
                                              [] {
                                                  Game_Skipping_Movies();
                                                  Platform_Sound_Fail_Output(true);
                                              },
                                              {{"TORV_REPLAY", opened}});
    ASSERT_TRUE(again.exited) << Output(again);
    EXPECT_EQ(again.status, 0) << Output(again);
}

}  // namespace sound_replay
