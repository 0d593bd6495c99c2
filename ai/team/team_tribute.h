// Tribute: the local player gives ki, ore and food to another team. The
// command travels like any player command and is carried out on every
// machine on the same tick.
#pragma once

#include "platform/types.h"

struct Cmd;

constexpr i32 CMD_TRIBUTE = 11002;

// What the tribute panel has chosen: the receiving team index and amounts.
struct TributeChoice {
    i32 team;
    i32 ki;
    i32 ore;
    i32 food;
};
extern TributeChoice Tribute_Choice;

// Issues command 11002 from the local team, each amount cut to what it holds.
i32 Issue_Tribute();
// Carries out a tribute command: giver cmd->team, receiver cmd->unit,
// amounts param1..3 (ki, ore, food).
void Team_RunTribute(const Cmd* cmd);
