// Helpers that the files of a unit's saved block share.
#pragma once

#include "platform/types.h"

class SaveLoadManager;
struct UnitTarget;

// An instance index read from a file: -1 or inside the table.
bool Saved_Index_Valid(i32 index);

// A target holder: in-use flag, position, the target's instance index (-1
// none). A loaded index outside the table fails.
i32 SL_Target(SaveLoadManager* s, UnitTarget* t);

// The cargo hold's class: 1 for the hold of the carrier kinds, else 0.
i32 Cargo_Class_Of(i32 kind);
