/*
 * Runs a vote on suspected machines through game commands. InformCheater marks a suspect in the
 * local machine's mask and issues that mask as a command; Run_Vote_Command stores it with its
 * issuer and schedules Judge_Suspect_Votes. When that task runs, the machine picked by
 * Judge_Machine_Number tallies the masks and issues a verdict, which makes a machine it names flag
 * its own leave and clears the masks of the open machines. Run_Vote_Command also applies network
 * delay changes and what follows a machine's drop.
 */
#include "netgame/vote/net_vote.h"

#include <cstdio>
#include <string>

#include "control/select/issue_commands.h"
#include "core/object/cmd.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/lockstep/net_latency.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "units/unit/unit_hooks.h"

namespace {

// The suspect reports sent in this process run.
i32 Suspect_Reports_Sent = 0;

// The error-report codes of the vote's three reports.
constexpr i32 REPORT_SUSPECT = 353424;
constexpr i32 REPORT_VERDICT = 625242;
constexpr i32 REPORT_LOCAL_CHEATER = 3624141;

void Vote_Report(i32 code, const char* text) {
    if (Machine_Hooks.sendErrorReport) Machine_Hooks.sendErrorReport(code, text);
}

NetMachine* Local_Net_Machine() {
    GameInfoManager* g = GetGameInfoManager();
    return g ? dynamic_cast<NetMachine*>(g->localMachine) : nullptr;
}

// The caller must have made sure of a local NetMachine. The unit field repeats its number because
// Take_Suspect_Report compares it with the issuer.
void Issue_Vote_Command(i32 code, u8 mask, i32 weight) {
    const NetMachine* local = Local_Net_Machine();
    Cmd c = {};
    c.code = code;
    c.team = static_cast<u8>(local->number);
    c.unit = static_cast<i32>(local->number);
    c.param2 = mask;
    c.param3 = weight;
    c.executeTick = Net_Get_Execute_Frame();
    IssuePlayerCommand(&c, 1);
}

bool Team_Plays(const GameInfoManager* g, i32 number) {
    const Team* t = number >= 0 && number < MAX_TEAMS ? g->teams[number] : nullptr;
    return t && !t->IsDefeated();
}

// A machine reports only its own mask: the report's actor is its issuer.
void Take_Suspect_Report(i32 machine, const Cmd& c) {
    NetMachine* m = c.unit == machine ? Machine_Of(machine) : nullptr;
    if (!m) return;
    // Replaces the earlier mask instead of adding to it: InformCheater sends its whole accumulated
    // mask each time.
    m->suspectMask = static_cast<u8>(c.param2);
    m->displayRestored = c.param3;
    AddTask(Judge_Suspect_Votes, nullptr, nullptr, JUDGE_DELAY_TICKS);
}

}  // namespace

void InformCheater(i32 suspect, i32 code) {
    NetMachine* local = Local_Net_Machine();
    if (!local) System_Error(FATAL_NO_LOCAL_MACHINE);
    GameInfoManager* g = GetGameInfoManager();
    // A number outside 0 to machineCount - 1 adds no bit, yet the mask as it stands is still
    // issued below.
    if (suspect >= 0 && suspect < g->machineCount) local->suspectMask |= Machine_Bit(suspect);
    // The cap holds back only the error reports; the command below does not depend on it.
    if (Suspect_Reports_Sent < SUSPECT_REPORTS_PER_RUN) {
        ++Suspect_Reports_Sent;
        char text[64];
        std::snprintf(text, sizeof text, "InformCheater 0X%x, action = %d", local->suspectMask,
                      code);
        Vote_Report(REPORT_SUSPECT, text);
    }
    Issue_Vote_Command(CMD_SUSPECT_REPORT, local->suspectMask, local->DisplayRestoredCount());
}

i32 Judge_Machine_Number() {
    GameInfoManager* g = GetGameInfoManager();
    if (!g) return -1;
    for (Machine* machine : g->machines) {
        auto* m = dynamic_cast<NetMachine*>(machine);
        // The first match wins, so the judge moves on when a remote machine closes or a team is
        // defeated. The local machine qualifies even when closed.
        if (m && (!m->closed || m->IsLocal()) && Team_Plays(g, m->Number())) return m->Number();
    }
    return -1;
}

i32 Judge_Suspect_Votes(Task*) {
    GameInfoManager* g = GetGameInfoManager();
    const NetMachine* local = Local_Net_Machine();
    // The judge is looked up when the task runs, not when it was scheduled, so one that dropped
    // out during the delay is passed over.
    if (!g || !local || Judge_Machine_Number() != local->Number()) return 0;
    const u8 verdict = g->TallySuspectVotes();
    // An empty verdict is issued too: it names nobody, but running it still clears the masks.
    Issue_Vote_Command(CMD_CHEATER_VERDICT, verdict, 0);
    std::string text = "Detect Cheater : ";
    for (i32 i = 0; i < MAX_MACHINES; ++i) {
        if (!(verdict & Machine_Bit(i)) || !g->teams[i]) continue;
        text += g->teams[i]->PlayerName();
        text += ' ';
    }
    Vote_Report(REPORT_VERDICT, text.c_str());
    return 0;
}

void Apply_Cheater_Verdict(u32 mask) {
    const NetMachine* local = Local_Net_Machine();
    if (!local || !(mask & Machine_Bit(local->Number()))) return;
    // The command lists run under the machine-queue lock, which the receive
    // side takes after the net-state lock: the leave's wait for answers
    // runs at the next frame update instead.
    Net_Lockstep.cheaterLeave = 1;
    Vote_Report(REPORT_LOCAL_CHEATER, "I'm a cheater");
}

void Machines_ClearSuspects() {
    GameInfoManager* g = GetGameInfoManager();
    if (!g) return;
    for (Machine* machine : g->machines)
        if (auto* m = dynamic_cast<NetMachine*>(machine); m && !m->closed) m->suspectMask = 0;
}

// Returns 1 for a code handled here, even when the command itself was refused, and 0 for any other
// code.
i32 Run_Vote_Command(i32 machine, const Cmd* c) {
    switch (c->code) {
        case CMD_NETWORK_DELAY:
            Set_Network_Delay(static_cast<u32>(c->param1));
            return 1;
        case CMD_SUSPECT_REPORT:
            Take_Suspect_Report(machine, *c);
            return 1;
        case CMD_CHEATER_VERDICT:
            // Only the judge's verdict counts: any other machine's would let
            // one peer send another out of the game.
            if (machine != Judge_Machine_Number()) return 1;
            Apply_Cheater_Verdict(static_cast<u32>(c->param2) & 0xFF);
            Machines_ClearSuspects();
            return 1;
        case CMD_MACHINE_DROPPED:
            if (Lockstep_Hooks.releaseHeroItems) Lockstep_Hooks.releaseHeroItems(machine);
            // NetMachine::Drop sets param1 to 1 for a machine that was voted out or left, and to 0
            // for the other reasons, which defeat no team here.
            if (c->param1 && Lockstep_Hooks.defeatTeam && machine < MAX_TEAMS &&
                GetGameInfoManager() && GetGameInfoManager()->teams[machine])
                Lockstep_Hooks.defeatTeam(machine, 1, 1);
            return 1;
        default:
            return 0;
    }
}

void Register_Vote_Jobs() {
    Register_Job(JOB_JUDGE_SUSPECT_VOTES, Judge_Suspect_Votes);
}
