// Small fixed tables the game keeps in its own code: tribes of unit and
// structure kinds, the global resource values, the upgrade steps and the
// input mode of edit boxes.
#pragma once

#include "platform/types.h"

// The tribe group 1..3 of a unit or structure id, 0 for any other id.
i32 GetTribeById(i32 id);

// Ki load, ore load, village Ki payment, village ore payment, food load.
constexpr i32 GLOBAL_RESOURCE_VALUES = 5;
constexpr i32 FOOD_LOAD = 300;
extern i32 GlobalResourceValues[GLOBAL_RESOURCE_VALUES];
// The three values of each resource step definition 22000..22006.
constexpr i32 RESOURCE_STEPS = 7;
extern i16 ResourceStepTable[RESOURCE_STEPS][3];
// Reads definitions 23000 and 22000..22006; a missing one is fatal.
void SetGlobalResourceData();

// Per-level steps of an upgrade by size class 0..2 and kind 0..2; 0 for
// any other pair.
i32 GetUpgradeBonusStep(i32 sizeClass, i32 kind);
i32 GetUpgradeCostStep(i32 sizeClass, i32 kind);
i32 GetUpgradeTimeStep(i32 sizeClass, i32 kind);

// What typed characters an edit box takes: 0 anything but Tab, 1 decimal
// digits, 2 hexadecimal digits, 3 as 0.
extern i32 InputMode;
void Reset_Input_Mode();
i32 Set_Input_Mode(i32 mode);
i32 Get_Input_Mode();
