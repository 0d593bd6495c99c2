// The network side of a battle's start: a skirmish takes its settings'
// switches; a network game's host resolves and sends the set-up, every
// machine registers the same teams from it, sets the frame rate and delay
// and lets the frame clock run.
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

// Starts the battle's network side on this machine: 1, or 0 when the map
// has no team set-up of its own for a game on it, or (joined machines) a
// human of the set-up stands on a computer's start. The host builds the
// set-up from the room; a joined machine uses the one received last
// (Net_Receive_Game_Setup).
i32 NetStartGame(const NetSession* session, i32 from);
// A type-1 message of length bytes: stamp, size and fields checked, kept as
// the session's set-up and started from. 1, or 0 for a bad one (nothing
// registered).
i32 Net_Receive_Game_Setup(const u8* message, i32 length);

// The frame rate of a speed level: up to 60 18, to 120 24, to 180 30,
// above 34.
u32 Speed_Level_Frame_Rate(i32 speed);

// Between games the session forgets its switches. 1.
i32 NetReset_Switches(i32 loading);

// Points the network start hook, the reset between games and the game clock's switch at these.
void Install_Net_Start();
