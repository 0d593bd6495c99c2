// The network session's start as far as games without a network go: a
// skirmish takes its settings' game type and clock switch into the session.
#pragma once

#include "platform/types.h"

struct NetSession;

// The game-settings switches the session keeps for the battle.
struct NetSessionSwitches {
    i32 gameClock;
    i32 defeatRule;
    i32 gameType;
};
extern NetSessionSwitches Net_Session_Switches;

// 1; a skirmish copies its settings' switches into the session.
i32 NetStartGame(const NetSession* session, i32 from);

// Points the network start hook and the game clock's switch at these.
void Install_Net_Start();
