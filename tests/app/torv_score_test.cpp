// A skirmish played to its end, headless: the set-up room's computer player
// loses every unit early in the battle, the teams' scores set, the game-over box's OK ends
// the battle, the score screen shows a row per team with the values of its
// result record and bars against the best team, Esc leads on to the main
// menu. The run is recorded and replays with the same screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/game_over_panel.h"
#include "screens/install/torv_install.h"
#include "screens/room/local_room_screen.h"
#include "screens/score/score_results.h"
#include "screens/score/score_scale.h"
#include "screens/score/score_screen.h"
#include "sim/play_record.h"
#include "sim/play_script.h"
#include "tests/app/torv_play_runs.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace score_run {

// The list entry the script picks after it opens the second room row's player control, which puts
// a computer player in that row.
constexpr i32 PICK_COM = 1;
constexpr i32 COMPUTER_TEAM = 1;
constexpr u32 DEFEAT_TICK = 20;

// The start hook that was in place before the watch. Watch_Start calls it, or answers 1 when there
// is none.
ShellHookFn realStart = nullptr;

// Each row as the screen shows it: the name, then per column its text and
// bar, then the last value; and each result record's overview values.
void Print_Score() {
    // One "record|name| ..." line per result record, its five numbers in the order the score row
    // shows them, so that the test can compare the two lists whole.
    for (i32 r = 0; r < ScoreResults.count; ++r) {
        const TeamResultInfo& t = ScoreResults.records[r];
        std::printf("record|%s| %d %d %d %d %d\n", t.playerName, t.unitScore, t.heroScore,
                    t.structureScore, t.resourceScore, t.totalScore);
    }
    Control* list = Main_Board()->FindChildById(ID_SCORE_PAGE)->FirstChild();
    // Row ids run on from ID_SCORE_FIRST_ROW, so the first id not found ends the table.
    for (i32 r = 0; r < SCORE_ROW_MAX; ++r) {
        Control* row = list->FindChildById(static_cast<u16>(ID_SCORE_FIRST_ROW + r));
        if (!row) break;
        std::printf("row");
        i32 cell = 0;
        for (Control* c = row->FirstChild(); c; c = c->next, ++cell) {
            // Cell 0 is the name, cells 1 to 12 are four columns of three cells, and the third of
            // each column is its bar: cells 3, 6, 9 and 12. Cell 13 is past the columns and prints
            // as text. A cell that is neither bar nor text prints nothing but still counts, which
            // keeps the positions right.
            const bool bar = cell >= 1 && cell <= 12 && cell % 3 == 0;
            if (bar)
                std::printf(" [%d]", c->picture->width);
            else if (c->picture && c->picture->type == PT_TEXT)
                std::printf(cell == 0 ? "|%s|" : " %s",
                            static_cast<const TextPicture*>(c->picture)->text);
        }
        std::printf("\n");
    }
}

// The real hook runs first, so that the current id and the board read afterwards are those of the
// screen just started. The "screen N" lines give the test the order of the screens.
i32 Watch_Start(i32 id) {
    const i32 r = realStart ? realStart(id) : 1;
    std::printf("screen %d\n", PanelManager.currentId);
    if (PanelManager.currentId == SCREEN_SCORE && Main_Board()) Print_Score();
    return r;
}

// Scores of their own, so that the bars have something to measure.
void Set_Scores() {
    // Each team leads one column: team 0 has 300 against 100 in units, team 1 has 150 against 50
    // in structures. A bar measured against the wrong team would therefore show.
    for (i32 t = 0; t < 2; ++t)
        if (TeamRecord* team = Team_At(t)) {
            team->statistics[STAT_UNIT_SCORE] = t == 0 ? 300 : 100;
            team->statistics[STAT_STRUCTURE_SCORE] = t == 0 ? 50 : 150;
        }
}

// Shared by the live run and the replay, since the defeat and the scores come from here and not
// from the player's input. The game's own hooks go in first, so that realStart picks up theirs.
void Install_Watches() {
    Install_Torv_Hooks();
    realStart = Shell_Hooks.PanelManagerStartPanel;
    Shell_Hooks.PanelManagerStartPanel = Watch_Start;
    // The computer team's units die at an early tick.
    app_test::Defeat_Team_At(COMPUTER_TEAM, DEFEAT_TICK, Set_Scores);
}

// Numbers and bar widths are kept apart, each in the order of the line.
struct Row {
    std::string name;
    std::vector<i32> values, bars;
};

// The score screen's rows and the records from a run's output.
void Parse(const std::string& out, std::vector<Row>* shown, std::vector<Row>* records) {
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // The name lies between the first and the last '|', so it may hold spaces or a '['. Lines
        // with fewer than two bars are other output and are skipped.
        const std::size_t open = line.find('|'), close = line.rfind('|');
        if (open == std::string::npos || close == open) continue;
        const std::string kind = line.substr(0, open);
        if (kind != "row" && kind != "record") continue;
        Row row;
        row.name = line.substr(open + 1, close - open - 1);
        std::istringstream words(line.substr(close + 1));
        std::string w;
        while (words >> w) {
            // A word such as "[40]" is a bar: stoi starts after the bracket and stops at the
            // closing one, giving 40.
            if (w.front() == '[')
                row.bars.push_back(std::stoi(w.substr(1)));
            else
                row.values.push_back(std::stoi(w));
        }
        (kind == "row" ? shown : records)->push_back(row);
    }
}

TEST(TorvScore, ASkirmishPlayedToItsEndShowsTheScoreScreenThenTheMainMenu) {
    app_test::TorvRuns runs;
    const ChildResult live =
        runs.Run_Inside("live",
                        [] {
                            Install_Watches();
                            Play_Script_Begin({
                                Script_Key(SCREEN_MAIN_MENU, app_test::USB_F4, 300),
                                Script_Key(SCREEN_SKIRMISH, app_test::USB_ENTER, 300),
                                Script_Control(SCREEN_LOCAL_ROOM, ID_ROW_PLAYER + 1, 0, 300),
                                Script_Entry(SCREEN_LOCAL_ROOM, PICK_COM, 300),
                                Script_Key(SCREEN_LOCAL_ROOM, app_test::USB_ENTER, 300),
                                Script_Key(PANEL_GAME_OVER, app_test::USB_ENTER, 300),
                                Script_Key(SCREEN_SCORE, app_test::USB_ESC, 300),
                                Script_Key(SCREEN_MAIN_MENU, app_test::USB_ESC, 300),
                            });
                        },
                        {{"TORV_RECORD", runs.file("live.rec")}});
    ASSERT_TRUE(live.exited) << live.out << live.err;
    ASSERT_EQ(live.status, 0) << live.out << live.err;
    const std::string& out = live.out;
    const std::size_t over = out.find("screen 71\n");
    ASSERT_NE(over, std::string::npos) << out;
    EXPECT_NE(out.find("screen 78\n", over), std::string::npos) << out;
    // The main menu also opens at the start of the run, so the search begins at the score screen.
    EXPECT_NE(out.find("screen 1\n", out.find("screen 78\n", over)), std::string::npos) << out;

    std::vector<Row> shown, records;
    Parse(out, &shown, &records);
    // Both sizes must hold before the indexing below.
    ASSERT_EQ(records.size(), 2u) << out;
    ASSERT_EQ(shown.size(), 2u) << out;
    EXPECT_EQ(shown[0].name.rfind("Player", 0), 0u) << shown[0].name;
    std::vector<i32> columns[4];
    for (std::size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(shown[r].name, records[r].name);
        EXPECT_EQ(shown[r].values, records[r].values);
        // Only the first four values have bars; the fifth, the total, has none.
        for (i32 k = 0; k < 4; ++k) columns[k].push_back(records[r].values[k]);
    }
    EXPECT_EQ(shown[1].name.rfind("[", 0), 0u) << "the computer team's row: " << shown[1].name;
    // Scales each column in place, turning the two teams' values into the expected bar widths.
    for (auto& c : columns) Score_ScaleToMax(c.data(), 2, SCORE_BAR_FULL);
    i32 full = 0;
    for (std::size_t r = 0; r < 2; ++r)
        for (i32 k = 0; k < 4; ++k) {
            EXPECT_EQ(shown[r].bars[k], columns[k][r]) << r << " " << k;
            // Without a full bar the comparison above could pass on columns that are all zero.
            full += shown[r].bars[k] == SCORE_BAR_FULL;
        }
    EXPECT_GT(full, 0) << "some team leads a column";

    InputRecord record;
    std::string error;
    ASSERT_TRUE(Load_Input_Record(runs.file("live.rec"), &record, &error)) << error;
    const std::vector<i32> screens = app_test::Recorded_Screens(record);
    // No key script here: the input comes from the recording, while the same watches print the
    // screens again.
    const ChildResult again =
        runs.Run_Inside("again", Install_Watches, {{"TORV_REPLAY", runs.file("live.rec")}});
    ASSERT_TRUE(again.exited) << again.err;
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    std::vector<Row> replayShown, replayRecords;
    Parse(again.out, &replayShown, &replayRecords);
    ASSERT_EQ(replayShown.size(), shown.size()) << again.out;
    for (std::size_t r = 0; r < shown.size(); ++r) {
        EXPECT_EQ(replayShown[r].values, shown[r].values);
        EXPECT_EQ(replayShown[r].bars, shown[r].bars);
    }
    EXPECT_NE(std::find(screens.begin(), screens.end(), SCREEN_SCORE), screens.end());
}

}  // namespace score_run
