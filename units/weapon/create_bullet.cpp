/*
 * Forwards each call through a table of function pointers, so this code needs no link to the
 * bullet implementation. Each pointer is tested separately, so a partly filled table works for the
 * entries it has.
 */
#include "units/weapon/create_bullet.h"

BulletMakers Bullet_Makers;

K2Object* Create_Bullet(i32 id, u32 xy, i32 z, u32 chargeFlags) {
    return Bullet_Makers.create ? Bullet_Makers.create(id, xy, z, chargeFlags) : nullptr;
}

void Set_Bullet_Owner(K2Object* bullet, K2Object* owner) {
    if (Bullet_Makers.setOwner) Bullet_Makers.setOwner(bullet, owner);
}

void Set_Bullet_Aimed(K2Object* bullet, i32 aimed) {
    if (Bullet_Makers.setAimed) Bullet_Makers.setAimed(bullet, aimed);
}

void Set_Bullet_Reflected(K2Object* bullet) {
    if (Bullet_Makers.setReflected) Bullet_Makers.setReflected(bullet);
}
