// What an order's category says of the objects it names: which must exist
// for it to run and which it holds counted references on while queued. The
// player's command layer builds orders on these rules and the unit's queue
// keeps them, so they sit here, below both.
#pragma once

#include "platform/types.h"

class RefCensus;
struct Cmd;

// code / 1000: 1..12 for the order codes.
inline i32 Cmd_Category(i32 code) {
    return code / 1000;
}

// 1 for the categories whose first parameter is a target object (2, 4, 7, 8).
i32 IsTargetCommand(i32 code);

// 1 for the codes that name no actor that must exist (several carry a team
// or machine number there); validation accepts them at once.
i32 IsAlwaysValidCommand(i32 code);

// 1 when the order may run: its actor and targets still exist and live.
// callerCode names the call site in the diagnostics.
i32 ValidCommand(const Cmd* cmd, i32 callerCode);

// 1 when every object the order's category names is in the instance table.
// An order from another machine may name anything: one that fails this is
// dropped before ValidCommand, which treats a missing object as a broken
// order of our own.
i32 Cmd_NamesExistingObjects(const Cmd* cmd);

// One counted reference on each object the order's category names; released
// again when the order is dropped or ends.
void Cmd_AddTargetRefs(const Cmd* cmd);
void Cmd_ReleaseTargetRefs(const Cmd* cmd);
// The references Cmd_AddTargetRefs took for the order, into the census.
void Cmd_CountTargetRefs(const Cmd* cmd, RefCensus& census);
