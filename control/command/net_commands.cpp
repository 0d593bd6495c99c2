/*
 * Forwards packed command lists to the network layer's hooks; without a hook, queueing does
 * nothing and sending reports success.
 */
#include "control/command/net_commands.h"

NetCommandHooks Net_Command_Hooks;

void Queue_Net_Command(i32 machine, const u8* list) {
    if (Net_Command_Hooks.queueNetCommand) Net_Command_Hooks.queueNetCommand(machine, list);
}

i32 NetMakeCommandData(const u8* lists, i32 n) {
    return Net_Command_Hooks.sendCommandLists ? Net_Command_Hooks.sendCommandLists(lists, n) : 1;
}
