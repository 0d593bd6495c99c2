// What the destination search asks of a unit: the position its first target
// holder holds.
#pragma once

void Install_Unit_PickDest_Hooks();
