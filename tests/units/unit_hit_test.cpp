// Whether a hit counts and how much damage it does: relations, duels,
// classes and layers, the hero modes, the damage factor in single
// precision, the damage shield, the charge flags, and the fault cases.
#include <gtest/gtest.h>

#include <functional>

#include "core/shell/game_info.h"
#include "tests/units/hit_fixture.h"

using namespace hit_test;
using unit_test::NeutralTeam;

namespace {

// Weapons that reach one relation only, and one that reaches every class.
constexpr u16 ENEMY_ONLY = 2010;
constexpr u16 NEUTRAL_ONLY = 2011;
constexpr u16 ALLY_ONLY = 2012;
constexpr u16 OWN_ONLY = 2013;

class UnitHit : public HitEnv {
  protected:
    void SetUp() override {
        HitEnv::SetUp();
        // Bits of the relation mask are 1 enemy, 2 neutral, 4 ally and 8 own team; 15 holds the
        // four. The class mask 1 is the ground, and 7 also lets a weapon hit flyers.
        for (auto [kind, relation, classes] : {std::tuple{ENEMY_ONLY, 1, 1},
                                               {NEUTRAL_ONLY, 2, 1},
                                               {ALLY_ONLY, 4, 1},
                                               {OWN_ONLY, 8, 1},
                                               {EVERY_CLASS, 15, 7}}) {
            const DefRow row = Weapon_Row(kind, "W").i32_at(73, relation).i32_at(77, classes);
            ASSERT_EQ(Create_Definition(kind, row.str().data(), WEAPON_ROW_SIZE), 1);
        }
        Set_Factor(0, 0, 100);
        // Size class 1 takes 50 percent, which turns the arrow's 10 into 5 for HEAVY. No factor is
        // set here for size class 3.
        Set_Factor(0, 1, 50);
        // The flag is static so that the lambda below can read it without a capture; being static,
        // it keeps its value between tests and is reset here.
        Allied = false;
        World_Hooks.AllianceFlag = [](i32, i32) { return Allied ? 1 : 0; };
    }
    static inline bool Allied = false;
};

// One hit on a fresh scene: a foot unit of team 0 (100 HP, 50 MP) hit by
// an arrow (10 ground, 7 air) that a foot unit of team 1 fired.
struct Scene {
    HitUnit* unit;
    HitUnit* owner;
    StandInBullet* bullet;
};

TEST_F(UnitHit, TheRulesDecideWhetherAndHowHardAHitCounts) {
    struct Case {
        const char* what;
        // Edits the fresh scene before the hit. It may change fields or swap the unit, the owner
        // or the bullet; a bullet keeps its owner, so a new owner needs a new bullet as well.
        std::function<void(Scene&)> set;
        i32 damage;
    };
    const Case cases[] = {
        {"a plain hit", [](Scene&) {}, 10},
        {"the unit's own bullet deals nothing", [](Scene& s) { s.bullet->owner = s.unit; }, 0},
        {"a bullet with no owner hits", [](Scene& s) { s.bullet->owner = nullptr; }, 10},
        {"the shooter's bonus adds", [](Scene& s) { s.bullet->bonus = 5; }, 15},
        {"size class 1 takes half", [](Scene& s) { s.unit = Make(HEAVY); }, 5},
        {"size class 3 takes nothing",
         [](Scene& s) {
             const DefRow row = Unit_Row(1008, "U").i32_at(9, 3).i32_at(49, 100).i32_at(153, 1);
             Create_Definition(1008, row.str().data(), UNIT_ROW_SIZE);
             s.unit = Make(1008);
         },
         0},
        // Relations.
        {"enemy-only weapon on an enemy", [](Scene& s) { s.bullet->weapon = ENEMY_ONLY; }, 10},
        {"enemy-only weapon on its own team",
         [](Scene& s) {
             s.bullet->weapon = ENEMY_ONLY;
             // The relation is read from the bullet's team, not from its owner: the owner stays on
             // team 1 while the bullet joins the unit's team 0.
             s.bullet->team = 0;
         },
         0},
        {"own-only weapon on its own team",
         [](Scene& s) {
             s.bullet->weapon = OWN_ONLY;
             s.bullet->team = 0;
         },
         10},
        {"ally-only weapon on an ally",
         [](Scene& s) {
             s.bullet->weapon = ALLY_ONLY;
             // The alliance hook now answers 1, which makes team 1 an ally of team 0; the loop
             // clears the flag before the next case.
             Allied = true;
         },
         10},
        {"ally-only weapon on an enemy", [](Scene& s) { s.bullet->weapon = ALLY_ONLY; }, 0},
        {"neutral-only weapon on an enemy", [](Scene& s) { s.bullet->weapon = NEUTRAL_ONLY; }, 0},
        {"the same team's 3128 spares it",
         [](Scene& s) {
             s.bullet = Bullet(3128, s.owner, 1);
             s.owner->team = 0;
         },
         0},
        // Duels.
        {"a duelling unit is not hurt by an outsider",
         [](Scene& s) { s.unit->SetEffect(0, 0x800); }, 0},
        {"a duelling shooter hurts no outsider", [](Scene& s) { s.owner->SetEffect(0, 0x800); }, 0},
        {"a duelling unit is not hurt by a bullet nobody fired",
         [](Scene& s) {
             s.unit->SetEffect(0, 0x800);
             // A bullet without an owner cannot come from the duel partner, so the duel rule stops
             // it, although it does hit a unit that is not duelling.
             s.bullet->owner = nullptr;
         },
         0},
        // Classes and layers.
        {"a ground weapon misses a flyer", [](Scene& s) { s.unit = Make(FLYER); }, 0},
        {"a flying shooter reaches a flyer",
         [](Scene& s) {
             s.unit = Make(FLYER);
             // Effect 0x2 on the shooter lets its ground weapon reach the flyer; the damage is
             // then the air value, 7, not the ground 10.
             s.owner->SetEffect(0, 0x2);
         },
         7},
        {"an airborne shooter reaches a flyer",
         [](Scene& s) {
             s.unit = Make(FLYER);
             s.owner->SetEffect(0, 0x10000);
         },
         7},
        {"an airborne unit counts as a flyer", [](Scene& s) { s.unit->SetEffect(0, 0x10000); }, 0},
        {"a flyer takes the air damage",
         [](Scene& s) {
             s.unit = Make(FLYER);
             s.bullet->weapon = EVERY_CLASS;
         },
         7},
        {"a bullet's own damage replaces its definition's",
         [](Scene& s) {
             s.unit = Make(FLYER);
             s.bullet->weapon = EVERY_CLASS;
             s.bullet->Carry(40, 30);
         },
         30},
        {"3002 from a flyer does 60 percent",
         [](Scene& s) {
             // The owner is replaced first because the bullet is then built from it; 60 percent of
             // the 10 gives 6.
             s.owner = Make(FLYER, 1);
             s.bullet = Bullet(3002, s.owner);
         },
         6},
        {"3002 from the ground does it all", [](Scene& s) { s.bullet = Bullet(3002, s.owner); },
         10},
        // Hero modes.
        {"spell-immune against a spell",
         [](Scene& s) {
             s.unit->SetEffect(0, 0x4);
             s.bullet->weapon = SPELL;
         },
         0},
        {"spell-immune against a weapon", [](Scene& s) { s.unit->SetEffect(0, 0x4); }, 10},
        {"weapon-immune against a weapon", [](Scene& s) { s.unit->SetEffect(0, 0x8); }, 0},
        {"weapon-immune against a spell",
         [](Scene& s) {
             s.unit->SetEffect(0, 0x8);
             s.bullet->weapon = SPELL;
         },
         10},
        // Charge flags.
        {"0x4 triples on a unit", [](Scene& s) { s.bullet->charges = 0x4; }, 30},
        {"0x4 leaves a structure",
         [](Scene& s) {
             s.unit = Make(TOWER);
             s.bullet->charges = 0x4;
         },
         10},
        {"0x100 triples on a structure",
         [](Scene& s) {
             s.unit = Make(TOWER);
             s.bullet->charges = 0x100;
         },
         30},
        {"0x100 leaves a unit", [](Scene& s) { s.bullet->charges = 0x100; }, 10},
        {"0x80 kills a unit: all its HP and MP are dealt",
         [](Scene& s) { s.bullet->charges = 0x80; }, 150},
        {"0x80 leaves a structure",
         [](Scene& s) {
             s.unit = Make(TOWER);
             s.bullet->charges = 0x80;
         },
         10},
        {"3526 burns three quarters of the MP", [](Scene& s) { s.bullet = Bullet(3526, s.owner); },
         37},
    };
    for (const Case& c : cases) {
        // Units and bullets are new for each case, but this flag outlives a case and has to be
        // cleared by hand.
        Allied = false;
        Scene s{Make(FOOT), Make(FOOT, 1), nullptr};
        s.bullet = Bullet(ARROW, s.owner);
        c.set(s);
        EXPECT_EQ(Hit(s.unit, s.bullet).damage, c.damage) << c.what;
    }
}

TEST_F(UnitHit, ANeutralUnitIsReachedOnlyByANeutralMask) {
    ASSERT_EQ(CreateGameInfoManager(), 1);
    NeutralTeam neutral;
    // Team slot 8 is made neutral, matching the team index the unit gets below. A relation mask of
    // 2 then reaches it and a mask of 1 does not: neutral is not enemy.
    GetGameInfoManager()->teams[8] = &neutral;
    for (auto [weapon, damage] : {std::pair{NEUTRAL_ONLY, 10}, {ENEMY_ONLY, 0}}) {
        HitUnit* u = Make(FOOT, 8);
        StandInBullet* b = Bullet(ARROW, Make(FOOT, 1));
        b->weapon = weapon;
        EXPECT_EQ(Hit(u, b).damage, damage) << weapon;
    }
    // The neutral team lives on this test's stack, so the manager must not keep a pointer to it;
    // the slot is emptied before the manager is deleted.
    GetGameInfoManager()->teams[8] = nullptr;
    DeleteGameInfoManager();
}

TEST_F(UnitHit, DamageLeavesHPThroughTheVitalOperation) {
    HitUnit* u = Make(FOOT);
    HitUnit* shooter = Make(FOOT, 1);
    const Outcome o = Hit(u, Bullet(ARROW, shooter));
    EXPECT_EQ(o.damage, 10);
    EXPECT_EQ(o.result, 10);
    EXPECT_EQ(u->hp, 90);
    EXPECT_TRUE(Called("1005 hp -10"));
    EXPECT_TRUE(Called("sound 742 at 3001"));  // material 1, weapon's hit-sound kind 4
    EXPECT_TRUE(Called("sfx 1005 hit 3 2"));   // the weapon's selector 3, the unit's class 2
}

// The factor is applied as truncate(factor x 0.01 x d) in single precision:
// 33 x 300 gives 98 and 29 x 100 gives 29 there, where doubles give 99 and 28.
TEST_F(UnitHit, TheDamageFactorTruncatesASinglePrecisionProduct) {
    struct Case {
        i16 factor;
        i32 base, damage;
    };
    // The product is cut, not rounded: 150 x 7 is 10.5 and gives 10, 1 x 99 is 0.99 and gives 0.
    const Case cases[] = {{100, 10, 10}, {70, 10, 7},  {33, 300, 98}, {29, 100, 29},
                          {57, 100, 57}, {150, 7, 10}, {1, 99, 0},    {0, 1000, 0}};
    for (const Case& c : cases) {
        Set_Factor(0, 0, c.factor);
        // Damage dealt is limited by the target's HP plus MP, so 32000 HP keeps that limit away
        // from the largest base, 1000.
        HitUnit* u = Make(FOOT, 0, 32000, 0);
        StandInBullet* b = Bullet(ARROW, Make(FOOT, 1));
        b->Carry(c.base, c.base);
        EXPECT_EQ(Hit(u, b).damage, c.damage) << c.factor << " x " << c.base;
    }
}

TEST_F(UnitHit, AShieldAbsorbsUpToItsCapThenPassesTheRestAndEnds) {
    struct Case {
        i32 absorbed, hit;
        i32 damage, absorbedAfter;
        bool ends;
    };
    // The cap is 200 absorbed in total. In these cases the shield ends only when one hit both
    // fills it and has damage left over: reaching 200 exactly, or starting there, leaves the
    // effect on. Of the huge hit 100 is absorbed, and the remaining 69900 is limited to the unit's
    // 100 HP and 50 MP, 150.
    const Case cases[] = {
        {150, 80, 30, 200, true},      // 50 absorbed, 30 pass
        {150, 50, 0, 200, false},      // exactly to the cap: all absorbed
        {0, 10, 0, 10, false},         // a fresh shield
        {200, 10, 10, 200, false},     // at its cap it absorbs nothing
        {100, 70000, 150, 200, true},  // a huge hit does not wrap into the cap
    };
    for (const Case& c : cases) {
        HitUnit* u = Make(FOOT);
        u->SetEffect(0x40000000, 0);
        u->shieldAbsorbed = static_cast<u16>(c.absorbed);
        StandInBullet* b = Bullet(ARROW, Make(FOOT, 1));
        b->Carry(c.hit, c.hit);
        EXPECT_EQ(Hit(u, b).damage, c.damage) << c.absorbed << " + " << c.hit;
        EXPECT_EQ(u->shieldAbsorbed, c.absorbedAfter) << c.absorbed << " + " << c.hit;
        EXPECT_EQ(u->TestEffect(0x40000000, 0) == 0, c.ends) << c.absorbed << " + " << c.hit;
    }
}

// Without stand-ins the hit goes through the unit's own vital changes.
TEST_F(UnitHit, AHitChangesTheUnitsOwnVitals) {
    auto* u = new unit_test::OpenUnit(FOOT);
    u->SetTeamIndex(0);
    HitUnit* shooter = Make(HEAVY, 1);
    EXPECT_EQ(Hit(u, Bullet(ARROW, shooter)).damage, 10);
    EXPECT_EQ(u->GetHP(), 90);
    EXPECT_EQ(Hit(u, Bullet(3526, shooter)).damage, 37);
    EXPECT_EQ(u->GetMP(), 13);
    EXPECT_EQ(u->GetHP(), 90);
    u->SetEffect(0x4000000, 0);
    Hit(u, Bullet(ARROW, shooter));
    EXPECT_EQ(u->GetHP(), 100);
}

TEST_F(UnitHit, AUnitAlreadyAtZeroHPIsPassedOver) {
    HitUnit* owner = Make(FOOT, 1);
    // Zero is not the only value that counts as gone: a negative HP must be passed over as well,
    // with no sound, effect or HP call logged for either.
    for (i32 hp : {0, -5}) {
        HitUnit* u = Make(FOOT);
        u->hp = static_cast<i16>(hp);
        const Outcome o = Hit(u, Bullet(ARROW, owner));
        EXPECT_EQ(o.damage, 0) << hp;
        EXPECT_EQ(o.result, 0) << hp;
    }
    EXPECT_TRUE(Calls.empty());
}

TEST_F(UnitHit, AMissingWeaponDefinitionStopsTheGame) {
    HitUnit* u = Make(FOOT);
    StandInBullet* b = Bullet(ARROW, Make(FOOT, 1));
    // The bullet is built first and given the missing weapon afterwards, so the failing lookup
    // happens inside Hit, and the message has to name the missing id, 2999.
    b->weapon = MISSING_WEAPON;
    defs_test::Expect_Fatal([&] { Hit(u, b); }, 2914, "Load_Definition ERROR(2999) in Unit::Hit");
}

// Two duelling heroes hurt each other on even draws only; the same seed
// gives the same hits.
TEST_F(UnitHit, DuellingHeroesDrawAlikeFromOneSeed) {
    auto run = [&] {
        // Reseeding at the start of each run makes the two patterns comparable; the heroes are new
        // each time, so the seed is what ties the runs together.
        Game_Srand(12345);
        std::string pattern;
        HitUnit* a = Make(HERO, 0, 100, 0);
        HitUnit* b = Make(HERO, 1, 100, 0);
        a->SetEffect(0, 0x800);
        b->SetEffect(0, 0x800);
        for (i32 i = 0; i < 40; ++i) {
            // Without this refill, damage from earlier shots would add up, and a hero that reached
            // zero HP would be passed over, writing 0 whatever the draw says.
            a->hp = 100;
            pattern += Hit(a, Bullet(ARROW, b)).damage ? '1' : '0';
        }
        return pattern;
    };
    const std::string first = run();
    EXPECT_EQ(first, run());
    const auto hits = std::count(first.begin(), first.end(), '1');
    // Even draws should come about 20 times in 40; the limits of 11 to 29 allow for chance but
    // still catch a rule that lets nearly all or nearly no hits through.
    EXPECT_GT(hits, 10);
    EXPECT_LT(hits, 30);
    EXPECT_TRUE(Called("duel hit 1003 1003"));
}

}  // namespace
