/*
 * Keeps a structure in its team's SDI registry while it stands and carries out its strike on a
 * marked position. Placing and building register it only after the base step succeeds; destruction
 * takes it out before the base teardown, and a change of team moves its entry. Install_SDI_Unit
 * must run before the factories can make this class.
 */
#include "units/unit/sdi_unit.h"

#include "core/defs/object_def.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"
#include "world/registry/destealth_units.h"
#include "world/registry/sdi_registry.h"

SDIUnitHooks SDI_Unit_Hooks;

i32 SDIUnit::Place(u32 xy, i32 z) {
    if (!Unit::Place(xy, z)) return 0;
    RegisterSDI(this);
    return 1;
}

i32 SDIUnit::Destroy() {
    RemoveSDI(this);
    return Unit::Destroy();
}

i32 SDIUnit::ProcessBuild(u32 xy, i32 z, i32 strict, i32 flag) {
    if (!Unit::ProcessBuild(xy, z, strict, flag)) return 0;
    RegisterSDI(this);
    return 1;
}

void SDIUnit::Team_Changed(i32 from) {
    SDI_ChangeTeam(this, from);
}

i32 SDIUnit::CmdWhereAttack() {
    K2Object* weapon = attacker ? attacker->GetWeapon(0) : nullptr;
    ObjectDef* weaponDef = weapon ? weapon->GetDefinition() : nullptr;
    if (weaponDef && SDI_Unit_Hooks.shootBullet)
        SDI_Unit_Hooks.shootBullet(this, currentOrder.x, currentOrder.y, currentOrder.z,
                                   weaponDef->GetBulletId(), weaponDef->GetID());
    // The mana is spent even when no launch hook is set. Without a weapon definition the change is
    // 0, and the order still ends.
    ChangeMP(weaponDef ? -weaponDef->GetManaCost() : 0, 0);
    orderPhase = 0;
    SDI_ClearLock(this);
    EndOrder();
    return 1;
}

void Install_SDI_Unit() {
    Unit_Class_Makers[CLASS_SDI_UNIT] = {[](u16 id) -> Unit* { return new SDIUnit(id); },
                                         []() -> Unit* { return new SDIUnit(); }};
    Unit_Hooks.addDeStealthUnit = AddDeStealthUnit;
}
