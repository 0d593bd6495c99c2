// The consistency vote: a machine that finds a command list it cannot run
// reports its sender (11003); two ticks later the judge tallies the reports
// and names the machines whose reports disagree with the majority (11004);
// those leave the game.
#pragma once

#include "platform/types.h"

struct Cmd;
struct Task;

constexpr i32 CMD_SUSPECT_REPORT = 11003;
constexpr i32 CMD_CHEATER_VERDICT = 11004;
constexpr i32 CMD_MACHINE_DROPPED = 11005;
constexpr i32 FATAL_NO_LOCAL_MACHINE = 3472626;
constexpr i32 SUSPECT_REPORTS_PER_RUN = 3;
constexpr i32 OUTER_STATE_CHEATER = 9;
constexpr i32 JOB_JUDGE_SUSPECT_VOTES = 9026;
constexpr u32 JUDGE_DELAY_TICKS = 2;

// Adds the suspect to the local machine's mask and reports the mask to every
// machine (11003).
void InformCheater(i32 suspect, i32 code);
// Scheduler job, two ticks after a report executed: the judge alone issues
// the verdict. 0 (runs once).
i32 Judge_Suspect_Votes(Task* task);
// The machine whose verdict counts: the first machine that is live or the
// local one and whose team still plays; -1 when none.
i32 Judge_Machine_Number();
// The local machine in the mask leaves the game (at the next frame update,
// outside the command execution).
void Apply_Cheater_Verdict(u32 mask);
void Machines_ClearSuspects();
// Codes 5017, 11003, 11004 and 11005 for the machine whose list holds
// them; 1 when the code was one of them.
i32 Run_Vote_Command(i32 machine, const Cmd* c);
// Registers the judge's job.
void Register_Vote_Jobs();
