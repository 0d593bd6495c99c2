// The weapon's reach tests, its leash, and the answers the attack
// questions get from it.
#include "tests/units/weapon_fixture.h"

namespace weapon_test {
namespace {

// The enemy stands 200 pixels away.
class WeaponReach : public Duel {
  protected:
    void SetUp() override {
        Duel::SetUp();
        enemy->Move(300, 100);
    }
};

// Within 200 pixels of reach the sizes of target and owner count; beyond
// it they do not. The standing point, not the owner's position, is measured
// from, and the out-values are the distance and the reach.
TEST_F(WeaponReach, SizesCountForShortReachesOnly) {
    enemy->halfWidth = 20;
    shooter->halfWidth = 10;
    struct Case {
        i32 weapon;
        i32 range;
        i16 standX;
        i32 distance;
        i32 reach;
        i32 inRange;
    } cases[] = {
        {2001, 198, 100, 170, 200, 1},  // 200 - 30 sizes
        {2002, 199, 100, 200, 201, 1},  // 201: sizes ignored
        {2003, 150, 100, 170, 152, 0},
        {2004, 150, 120, 150, 152, 1},
    };
    for (const Case& c : cases) {
        Weapon* w = Arm(shooter, Weapon_Def(c.weapon, c.range));
        i32 distance = 0;
        i32 reach = 0;
        EXPECT_EQ(
            w->InAttackRangeAt(static_cast<i32>(Pack_XY(c.standX, 100)), 0, &distance, &reach),
            c.inRange)
            << c.weapon;
        EXPECT_EQ(distance, c.distance) << c.weapon;
        EXPECT_EQ(reach, c.reach) << c.weapon;
        EXPECT_EQ(w->InAttackRange(static_cast<i32>(Pack_XY(c.standX, 100)), 0), c.inRange);
    }
    Weapon* shortOne = Arm(shooter, Weapon_Def(2005, 100));
    EXPECT_EQ(shortOne->GetAttackReach(), 102 + 30);
    EXPECT_EQ(shortOne->IsTargetInRange(), 0);
    enemy->Move(220, 100);
    EXPECT_EQ(shortOne->IsTargetInRange(), 1);
    shooter->Aim_At_Place(400, 100);
    EXPECT_EQ(shortOne->GetAttackReach(), 102);  // a place has no size
}

// A rider measures from its standing point less its carrier's distance; a
// rider whose carrier is gone, or an owner without a target point, is a
// fatal stop.
TEST_F(WeaponReach, RidersAndMissingPointsInTheReachTests) {
    Weapon* w = Arm(shooter, Weapon_Def(2001, 300));
    auto* carrier = new Body(1115, 130, 140, 0, 1);
    shooter->riding = 1;
    shooter->carrierIndex = carrier->InstanceIndex();
    i32 distance = 0;
    i32 reach = 0;
    EXPECT_EQ(w->InAttackRangeAt(static_cast<i32>(Pack_XY(100, 100)), 0, &distance, &reach), 1);
    EXPECT_EQ(distance, 200 - 50);
    shooter->carrierIndex = 4000;
    EXPECT_EQ(Fatal_Of([&] { w->IsTargetInRange(); }), 3735211);
    shooter->riding = 0;
    shooter->target1.Release();
    EXPECT_EQ(Fatal_Of([&] { w->IsTargetInRange(); }), 21961234);
    EXPECT_EQ(Fatal_Of([&] { w->InAttackRangeAt(0, 0, &distance, &reach); }), 4373625);
}

// An anchor point keeps the owner within the weapon's range of it.
TEST_F(WeaponReach, TheLeashHoldsTheOwnerNearItsAnchor) {
    Weapon* w = Arm(shooter, Weapon_Def(2001, 100));
    EXPECT_TRUE(w->InLeashRange());
    shooter->target2.SetPosition(Pack_XY(199, 100), 0);
    EXPECT_TRUE(w->InLeashRange());
    shooter->target2.Release();
    shooter->target2.SetPosition(Pack_XY(200, 100), 0);
    EXPECT_FALSE(w->InLeashRange());
}

// What the attack questions read of a weapon: its range, uses and
// usability; the mana and uses that decide CanUse; the damages by target
// kind.
TEST_F(WeaponReach, TheAttackQuestionsGetTheWeaponsAnswers) {
    Weapon* plain = Arm(shooter, Weapon_Def(2001, 120).i32_at(61, 30));
    Weapon* spent = Arm(shooter, Weapon_Def(2105, 60));
    Weapon* unusable = Arm(shooter, Weapon_Def(2026, 60));
    EXPECT_EQ(Weapon_Range(plain), 120);
    EXPECT_EQ(Weapon_Has_Uses(plain), 1);
    EXPECT_EQ(Weapon_Has_Uses(spent), 0);
    EXPECT_EQ(Weapon_Usable(plain), 1);
    EXPECT_EQ(Weapon_Usable(unusable), 0);

    shooter->mp = 29;
    EXPECT_FALSE(plain->CanUse());
    shooter->mp = 30;
    EXPECT_TRUE(plain->CanUse());
    plain->SetUsesLeft(0);
    EXPECT_FALSE(plain->CanUse());
    shooter->hero = 1;
    EXPECT_TRUE(plain->CanUse());

    struct Case {
        i32 weapon;
        i32 mask;
        i32 ground;
        i32 air;
    } cases[] = {
        {2010, 0x01, 40, 0}, {2011, 0x04, 0, 20}, {2012, 0x3F, 40, 20}, {2013, 0x40, 0, 0}};
    for (const Case& c : cases) {
        Weapon* w = Arm(shooter, Weapon_Def(c.weapon, 10).i32_at(77, c.mask));
        i32 ground = -1;
        i32 air = -1;
        w->GetDamages(&ground, &air);
        EXPECT_EQ(ground, c.ground) << c.weapon;
        EXPECT_EQ(air, c.air) << c.weapon;
    }
    EXPECT_EQ(Fatal_Of([] { Weapon missing(2999); }), 87521856);
}

}  // namespace
}  // namespace weapon_test
