/*
 * Puts two developer commands in front of the machines' game command handler. Other codes go on to
 * the handler installed before, or are dropped when there was none.
 */
#include "netgame/machine/dev_commands.h"

#include "control/orders/unit_issuers.h"
#include "core/object/cmd.h"
#include "netgame/machine/machine_hooks.h"

namespace {

void (*Next_Dev_Game_Command)(i32 machine, const Cmd* cmd) = nullptr;

void Run_Dev_Command(i32 machine, const Cmd* c) {
    if (c->code == 5014) {
        SetUnitLevel(c->unit, c->param1);
    } else if (c->code == 6017) {
        DestroyUnitByIndex(c->unit);
    } else if (Next_Dev_Game_Command) {
        Next_Dev_Game_Command(machine, c);
    }
}

}  // namespace

void Install_Dev_Commands() {
    // Saved as its own successor, Run_Dev_Command would call itself without end on other codes.
    if (Machine_Hooks.runGameCommand == Run_Dev_Command) return;
    Next_Dev_Game_Command = Machine_Hooks.runGameCommand;
    Machine_Hooks.runGameCommand = Run_Dev_Command;
}
