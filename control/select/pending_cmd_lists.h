// The staging area of the local player's batch issue: the command lists one
// call packs, side by side, a machine queue entry apart, from where they go
// into the network message and the machines' queues. Not saved: nothing
// refers to it once the call returns.
#pragma once

#include "control/command/cmd_list.h"
#include "platform/types.h"

constexpr i32 PENDING_CMD_LISTS = 10;

// At program start every record holds the void code; the reset before each
// battle zeroes every byte.
extern u8 PendingCmdLists[PENDING_CMD_LISTS][CMD_LIST_ROOM];

void PendingCmdList_Reset();
