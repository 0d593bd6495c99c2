/*
 * Defines the values that the outer loop, the battle and the screens share, with their state at
 * program start.
 */
#include "core/shell/game_state.h"

i32 GameLoopState = LOOP_NEW_GAME;
i32 GameResult = 0;
i32 FrontEndMode = 1011;
i32 battleRunning = 0;
// The campaign's mission result: 1 won, 0 not won, -1 none pending.
i32 missionWon = -1;
u32 BattleStartTime = 0;
i32 LostPeerWaitRequested = 0;
i32 DuelRequestArrived = 0;
i32 LostPeerWaitEnded = 0;
u32 SchedulerLastTick = 0xFFFFFFFFu;
i32 TicksSinceDraw = 0;
Panel* _mainPanel = nullptr;
Panel* _subPanel = nullptr;
i32 NextPanelId = NO_PANEL;
i32 NextPanelArgument = 0;
CRITICAL_SECTION Screen_Lock;

i32 Set_Mission_Won(i32 won) {
    // Any nonzero argument becomes 1, so the pending value -1 cannot be restored through this
    // call.
    missionWon = won != 0;
    return 1;
}
