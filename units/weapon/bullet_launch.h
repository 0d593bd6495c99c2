// Launching a bullet without a weapon object: the interception structure's
// shot, the special unit kinds and the shot a reflecting unit sends back.
// Each makes the bullet, makes the calling unit its owner and gives it the
// move order 3000. A bullet that cannot be made is fatal (78123).
#pragma once

#include "platform/types.h"

class K2Object;

// From the start point toward the target point (no target object). The
// target comes before the bullet id.
i32 ShootBullet(K2Object* owner, u32 startXY, i32 startZ, u32 targetXY, i32 targetZ, i32 bulletId,
                i32 weaponId);
// At the owner's position, ordered to that same point: the bullet acts
// where it stands. The weapon's hit sound plays on the owner first, even
// when the bullet then cannot be made.
i32 PlaceWeapon(K2Object* owner, i32 bulletId, i32 weaponId);
// From the owner toward the target object, marked as a shot sent back so
// that it is never sent back again.
i32 PlaceWeaponAtTarget(K2Object* owner, i32 bulletId, i32 weaponId, K2Object* target);

// Points the unit code's launch hooks (the hit's shot sent back, the SDI
// structure's shot) at these functions.
void Install_Bullet_Launch();
