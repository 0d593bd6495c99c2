// The game-over panel's fixture: teams of a game made from set-up slots
// and named, the scheduler and instance table, the score results and the
// campaign state cleared, and a helper that opens the panel for an outcome
// as the pump would.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "ai/team/team_slots.h"
#include "core/instance/instance_table.h"
#include "core/sched/scheduler.h"
#include "core/shell/frame_loop.h"
#include "screens/campaign/campaign_continue.h"
#include "screens/campaign/campaign_state.h"
#include "screens/ingame/game_over_panel.h"
#include "screens/score/score_results.h"
#include "tests/screens/ingame_fixture.h"

namespace gameovertest {

using namespace ingametest;

inline constexpr i16 GAME_OVER_ENTER = 28;
inline constexpr i32 NEUTRAL_TRIBE = 3;

inline MakeTeamInfo Team_Slot(i32 tribe, i32 computer, u8 local) {
    MakeTeamInfo s{};
    s.tribe = tribe;
    s.computer = computer;
    s.local = local;
    return s;
}

class GameOverPanel : public IngamePanels {
  protected:
    void SetUp() override {
        IngamePanels::SetUp();
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(256), 1);
        std::memset(Team_Slots, 0, sizeof Team_Slots);
        Team_Slot_Count = 0;
        battleRunning = 1;
        GameLoopState = LOOP_NEW_GAME;
        missionWon = -1;
        CampaignContinueFlag = 0;
        std::memset(&ScoreResults, 0, sizeof ScoreResults);
    }
    void TearDown() override {
        if (Control* board = Main_Board()) Close_Panel(board);
        _mainPanel = nullptr;
        DeleteGameInfoManager();
        Scheduler_Shutdown();
        Free_Inst_Table();
        Campaign_Reset();
        missionWon = -1;
        GameLoopState = LOOP_NEW_GAME;
        IngamePanels::TearDown();
    }
    // The teams of the slots and the neutral team, named by the slots.
    static void Teams(i32 gameType, std::initializer_list<MakeTeamInfo> slots,
                      std::initializer_list<const char*> names) {
        GetGameInfoManager()->gameType = gameType;
        for (const MakeTeamInfo& s : slots) RegisterTeamSlot(&s);
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
        i32 i = 0;
        for (const char* name : names) {
            TeamRecord* t = Team_At(i++);
            ASSERT_NE(t, nullptr);
            std::snprintf(t->playerName, sizeof t->playerName, "%s", name);
        }
    }
    static void Skirmish() {
        Teams(GAME_SKIRMISH, {Team_Slot(0, 0, 1), Team_Slot(1, 1, 0)}, {"Player1", "Computer1"});
    }
    // Opens the panel for the outcome as the pump would.
    static Control* Game_Over(i32 outcome) {
        GameResult = outcome;
        return Open(PANEL_GAME_OVER, 0);
    }
    static void Ok() {
        Key(GAME_OVER_ENTER);
        End();
    }
};

}  // namespace gameovertest
