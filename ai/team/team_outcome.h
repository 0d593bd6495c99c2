// How a battle is decided: which teams have won once a team is defeated or
// a mission is won, which machines leave a network game, and the outer
// loop's result (6 victory, 7 defeat, 10 the end for a local observer).
#pragma once

#include "platform/types.h"

class TeamRecord;
struct Cmd;

// The message texts of defeat and of a team leaving the play.
constexpr i32 MSG_DEFEATED = 4920;
constexpr i32 MSG_OUT_OF_PLAY = 4921;
constexpr i32 MSG_COMPUTER_PLAYER = 4922;

// Machine drop reasons of the outcome.
constexpr i32 DROP_DEFEATED = 2;
constexpr i32 DROP_SILENT = 3;
constexpr i32 DROP_WON = 4;

// The local team's record, or null.
TeamRecord* Team_Local();
// Each team, in index order, that is not won, finished nor neutral and
// whose remaining opponents are all its mutual allies wins, with the teams
// it has bound, unless a team has it bound. Victory reaches the local team
// delay ticks later; remote machines of winners leave.
void Teams_DecideWinners(i32 delay);
// 1 when some team of a tribe other than 3 is neither finished nor won.
i32 Teams_AnyStillPlaying();
// A network mission won by the team of the index: the local team wins
// after delay ticks, or every other machine's player loses. An index
// naming no team changes nothing.
void Team_NetMissionVictory(i32 delay, i32 teamIndex);
// The team has left the play: when it is the local team every human team's
// units refresh themselves; with show, its name and text 4921 are shown.
void Team_AnnounceOutOfPlay(i32 teamNumber, i32 show);
// Command 2006 from machine's list: the refusing machine's team pays the
// army-ratio penalty towards the actor's team unless argument 1 is 3. 1
// for 2006, 0 for other codes (which it leaves alone).
i32 Team_RunArmyCommand(i32 machine, const Cmd* c);
