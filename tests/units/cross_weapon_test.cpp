// The cross weapon: one burst of four bullets at its range up, down, left
// and right of its owner, one MP payment, the owner's level bonus.
#include "tests/units/weapon_fixture.h"
#include "units/weapon/weapon_kinds.h"

namespace weapon_test {
namespace {

constexpr i32 CROSS = 2267;
constexpr i32 CROSS_COST = 30;

class CrossBurst : public WeaponEnv {
  protected:
    void SetUp() override {
        WeaponEnv::SetUp();
        World_Hooks.LocalTeam = [] { return 1; };
        shooter = new Shooter(1001, 1000, 1000);
        enemy = new Body(1002, 1100, 1000, 0, 2);
        Define(Weapon_Def(CROSS, 200).i32_at(61, CROSS_COST), WEAPON_ROW_SIZE);
        cross = new CrossWeapon(CROSS);
        owned.emplace_back(cross);
        cross->SetOwner(shooter);
        shooter->weapon = cross;
        shooter->slot0 = cross;
        shooter->Aim_At(enemy);
    }
    void Fire() {
        ASSERT_EQ(cross->Start(), 1);
        for (i32 i = 0; i < 40 && Shots.empty() && shooter->mp == 100; ++i) Run_Ticks(1, {shooter});
    }
    Shooter* shooter = nullptr;
    Body* enemy = nullptr;
    CrossWeapon* cross = nullptr;
};

TEST_F(CrossBurst, FourBulletsGoToTheRangeAroundTheOwnerForOnePayment) {
    shooter->level = 2;
    Fire();
    ASSERT_EQ(Shots.size(), 4u);
    const i16 to[4][2] = {{1000, 800}, {1000, 1200}, {800, 1000}, {1200, 1000}};
    for (i32 k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        Shot& s = *Shots[k];
        EXPECT_EQ(s.Pos(0), 1000);
        EXPECT_EQ(s.Pos(1), 1000);
        EXPECT_EQ(s.Pos(2), 0);
        EXPECT_EQ(s.charge, 0u);
        EXPECT_EQ(s.order.code, 3000);
        EXPECT_EQ(s.order.unit, 0);
        EXPECT_EQ(s.order.x, to[k][0]);
        EXPECT_EQ(s.order.y, to[k][1]);
        EXPECT_EQ(s.order.z, 1);
        EXPECT_EQ(s.aimed, -1);  // never aimed at the target
        EXPECT_EQ(s.owner, shooter);
        EXPECT_EQ(s.weaponId, CROSS);
        EXPECT_EQ(s.statModifier, 40);  // level 2: the bullet's whole ground damage
    }
    EXPECT_EQ(shooter->mp, 100 - CROSS_COST);
}

// Level 1 adds four tenths of the ground damage, other levels nothing; the
// team's upgrade counts for the slot-0 weapon.
TEST_F(CrossBurst, TheBonusFollowsTheOwnersLevelAndTheTeamsUpgrade) {
    struct Case {
        i32 level;
        i32 upgrade;
        i32 modifier;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 16}, Case{3, 0, 0}, Case{1, 5, 21}}) {
        SCOPED_TRACE(c.level);
        Shots.clear();
        cross->Stop();
        shooter->mp = 100;
        shooter->level = c.level;
        static i32 upgrade;
        upgrade = c.upgrade;
        Weapon_Hooks.damageUpgrade = [](i32, i32) { return upgrade; };
        Fire();
        ASSERT_EQ(Shots.size(), 4u);
        for (auto& s : Shots) EXPECT_EQ(s->statModifier, c.modifier);
    }
}

TEST_F(CrossBurst, WithoutTheMpNoBulletFlies) {
    shooter->mp = CROSS_COST - 1;
    ASSERT_EQ(cross->Start(), 1);
    Run_Ticks(40, {shooter});
    EXPECT_TRUE(Shots.empty());
    EXPECT_EQ(shooter->mp, CROSS_COST - 1);
    EXPECT_EQ(cross->GetState(), WEAPON_STOPPED);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().second, 28015);
}

}  // namespace
}  // namespace weapon_test
