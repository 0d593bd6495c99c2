// The technology question the units ask, and the everything-allowed switch
// (a chat cheat) that lifts every requirement until a new battle starts.
#pragma once

#include "platform/types.h"

class K2Object;

extern i32 MFG_AllowAll;

// 1 when the switch is on or the unit's team has completed the tech; else
// the unit's own answer, by the items it carries.
i32 MFG_CheckTech(K2Object* unit, i32 tech);
// Clears the switch.
void MFG_ResetAllowAll();
