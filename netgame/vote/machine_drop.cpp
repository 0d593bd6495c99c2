#include "netgame/vote/machine_drop.h"

#include "netgame/machine/net_machine.h"

void NetMachine::Drop(u32, i32) {}

void Machines_DropAllRemote() {}
