// The command groups' wait tables, saved with the hooks, and the periodic
// poll of every computer team's groups.
#pragma once

#include "platform/types.h"

class SaveLoadManager;

constexpr i32 CMD_GROUP_WAIT_SLOTS = 256;

// Per wait slot: the command groups holding it, and those of them that have
// reached their rendezvous.
extern u8 CmdGroup_WaitMembers[CMD_GROUP_WAIT_SLOTS];
extern u8 CmdGroup_WaitArrivals[CMD_GROUP_WAIT_SLOTS];

// Clears both tables and the formation moves' order buffer. 1.
i32 CmdGroup_ResetTables();
// The arrivals table, then the members table. 1/0.
i32 CmdGroup_SLTables(SaveLoadManager* s);
// Polls the groups of the bases of every computer team but the neutral
// one; plain groups have nothing to do.
void CmdGroup_PollAll();
