// The six special hero weapons: the special item number each stands for in
// the teams' hero item stores, the weapon definition a hero is given for it,
// the flag word that weapon receives, its name and its battle-panel icon
// while charged.
#pragma once

#include "platform/types.h"

class K2Object;

constexpr i32 SPECIAL_WEAPON_COUNT = 6;

// 1 with the weapon and its flag word for items 1..6; 0 (both outs 0)
// otherwise.
i32 Special_Weapon_Of_Item(i32 item, i32* weaponId, i32* flags);
// The item of the weapon carrying exactly those flags; 0 when none.
i32 GetItemOfSpecialWeapon(i32 weaponId, i32 flags);

// The weapon's name from the message texts, "Unknown Weapon" for a weapon
// that is none of the six; the texts come through Unit_Ops_Hooks, and one
// that is missing reads as empty.
const char* GetSpecialWeaponName(i32 weaponId);
// The hero kind's unit name (index 0: the text for no hero); empty for an
// index that names no kind.
const char* GetHeroNameByKind(i32 index);
// The battle panel's icon of a carried weapon: the charged icon of a special
// weapon whose object is charged, else the definition's own icon.
i32 GetHeroItemIcon(i32 weaponId, K2Object* weapon);

// Points the hero item hooks at the table and the names, and the
// definitions loader at the glow image.
void Install_Special_Weapons();
