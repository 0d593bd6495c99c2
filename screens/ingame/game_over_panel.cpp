/*
 * Ends a battle: shows the outcome, records or reports it, and hands over to the score.
 * Create_Game_Over_Panel reads GameResult, tells the campaign whether the mission was won, and
 * builds a short notice, or a list of winners and losers for an observer. In an online game it
 * then reports the result and sets ReturnToLobbyFlag. Flush_Game_Over_Panel closes the board,
 * leaves the online game or continues the campaign, and fills the score results.
 */
#include "screens/ingame/game_over_panel.h"

#include <iterator>

#include "ai/team/team.h"
#include "control/orders/map_clicks.h"
#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "screens/campaign/campaign_state.h"
#include "screens/campaign/mission_lines.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/ingame/result_report.h"
#include "screens/rows/player_rows.h"
#include "screens/score/score_results.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/panel/panel_manager.h"
#include "world/map/map_view_hooks.h"

namespace {

struct OutcomeTitle {
    i32 outcome;
    i32 title;
};
constexpr OutcomeTitle OUTCOME_TITLES[] = {
    {OUTCOME_VICTORY, TEXT_VICTORY},     {OUTCOME_VICTORY_UNREPORTED, TEXT_VICTORY_UNREPORTED},
    {OUTCOME_DEFEAT, TEXT_DEFEAT},       {OUTCOME_NO_ENEMY, TEXT_NO_ENEMY},
    {OUTCOME_RULED_OUT, TEXT_RULED_OUT}, {OUTCOME_OBSERVER, TEXT_OBSERVER_END},
};

constexpr i32 GAME_OVER_BLANK_LINES = 3;
constexpr u32 GAME_OVER_HEADER_RGB = 0xF8C040;
constexpr u32 GAME_OVER_NAME_RGB = 0xF0F0F0;
// Both colour blocks are filled each time the observer's list is built, before the first line is
// added with them.
u32 Game_Over_Header_Colours[COLOR_COUNT];
u32 Game_Over_Name_Colours[COLOR_COUNT];

bool Game_Is_Campaign() {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->gameType == GAME_CAMPAIGN;
}

void Add_Result_Line(Control* list, const char* text, const u32* colours) {
    List_AddTextLine(list, text, PANEL_LIST_MARGIN, 0, MenuFont, colours, nullptr, nullptr,
                     CT_CONTROL);
}

// The players of every team that is not neutral whose flag is set.
template <typename Flag>
void Add_Result_Players(Control* list, Flag flag) {
    const GameInfoManager* gim = GetGameInfoManager();
    // The loop is bounded by both the game's team count and MAX_TEAMS, and does not run without a
    // game info manager. Empty team places are skipped.
    for (i32 i = 0; gim && i < gim->teamCount && i < MAX_TEAMS; ++i) {
        const TeamRecord* team = Team_At(i);
        if (team && team->Kind() != TEAM_KIND_NEUTRAL && flag(*team))
            Add_Result_Line(list, team->playerName, Game_Over_Name_Colours);
    }
}

// An observer sees who won and who lost.
i32 Fill_Winners_And_Losers(const ControlDesc*, Control* board) {
    Control* root = Panel_Root_Of(board);
    Control* list = root ? root->FindChildById(ID_PANEL_LIST) : nullptr;
    // Without a list there is nothing to fill, but the result is still 1.
    if (!list) return 1;
    Make_Choice_Colours(Game_Over_Header_Colours, GAME_OVER_HEADER_RGB, GAME_OVER_HEADER_RGB);
    Make_Choice_Colours(Game_Over_Name_Colours, GAME_OVER_NAME_RGB, GAME_OVER_NAME_RGB);
    Add_Result_Line(list, GetErrorMsg(TEXT_VICTORY), Game_Over_Header_Colours);
    // The two passes test separate flags, so a team with neither won nor finished set appears
    // under no heading.
    Add_Result_Players(list, [](const TeamRecord& t) { return t.won != 0; });
    for (i32 i = 0; i < GAME_OVER_BLANK_LINES; ++i)
        Add_Result_Line(list, " ", Game_Over_Name_Colours);
    Add_Result_Line(list, GetErrorMsg(TEXT_DEFEAT), Game_Over_Header_Colours);
    Add_Result_Players(list, [](const TeamRecord& t) { return t.finished != 0; });
    list->Invalidate();
    return 1;
}

Control* Game_Over_Short_Panel(const char* title) {
    ControlDesc children[FRAME_CHILD_COUNT + 1];
    Standard_Frame(children, 0, 0, 260, 130);
    children[FRAME_CHILD_COUNT] =
        Panel_Button(ID_PANEL_OK, "MSGoFwd", 116, 35, GetErrorMsg(TEXT_PANEL_OK));
    const ControlDesc root = Panel_Root(143, 260, 130, title, children, std::size(children));
    return Build_Panel(&root, nullptr);
}

Control* Game_Over_Observer_Panel(const char* title) {
    ControlDesc children[FRAME_CHILD_COUNT + 1 + TEXT_LIST_CHILD_COUNT];
    Standard_Frame(children, 0, 0, 370, 320);
    children[FRAME_CHILD_COUNT] =
        Panel_Button(ID_PANEL_OK, "MSGoFwd", 171, 225, GetErrorMsg(TEXT_PANEL_OK));
    Text_List_Part(children + FRAME_CHILD_COUNT + 1);
    const ControlDesc root = Panel_Root(50, 370, 320, title, children, std::size(children));
    return Build_Panel(&root, Fill_Winners_And_Losers);
}

// The player goes back to the lobby after an online game, and the service
// learns the result, unless the wait for lost machines ended in drops while
// the service did not answer.
void Report_Online_Outcome(i32 outcome) {
    // Going back to the lobby is the default, and only the unreported victory takes it back.
    // Outcomes without a case, such as the observer's, keep the flag and send no report.
    ReturnToLobbyFlag = 1;
    switch (outcome) {
        case OUTCOME_VICTORY:
            Send_Game_Result_Report(RESULT_WIN);
            return;
        case OUTCOME_DEFEAT:
            Send_Game_Result_Report(RESULT_LOSS);
            return;
        case OUTCOME_NO_ENEMY:
            Send_Game_Result_Report(RESULT_NOT_COUNTED);
            return;
        case OUTCOME_VICTORY_UNREPORTED:
            ReturnToLobbyFlag = 0;
            return;
        default:
            return;
    }
}

}  // namespace

i32 ReturnToLobbyFlag = 0;

i32 Game_Over_Title(i32 outcome) {
    // An outcome that is not in the table gets the defeat title, so the panel always has a title
    // number.
    for (const OutcomeTitle& t : OUTCOME_TITLES)
        if (t.outcome == outcome) return t.title;
    return TEXT_DEFEAT;
}

Control* Create_Game_Over_Panel(i32) {
    // The outcome is read once, so the campaign record, the title, the kind of board and the
    // report all rest on the same value.
    const i32 outcome = GameResult;
    // This happens before the board is built, so the campaign has its result even if the build
    // fails.
    if (Game_Is_Campaign()) Set_Mission_Won(outcome);
    const char* title = GetErrorMsg(Game_Over_Title(outcome));
    SetMouseShape(CURSOR_ARROW);
    Control* board = outcome == OUTCOME_OBSERVER ? Game_Over_Observer_Panel(title)
                                                 : Game_Over_Short_Panel(title);
    if (!board) return nullptr;
    Bind_Hot_Keys(ID_PANEL_OK, SCAN_DIGIT_1, SCAN_ENTER_KEY);
    // The report follows a successful build: if the board fails, nothing is sent and
    // ReturnToLobbyFlag stays as it was.
    if (Is_Online_Game()) Report_Online_Outcome(outcome);
    return board;
}

i32 Flush_Game_Over_Panel() {
    // The result is ignored, because however the panel was closed the battle is over.
    Close_Panel(Main_Board());
    // Online is tested first, so the campaign flag is set only for a campaign that is not online.
    // Other games need neither step.
    if (Is_Online_Game()) {
        Online_LeaveLobbyGame();
    } else if (Game_Is_Campaign()) {
        CampaignContinueFlag = 1;
    }
    UpdateCommandCursor();
    GameLoopState = LOOP_BATTLE_OVER;
    Fill_Score_Results();
    return 1;
}
