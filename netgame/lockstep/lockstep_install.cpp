/*
 * Points the hook tables of the units, the network, the shell and the machines at the lockstep's
 * functions and registers the jobs of the votes and of a leave. Net commands run through a chain:
 * the vote is offered each one first, and what it does not take goes to the handler that was
 * installed before.
 */
#include "netgame/lockstep/lockstep_install.h"

#include "core/object/cmd.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_hooks.h"
#include "netgame/lockstep/net_frame.h"
#include "netgame/lockstep/net_leave.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/vote/net_vote.h"
#include "units/unit/unit_hooks.h"

namespace {

void (*Next_Lockstep_Net_Command)(i32 machine, const Cmd* c) = nullptr;

void Run_Lockstep_Net_Command(i32 machine, const Cmd* c) {
    if (!Run_Vote_Command(machine, c) && Next_Lockstep_Net_Command)
        Next_Lockstep_Net_Command(machine, c);
}

}  // namespace

void Install_Net_Lockstep() {
    Unit_Hooks.netGetExecuteFrame = Net_Game_Execute_Frame;
    Network_Hooks.netFrameUpdate = Net_Game_Frame_Update;
    Shell_Hooks.NetResetAllowedFrame = [](i32) {
        NetResetAllowedFrame();
        return 1;
    };
    Shell_Hooks.Machines_Start = [](i32) {
        Machines_Start();
        return 1;
    };
    Machine_Hooks.informCheater = InformCheater;
    // A second call must not save this function as its own successor: a command the vote leaves
    // alone would then call itself without end.
    if (Machine_Hooks.runNetCommand != Run_Lockstep_Net_Command) {
        Next_Lockstep_Net_Command = Machine_Hooks.runNetCommand;
        Machine_Hooks.runNetCommand = Run_Lockstep_Net_Command;
    }
    Register_Vote_Jobs();
    Register_Leave_Job();
}
