// Weapons joining a unit's set after its creation, the pick-up and drop of
// weapons lying on the map, and the hero item slots they take.
#include <string>

#include "units/unit/hero_item_inventory.h"
#include "units/unit/unit.h"
#include "units/unit/unit_ops_hooks.h"
#include "units/weapon/create_weapon.h"
#include "units/weapon/weapon.h"
#include "world/map/msg_table.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 TEXT_CHARGED_WEAPON = 28227;
constexpr std::size_t MESSAGE_LINE_MAX = 256;

// The text comes from the data files: the name goes in at its first "%s"
// by plain string work, and no other part of it is ever read as a format.
void Show_Charged_Weapon(i32 team, i32 weaponId) {
    const UnitOpsHooks& h = Unit_Ops_Hooks;
    const char* text = h.getErrorMsg ? h.getErrorMsg(TEXT_CHARGED_WEAPON) : nullptr;
    if (!text || !Map_Message_Hooks.showMessageText) return;
    const char* name =
        Hero_Item_Hooks.specialWeaponName ? Hero_Item_Hooks.specialWeaponName(weaponId) : nullptr;
    std::string line = text;
    if (const std::size_t at = line.find("%s"); at != std::string::npos)
        line.replace(at, 2, name ? name : "");
    if (line.size() > MESSAGE_LINE_MAX) line.resize(MESSAGE_LINE_MAX);
    Map_Message_Hooks.showMessageText(line.c_str(), team);
}

}  // namespace

i32 Unit::HasFreeItemSlot() const {
    for (const HeroItem& h : heroItems)
        if (h.count == 0) return 1;
    return 0;
}

i32 Unit::CanPickupWeapon() {
    const bool hero = IsHero() != 0;
    if ((hero && !HasFreeItemSlot()) || !attacker) return 0;
    return attacker->CanPickup(hero) ? 1 : 0;
}

i32 Unit::HasUsableWeapon() {
    return attacker && attacker->CanDrop(IsHero() != 0) ? 1 : 0;
}

i32 Unit::AddWeaponById(i32 weaponId, i32 chargeFlags) {
    if (!attacker) return 0;
    Weapon* weapon = Create_Weapon(weaponId);
    if (!weapon) return 0;
    weapon->SetChargeFlags(chargeFlags);
    if (AddWeaponObject(weapon)) return 1;
    delete weapon;
    return 0;
}

i32 Unit::AddWeaponObject(Weapon* weapon) {
    if (!attacker || !attacker->AddWeapon(weapon)) return 0;
    if (IsHero() && weapon->IsWeapon())
        AddItemObject(weapon->InstanceIndex());
    else
        AddItemCount(weapon->ID(), 1);
    return 1;
}

i32 Unit::PickupWeapon(Weapon* weapon) {
    if (!CanPickupWeapon() || !attacker || !weapon) return 0;
    const bool hero = IsHero() != 0;
    K2Object* before = attacker->GetWeapon(0);
    if (!attacker->Pickup(this, weapon, hero)) return 0;
    if (hero && before) AddItemObject(before->InstanceIndex());
    if (team == Local_Team() && weapon->GetChargeFlags()) Show_Charged_Weapon(team, weapon->ID());
    return 1;
}

i32 Unit::DropWeapon() {
    if (!HasUsableWeapon() || !attacker) return 0;
    const bool hero = IsHero() != 0;
    if (!attacker->Drop(hero)) return 0;
    if (!hero) return 1;
    if (K2Object* now = attacker->GetWeapon(0)) RemoveItemObject(now->InstanceIndex());
    return 1;
}
