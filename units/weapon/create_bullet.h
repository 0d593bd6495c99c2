// Making a bullet from the units' code. The bullet family belongs to the
// effects library, which fills Bullet_Makers at start-up. A launcher makes
// the bullet, sets it up and gives it its move order 3000 last:
//   Create_Bullet; Set_Bullet_Owner (the owner then takes a reference for
//   it); K2Object::SetStatModifier, SetTargetObject (the weapon id),
//   SetHeading, Set_Bullet_Aimed, SetDamageScale as wanted; K2Object::AddCmd.
// Empty, no bullet is made (null) and the set-up calls do nothing.
#pragma once

#include "platform/types.h"

class K2Object;

struct BulletMakers {
    K2Object* (*create)(i32 id, u32 xy, i32 z, u32 chargeFlags) = nullptr;
    void (*setOwner)(K2Object* bullet, K2Object* owner) = nullptr;
    void (*setAimed)(K2Object* bullet, i32 aimed) = nullptr;
    void (*setReflected)(K2Object* bullet) = nullptr;
};
extern BulletMakers Bullet_Makers;

// A new bullet of the definition id placed at the point, with the charge
// flags; null when it cannot be made or placed.
K2Object* Create_Bullet(i32 id, u32 xy, i32 z, u32 chargeFlags);
// The bullet's owner becomes the unit and its team the unit's team. The
// caller gives the owner's reference (K2Object::AddRef on the owner); the
// bullet hands it back when it is destroyed.
void Set_Bullet_Owner(K2Object* bullet, K2Object* owner);
// 1: the bullet chases and hits the object its order's actor names.
void Set_Bullet_Aimed(K2Object* bullet, i32 aimed);
// Marks a shot sent back at its shooter, which is never sent back again.
void Set_Bullet_Reflected(K2Object* bullet);
