#include "units/weapon/special_weapons.h"

#include "units/unit/hero_item_inventory.h"

namespace {

struct SpecialWeaponRow {
    i32 item;
    i32 weaponId;
    i32 flags;
};

constexpr SpecialWeaponRow SPECIAL_WEAPONS[SPECIAL_WEAPON_COUNT] = {
    {6, 2009, 0xd030}, {3, 2012, 0x21504}, {1, 2030, 0x2001},
    {4, 2055, 0x4080}, {5, 2067, 0x14008}, {2, 2073, 0x2042},
};

}  // namespace

i32 Special_Weapon_Of_Item(i32 item, i32* weaponId, i32* flags) {
    *weaponId = 0;
    *flags = 0;
    for (const SpecialWeaponRow& r : SPECIAL_WEAPONS)
        if (r.item == item) {
            *weaponId = r.weaponId;
            *flags = r.flags;
            return 1;
        }
    return 0;
}

i32 GetItemOfSpecialWeapon(i32 weaponId, i32 flags) {
    for (const SpecialWeaponRow& r : SPECIAL_WEAPONS)
        if (r.weaponId == weaponId && r.flags == flags) return r.item;
    return 0;
}

void Install_Special_Weapons() {
    Hero_Item_Hooks.specialWeaponOfItem = Special_Weapon_Of_Item;
}
