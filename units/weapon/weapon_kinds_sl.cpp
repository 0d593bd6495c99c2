/*
 * Saves and loads the weapon kinds through one template, which handles the base weapon's body
 * before the kind's own fields. Each kind's SL passes its own failure codes and texts, and its
 * DoSL handles only the fields it adds. Changing the order or size of a field changes the stream's
 * layout.
 */
#include <cmath>

#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/weapon/weapon_kinds.h"

namespace {

// The fatal reports of one kind's save and load.
struct KindFailure {
    i32 weaponCode;
    const char* weaponText;
    i32 ownCode;
    const char* ownText;
};

const KindFailure TANK_TURRET{89123, "TankTurret::SL ERROR0[%d]", 89124,
                              "TankTurret::SL ERROR1[%d]"};
const KindFailure TURRET_WEAPON{91838, "TurretWeapon::SL ERROR0[%d]", 91835,
                                "TurretWeapon::SL ERROR1[%d]"};
const KindFailure LAY_MINE{92134, "LayMine::SL ERROR0[%d]", 2392134, "LayMine::SL ERROR1[%d]"};
const KindFailure SDI_LOCK{8909123, "SDILockWeapon::SL ERROR0", 8959123,
                           "SDILockWeapon::SL ERROR1"};

// Relies on Report_System_Error not returning, since no value follows it. A bad value read from a
// working stream ends there, for example a lockDone of 2.
i32 Failed(SaveLoadManager* s, i32 code, const char* text, i32 id) {
    if (s->Error() != SL_ERROR_NONE) return 0;
    Report_System_Error(code, text, id);
}

// The weapon's body, then the kind's own fields.
template <class Kind>
i32 SL_Kind(Kind* w, SaveLoadManager* s, const KindFailure& f) {
    // The qualified name skips virtual dispatch; a plain call would run the kind's own DoSL twice
    // and leave out the base body.
    if (!w->Weapon::DoSL(s)) return Failed(s, f.weaponCode, f.weaponText, w->ID());
    if (!w->DoSL(s)) return Failed(s, f.ownCode, f.ownText, w->ID());
    return 1;
}

i32 SL_Angle(SaveLoadManager* s, float* angle) {
    // An infinite or NaN angle counts as a failure, because it would spoil each later turn
    // computed from it.
    return s->SL4(angle) && std::isfinite(*angle);
}

}  // namespace

i32 TankTurret::DoSL(SaveLoadManager* s) {
    return SL_Angle(s, &turretAngle);
}

i32 TankTurret::SL(SaveLoadManager* s) {
    return SL_Kind(this, s, TANK_TURRET);
}

i32 TurretWeapon::DoSL(SaveLoadManager* s) {
    return SL_Angle(s, &turretAngle);
}

i32 TurretWeapon::SL(SaveLoadManager* s) {
    return SL_Kind(this, s, TURRET_WEAPON);
}

i32 LayMine::SL(SaveLoadManager* s) {
    return SL_Kind(this, s, LAY_MINE);
}

i32 SDILockWeapon::DoSL(SaveLoadManager* s) {
    return s->SL4(&lockEndTick) && s->SL1(&lockDone) && lockDone <= 1;
}

i32 SDILockWeapon::SL(SaveLoadManager* s) {
    return SL_Kind(this, s, SDI_LOCK);
}
