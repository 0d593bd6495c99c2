/*
 * Stores special items in fixed rows by hero kind, asking hooks which items are special and which
 * row a hero has, and answering "none" while those hooks are unset.
 */
#include "units/unit/hero_item_inventory.h"

#include <cstring>

HeroItemHooks Hero_Item_Hooks;

i32 GetSpecialWeaponOfItem(i32 item, i32* weaponId, i32* mask) {
    *weaponId = 0;
    *mask = 0;
    return Hero_Item_Hooks.specialWeaponOfItem
               ? Hero_Item_Hooks.specialWeaponOfItem(item, weaponId, mask)
               : 0;
}

i32 GetHeroKindIndex(i32 id) {
    if (!Hero_Item_Hooks.heroKindIndex) return NO_HERO_KIND;
    const i32 index = Hero_Item_Hooks.heroKindIndex(id);
    // NO_HERO_KIND is 13, one past the last row, so it must not index items directly; Add maps it
    // to row 0. An answer of 0 from the hook counts as unknown too.
    return index >= 1 && index < HERO_ITEM_ROWS ? index : NO_HERO_KIND;
}

void HeroItemInventory::Clear() {
    std::memset(items, 0, sizeof items);
}

i32 HeroItemInventory::Add(i32 heroId, i32 item) {
    i32 weapon = 0;
    i32 mask = 0;
    if (!GetSpecialWeaponOfItem(item, &weapon, &mask)) return 0;
    const i32 kind = GetHeroKindIndex(heroId);
    i16* row = items[kind == NO_HERO_KIND ? 0 : kind];
    for (i32 i = 0; i < HERO_ITEM_ROW_SLOTS; ++i)
        if (row[i] == 0) {
            row[i] = static_cast<i16>(item);
            return 1;
        }
    return 0;
}

i32 HeroItemInventory::Count() const {
    i32 n = 0;
    for (const auto& row : items)
        for (i16 v : row) n += v != 0 ? 1 : 0;
    return n;
}
