// The game's own record and replay, headless, on the front end: a scripted
// run from the main menu to the campaign window and back, recorded, replays
// twice with the same screens; another key in the record's commands fails at
// the first screen that differs; records that cannot be replayed are
// refused before the game starts.
#include <gtest/gtest.h>

#include <string>

#include "screens/frame/front_frame.h"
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
