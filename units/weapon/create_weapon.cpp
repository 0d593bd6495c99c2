/*
 * Picks the weapon class for a definition id and returns a new object of it. The tests run from
 * the most specific to the most general: single ids, the turret list, then the definition's kind,
 * with the plain weapon as the fallback.
 */
#include "units/weapon/create_weapon.h"

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "engine/base/game_services.h"
#include "units/unit/unit_consts.h"
#include "units/weapon/visual_weapon.h"
#include "units/weapon/weapon_internal.h"
#include "units/weapon/weapon_kinds.h"

namespace {
constexpr i32 WEAPON_LAY_MINE = 2080;
constexpr i32 KIND_TURRET_MOUNTED = 1;
constexpr i32 KIND_MAP_FIRST = 2;
constexpr i32 KIND_MAP_LAST = 4;
constexpr i32 WEAPON_CROSS = 2267;
constexpr i32 TURRET_WEAPONS[] = {2917, 2926, 2931, 2939, 2945, 2946};

bool Is_Turret_Weapon(i32 id) {
    for (i32 t : TURRET_WEAPONS)
        if (t == id) return true;
    return false;
}
}  // namespace

Weapon* Create_Weapon(i32 id) {
    ObjectDef* def = Find_Definition(id);
    if (!def) Report_System_Error(875218234, "Load_Definition ERROR(%d) in Create_Weapon", id);
    // The id tests must stay ahead of the kind tests: 2917 becomes a TurretWeapon whatever kind
    // its definition has.
    if (id == WEAPON_LAY_MINE) return new LayMine(id);
    if (id == weapon_detail::WEAPON_SDI_LOCK) return new SDILockWeapon(id);
    if (Is_Turret_Weapon(id)) return new TurretWeapon(id);
    if (id == WEAPON_CROSS) return new CrossWeapon(id);
    const i32 kind = def->GetWeaponKind();
    if (kind >= KIND_MAP_FIRST && kind <= KIND_MAP_LAST) return new VisualWeapon(id);
    // The scatter weapon is kept out of the turret class even with kind 1, and falls through to
    // the plain weapon.
    if (def->GetWeaponKind() == KIND_TURRET_MOUNTED && id != WEAPON_SCATTER)
        return new TankTurret(id);
    return new Weapon(id);
}
