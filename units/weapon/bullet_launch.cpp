/*
 * Makes bullets for callers that have no weapon object. Three launchers share one path: create the
 * bullet, stop fatally if there is none, then set the owner, the owner's reference and the weapon
 * id, and give the move order last. They differ in the start point, the target and what is set
 * before that order. Two of them are reached through hooks, which stay unconnected until the
 * install function has run.
 */
#include "units/weapon/bullet_launch.h"

#include <cmath>

#include "core/defs/definitions.h"
#include "core/math/game_trig.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "units/unit/sdi_unit.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/create_bullet.h"

namespace {
constexpr i32 BULLET_ORDER = 3000;
constexpr u32 REF_LAUNCH_OWNER = 99995215;
constexpr double HALF_PI_D = 1.57079632679489661923;

// Passes the bullet through, so a creation call can be wrapped in place; the launcher name serves
// only the error text.
K2Object* Made_Or_Fatal(K2Object* bullet, const char* launcher) {
    if (!bullet) Report_System_Error(78123, "Create_Bullet ERROR in %s", launcher);
    return bullet;
}

// The owner, its team and its reference for the bullet, the weapon id, and
// the order given last: the bullet starts when it takes it.
void Set_Up_And_Order(K2Object* bullet, K2Object* owner, i32 weaponId, i32 actor, u32 xy, i32 z) {
    Set_Bullet_Owner(bullet, owner);
    // The reference is filed on the owner under the bullet's id.
    owner->AddRef(bullet->ID(), REF_LAUNCH_OWNER);
    bullet->SetTargetObject(weaponId);
    Cmd order{};
    order.code = BULLET_ORDER;
    order.unit = actor;
    order.x = Packed_X(xy);
    order.y = Packed_Y(xy);
    order.z = static_cast<i16>(z);
    bullet->AddCmd(&order);
}

u32 Position_Of(K2Object* o, i32* z) {
    // The position is read as 16-bit values and widened: x and y go back packed in one word, z
    // through the pointer.
    i16 p[3] = {0, 0, 0};
    o->GetPosition(p);
    *z = p[2];
    return Pack_XY(p[0], p[1]);
}

// The SDI structure fires from where it stands.
void Shoot_From_Unit(K2Object* owner, i32 x, i32 y, i32 z, i32 bulletId, i32 weaponId) {
    i32 ownerZ = 0;
    const u32 from = Position_Of(owner, &ownerZ);
    ShootBullet(owner, from, ownerZ, Pack_XY(x, y), z, bulletId, weaponId);
}
}  // namespace

i32 ShootBullet(K2Object* owner, u32 startXY, i32 startZ, u32 targetXY, i32 targetZ, i32 bulletId,
                i32 weaponId) {
    K2Object* b = Made_Or_Fatal(Create_Bullet(bulletId, startXY, startZ, 0), "ShootBullet");
    Set_Up_And_Order(b, owner, weaponId, 0, targetXY, targetZ);
    return 1;
}

i32 PlaceWeapon(K2Object* owner, i32 bulletId, i32 weaponId) {
    i32 z = 0;
    const u32 xy = Position_Of(owner, &z);
    K2Object* b = Create_Bullet(bulletId, xy, z, 0);
    // A weapon id without a definition only loses the sound; the bullet is still set up with that
    // id.
    ObjectDef* weapon = Find_Definition(weaponId);
    if (weapon && Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(weapon->GetParamAZ(), owner);
    Made_Or_Fatal(b, "PlaceWeapon");
    Set_Up_And_Order(b, owner, weaponId, 0, xy, z);
    return 1;
}

i32 PlaceWeaponAtTarget(K2Object* owner, i32 bulletId, i32 weaponId, K2Object* target) {
    i32 z = 0;
    const u32 xy = Position_Of(owner, &z);
    K2Object* b = Made_Or_Fatal(Create_Bullet(bulletId, xy, z, 0), "PlaceWeapon");
    // The mark and the heading must be in place before the order below, because the order starts
    // the bullet.
    Set_Bullet_Reflected(b);
    i32 targetZ = 0;
    const u32 to = Position_Of(target, &targetZ);
    const double dy = Packed_Y(to) - Packed_Y(xy);
    const double dx = Packed_X(to) - Packed_X(xy);
    // Headings lie a quarter turn behind the bearing: a target straight along +x has bearing 0 and
    // gives heading -1.5708, one along +y gives 0.
    b->SetHeading(static_cast<float>(Game_Atan2(dy, dx) - HALF_PI_D));
    // This launcher alone names an actor, the target's instance index; the others pass 0 and order
    // the bullet to a bare point.
    Set_Up_And_Order(b, owner, weaponId, target->InstanceIndex(), to, targetZ);
    return 1;
}

void Install_Bullet_Launch() {
    Unit_Hit_Hooks.placeWeaponAtTarget = PlaceWeaponAtTarget;
    SDI_Unit_Hooks.shootBullet = Shoot_From_Unit;
}
