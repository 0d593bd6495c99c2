// Whose units the local player may command.
#pragma once

#include "platform/types.h"

// 1 when the local player may command units of team n: the local team's own,
// and in the shared-control mode a human ally's that counts it as allied too.
// Nothing once the local team is defeated.
i32 CanUsePlayerControl(i32 n);
// The local team's defeated flag (no local team: not defeated).
bool Local_Team_Defeated();
