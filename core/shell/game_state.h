// The outer loop's state and the shell values the battle and the screens
// share.
#pragma once

#include "platform/sync.h"
#include "platform/types.h"

enum GameLoopStates : i32 {
    LOOP_NEW_GAME = 0,
    LOOP_LOAD_REMEMBERED = 1,
    LOOP_BATTLE_OVER = 2,
    LOOP_QUIT = 3,
    LOOP_QUICK_LOAD = 4,
    LOOP_VICTORY = 6,
    LOOP_DEFEAT = 7,
    LOOP_NO_ENEMY = 8,
    LOOP_ENDING_9 = 9,
    LOOP_OBSERVER = 10,
};

extern i32 GameLoopState;
extern i32 GameResult;
extern i32 FrontEndMode;  // 1011 front end, 1013 online lobby
extern i32 battleRunning;
extern i32 missionWon;
extern u32 BattleStartTime;
// Requests of the in-game screens: the lost-peer wait, a duel request.
extern i32 LostPeerWaitRequested;
extern i32 DuelRequestArrived;
// Set when an online game's lost-peer wait ended with its state 2.
extern i32 LostPeerWaitEnded;
// The tick of the last scheduler pass (initially -1) and the ticks run since
// the last drawing (the repaint code clears it when it draws).
extern u32 SchedulerLastTick;
extern i32 TicksSinceDraw;

constexpr i32 NO_PANEL = -1;
constexpr u8 PANEL_FINISHED = 2;
constexpr i32 PANEL_GAME_OVER = 71;
constexpr i32 PANEL_LOST_PEER = 70;

// A screen's board as the loops drive it: the toolkit's controls implement
// it. Ending a screen (its exit function included) is the panel manager's
// end hook.
class Panel {
  public:
    virtual ~Panel() = default;
    virtual void Step() = 0;  // one step with an empty event
    // Adds the board's rectangle to the refresh list.
    virtual i32 Invalidate() { return 0; }
    u8 state = 0;
};
extern Panel* _mainPanel;
extern Panel* _subPanel;
extern i32 NextPanelId;
// The argument of the requested screen.
extern i32 NextPanelArgument;
extern CRITICAL_SECTION Screen_Lock;

inline bool Panel_Open() {
    return _mainPanel || _subPanel;
}

i32 Set_Mission_Won(i32 won);
