// The end of an online game: the game-over panel's report by outcome and the
// result report itself against recording service hooks: its kind, rating,
// records and the cases that send nothing.
#include "screens/ingame/result_report.h"

#include <cstring>
#include <vector>

#include "core/defs/le_bytes.h"
#include "core/shell/shell_globals.h"
#include "netgame/end/online_calls.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/net_machine.h"
#include "netgame/setup/net_setup_block.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/wait_panels.h"
#include "tests/screens/game_over_fixture.h"
#include "tools/formats/game_result_writer.h"

using namespace gameovertest;

namespace {

// Both rating hooks answer this number, so the two sides average the same and the expected score
// of a game is one half. Expected ratings below are written as offsets from it.
constexpr i32 RATING = 1500;

// One call of the reportGameResult hook. The three byte blocks are copied into vectors so that
// they outlive the call and can be compared whole with ==.
struct ResultReport {
    i32 kind, rating, bound, duels;
    std::vector<u8> details, record, inventory;
};
std::vector<ResultReport> g_resultReports;
i32 g_leaves = 0;

// Each test sets up a network game, then ends it through the panel or calls the report functions
// directly. The hooks installed here turn what would go to the service into entries of
// g_resultReports and a count in g_leaves, so a case that sends nothing is proved by an unchanged
// size.
class OnlineGameOver : public GameOverPanel {
  protected:
    void SetUp() override {
        GameOverPanel::SetUp();
        g_resultReports.clear();
        g_leaves = 0;
        // Taken after the base SetUp and before two hooks are replaced below, so TearDown gives
        // back exactly what the base had installed. The other two hook tables are simply emptied.
        savedInfo = Game_Info_Hooks;
        Install_Machines();
        Install_Net_End();
        // The lambda captures nothing and records through the file's globals. It reads the full
        // fixed size of each block, so a report must pass three readable blocks even when the game
        // is not counted.
        Online_Hooks.reportGameResult = [](i32 kind, i32 rating, i32 bound, i32 duels, const u8* d,
                                           const u8* r, const u8* inv) {
            g_resultReports.push_back({kind, rating, bound, duels,
                                       std::vector<u8>(d, d + RATING_DETAILS_SIZE),
                                       std::vector<u8>(r, r + GAME_RESULT_RECORD_SIZE),
                                       std::vector<u8>(inv, inv + HERO_ITEM_INVENTORY_SIZE)});
            return 1;
        };
        Online_Hooks.sendLeaveGame = [] { ++g_leaves; };
        Game_Info_Hooks.getPlayerRating = [](const char*, i32* r) {
            *r = RATING;
            return 1;
        };
        Game_Info_Hooks.getLocalPlayerRating = [] { return RATING; };
        // A fixed clock makes the record's time words repeatable. As a parameter, out is only a
        // pointer, so the copy takes its 16 bytes from sizeof t.
        Result_Report_Hooks.localTime = [](u16 out[8]) {
            const u16 t[8] = {2026, 12, 4, 17, 1, 2, 3, 456};
            std::memcpy(out, t, sizeof t);
        };
        Net_Setup.connectionKind = CONNECT_ONLINE;
        // Net_Slot fills only state, team and name, so the table is zeroed to keep slots of an
        // earlier test out of the record.
        std::memset(Get_Net_Slot_Table(), 0, sizeof(NetSlot) * NET_SLOT_COUNT);
        *Get_Net_Game_Settings() = NetGameSettings{};
        ReturnToLobbyFlag = 0;
        Set_Online_Link_State(LINK_NORMAL);
        // One frame past the limit, so a win counts unless a test lowers the tick.
        GameTick = RESULT_MIN_FRAMES + 1;
    }
    void TearDown() override {
        Online_Hooks = {};
        Result_Report_Hooks = {};
        Game_Info_Hooks = savedInfo;
        Set_Online_Link_State(LINK_NORMAL);
        ReturnToLobbyFlag = 0;
        GameTick = 0;
        GameOverPanel::TearDown();
    }
    // Two human players and a computer player in a network game.
    static void Online_Game() {
        // The computer player gets a team but no net slot; only the two humans are entered in the
        // slot table below.
        Teams(GAME_NETWORK, {Team_Slot(0, 0, 1), Team_Slot(1, 0, 0), Team_Slot(2, 1, 0)},
              {"Ann", "Bob", "Cpu"});
        // Every machine played past the first 5400 frames, so its player's
        // rating counts.
        for (Machine* m : GetGameInfoManager()->machines)
            if (auto* n = dynamic_cast<NetMachine*>(m)) n->frameCount = n->frameCopy = 6000;
        Net_Slot(0, "Ann", 1);
        Net_Slot(1, "Bob", 2);
    }
    static i32 Local() { return GetGameInfoManager()->localTeam->Number(); }
    // The human player's team that is not the local one.
    static i32 Remote_Human() {
        const GameInfoManager* g = GetGameInfoManager();
        for (i32 i = 0; i < g->teamCount; ++i)
            if (g->teams[i] && i != Local() && !g->teams[i]->IsComputer() &&
                g->teams[i]->Kind() != TEAM_KIND_NEUTRAL)
                return i;
        // Callers use the result as an index without checking it, so a game with a second human
        // must be set up first.
        return -1;
    }
    // Slots count from 0 but the team stored in them counts from 1: slot 0 carries team 1. A name
    // too long for the slot is cut and still terminated.
    static void Net_Slot(i32 k, const char* name, i32 team) {
        NetSlot& s = Get_Net_Slot_Table()[k];
        s.state = SLOT_HUMAN;
        s.team = team;
        std::snprintf(s.name, sizeof s.name, "%s", name);
    }
    GameInfoHooks savedInfo;
};

TEST_F(OnlineGameOver, TheOutcomeDecidesTheReportAndTheWayBack) {
    const struct {
        i32 outcome;
        i32 kind;  // 0: no report
        i32 toLobby;
    } cases[] = {
        {OUTCOME_VICTORY, RESULT_WIN, 1}, {OUTCOME_VICTORY_UNREPORTED, 0, 0},
        {OUTCOME_DEFEAT, RESULT_LOSS, 1}, {OUTCOME_NO_ENEMY, RESULT_NOT_COUNTED, 1},
        {OUTCOME_RULED_OUT, 0, 1},        {OUTCOME_OBSERVER, 0, 1},
    };
    Online_Game();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        // One game serves all six outcomes, so whatever the previous round left is cleared before
        // the panel opens again.
        g_resultReports.clear();
        g_leaves = 0;
        ReturnToLobbyFlag = 0;
        ASSERT_NE(Game_Over(c.outcome), nullptr);
        // This has to be an ASSERT: after a failed EXPECT the next line would read element 0 of an
        // empty vector.
        ASSERT_EQ(g_resultReports.size(), c.kind ? 1u : 0u);
        if (c.kind) EXPECT_EQ(g_resultReports[0].kind, c.kind);
        EXPECT_EQ(ReturnToLobbyFlag, c.toLobby);
        Ok();
        EXPECT_EQ(g_leaves, 1) << "closing tells the lobby";
        EXPECT_EQ(CampaignContinueFlag, 0);
        EXPECT_EQ(GameLoopState, LOOP_BATTLE_OVER);
        // Closing the panel moved the loop state on. Setting it back lets the next round show that
        // its own close changes it.
        GameLoopState = LOOP_NEW_GAME;
    }
}

TEST_F(OnlineGameOver, AVictoryAfterTheWaitEndedInDropsWithoutTheServiceIsNotReported) {
    Install_Panel_Manager();
    Online_Game();
    Set_Online_Link_State(LINK_WAIT_ENDED);
    GameLoopState = LOOP_VICTORY;
    // The outcome is not passed in here. The step has to derive it from the victory state and the
    // link state set above.
    Step_Game_Screens();
    Control* root = Panel_Root_Of(Main_Board());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GameResult, OUTCOME_VICTORY_UNREPORTED);
    EXPECT_STREQ(root->label, "VICTORY, UNREPORTED");
    EXPECT_TRUE(g_resultReports.empty());
    EXPECT_EQ(ReturnToLobbyFlag, 0);
}

TEST_F(OnlineGameOver, AWinIsCountedOnlyAfterTheFirst5400Frames) {
    Online_Game();
    Team_At(Local())->allies[Local()] = 1;  // its own side
    // The limit itself is still too early: the tick must be greater than RESULT_MIN_FRAMES. A
    // report goes out all the same, with rating 0 and both records blank.
    GameTick = RESULT_MIN_FRAMES;
    EXPECT_EQ(Send_Game_Result_Report(RESULT_WIN), 1);
    ASSERT_EQ(g_resultReports.size(), 1u);
    EXPECT_EQ(g_resultReports[0].kind, RESULT_NOT_COUNTED);
    EXPECT_EQ(g_resultReports[0].rating, 0);
    EXPECT_EQ(g_resultReports[0].details, std::vector<u8>(RATING_DETAILS_SIZE, 0));
    EXPECT_EQ(g_resultReports[0].record, std::vector<u8>(GAME_RESULT_RECORD_SIZE, 0));

    GameTick = RESULT_MIN_FRAMES + 1;
    EXPECT_EQ(Send_Game_Result_Report(RESULT_WIN), 1);
    ASSERT_EQ(g_resultReports.size(), 2u);
    EXPECT_EQ(g_resultReports[1].kind, RESULT_WIN);
    // 1500 + 32 * (1 - 0.5) = 1516.
    EXPECT_EQ(g_resultReports[1].rating, RATING + 16);  // even sides: K 32, E 1/2
    EXPECT_EQ(g_resultReports[1].record[0], RESULT_WIN);
    RatingDetailsFields d;
    d.ownAverage = d.opponentAverage = d.rating = RATING;
    d.expected = 0.5f;
    d.k = 32;
    EXPECT_EQ(g_resultReports[1].details, Rating_Details_Record(d));

    // A human player's machine voted out marks the record, not the kind.
    dynamic_cast<NetMachine*>(GetGameInfoManager()->machines[Remote_Human()])->dropped = 1;
    // The list is not cleared within this test, so the sizes run 1, 2, 3 and each index names the
    // report just sent.
    EXPECT_EQ(Send_Game_Result_Report(RESULT_WIN), 1);
    ASSERT_EQ(g_resultReports.size(), 3u);
    EXPECT_EQ(g_resultReports[2].kind, RESULT_WIN);
    EXPECT_EQ(g_resultReports[2].record[0], RESULT_WIN + RESULT_DROPPED_OFFSET);
}

TEST_F(OnlineGameOver, SomeGamesAreNeverReportedAndABoundAllianceIsNotCounted) {
    // Teams taken from the map (MAP SETTING): nothing.
    Online_Game();
    GetGameInfoManager()->subType = 1;
    EXPECT_EQ(Send_Game_Result_Report(RESULT_WIN), 0);
    // Put back so that the next case is decided by the alliance alone.
    GetGameInfoManager()->subType = 0;
    // Bound into an alliance: not counted.
    Team_At(Remote_Human())->boundAllies[Local()] = 1;
    EXPECT_EQ(Send_Game_Result_Report(RESULT_LOSS), 1);
    ASSERT_EQ(g_resultReports.size(), 1u);
    EXPECT_EQ(g_resultReports[0].kind, RESULT_NOT_COUNTED);
    EXPECT_EQ(g_resultReports[0].record, std::vector<u8>(GAME_RESULT_RECORD_SIZE, 0));
    // A second game is built in the same test, so the first game's manager, with its bound
    // alliance, and its team slots are removed first.
    DeleteGameInfoManager();
    CreateGameInfoManager();
    std::memset(Team_Slots, 0, sizeof Team_Slots);
    Team_Slot_Count = 0;
    // A single human against computer players: nothing.
    Teams(GAME_NETWORK, {Team_Slot(0, 0, 1), Team_Slot(1, 1, 0)}, {"Ann", "Cpu"});
    EXPECT_EQ(Send_Game_Result_Report(RESULT_WIN), 0);
    // Still the one report from the bound alliance, so neither refused call reached the hook.
    EXPECT_EQ(g_resultReports.size(), 1u);
}

TEST_F(OnlineGameOver, TheRecordListsAtMostEightHumanPlayersWithTheirTexts) {
    Online_Game();
    Team_At(Local())->nation = 4;
    Get_Net_Game_Settings()->gameType = GAMETYPE_HERO_WARS;
    const char* names[] = {
        "ABCDEFGHIJKLMNOPQRST", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus", "Hal", "Ivy"};
    // Every slot takes a name, so the array needs at least NET_SLOT_COUNT entries.
    for (i32 k = 0; k < NET_SLOT_COUNT; ++k) Net_Slot(k, names[k], k + 1);
    // An observer is left out of the record altogether: Dee has no entry below. Team 12 in slot 5
    // is kept, with the unknown text as its team.
    Get_Net_Slot_Table()[3].team = 9;  // an observer
    Get_Net_Slot_Table()[5].team = 12;
    u8 record[GAME_RESULT_RECORD_SIZE];
    // The record holds a change, not a rating: 1493 against the 1500 from the hooks gives -7.
    Build_Game_Result_Record(Team_At(Local())->nation, record, RATING - 7, RESULT_LOSS);

    GameResultFields f;
    f.kind = RESULT_LOSS;
    f.gameTypeText = "HERO WARS";
    // Player names are cut to 16 characters, so the 20 letters of the first end at P. Entries
    // follow slot order and close up over the observer's slot.
    f.entries = {{"ABCDEFGHIJKLMNOP", "TEAM 1"},
                 {"Bob", "TEAM 2"},
                 {"Cid", "TEAM 3 IS NAMED AT "},
                 {"Eve", "TEAM 5"},
                 {"Fay", "UNKNOWN"},
                 {"Gus", "TEAM 7"},
                 {"Hal", "TEAM 8"}};
    // Must equal the clock set in SetUp.
    const u16 time[8] = {2026, 12, 4, 17, 1, 2, 3, 456};
    std::memcpy(f.time, time, sizeof time);
    f.nationText = "NATION FOUR";
    f.version = "v1.10d";
    f.ratingChange = -7;
    EXPECT_EQ(std::vector<u8>(record, record + GAME_RESULT_RECORD_SIZE), Game_Result_Record(f));

    // Unknown game types and nations take the unknown value's text.
    Get_Net_Game_Settings()->gameType = 7;
    Build_Game_Result_Record(6, record, RATING, RESULT_WIN);
    // The game type's text follows the kind byte directly, and the nation's text begins at byte
    // 327. Both are read as terminated strings.
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 1), "UNKNOWN");
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 327), "UNKNOWN");
}

}  // namespace
