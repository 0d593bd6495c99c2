// The bullets that bring an effect of their own: the start operation each
// one asks for, who may cause it, and the damage it reports.
#include <gtest/gtest.h>

#include "core/sched/job_registry.h"
#include "tests/units/hit_fixture.h"
#include "units/status/status_effect.h"

using namespace hit_test;

namespace {

constexpr u16 BLADE = 1011;        // class bits 0x8 (and 1, the weapons reach it): 3106 kills it
constexpr u16 BRUISER = 1010;      // class bits 0x20: 3316 kills it
constexpr u16 WAGON = 1112;        // a carrier kind a rider may not transform
constexpr u16 STRONG_HERO = 1012;  // a hero of class bits 0x20

// Shoots a bullet at a unit and reads what followed from two places: the calls recorded by the
// hooks and the tasks in the scheduler. Calls must be emptied before a further shot, since Started
// takes the first match it finds there.
class UnitHitEffects : public HitEnv {
  protected:
    void SetUp() override {
        HitEnv::SetUp();
        // The timed effects run as scheduler jobs, and Running_Effect knows them by their job ids,
        // so the jobs are registered before a shot is fired.
        ASSERT_EQ(Register_Status_Jobs(), 1);
        // The four kinds differ in class bits: 0x9 is 0x8 with 1, 0x21 is 0x20 with 1. BRUISER and
        // STRONG_HERO share the same row values, so their different fates under 3316 cannot come
        // from the class bits.
        for (auto [kind, classes] :
             {std::pair{BLADE, 0x9}, {BRUISER, 0x21}, {WAGON, 1}, {STRONG_HERO, 0x21}}) {
            const DefRow row =
                Unit_Row(kind, "U").i32_at(13, 1).i32_at(49, 100).i32_at(53, 50).i32_at(153,
                                                                                        classes);
            ASSERT_EQ(Create_Definition(kind, row.str().data(), UNIT_ROW_SIZE), 1);
        }
        const DefRow every = Weapon_Row(EVERY_CLASS, "W").i32_at(73, 15).i32_at(77, 7);
        ASSERT_EQ(Create_Definition(EVERY_CLASS, every.str().data(), WEAPON_ROW_SIZE), 1);
        Set_Factor(0, 0, 100);
    }

    // The unit hit: a foot unit of team 0 with 80 HP and 40 MP; the other
    // shooter a heavy unit of team 1 with 30 MP.
    enum By { OTHER, SELF };
    struct Shot {
        HitUnit* unit;
        HitUnit* owner;
        Outcome outcome;
    };
    // A bulletTeam of 0 or more replaces the shooter's team on the bullet, and -1 keeps it. OTHER
    // with bulletTeam 0 is thus a shooter of team 1 whose bullet counts as team 0.
    static Shot Shoot(u16 bullet, By by, u16 kind = FOOT, i32 bulletTeam = -1) {
        HitUnit* u = Make(kind, 0, 80, 40);
        HitUnit* owner = by == SELF ? u : Make(HEAVY, 1, 100, 30);
        StandInBullet* b = Bullet(bullet, owner, bulletTeam >= 0 ? bulletTeam : owner->GetTeam());
        const Outcome o = Hit(u, b);
        return {u, owner, o};
    }

    // The first effect start the hit asked of a hook, else the timed effect
    // whose task now runs on the unit (the stun with its count); "" when none.
    static std::string Started(Unit* u) {
        // A call matches when it begins with a name, so "transform" finds "transformation 1005",
        // and "ground root 1005" is not taken for "root". The whole call is returned, with its
        // numbers.
        static const char* const names[] = {
            "charm",      "mana burn",  "protection", "weakness",      "haste",     "ground root",
            "recall",     "confusion",  "delayed",    "dispel",        "silence",   "root",
            "transform",  "doom",       "possession", "giant",         "mind link", "stun",
            "reflection", "absorption", "slow",       "damage shield", "shrink",    "strength",
            "end centre", "cloak"};
        // The order of the calls decides, not that of the names. The unit is not compared here,
        // only in the scheduler search below.
        for (const std::string& c : Calls)
            for (const char* n : names)
                if (c.rfind(n, 0) == 0) return c;
        return Running_Effect(u);
    }
    static std::string Running_Effect(Unit* u) {
        static const std::pair<i32, const char*> jobs[] = {
            {1706, "weakness"},   {1722, "strength"},      {9023, "protection"},
            {1729, "absorption"}, {1709, "mana burn"},     {1708, "silence"},
            {1710, "root"},       {1714, "ground root"},   {1702, "stun"},
            {1723, "giant"},      {1727, "shrink"},        {1728, "slow"},
            {1717, "reflection"}, {1721, "damage shield"}, {1731, "haste"}};
        // The list may be a ring, so the walk stops on coming back to the head, and the test sits
        // at the end because it also starts there. The null tests cover an empty list, which gives
        // "", and one that ends in null.
        Task* head = MajorScheduler->head;
        Task* t = head;
        do {
            for (auto [job, name] : jobs) {
                // Matching the unit as well as the job keeps out tasks still running on the units
                // of earlier shots.
                if (!t || t->firstArg != static_cast<K2Object*>(u) || Job_Id_Of(t->job) != job)
                    continue;
                const std::string running = std::string(name) + " " + std::to_string(u->ID());
                // Only the stun adds its count, from word0: 3256 reads "stun 1005 20" and 3312
                // "stun 1005 10".
                return job == 1702 ? running + " " + std::to_string(t->word0) : running;
            }
            t = t ? t->next : nullptr;
        } while (t && t != head);
        return "";
    }
};

TEST_F(UnitHitEffects, EachBulletKindStartsItsEffectOrReportsItsDamage) {
    struct Case {
        u16 bullet;
        By by;
        const char* started;
        i32 damage, result;
    };
    // Damage and result are separate: 3325 reports 10 and 1, 3218 reports 10 for both. The 120 of
    // 3114 equals the unit's 80 HP and 40 MP together, and the -40 of 3231 is its MP with the sign
    // turned. A row with "" may still have acted, as 3103 from the other shooter does by changing
    // the team.
    const Case cases[] = {
        {3028, OTHER, "charm 1005 1", 0, 1},
        {3223, OTHER, "charm 1005 1", 0, 1},
        {3228, SELF, "charm 1005 0", 0, 1},
        {3040, OTHER, "mana burn 1005", 0, 1},
        {3077, OTHER, "protection 1005", 0, 1},
        {3103, OTHER, "", 0, 1},
        {3103, SELF, "", 0, 0},
        {3114, OTHER, "", 120, 120},
        {3201, OTHER, "weakness 1005", 0, 1},
        {3202, OTHER, "haste 1005", 0, 1},
        {3206, OTHER, "ground root 1005", 0, 1},
        {3314, OTHER, "ground root 1005", 0, 1},
        {3213, OTHER, "", 0, 0},
        {3218, OTHER, "", 10, 10},
        {3219, OTHER, "confusion 1005 20", 0, 1},
        {3219, SELF, "", 0, 0},
        {3651, OTHER, "confusion 1005 20", 0, 1},
        {3222, OTHER, "", 0, 0},
        {3242, SELF, "", 0, 0},
        {3224, OTHER, "", 0, 1},
        {3227, OTHER, "", 0, 0},
        {3231, OTHER, "", -40, -40},
        {3234, OTHER, "silence 1005", 0, 1},
        {3240, OTHER, "root 1005", 0, 1},
        {3240, SELF, "", 0, 0},
        {3243, OTHER, "transformation 1005", 0, 1},
        {3243, SELF, "", 0, 0},
        {3245, OTHER, "doom 1005 1004", 0, 1},
        {3245, SELF, "", 0, 0},
        {3246, OTHER, "possession 1005 1004", 0, 1},
        {3251, OTHER, "giant 1005", 0, 1},
        {3251, SELF, "", 0, 0},
        {3254, OTHER, "mind link 1005 1004", 0, 1},
        {3321, OTHER, "mind link 1005 1004", 0, 1},
        {3256, OTHER, "stun 1005 20", 0, 1},
        {3256, SELF, "stun 1005 20", 0, 1},
        {3312, OTHER, "stun 1005 10", 0, 1},
        {3258, SELF, "reflection 1005", 0, 1},
        {3258, OTHER, "", 0, 0},
        {3273, SELF, "absorption 1005", 0, 1},
        {3273, OTHER, "", 0, 0},
        {3278, OTHER, "slow 1005", 0, 1},
        {3278, SELF, "", 0, 0},
        {3279, SELF, "damage shield 1005", 0, 1},
        {3279, OTHER, "", 0, 0},
        {3308, OTHER, "cloak 1005 9000", 0, 1},
        {3308, SELF, "", 0, 1},
        {3313, OTHER, "damage shield 1005", 0, 1},
        {3324, OTHER, "end centre effect 1005", 0, 1},
        {3401, OTHER, "end centre effect 1005", 0, 1},
        {3325, OTHER, "", 10, 1},
        {3402, OTHER, "", 10, 10},
        {3423, OTHER, "shrink 1005", 0, 1},
        {3513, OTHER, "", 40, 1},
        {3601, SELF, "strength 1005", 0, 1},
        {3601, OTHER, "", 0, 0},
        {3995, SELF, "", 0, 1},
        {3996, SELF, "", 0, 1},
        // The effects anyone may cause take the unit's own bullet too.
        {3040, SELF, "mana burn 1005", 0, 1},
        {3077, SELF, "protection 1005", 0, 1},
        {3201, SELF, "weakness 1005", 0, 1},
        {3202, SELF, "haste 1005", 0, 1},
        {3206, SELF, "ground root 1005", 0, 1},
        {3224, SELF, "", 0, 1},
        {3234, SELF, "silence 1005", 0, 1},
        {3246, SELF, "possession 1005 1005", 0, 1},
        {3254, SELF, "mind link 1005 1005", 0, 1},
        {3312, SELF, "stun 1005 10", 0, 1},
        {3313, SELF, "damage shield 1005", 0, 1},
        {3324, SELF, "end centre effect 1005", 0, 1},
        {3423, SELF, "shrink 1005", 0, 1},
    };
    for (const Case& c : cases) {
        Calls.clear();
        // Each row gets a new unit, so an effect from an earlier row is not found on this one.
        const Shot s = Shoot(c.bullet, c.by);
        const std::string what = std::to_string(c.bullet) + (c.by == SELF ? " by itself" : "");
        EXPECT_EQ(Started(s.unit), c.started) << what;
        EXPECT_EQ(s.outcome.damage, c.damage) << what;
        EXPECT_EQ(s.outcome.result, c.result) << what;
    }
}

// A refused start reports 0, shows nothing and deals nothing: a hook that
// refuses, and the timed effects that protection keeps off (the strike's own
// refusals are shown with the strike).
TEST_F(UnitHitEffects, ARefusedStartShowsNothing) {
    Result = 0;
    for (u16 bullet : {3040, 3256}) {
        Calls.clear();
        HitUnit* u = Make(FOOT, 0, 80, 40);
        // The bit is set by hand because a 3077 shot would start a protection task of its own, and
        // Running_Effect would then not come back empty.
        u->effects2 |= 0x20000;
        const Outcome o = Hit(u, Bullet(bullet, Make(HEAVY, 1, 100, 30)));
        EXPECT_EQ(o.result, 0) << bullet;
        EXPECT_EQ(o.damage, 0) << bullet;
        EXPECT_FALSE(Called("sfx 1005 code 28")) << bullet;
        EXPECT_FALSE(Called("sfx 1005 code 45")) << bullet;
        EXPECT_EQ(u->hp, 80) << bullet;
        EXPECT_EQ(Running_Effect(u), "") << bullet;
    }
}

TEST_F(UnitHitEffects, VitalEffectsMoveHPAndMPBetweenTheUnits) {
    // 3227 heals the gap (20) out of the shooter's MP (30).
    Shot s = Shoot(3227, OTHER);
    // 100 - 80 = 20 HP are missing, and the shooter pays 20 of its 30 MP, which leaves 10.
    EXPECT_EQ(s.unit->hp, 100);
    EXPECT_EQ(s.owner->mp, 10);
    EXPECT_TRUE(Called("sfx 1005 code 33"));
    EXPECT_TRUE(Called("panel 6"));
    // ... at most what the shooter has.
    Calls.clear();
    // 80 HP are missing but the shooter has only 5 MP: 20 + 5 = 25, and its MP ends at 0, not
    // below.
    HitUnit* u = Make(FOOT, 0, 20, 0);
    HitUnit* poor = Make(HEAVY, 1, 100, 5);
    Hit(u, Bullet(3451, poor));
    EXPECT_EQ(u->hp, 25);
    EXPECT_EQ(poor->mp, 0);

    s = Shoot(3231, OTHER);
    EXPECT_EQ(s.unit->mp, 0);
    EXPECT_EQ(s.unit->hp, 80);
    s = Shoot(3513, OTHER);
    EXPECT_EQ(s.unit->mp, 0);
    s = Shoot(3325, OTHER);
    EXPECT_EQ(s.unit->mp, 50);
    EXPECT_EQ(s.unit->hp, 80);
    // Without a maximum MP 3325 gives nothing.
    s = Shoot(3325, OTHER, WORKER);
    // Nothing is given, yet the result is 1, the same as when MP are given.
    EXPECT_EQ(s.outcome.damage, 0);
    EXPECT_EQ(s.outcome.result, 1);

    // The direct damages take HP only, 3261 a fifteenth of the hit.
    for (auto [bullet, carried, taken] :
         {std::tuple{3261, 150, 10}, {3751, 14, 0}, {3402, 95, 80}}) {
        // 150 / 15 = 10 for 3261. The 14 of 3751 takes nothing, and the 95 of 3402 is cut to the
        // 80 HP the unit has, which end at 0.
        HitUnit* v = Make(FOOT, 0, 80, 40);
        StandInBullet* b = Bullet(static_cast<u16>(bullet), Make(HEAVY, 1));
        b->Carry(carried, carried);
        const Outcome o = Hit(v, b);
        EXPECT_EQ(o.damage, taken) << bullet;
        EXPECT_EQ(v->hp, 80 - taken) << bullet;
        EXPECT_EQ(v->mp, 40) << bullet;
    }
}

TEST_F(UnitHitEffects, KillingBulletsChooseTheirVictimsByClass) {
    struct Case {
        u16 bullet, kind;
        i32 damage, hitFlag;
    };
    // BLADE has the 0x8 that 3106 looks for, while FOOT is left alone. STRONG_HERO has the bits of
    // BRUISER, but 3316 spares it as a hero. 3114 takes FOOT, which 3106 and 3317 spare. In these
    // rows hitFlag ends at 0 only where 3106 kills.
    const Case cases[] = {
        {3106, BLADE, 120, 0}, {3106, FOOT, 0, 1},        {3316, BRUISER, 120, 1},
        {3317, FOOT, 0, 1},    {3316, STRONG_HERO, 0, 1}, {3114, FOOT, 120, 1},
    };
    for (const Case& c : cases) {
        const Shot s = Shoot(c.bullet, OTHER, c.kind);
        EXPECT_EQ(s.outcome.damage, c.damage) << c.bullet << " on " << c.kind;
        EXPECT_EQ(s.unit->hitFlag, c.hitFlag) << c.bullet << " on " << c.kind;
    }
}

TEST_F(UnitHitEffects, SupportBulletsActOnTheirOwnTeamOnly) {
    for (auto [bullet, call] : {std::pair{3995, "1005 mp 10 0"}, {3996, "1005 hp 10"}}) {
        Calls.clear();
        // The shooter stays a unit of team 1 and only the bullet is put on team 0, so it is the
        // bullet's team that counts.
        Shoot(static_cast<u16>(bullet), OTHER, FOOT, 0);
        EXPECT_TRUE(Called(call)) << bullet;
        EXPECT_TRUE(Called("sfx 1005 code 33")) << bullet;
        EXPECT_TRUE(Called("panel 19")) << bullet;
        Calls.clear();
        // With no team given the bullet takes team 1 from its shooter, and against a unit of team
        // 0 it does nothing and returns 0.
        const Shot s = Shoot(static_cast<u16>(bullet), OTHER);
        EXPECT_FALSE(Called(call)) << bullet;
        EXPECT_EQ(s.outcome.result, 0) << bullet;
    }
}

TEST_F(UnitHitEffects, ConversionGoesOverToTheBulletsTeam) {
    const Shot s = Shoot(3103, OTHER);
    EXPECT_TRUE(Called("1005 team 1"));
    EXPECT_EQ(s.unit->GetTeam(), 1);
    // The second team number keeps the old side; the conversion changes only what GetTeam answers.
    EXPECT_EQ(s.unit->GetTeam2(), 0);
}

TEST_F(UnitHitEffects, StrengthReachesACarrierOfItsCaster) {
    HitUnit* carrier = Make(FOOT, 0, 80, 40);
    HitUnit* rider = Make(HEAVY, 0);
    // A shooter other than the unit hit is refused for 3601 in the table above; being the
    // passenger is what lets this one through.
    carrier->SetCarrier(1);
    carrier->passenger = rider;
    Hit(carrier, Bullet(3601, rider, 0));
    EXPECT_EQ(Started(carrier), "strength 1005");
    Calls.clear();
    HitUnit* another = Make(FOOT, 0, 80, 40);
    another->SetCarrier(1);
    // Kind, team and caster are the same as before and only the passenger is another unit, so
    // having some rider is not enough: it must be the caster.
    another->passenger = Make(HEAVY, 0);
    Hit(another, Bullet(3601, rider, 0));
    EXPECT_EQ(Started(another), "");
}

TEST_F(UnitHitEffects, ARiderDoesNotTransformItsOwnVehicle) {
    HitUnit* wagon = Make(WAGON, 0, 80, 40);
    HitUnit* rider = Make(HEAVY, 1);
    rider->SetCarrierIndex(wagon->InstanceIndex());
    Hit(wagon, Bullet(3243, rider));
    EXPECT_EQ(Started(wagon), "");
    Calls.clear();
    HitUnit* foot = Make(FOOT, 0, 80, 40);
    // The rider is still aboard the wagon here, so the refusal above comes from what it shoots at,
    // not from riding as such.
    Hit(foot, Bullet(3243, rider));
    EXPECT_EQ(Started(foot), "transformation 1005");
    // The link was made by hand on the rider's side only, so it is taken off again before TearDown
    // deletes the units.
    rider->ClearCarrierIndex();
}

// Stunning and confusing charges ride on any bullet, besides its damage.
TEST_F(UnitHitEffects, ChargesStunAndConfuseBesidesTheDamage) {
    struct Case {
        const char* what;
        u16 kind;
        i32 charges;
        By by;
        const char* started;
    };
    const Case cases[] = {
        {"0x8 stuns a ground unit for ever", FOOT, 0x8, OTHER, "stun 1005 10000000"},
        {"0x8 spares a flyer", FLYER, 0x8, OTHER, ""},
        {"0x8 spares a structure", TOWER, 0x8, OTHER, ""},
        {"0x8 spares its shooter", FOOT, 0x8, SELF, ""},
        {"0x200 confuses", FOOT, 0x200, OTHER, "confusion 1005 1000000"},
        {"0x200 confuses a structure too", TOWER, 0x200, OTHER, "confusion 1505 1000000"},
    };
    for (const Case& c : cases) {
        Calls.clear();
        HitUnit* u = Make(c.kind, 0, 80);
        HitUnit* owner = c.by == SELF ? u : Make(HEAVY, 1);
        StandInBullet* b = Bullet(ARROW, owner, owner->GetTeam());
        b->charges = c.charges;
        // The flyer is shot with EVERY_CLASS, whose row holds the 7 expected as its damage, and
        // the others with WEAPON, which deals 10. The unit's own bullet deals 0.
        b->weapon = c.kind == FLYER ? EVERY_CLASS : WEAPON;
        EXPECT_EQ(Hit(u, b).damage, c.by == SELF ? 0 : c.kind == FLYER ? 7 : 10) << c.what;
        EXPECT_EQ(Started(u), c.started) << c.what;
    }
}

// A bullet without an effect of its own shows the weapon's hit visual for
// the unit's class; 3218 shows its bolt instead.
TEST_F(UnitHitEffects, OnlyPlainBulletsShowTheDefaultHitVisual) {
    // The plain shot first proves the exact text of the default visual; only then does its absence
    // after 3218 mean anything.
    Shoot(ARROW, OTHER);
    EXPECT_TRUE(Called("sfx 1005 hit 3 2"));
    Calls.clear();
    Shoot(3218, OTHER);
    EXPECT_TRUE(Called("sfx 1005 code 23"));
    EXPECT_FALSE(Called("sfx 1005 hit 3 2"));
}

}  // namespace
