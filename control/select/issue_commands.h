// The one path of the local player's commands: validated, packed into
// command lists, sent to every machine of a network game and queued for
// their execute tick on the machine of their issuer.
#pragma once

#include "platform/types.h"

struct Cmd;

constexpr i32 ISSUE_MAX_CODES = 5;
constexpr i32 ISSUE_MAX_UNITS = 32;
constexpr i32 ISSUE_LIST_SLOTS = 64;
// Player commands are refused while the game heap has fewer free blocks.
constexpr u32 ISSUE_MIN_FREE_BLOCKS = 10000;
constexpr i32 MSG_HEAP_LOW = 28003;

// Issues the pending command of every selected unit, one list per code in
// the order the codes first occur.
void FilterUserCmdAndIssue();
// Groups of commands of one code each, packed into the pending command
// lists from the first record on: 1 when something was issued.
i32 IssueCommandGroups(Cmd (*groups)[ISSUE_MAX_UNITS], const i32* counts, i32 groupCount);
// n commands of one code: 1 when handled (also when a network game drops
// them), 0 when refused.
i32 IssuePlayerCommand(Cmd* cmds, i32 n);
// Keeps the valid commands, all but a move to where the actor already goes.
i32 FilterValidCommands(const Cmd* cmds, i32 n, Cmd* out, i32* outCount);
