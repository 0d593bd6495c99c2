/*
 * Answers lookups between hero items, weapon ids, flag words, names and icons from one constant
 * table. Lookups by item serve the item stores, those by weapon id the names and the panel. Texts
 * and hero definitions are fetched on each call and not kept. The install function connects the
 * lookups, and the glow image's load and free, to the hooks through which other code calls them.
 */
#include "units/weapon/special_weapons.h"

#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "units/unit/hero_item_inventory.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/unit_ops_hooks.h"
#include "units/weapon/glow_image.h"

namespace {

// One weapon's data; nameText is a message id, not the text itself.
struct SpecialWeaponRow {
    i32 item;
    i32 weaponId;
    i32 flags;
    i32 nameText;
    i32 chargedIcon;
};

// The rows are not in item order, so the item must be searched for and never used as an index:
// item 3 is the second row.
constexpr SpecialWeaponRow SPECIAL_WEAPONS[SPECIAL_WEAPON_COUNT] = {
    {6, 2009, 0xd030, 28228, 1114}, {3, 2012, 0x21504, 28229, 1115}, {1, 2030, 0x2001, 28230, 1116},
    {4, 2055, 0x4080, 28231, 1117}, {5, 2067, 0x14008, 28232, 1118}, {2, 2073, 0x2042, 28233, 1119},
};

// The name of the hero kind index 0, which stands for no hero.
constexpr i32 TEXT_NO_HERO = 28235;

// The row returned points into the constant table, so it stays valid and must not be freed.
const SpecialWeaponRow* Row_Of_Weapon(i32 weaponId) {
    for (const SpecialWeaponRow& r : SPECIAL_WEAPONS)
        if (r.weaponId == weaponId) return &r;
    return nullptr;
}

// A missing text reads as an empty one.
const char* Message_Text(i32 id) {
    const char* text = Unit_Ops_Hooks.getErrorMsg ? Unit_Ops_Hooks.getErrorMsg(id) : nullptr;
    return text ? text : "";
}

}  // namespace

i32 Special_Weapon_Of_Item(i32 item, i32* weaponId, i32* flags) {
    *weaponId = 0;
    *flags = 0;
    // Both outputs were cleared above, so a caller that ignores the result still reads zeros for
    // an unknown item.
    for (const SpecialWeaponRow& r : SPECIAL_WEAPONS)
        if (r.item == item) {
            *weaponId = r.weaponId;
            *flags = r.flags;
            return 1;
        }
    return 0;
}

// The flag word must match as a whole: weapon 2009 with 0xd030 gives item 6, with any other flags
// 0.
i32 GetItemOfSpecialWeapon(i32 weaponId, i32 flags) {
    for (const SpecialWeaponRow& r : SPECIAL_WEAPONS)
        if (r.weaponId == weaponId && r.flags == flags) return r.item;
    return 0;
}

const char* GetSpecialWeaponName(i32 weaponId) {
    const SpecialWeaponRow* r = Row_Of_Weapon(weaponId);
    return r ? Message_Text(r->nameText) : "Unknown Weapon";
}

const char* GetHeroNameByKind(i32 index) {
    if (index == 0) return Message_Text(TEXT_NO_HERO);
    // An id of 0 means the index names no hero kind; it is not looked up, and the name ends up
    // empty.
    const i32 id = GetHeroIdByKindIndex(index);
    const ObjectDef* def = id != 0 ? Find_Definition(id) : nullptr;
    const char* name = def ? def->GetName() : nullptr;
    return name ? name : "";
}

i32 GetHeroItemIcon(i32 weaponId, K2Object* weapon) {
    const SpecialWeaponRow* r = Row_Of_Weapon(weaponId);
    // The charged icon needs a weapon object, non-zero charge flags and a table row: a charged
    // 2009 shows 1114, an uncharged one its definition's icon.
    if (weapon && weapon->GetChargeFlags() != 0 && r) return r->chargedIcon;
    const ObjectDef* def = Find_Definition(weaponId);
    return def ? def->GetParamBI() : 0;
}

// Until this has run, these hooks do not lead to this table or to the glow image.
void Install_Special_Weapons() {
    Hero_Item_Hooks.specialWeaponOfItem = Special_Weapon_Of_Item;
    Hero_Item_Hooks.specialWeaponName = GetSpecialWeaponName;
    Hero_Item_Hooks.heroNameByKind = GetHeroNameByKind;
    Data_Load_Hooks.loadGlowImage = Load_Glow_Image;
    Data_Load_Hooks.freeGlowImage = Free_Glow_Image;
}
