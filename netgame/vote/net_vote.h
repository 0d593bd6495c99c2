// The consistency vote: a machine that finds a command list it cannot run
// reports its sender (11003); two ticks later the judge tallies the reports
// and names the machines whose reports disagree with the majority (11004);
// those leave the game.
#pragma once

#include "platform/types.h"

struct Cmd;

constexpr i32 CMD_SUSPECT_REPORT = 11003;
constexpr i32 CMD_CHEATER_VERDICT = 11004;
constexpr i32 CMD_MACHINE_DROPPED = 11005;
constexpr i32 FATAL_NO_LOCAL_MACHINE = 3472626;
constexpr i32 SUSPECT_REPORTS_PER_RUN = 3;
constexpr i32 OUTER_STATE_CHEATER = 9;

void InformCheater(i32 suspect, i32 code);
// Scheduler job; 0 (runs once).
i32 Judge_Suspect_Votes(i32 unused);
void Apply_Cheater_Verdict(u32 mask);
void Machines_ClearSuspects();
// Codes 5017, 11003, 11004 and 11005 for the machine whose list holds
// them; 1 when the code was one of them.
i32 Run_Vote_Command(i32 machine, const Cmd* c);
// Suspect error reports may be sent again (a new process run keeps none).
void Net_Reset_Suspect_Reports();
