// The first campaign stage through the game's own front end, headless,
// recorded and replayed: the main menu's campaign command, A-1 chosen on
// the campaign choice, its opening movie "M00S0.BIK", its briefing with
// A-1's text, the battle on A-1's map with its triggers and a computer
// player asking for build order 301, the victory, the game-over box, the
// score screen and then A-2's briefing, from which Esc goes back through
// the campaign choice to the main menu and out. The profile on disk holds
// the won stage; the record replays twice with the same screens and tick
// digests. The clock is the test's, as in the mission's run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/buildorder/build_order.h"
#include "ai/team/team_slots.h"
#include "audio/movie/play_movie.h"
#include "core/shell/game_reset.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/input_feed.h"
#include "screens/campaign/campaign_state.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/profile/user_profile.h"
#include "screens/score/score_screen.h"
#include "sim/play_record.h"
#include "tests/app/torv_play_runs.h"
#include "tools/demo/demo_campaign.h"
#include "ui/controls/control.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace campaign_run {

constexpr u32 BATTLE_PASS_MS = 50;
constexpr u32 FRONT_END_PASS_MS = 1;
constexpr u16 ID_BRIEFING_LIST = 1200;
constexpr i32 FIRST_CAMPAIGN_ORDER = 301;

ShellHookFn realRun = nullptr;
ShellHookFn realStart = nullptr;
ShellHookFn realTick = nullptr;
i32 (*realHideMouse)() = nullptr;
i32 (*realOpening)(i32, i32) = nullptr;
bool battleShown = false;
GmAIBuildOrderFn realOrders[BUILD_ORDER_TRIBES] = {};
bool orderShown = false;

// The battle's passes move the clock on by more than a tick; the front
// end's (whose waits the script times by its own clock) by a little.
i32 Fast_Clock(i32 arg) {
    if (!Platform_Clock_Is_Driven()) Platform_Clock_Drive(timeGetTime());
    Platform_Clock_Advance(battleRunning ? BATTLE_PASS_MS : FRONT_END_PASS_MS);
    return realRun ? realRun(arg) : 0;
}

// A movie starts: Esc held down ends it at once.
i32 Movie_Starts() {
    std::printf("movie plays\n");
    Input_Feed_Key(app_test::USB_ESC, true);
    return realHideMouse ? realHideMouse() : 1;
}

// The campaign choice's opening movie: which mission's, and its result.
i32 Watch_Opening(i32 campaign, i32 mission) {
    const i32 r = realOpening ? realOpening(campaign, mission) : 1;
    std::printf("opening movie of %d %d: %d\n", campaign, mission, r);
    return r;
}

// The briefing's rows, one after the other, without their spaces.
std::string Briefing_Rows() {
    Control* list = FindCtrl(Main_Board(), ID_BRIEFING_LIST);
    std::string rows;
    for (const Control* c = list ? list->FirstChild() : nullptr; c; c = c->next)
        if (c->PictureType() == PT_TEXT)
            for (const char* t = static_cast<const TextPicture*>(c->picture)->text; *t; ++t)
                if (*t != ' ') rows += *t;
    return rows;
}

i32 Watch_Start(i32 id) {
    const i32 r = realStart ? realStart(id) : 1;
    std::printf("screen %d\n", PanelManager.currentId);
    if (PanelManager.currentId == SCREEN_BRIEFING)
        std::printf("briefing %s\n", Briefing_Rows().c_str());
    if (PanelManager.currentId == PANEL_GAME_OVER) std::printf("mission won %d\n", missionWon);
    return r;
}

// At the battle's first tick: its map and which teams the computer plays.
i32 Watch_Tick(i32 arg) {
    const i32 r = realTick ? realTick(arg) : 1;
    if (battleShown) return r;
    battleShown = true;
    const char* map = Battle_Hooks.currentMapFile ? Battle_Hooks.currentMapFile() : nullptr;
    std::printf("battle on %s\n", map ? map : "nothing");
    for (i32 k = 0; k < Team_Slot_Count; ++k)
        if (Team_Slots[k].used && Team_Slots[k].computer) std::printf("computer team %d\n", k);
    return r;
}

template <int Tribe>
const GmAIBuildOrder* Record_Order(i32 orderId, i32* state, i32 random, i32 oneOnOne) {
    if (!orderShown) std::printf("build order %d asked\n", orderId);
    orderShown = true;
    return realOrders[Tribe] ? realOrders[Tribe](orderId, state, random, oneOnOne) : nullptr;
}

void Campaign_Game() {
    Install_Torv_Hooks();
    realRun = Shell_Hooks.RunUserCommands;
    Shell_Hooks.RunUserCommands = Fast_Clock;
    Shell_Hooks.RepaintFrame = [](i32) { return 1; };
    realStart = Shell_Hooks.PanelManagerStartPanel;
    Shell_Hooks.PanelManagerStartPanel = Watch_Start;
    realTick = Shell_Hooks.Battle_Tick_Done;
    Shell_Hooks.Battle_Tick_Done = Watch_Tick;
    realHideMouse = Movie_Hooks.hideGameMouse;
    Movie_Hooks.hideGameMouse = Movie_Starts;
    realOpening = Campaign_Hooks.playIntroMovie;
    Campaign_Hooks.playIntroMovie = Watch_Opening;
    for (int t = 0; t < BUILD_ORDER_TRIBES; ++t) realOrders[t] = Build_Order_Library.tribes[t];
    Build_Order_Library.tribes[0] = Record_Order<0>;
    Build_Order_Library.tribes[1] = Record_Order<1>;
    Build_Order_Library.tribes[2] = Record_Order<2>;
}

// How the briefing list shows a text: its lines, wrapped where they are
// wider than the list, read row after row without their spaces.
std::string Rows_Of(const std::string& text) {
    std::string rows;
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n') rows += c;
    return rows;
}

int Count(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line + "\n"); at != std::string::npos;
         at = text.find(line + "\n", at + 1))
        ++n;
    return n;
}

// The progress of campaign 0 in the run's profile.
i32 Campaign_Progress_On_Disk(const std::string& root) {
    MemoryCredentialStore store;
    Set_Credential_Store(&store);
    UserProfile saved;
    saved.Init();
    const i32 loaded = saved.Load((root + "/config/torv/TORV").c_str());
    Set_Credential_Store(nullptr);
    return loaded == 1 ? saved.Progress(0) : -2;
}

std::string Screens_Of(const InputRecord& record) {
    std::string shown;
    for (i32 s : app_test::Recorded_Screens(record)) shown += std::to_string(s) + " ";
    return shown;
}

TEST(TorvCampaignReplay, TheFirstStageIsWonAndLeadsToTheNextBriefingAndItsRecordReplaysTwice) {
    app_test::TorvRuns runs;
    Key_Script_File(app_test::First_Stage_Script()).save(runs.file("campaign.tvks"));
    const std::string record = runs.file("campaign.rec");
    const ChildResult live =
        runs.Run_Inside("live", Campaign_Game,
                        {{"TORV_SCRIPT", runs.file("campaign.tvks")}, {"TORV_RECORD", record}});
    ASSERT_TRUE(live.exited) << live.out << live.err;
    ASSERT_EQ(live.status, 0) << live.out << live.err;
    InputRecord recorded;
    std::string error;
    ASSERT_TRUE(Load_Input_Record(record, &recorded, &error)) << error;
    // The main menu, the campaign choice, A-1's briefing, its battle's
    // game-over box, the score screen, A-2's briefing, the campaign choice
    // and the main menu.
    EXPECT_EQ(Screens_Of(recorded), "1 2 10 71 78 10 2 1 ");
    EXPECT_GT(app_test::Recorded_Ticks(recorded), 0u);

    const std::string& out = live.out;
    std::size_t at = 0;
    for (const std::string& line :
         {std::string("screen 2"), std::string("movie plays"),
          std::string("opening movie of 0 0: 1"), std::string("screen 10"),
          "briefing " + Rows_Of(Demo_Stage_Briefing(0, 0)),
          "build order " + std::to_string(FIRST_CAMPAIGN_ORDER) + " asked",
          std::string("battle on ") + CAMPAIGN_MAP_PREFIX + "A-1.map",
          std::string("computer team 1"), std::string("screen 71"), std::string("mission won 1"),
          std::string("screen 78"), std::string("screen 10"),
          "briefing " + Rows_Of(Demo_Stage_Briefing(0, 1)), std::string("exit 0")}) {
        const std::size_t next = out.find(line + "\n", at);
        ASSERT_NE(next, std::string::npos) << line << " after " << at << "\n" << out;
        at = next + line.size();
    }
    EXPECT_EQ(Count(out, "movie plays"), 1) << out;
    EXPECT_EQ(Campaign_Progress_On_Disk(runs.file("live")), 0);

    for (const char* run : {"again", "once more"}) {
        const ChildResult r = runs.Run_Inside(run, Campaign_Game, {{"TORV_REPLAY", record}});
        ASSERT_TRUE(r.exited) << run << r.out << r.err;
        EXPECT_EQ(r.status, 0) << run << "\n" << r.out << r.err;
        EXPECT_EQ(Campaign_Progress_On_Disk(runs.file(run)), 0) << run;
    }
}

}  // namespace campaign_run
