// The special items heroes carry from battle to battle: five slots for each
// hero kind (row 0 for items of a hero of no known kind), each holding a
// special item number, 0 when empty. A team keeps one; a network game's
// set-up carries the players' copies.
#pragma once

#include "platform/types.h"

class K2Object;

constexpr i32 HERO_ITEM_ROWS = 13;
constexpr i32 HERO_ITEM_ROW_SLOTS = 5;
// GetHeroKindIndex's answer for an id that is no hero kind.
constexpr i32 NO_HERO_KIND = 13;
// The inventory's bytes on the wire and in records: its items in order.
constexpr i32 HERO_ITEM_INVENTORY_SIZE = HERO_ITEM_ROWS * HERO_ITEM_ROW_SLOTS * 2;

struct HeroItemInventory {
    i16 items[HERO_ITEM_ROWS][HERO_ITEM_ROW_SLOTS];

    void Clear();
    // Into the first empty slot of the hero's row: 1, or 0 when the item is
    // no special item or the row is full.
    i32 Add(i32 heroId, i32 item);
    i32 Count() const;
};

// The item and special-weapon tables and the hero units' item weapons.
// Empty: no item is special, no id is a hero kind, no name is known, no
// weapon is added and no unit carries or re-applies anything.
struct HeroItemHooks {
    i32 (*specialWeaponOfItem)(i32 item, i32* weaponId, i32* mask) = nullptr;
    const char* (*specialWeaponName)(i32 weaponId) = nullptr;
    const char* (*heroNameByKind)(i32 index) = nullptr;
    i32 (*heroKindIndex)(i32 id) = nullptr;
    // Non-zero when the weapon joined the unit's weapon set.
    i32 (*addWeaponById)(K2Object* unit, i32 weaponId, i32 mask) = nullptr;
    // A unit's weapons' special items into an inventory; a unit's charged
    // weapons applied again.
    void (*collectUnitItems)(K2Object* unit, HeroItemInventory* inventory) = nullptr;
    void (*reapplyItemWeapons)(K2Object* unit) = nullptr;
};
extern HeroItemHooks Hero_Item_Hooks;

// Non-zero with the weapon and its hero-kind mask for a special item.
i32 GetSpecialWeaponOfItem(i32 item, i32* weaponId, i32* mask);
// 1..12 for a hero kind, NO_HERO_KIND otherwise.
i32 GetHeroKindIndex(i32 id);
