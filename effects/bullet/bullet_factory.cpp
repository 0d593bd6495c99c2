/*
 * Turns a definition id into a bullet object in two lookups, id to class and class to constructor,
 * each falling back to a plain Bullet. New_Bullet builds a bullet for play, starts its launch
 * effect and places it, while MakeBullet builds an empty one for a load to fill. Install_Bullets
 * hands both out as function pointers, together with setters that take any K2Object and check its
 * kind first.
 */
#include "effects/bullet/bullet_factory.h"

#include "core/sched/job_registry.h"
#include "core/tables/sfx_tables.h"
#include "effects/bullet/bullet.h"
#include "effects/spells/spell_install.h"
#include "engine/base/game_services.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/create_bullet.h"

// An entry left null makes both factories build a plain Bullet, so a class has to fill its entry
// before its first bullet is made or loaded.
BulletClassMaker Bullet_Class_Makers[BULLET_CLASS_COUNT];

namespace {
constexpr i32 FACTORY_START_ACTION = 2;
constexpr i32 LAUNCH_EFFECT_COLUMN = 0;

struct ClassRow {
    i32 id;
    BulletClass cls;
};
// Searched from the top for an exact id: 3209 gives BULLET_CLASS_MULTI_LIGHTNING, while 3208 has
// no row and ends as BULLET_CLASS_PLAIN.
constexpr ClassRow CLASS_ROWS[] = {
    {3037, BULLET_CLASS_HOLY_LIGHT},
    {3051, BULLET_CLASS_LIGHTNING},
    {3080, BULLET_CLASS_MINE},
    {3122, BULLET_CLASS_MULTI_LIGHTNING},
    {3209, BULLET_CLASS_MULTI_LIGHTNING},
    {3212, BULLET_CLASS_MULTI_LIGHTNING},
    {3218, BULLET_CLASS_MULTI_LIGHTNING},
    {3228, BULLET_CLASS_MULTI_LIGHTNING},
    {3230, BULLET_CLASS_MULTI_LIGHTNING},
    {3256, BULLET_CLASS_MULTI_LIGHTNING},
    {3201, BULLET_CLASS_CURSE},
    {3207, BULLET_CLASS_HOLY_SWORD},
    {3242, BULLET_CLASS_HOLY_SWORD},
    {3267, BULLET_CLASS_HOLY_SWORD},
    {3602, BULLET_CLASS_HOLY_SWORD},
    {3708, BULLET_CLASS_HOLY_SWORD},
    {3210, BULLET_CLASS_ZIG_ZAG},
    {3261, BULLET_CLASS_LOCUST},
    {3751, BULLET_CLASS_LOCUST},
    {3306, BULLET_CLASS_ANTHRAX_GAS},
    {3315, BULLET_CLASS_MIST_BREATH},
    {3321, BULLET_CLASS_SPIDER_WEB},
    {3402, BULLET_CLASS_MAGIC_DRAIN_HP},
    {3515, BULLET_CLASS_FIRE_BREATH},
};

Bullet* Make_Of_Class(u16 id) {
    const BulletClassMaker& m = Bullet_Class_Makers[Bullet_Class_Of(id)];
    return m.make ? m.make(id) : new Bullet(id);
}

// Gives null for a null or non-bullet object, which turns the setters below into no-ops instead of
// bad casts.
Bullet* As_Bullet(K2Object* o) {
    return o && o->IsBullet() ? static_cast<Bullet*>(o) : nullptr;
}

void Set_Owner(K2Object* bullet, K2Object* owner) {
    if (Bullet* b = As_Bullet(bullet)) b->SetOwnerUnit(owner);
}

void Set_Aimed(K2Object* bullet, i32 aimed) {
    if (Bullet* b = As_Bullet(bullet)) b->SetAimedAtObject(aimed);
}

void Set_Reflected(K2Object* bullet) {
    if (Bullet* b = As_Bullet(bullet)) b->MarkReflected();
}
}  // namespace

BulletClass Bullet_Class_Of(i32 id) {
    for (const ClassRow& row : CLASS_ROWS)
        if (row.id == id) return row.cls;
    return BULLET_CLASS_PLAIN;
}

K2Object* New_Bullet(i32 id, u32 xy, i32 z, u32 chargeFlags) {
    // The range is checked before the cast to u16, which would wrap: 68573 would become 3037 and
    // build a holy light.
    if (id < 0 || id > 0xFFFF)
        Report_System_Error(12000, "Load_Definition ERROR in Bullet::Bullet(%d)\n", id);
    Bullet* b = Make_Of_Class(static_cast<u16>(id));
    if (!b) Report_System_Error(12001, "new Bullet(%d) ERROR in Create_Bullet\n", id);
    const SFXDef* launch = GetSFXDefById(id, LAUNCH_EFFECT_COLUMN);
    if (launch && Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(launch, b);
    b->SetAction(FACTORY_START_ACTION);
    if (!b->Place(xy, z)) {
        delete b;
        return nullptr;
    }
    // Stored only after Place has succeeded, so placement runs without them.
    b->SetChargeFlags(static_cast<i32>(chargeFlags));
    return b;
}

// The id only picks the class and is not handed to the object; SL_Bullet_Block later finds the
// definition from the id the bullet holds by then.
K2Object* MakeBullet(u16 id) {
    const BulletClassMaker& m = Bullet_Class_Makers[Bullet_Class_Of(id)];
    Bullet* b = m.makeEmpty ? m.makeEmpty() : new Bullet();
    if (!b) Report_System_Error(4328746, "MakeBullet ERROR[%d]\n", id);
    return b;
}

void Install_Bullets() {
    K2Object_Factories.MakeBullet = MakeBullet;
    Bullet_Makers.create = New_Bullet;
    Bullet_Makers.setOwner = Set_Owner;
    Bullet_Makers.setAimed = Set_Aimed;
    Bullet_Makers.setReflected = Set_Reflected;
    Register_Job(JOB_BULLET_STEP, Bullet_Step_Job);
    Register_Job(JOB_BULLET_ARRIVE_INSTANT, Bullet::ArriveInstant);
    Register_Job(JOB_CALL_PROCESS, Call_Process_Job);
    Install_Bullet_Ref_Counter();
    Install_Spells();
}
