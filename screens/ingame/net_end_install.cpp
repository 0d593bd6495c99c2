/*
 * Connects the end of a network game to the screens and to the online service. It registers the
 * disconnect and drop notice panels, installs the drop vote and fills the hooks through which the
 * vote, the lockstep code and the front end reach window messages, team results, game reports and
 * the lobby.
 */
#include "ai/team/team.h"
#include "control/command/user_cmd_hooks.h"
#include "core/shell/game_state.h"
#include "netgame/end/online_calls.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/vote/drop_vote.h"
#include "platform/message.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/message_boxes.h"
#include "screens/ingame/result_report.h"
#include "screens/ingame/wait_panels.h"
#include "screens/rows/player_rows.h"
#include "ui/panel/panel_manager.h"

void Install_Net_End() {
    Register_Screen(SCREEN_DISCONNECT_WAIT, Create_Disconnect_Wait_Panel,
                    [] { Flush_Disconnect_Wait_Panel(); });
    Register_Screen(SCREEN_DROP_NOTICE, Create_Drop_Notice_Panel,
                    [] { Flush_Message_Box_Panel(); });
    // User command 110: the pump opens the waiting screen.
    User_Cmd_Hooks.raiseNetWaitPanel = [] { LostPeerWaitRequested = 1; };
    Install_Drop_Vote();
    // The window stays responsive while the vote runs; a quit ends the
    // battle once the vote is over.
    Drop_Vote_Hooks.pumpEvents = [] {
        MSG msg;
        // Takes messages until the queue is empty and never waits for one, so the vote keeps
        // running.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT || msg.message == WM_CLOSE) {
                GameLoopState = LOOP_QUIT;
                // A quit or close message is not dispatched, so the window procedure does not act
                // on it here; the loop goes on with the rest of the queue.
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    };
    Drop_Vote_Hooks.teamWon = [](i32 n) {
        const TeamRecord* t = Team_Of_Number(n);
        // A number without a team record counts as not won.
        return t && t->won ? 1 : 0;
    };
    Online_Hooks.isOnlineGame = Is_Online_Game;
    Lockstep_Hooks.sendGameResultReport = [](i32 kind) { Send_Game_Result_Report(kind); };
    Front_Frame_Hooks.sendLeaveGame = Online_LeaveLobbyGame;
}
