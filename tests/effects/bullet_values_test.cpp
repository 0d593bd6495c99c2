// What a bullet tells the impact and the hit about itself (radius, damage,
// charge flags, speed), and how it is made: the class table, a new bullet
// at its start, an empty one for loading.
#include "core/instance/instance_table.h"
#include "tests/effects/bullet_fixture.h"

namespace bullet_test {
namespace {

using BulletValues = BulletEnv;

TEST_F(BulletValues, ChargeFlagsNarrowTheImpactRadius) {
    const struct {
        u32 flags;
        i32 radius;
    } cases[] = {{0, 40}, {0x8000, 20}, {0x10000, 30}, {0x18000, 20}, {0x4, 40}};
    Target owner(FOOT, 100, 100, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        K2Object* b = Create_Bullet(BLAST, Pack_XY(100, 100), 0, c.flags);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetSplashRadius(), c.radius);
        EXPECT_EQ(b->GetChargeFlags(), static_cast<i32>(c.flags));
        b->RemoveIfInserted();
        delete b;
    }
}

TEST_F(BulletValues, ChargeFlagsAreSetTestedAndClearedByBits) {
    K2Object* b = Create_Bullet(ARROW, Pack_XY(100, 100), 0, 0x1);
    b->SetChargeFlags(0x8);
    EXPECT_EQ(b->GetChargeFlags(), 0x9);
    EXPECT_EQ(b->TestChargeFlags(0x9), 1);
    EXPECT_EQ(b->TestChargeFlags(0xB), 0);
    b->ClearChargeFlags(0x1);
    EXPECT_EQ(b->GetChargeFlags(), 0x8);
    b->RemoveIfInserted();
    delete b;
}

// The definition's damage is per 30 ticks: a weapon firing every n ticks
// scales it to n / 30 of that, truncated.
TEST_F(BulletValues, DamageScaleTurnsDamagePer30TicksIntoDamagePerShot) {
    const struct {
        i32 ticks;  // 0: not scaled
        i32 ground;
        i32 air;
    } cases[] = {{0, ARROW_GROUND, ARROW_AIR}, {30, 25, 11}, {15, 12, 5}, {60, 50, 22}, {1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        K2Object* b = Create_Bullet(ARROW, Pack_XY(100, 100), 0, 0);
        if (c.ticks) b->SetDamageScale(c.ticks);
        EXPECT_EQ(b->GetGroundDamage(), c.ground);
        EXPECT_EQ(b->GetAirDamage(), c.air);
        b->RemoveIfInserted();
        delete b;
    }
}

TEST_F(BulletValues, SpeedIsTheDefinitionsTimesTheMultiplier) {
    K2Object* b = Create_Bullet(ARROW, Pack_XY(100, 100), 0, 0);
    EXPECT_EQ(b->GetSpeed(), 300.0f);
    b->SetStatMultiplier(1.5f);
    EXPECT_EQ(b->GetSpeed(), 450.0f);
    b->RemoveIfInserted();
    delete b;
}

// A flying bullet is placed with its action-2 shape and its launch effect;
// a movement-less one has neither motion nor mover and stays off the map.
TEST_F(BulletValues, NewBulletStartsPlacedWithItsLaunchEffect) {
    char launchRow = 0;
    static const SFXDef* started = nullptr;
    SFXKeyedRow rows[] = {{ARROW, {reinterpret_cast<const SFXDef*>(&launchRow), nullptr}},
                          {0, {nullptr, nullptr}}};
    SFX_Tables.keyed[4] = rows;
    Unit_Place_Hooks.createSFX = [](const SFXDef* e, K2Object*) { started = e; };
    K2Object* b = Create_Bullet(ARROW, Pack_XY(120, 80), 7, 0);
    SFX_Tables.keyed[4] = nullptr;
    EXPECT_EQ(started, reinterpret_cast<const SFXDef*>(&launchRow));
    i16 p[3];
    b->GetPosition(p);
    EXPECT_EQ(p[0], 120);
    EXPECT_EQ(p[1], 80);
    EXPECT_EQ(p[2], 7);
    EXPECT_EQ(b->IsInserted(), 1);
    EXPECT_EQ(b->GetSubKind(), 2);
    EXPECT_EQ(b->IsBullet(), 1);
    EXPECT_EQ(b->GetMajorType(), MAJOR_BULLET);
    EXPECT_EQ(Index2Ptr(b->InstanceIndex()), b);
    EXPECT_NE(b->GetMover(), nullptr);
    b->RemoveIfInserted();
    delete b;

    K2Object* still = Create_Bullet(STAB, Pack_XY(120, 80), 0, 0);
    EXPECT_EQ(still->GetMover(), nullptr);
    EXPECT_EQ(still->GetShape(), nullptr);
    EXPECT_EQ(still->IsInserted(), 0);
    delete still;
    EXPECT_EQ(Live_Bullets(), 0);
}

TEST_F(BulletValues, MissingDefinitionIsFatal) {
    EXPECT_EQ(Fatal_Of([] { Create_Bullet(3099, Pack_XY(10, 10), 0, 0); }).code, 12000);
}

TEST_F(BulletValues, ClassTableNamesTheSpellClasses) {
    const struct {
        i32 id;
        BulletClass cls;
    } cases[] = {{3037, BULLET_CLASS_HOLY_LIGHT},     {3051, BULLET_CLASS_LIGHTNING},
                 {3080, BULLET_CLASS_MINE},           {3256, BULLET_CLASS_MULTI_LIGHTNING},
                 {3201, BULLET_CLASS_CURSE},          {3708, BULLET_CLASS_HOLY_SWORD},
                 {3210, BULLET_CLASS_ZIG_ZAG},        {3751, BULLET_CLASS_LOCUST},
                 {3306, BULLET_CLASS_ANTHRAX_GAS},    {3315, BULLET_CLASS_MIST_BREATH},
                 {3321, BULLET_CLASS_SPIDER_WEB},     {3402, BULLET_CLASS_MAGIC_DRAIN_HP},
                 {3515, BULLET_CLASS_FIRE_BREATH},    {3010, BULLET_CLASS_PLAIN},
                 {3209, BULLET_CLASS_MULTI_LIGHTNING}};
    for (const auto& c : cases) EXPECT_EQ(Bullet_Class_Of(c.id), c.cls) << c.id;
}

// A spell class that has put its constructors in the table is built for
// its ids, new and for loading; the others stay plain bullets.
class Curse : public Bullet {
  public:
    using Bullet::Bullet;
    i32 GetVariant() override { return 77; }
};

TEST_F(BulletValues, SpellClassMakersBuildTheirIds) {
    Define_Bullet(3201, "ARW", 0, 0);
    Bullet_Class_Makers[BULLET_CLASS_CURSE] = {[](u16 id) -> Bullet* { return new Curse(id); },
                                               []() -> Bullet* { return new Curse(); }};
    K2Object* curse = Create_Bullet(3201, Pack_XY(10, 10), 0, 0);
    K2Object* plain = Create_Bullet(ARROW, Pack_XY(10, 10), 0, 0);
    K2Object* empty = CreateK2Object(3201, MAJOR_BULLET);
    K2Object* emptyPlain = CreateK2Object(ARROW, MAJOR_BULLET);
    Bullet_Class_Makers[BULLET_CLASS_CURSE] = {};
    EXPECT_EQ(curse->GetVariant(), 77);
    EXPECT_EQ(plain->GetVariant(), 0);
    EXPECT_EQ(empty->GetVariant(), 77);
    EXPECT_EQ(emptyPlain->GetVariant(), 0);
    // The empty one holds no definition and no instance index until loaded.
    EXPECT_EQ(emptyPlain->GetMajorType(), MAJOR_BULLET);
    EXPECT_EQ(emptyPlain->GetDefinition(), nullptr);
    EXPECT_EQ(emptyPlain->InstanceIndex(), -1);
    for (K2Object* o : {curse, plain, empty, emptyPlain}) {
        o->RemoveIfInserted();
        delete o;
    }
}

}  // namespace
}  // namespace bullet_test
