// The six special hero weapons: the special item number each stands for in
// the teams' hero item stores, the weapon definition a hero is given for it
// and the flag word that weapon receives.
#pragma once

#include "platform/types.h"

constexpr i32 SPECIAL_WEAPON_COUNT = 6;

// 1 with the weapon and its flag word for items 1..6; 0 (both outs 0)
// otherwise.
i32 Special_Weapon_Of_Item(i32 item, i32* weaponId, i32* flags);
// The item of the weapon carrying exactly those flags; 0 when none.
i32 GetItemOfSpecialWeapon(i32 weaponId, i32 flags);

// Points the hero item hooks at the table.
void Install_Special_Weapons();
