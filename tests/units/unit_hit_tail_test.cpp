// The end of a damaging hit and the states that turn it aside: structure
// fires and wounds, the shooter's mana burn, transformed and healing units,
// absorption and reflection.
#include <gtest/gtest.h>

#include "tests/units/hit_fixture.h"

using namespace hit_test;

namespace {

constexpr u16 PIERCING = 2020;       // extra flags 1 and 2: absorption lets it through
constexpr u16 HALF_PIERCING = 2021;  // extra flag 1 alone

class UnitHitTail : public HitEnv {
  protected:
    void SetUp() override {
        HitEnv::SetUp();
        // Both rows accept the relation bits 1, 2, 4 and 8 (15) but only the ground class (1), so
        // the two weapons differ in the extra flags alone and a difference in outcome can come
        // from nowhere else.
        for (auto [kind, extra] : {std::pair{PIERCING, 3}, {HALF_PIERCING, 1}}) {
            const DefRow row =
                Weapon_Row(kind, "W").i32_at(73, 15).i32_at(77, 1).i32_at(117, extra);
            ASSERT_EQ(Create_Definition(kind, row.str().data(), WEAPON_ROW_SIZE), 1);
        }
        Set_Factor(0, 0, 100);
    }

    // The effect codes shown on the unit, in order.
    static std::vector<std::string> Codes(u16 kind) {
        std::vector<std::string> out;
        const std::string prefix = "sfx " + std::to_string(kind) + " code ";
        for (const std::string& c : Calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
        return out;
    }
};

TEST_F(UnitHitTail, AStructureShowsEachFireStageOnceAsItBurnsDown) {
    for (auto [kind, first] : {std::pair{TOWER, 35}, {TURRET, 68}}) {
        Calls.clear();
        HitUnit* s = Make(kind, 0, 200);
        // The loop below ends only when HP runs out, so each kind used here must take damage from
        // an arrow.
        HitUnit* shooter = Make(FOOT, 1);
        while (s->hp > 0) Hit(s, Bullet(ARROW, shooter));
        // Each kind has three consecutive codes, 35 to 37 for the tower and 68 to 70 for the
        // turret; comparing the whole list also checks their order and that none repeats.
        const std::vector<std::string> want = {std::to_string(first), std::to_string(first + 1),
                                               std::to_string(first + 2)};
        EXPECT_EQ(Codes(kind), want) << kind;
        EXPECT_TRUE(s->TestEffect(0x200, 0)) << kind;
    }
}

// The stage comes from the HP before the hit; repaired above 60% the
// structure starts over.
TEST_F(UnitHitTail, AStageIsShownOnlyWhenItRises) {
    HitUnit* s = Make(TOWER, 0, 100);
    HitUnit* shooter = Make(FOOT, 1);
    Hit(s, Bullet(ARROW, shooter));
    EXPECT_EQ(Codes(TOWER), std::vector<std::string>{"35"});
    EXPECT_EQ(s->damageStage, 1);
    s->hp = 75;  // 37.5%: still stage 1
    Hit(s, Bullet(ARROW, shooter));
    EXPECT_EQ(Codes(TOWER).size(), 1u);
    s->hp = 190;  // repaired: the stage drops at once
    Hit(s, Bullet(ARROW, shooter));
    EXPECT_EQ(s->damageStage, 0);
    // 110 of 200 is 55%, stage 1 again; because the stage had fallen to 0 in between, code 35 is
    // shown a second time.
    s->hp = 110;
    Hit(s, Bullet(ARROW, shooter));
    EXPECT_EQ(Codes(TOWER), (std::vector<std::string>{"35", "35"}));
}

TEST_F(UnitHitTail, AUnitShowsItsWoundOnceBelowSixtyPercent) {
    HitUnit* shooter = Make(FOOT, 1);
    // 61 HP falls to 51 in this hit yet shows no wound, because the HP before the hit is what
    // counts; 60 HP is already low enough.
    HitUnit* fresh = Make(FOOT, 0, 61);
    Hit(fresh, Bullet(ARROW, shooter));
    EXPECT_FALSE(Called("sfx 1005 wound 3 2"));
    EXPECT_FALSE(fresh->TestEffect(0x200, 0));
    HitUnit* hurt = Make(FOOT, 0, 60);
    Hit(hurt, Bullet(ARROW, shooter));
    Hit(hurt, Bullet(ARROW, shooter));
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "sfx 1005 wound 3 2"), 1);
    EXPECT_TRUE(hurt->TestEffect(0x200, 0));
}

TEST_F(UnitHitTail, TheUnitsStateDecidesWhereTheDamageGoes) {
    struct Case {
        const char* what;
        u32 mask1;
        u16 bullet;
        const char* change;
        i32 hp, mp, damage;
    };
    // The damage reported is the amount before the unit's state redirects it: the transformed unit
    // loses 6 but 10 is reported. 3526 takes three quarters of the MP, 50 x 3 / 4 = 37 after
    // truncation, and leaves HP alone.
    const Case cases[] = {
        {"plain", 0, ARROW, "1005 hp -10", 90, 50, 10},
        {"transformed takes 60 percent", 0x10000000, ARROW, "1005 hp -6", 94, 50, 10},
        {"damage heals", 0x4000000, ARROW, "1005 hp 10", 100, 50, 10},
        {"3526 takes MP only", 0, 3526, "1005 mp -37 1", 100, 13, 37},
    };
    for (const Case& c : cases) {
        Calls.clear();
        // The first letter picks the healing case, which starts at 90 so that a gain of 10 can
        // show; another case whose name begins with d would start there too.
        HitUnit* u = Make(FOOT, 0, c.what[0] == 'd' ? 90 : 100);
        u->SetEffect(static_cast<i32>(c.mask1), 0);
        const Outcome o = Hit(u, Bullet(c.bullet, Make(FOOT, 1)));
        EXPECT_TRUE(Called(c.change)) << c.what;
        EXPECT_EQ(u->hp, c.hp) << c.what;
        EXPECT_EQ(u->mp, c.mp) << c.what;
        EXPECT_EQ(o.damage, c.damage) << c.what;
    }
}

// A shooter under mana burn pays the damage it deals with its MP, and HP
// for what MP cannot pay. Killed that way, it is passed over when its own
// splash reaches it in the same impact.
TEST_F(UnitHitTail, ManaBurnChargesTheShooterForTheDamageDealt) {
    HitUnit* burner = Make(HEAVY, 1, 100, 30);
    burner->SetEffect(0x200000, 0);
    // The arrow could do 10, but the target has only 3 HP and 2 MP, so 5 is dealt and the burner
    // goes from 30 MP to 25.
    Hit(Make(FOOT, 0, 3, 2), Bullet(ARROW, burner));
    EXPECT_TRUE(Called("1004 mp -5 0")) << "only what was dealt";
    EXPECT_EQ(burner->mp, 25);

    // With no MP, the charge of 10 falls on 4 HP, which stops at 0 instead of going negative.
    HitUnit* spent = Make(HEAVY, 1, 4, 0);
    spent->SetEffect(0x200000, 0);
    StandInBullet* splash = Bullet(ARROW, spent);
    EXPECT_EQ(Hit(Make(FOOT), splash).damage, 10);
    EXPECT_EQ(spent->hp, 0);
    Calls.clear();
    const Outcome o = Hit(spent, splash);
    EXPECT_EQ(o.damage, 0);
    EXPECT_TRUE(Calls.empty());

    Calls.clear();
    // 25 MP would cover the 10, so the missing charge can only come from the life state.
    burner->lifeState = 1;  // a dead shooter pays nothing
    Hit(Make(FOOT), Bullet(ARROW, burner));
    EXPECT_FALSE(Called("1004 mp -10 0"));
}

TEST_F(UnitHitTail, AbsorptionHealsUnlessTheWeaponPiercesIt) {
    struct Case {
        u16 weapon;
        i32 hp, damage;
    };
    for (const Case& c :
         {Case{WEAPON, 60, 0}, Case{HALF_PIERCING, 60, 0}, Case{PIERCING, 40, 10}}) {
        // Starting at 50 leaves room for both outcomes: absorbed, the 10 is added for 60 and
        // reported as 0; pierced, it is taken for 40.
        HitUnit* u = Make(FOOT, 0, 50);
        u->SetEffect(0, 0x40);
        StandInBullet* b = Bullet(ARROW, Make(FOOT, 1));
        b->weapon = c.weapon;
        EXPECT_EQ(Hit(u, b).damage, c.damage) << c.weapon;
        EXPECT_EQ(u->hp, c.hp) << c.weapon;
    }
}

TEST_F(UnitHitTail, ReflectionSendsTheShotBackToALiveShooter) {
    struct Case {
        const char* what;
        u16 bullet;
        bool reflected, shooterDead;
        i32 result, damage;
        bool sent;
    };
    // Result and damage part ways for the swallowed mine: the hit returns 1 but deals nothing and
    // sends nothing back.
    const Case cases[] = {
        {"sent back", ARROW, false, false, 0, 0, true},
        {"a mine is swallowed", 3080, false, false, 1, 0, false},
        {"a reflected shot is not sent again", ARROW, true, false, 10, 10, false},
        {"a dead shooter gets nothing back", ARROW, false, true, 10, 10, false},
    };
    for (const Case& c : cases) {
        Calls.clear();
        HitUnit* u = Make(FOOT);
        u->SetEffect(0x8000000, 0);
        HitUnit* shooter = Make(HEAVY, 1);
        shooter->lifeState = c.shooterDead ? 1 : 0;
        StandInBullet* b = Bullet(c.bullet, shooter);
        b->reflected = c.reflected;
        const Outcome o = Hit(u, b);
        EXPECT_EQ(o.result, c.result) << c.what;
        EXPECT_EQ(o.damage, c.damage) << c.what;
        EXPECT_EQ(Called("send back " + std::to_string(c.bullet) + " 2001 1005->1004"), c.sent)
            << c.what;
    }
}

}  // namespace
