/*
 * Asks whether to leave the running game and acts on the answer. Both create functions use one
 * builder and differ only in the label of the leave button. The flush functions close the board,
 * clear the control table and branch on the button's id: stay goes back to the caller, leave ends
 * the battle, and any other result shows the question again. A single game ends by a plain change
 * of loop state, while a network game leaves through the lockstep code and prepares the score
 * results.
 */
#include <iterator>

#include "control/text/text_tables.h"
#include "core/shell/game_state.h"
#include "netgame/lockstep/net_leave.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/game_menus.h"
#include "screens/ingame/game_over_panel.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/rows/player_rows.h"
#include "screens/score/score_results.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 TEXT_LEAVE_TITLE = 4880;
constexpr i32 TEXT_STAY = 4021;
constexpr i32 TEXT_LEAVE_NET_GAME = 4852;
constexpr i32 TEXT_LEAVE_SINGLE_GAME = 4859;
// Leaving reports the game as lost.
constexpr i32 LEAVE_WITH_REPORT = 1;

Control* Build_Leave_Panel(i32 leaveLabel) {
    ControlDesc children[FRAME_CHILD_COUNT + 2];
    Standard_Frame(children, 0, 0, 260, 130);
    children[FRAME_CHILD_COUNT] =
        Panel_Button(ID_LEAVE_STAY, "MSGoBwd", 74, 35, GetErrorMsg(TEXT_STAY));
    children[FRAME_CHILD_COUNT + 1] =
        Panel_Button(ID_LEAVE_GO, "MSGoFwd", 158, 35, GetErrorMsg(leaveLabel));
    const ControlDesc root =
        Panel_Root(143, 260, 130, GetErrorMsg(TEXT_LEAVE_TITLE), children, std::size(children));
    Control* board = Build_Panel(&root, nullptr);
    if (!board) return nullptr;
    // Digit 1 or Escape stays; digit 2 (scan code 2 + 1 = 3) or Enter leaves. The keys are bound
    // only once the board exists.
    Bind_Hot_Keys(ID_LEAVE_STAY, SCAN_DIGIT_1, SCAN_ESCAPE);
    Bind_Hot_Keys(ID_LEAVE_GO, SCAN_DIGIT_1 + 1, SCAN_ENTER_KEY);
    return board;
}

}  // namespace

Control* Create_Leave_Net_Game_Panel(i32) {
    return Build_Leave_Panel(TEXT_LEAVE_NET_GAME);
}

Control* Create_Leave_Single_Game_Panel(i32) {
    return Build_Leave_Panel(TEXT_LEAVE_SINGLE_GAME);
}

i32 Flush_Leave_Single_Game_Panel() {
    const i32 result = Close_Panel(Main_Board());
    Clear_Ctrl_Table();
    if (result == ID_LEAVE_STAY)
        ReturnToCallerPanel();
    else if (result == ID_LEAVE_GO)
        GameLoopState = LOOP_BATTLE_OVER;
    else
        ReloadPanel();
    return 1;
}

i32 Flush_Leave_Net_Game_Panel() {
    const i32 result = Close_Panel(Main_Board());
    Clear_Ctrl_Table();
    if (result == ID_LEAVE_STAY) {
        ReturnToCallerPanel();
        return 1;
    }
    if (result != ID_LEAVE_GO) {
        ReloadPanel();
        return 1;
    }
    Net_Leave_Game(LOOP_BATTLE_OVER, LEAVE_WITH_REPORT);
    if (Is_Online_Game()) {
        // The hook is optional and is tested before the call. The lobby flag below is raised
        // either way.
        if (Front_Frame_Hooks.sendLeaveGame) Front_Frame_Hooks.sendLeaveGame();
        ReturnToLobbyFlag = 1;
    }
    // Runs for online and other network games alike, after the game has been left.
    Fill_Score_Results();
    return 1;
}
