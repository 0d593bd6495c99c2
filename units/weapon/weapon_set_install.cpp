// The units' weapon sets and the orders' calls into them.
#include "units/orders/move_orders.h"
#include "units/unit/hero_item_inventory.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/weapon/attacker.h"

namespace {
WeaponSet* Set_Of(Unit* unit) {
    return static_cast<WeaponSet*>(unit->GetAttacker());
}
}  // namespace

void Install_Weapon_Set() {
    Unit_Hooks.createAttacker = CreateWeaponSet;
    Move_Order_Hooks.selectWeapon = [](Unit* unit, i32 slot) {
        WeaponSet* set = Set_Of(unit);
        return set ? set->SelectWeapon(slot) : 0;
    };
    Unit_Death_Hooks.dropVisualWeapons = [](Unit* unit) {
        if (WeaponSet* set = Set_Of(unit)) set->DropVisualWeapons();
    };
    Move_Order_Hooks.setWeaponMode = [](Unit* unit, i32 mode) {
        if (WeaponSet* set = Set_Of(unit)) set->SetCurrentWeaponMode(mode);
    };
    // The team's hero items hand their special weapons to a new hero.
    Hero_Item_Hooks.addWeaponById = [](K2Object* unit, i32 weaponId, i32 chargeFlags) {
        return static_cast<Unit*>(unit)->AddWeaponById(weaponId, chargeFlags);
    };
}
