// Dropping machines: a machine that left, was defeated or went silent is
// closed at a frame all machines agree on, and its lists after that frame
// never run. NetMachine::Drop is declared with the machine.
#pragma once

#include "platform/types.h"

enum MachineDropReason : i32 {
    DROP_BY_VOTE = 0,
    DROP_LEFT = 1,
    DROP_DEFEATED = 2,
    DROP_SILENT = 3,
    DROP_DECIDED = 4
};

// Every live machine at the local machine's frame, reason 3.
void Machines_DropAllRemote();
