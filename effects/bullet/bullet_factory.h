// Which class a bullet definition id is built as, and the factories of the
// bullet family: a new bullet placed at its start, and an empty one for a
// saved game to fill.
#pragma once

#include "platform/types.h"

class Bullet;
class K2Object;

enum BulletClass : i32 {
    BULLET_CLASS_PLAIN,
    BULLET_CLASS_HOLY_LIGHT,
    BULLET_CLASS_LIGHTNING,
    BULLET_CLASS_MINE,
    BULLET_CLASS_MULTI_LIGHTNING,
    BULLET_CLASS_CURSE,
    BULLET_CLASS_HOLY_SWORD,
    BULLET_CLASS_ZIG_ZAG,
    BULLET_CLASS_LOCUST,
    BULLET_CLASS_ANTHRAX_GAS,
    BULLET_CLASS_MIST_BREATH,
    BULLET_CLASS_SPIDER_WEB,
    BULLET_CLASS_MAGIC_DRAIN_HP,
    BULLET_CLASS_FIRE_BREATH,
    BULLET_CLASS_COUNT
};

BulletClass Bullet_Class_Of(i32 id);

// The spell classes put their constructors here; a class without one is
// built as a plain Bullet. make builds a new bullet of the id; makeEmpty an
// empty one for loading. Both give null when memory runs out.
struct BulletClassMaker {
    Bullet* (*make)(u16 id) = nullptr;
    Bullet* (*makeEmpty)() = nullptr;
};
extern BulletClassMaker Bullet_Class_Makers[BULLET_CLASS_COUNT];

// A new bullet of the id's class at the point with the charge flags, its
// launch effect started and action 2 set; null (the bullet deleted) when
// it cannot be placed. Running out of memory is fatal.
K2Object* New_Bullet(i32 id, u32 xy, i32 z, u32 chargeFlags);
// The empty bullet of the id's class for loading; running out of memory
// is fatal.
K2Object* MakeBullet(u16 id);

// Fills the bullet seams of the lower libraries (the makers of the units'
// launchers, the saved-game factory) and registers the family's jobs.
void Install_Bullets();
