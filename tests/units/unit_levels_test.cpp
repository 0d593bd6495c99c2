// Kills, experience and hero levels, the growing and charging kinds, and
// the maximum HP and MP a unit's definition, team and level give it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tables/sfx_tables.h"
#include "tests/units/unit_fixture.h"
#include "units/unit/unit_place_hooks.h"

using namespace unit_test;

namespace {

// A unit whose experience record the tests set, and that notes its heals.
class LevelUnit : public OpenUnit {
  public:
    using OpenUnit::OpenUnit;
    using Unit::baseDefinition;
    using Unit::experience;
    using Unit::hp;
    using Unit::kills;
    using Unit::level;
    using Unit::markerShown;
    using Unit::maxHPFactor;
    using Unit::maxLevel;
    using Unit::mp;
    using Unit::panelCounter;
    using Unit::team;
    // Only notes the amount and leaves hp as it is. Healing that goes through this call is
    // therefore seen in heals, while the hero tests read hp itself, which a level-up changes
    // without it.
    void ChangeHP(i32 n) override { heals.push_back(n); }
    std::vector<i32> heals;
};

// Effect rows stand for their codes: the row of code c is &Rows[c].
char Rows[8];
i32 Code_Of(const SFXDef* row) {
    return row ? static_cast<i32>(reinterpret_cast<const char*>(row) - Rows) : -1;
}

class UnitLevels : public UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        Unit_Place_Hooks = {};
        Events.clear();
        for (i32 code : {4, 5, 6}) Effects[code - 4] = {code, {Effect_Row(code), nullptr}};
        Effects[3] = {0, {nullptr, nullptr}};
        SFX_Tables.keyed[10] = Effects;
        Unit_Place_Hooks.createSFX = [](const SFXDef* row, K2Object* on) {
            Log.push_back(std::to_string(on->ID()) + " effect " + std::to_string(Code_Of(row)));
        };
        Unit_Place_Hooks.playUnitSound = [](i32 sound, K2Object* on) {
            Log.push_back(std::to_string(on->ID()) + " sound " + std::to_string(sound));
        };
        Unit_Hooks.panelEvent = [](i32 event) { Events.push_back(event); };
    }
    void TearDown() override {
        SFX_Tables.keyed[10] = nullptr;
        Unit_Place_Hooks = {};
        UnitEnv::TearDown();
    }

    static const SFXDef* Effect_Row(i32 code) {
        // The cast makes an identity, not an object: only the address may be used, since Rows has
        // a single byte per code. Codes must stay below 8, the size of Rows.
        return reinterpret_cast<const SFXDef*>(&Rows[code]);
    }

    // A unit kind with its maximum HP and MP and its costs.
    static void Define_Kind(i32 id, i32 hp, i32 mp, i32 ki = 0, i32 ore = 0, i32 food = 0) {
        const DefRow row = Unit_Row(id, "U")
                               .i32_at(13, 1)
                               .i32_at(49, hp)
                               .i32_at(53, mp)
                               .i32_at(109, ki)
                               .i32_at(113, ore)
                               .i32_at(117, food);
        ASSERT_EQ(Create_Definition(id, row.str().data(), UNIT_ROW_SIZE), 1);
    }

    // A victim whose costs add up to the given sum.
    static LevelUnit* Victim(i32 costSum) {
        // A new kind for each victim keeps its costs apart from earlier definitions; the counter
        // is static and so runs on across tests.
        static i32 nextKind = 1200;
        const i32 kind = nextKind++;
        // The three costs add up to the sum exactly, odd or even: 499 becomes 249, 249 and 1. The
        // sum is the experience a hero gains for the kill.
        Define_Kind(kind, 10, 0, costSum / 2, costSum - costSum / 2 - 1, 1);
        return new LevelUnit(static_cast<u16>(kind));
    }

    static inline SFXKeyedRow Effects[4];
    static inline std::vector<i32> Events;
};

TEST_F(UnitLevels, HeroLevelsFollowTheExperienceThresholds) {
    Define_Kind(1003, 100, 20);
    struct Case {
        const char* what;
        u8 level, maxLevel;
        u16 experience;
        i32 gain;
        i32 wantLevel, wantExperience;
        bool healed;
    };
    // The thresholds tested fit 250 x n x (n + 1): 500, 1500, 3000 and 10500 for levels 1, 2, 3
    // and 6. Experience stops at 65535, between 60000 for level 15 and 68000 for level 16. Healing
    // depends on the level reached: 0 to 3 heals, while 0 to 15 passes 3 on the way and does not.
    const Case cases[] = {
        {"one short of level 1", 0, 20, 0, 499, 0, 499, false},
        {"level 1 at 500", 0, 20, 0, 500, 1, 500, false},
        {"level 2 at 1500", 1, 20, 1000, 500, 2, 1500, false},
        {"a jump to level 3 heals", 0, 20, 0, 3000, 3, 3000, true},
        {"level 6 heals", 5, 20, 10000, 500, 6, 10500, true},
        {"set above its experience, it never goes down", 5, 20, 0, 600, 5, 600, false},
        {"at the maximum level only experience grows", 2, 2, 1500, 5000, 2, 6500, false},
        {"experience saturates", 0, 20, 65000, 1000, 15, 65535, false},
    };
    for (const Case& c : cases) {
        LevelUnit hero(1003);
        hero.level = c.level;
        hero.maxLevel = c.maxLevel;
        hero.experience = c.experience;
        hero.hp = 1;
        hero.mp = 0;
        hero.AddKill(Victim(c.gain), 7);
        EXPECT_EQ(hero.GetLevel(), c.wantLevel) << c.what;
        EXPECT_EQ(hero.GetExperience(), c.wantExperience) << c.what;
        EXPECT_EQ(hero.GetKills(), 1) << c.what;
        // Each level adds 10 percent to the base maximum of 100 HP and 20 MP, so level 3 has 130
        // HP and 130 / 5 = 26 MP.
        const i32 step = 100 + 10 * c.wantLevel;
        EXPECT_EQ(hero.GetHP(), c.healed ? step : 1) << c.what;
        EXPECT_EQ(hero.GetMP(), c.healed ? step / 5 : 0) << c.what;
    }
}

TEST_F(UnitLevels, LevelUpEffectAndSoundFollowTheHerosFamilyAtLevelsThreeSixNine) {
    struct Case {
        u16 kind;
        u8 level;
        u16 experience;
        std::vector<std::string> log;
    };
    // Each gain of 100 lands exactly on a threshold: 2900 becomes 3000 for level 3, 22400 becomes
    // 22500 for level 9, 10400 becomes 10500 for level 6 and 1400 becomes 1500 for level 2.
    const Case cases[] = {
        {1027, 2, 2900, {"1027 effect 4", "1027 sound 404"}},
        {1003, 8, 22400, {"1003 effect 5", "1003 sound 405"}},
        {1048, 5, 10400, {"1048 effect 6", "1048 sound 406"}},
        {1048, 1, 1400, {}},  // level 2: no effect
    };
    for (i32 kind : {1003, 1027, 1048}) Define_Kind(kind, 100, 20);
    for (const Case& c : cases) {
        LevelUnit hero(c.kind);
        hero.level = c.level;
        hero.experience = c.experience;
        hero.markerShown = 1;
        Log.clear();
        Events.clear();
        hero.AddKill(Victim(100), 0);
        EXPECT_EQ(hero.GetLevel(), c.level + 1) << c.kind;
        EXPECT_EQ(Log, c.log) << c.kind;
        // The panel hears of the level-up in each case, level 2 included, though that one has no
        // effect or sound.
        EXPECT_EQ(Events, std::vector<i32>{19}) << c.kind;
    }
}

TEST_F(UnitLevels, MaximumHitAndMagicPointsFromDefinitionTeamAndLevel) {
    Define_Kind(1001, 100, 20);
    Define_Kind(1003, 100, 20);
    Define_Kind(1052, 300, 40);
    Define_Kind(1114, 100, 20);
    Unit_Hooks.hitPointUpgrade = [](i32, i32) { return 50; };
    Unit_Hooks.manaUpgrade = [](i32, i32) { return 5; };
    struct Case {
        const char* what;
        u16 kind;
        u8 team, level;
        u16 experience;
        float factor;
        bool copied;  // the current definition is 1001's, the base its own
        i32 hp, mp;
    };
    // Upgrades add before the factor multiplies: (100 + 50) x 1.5 = 225. The growing kind gains 50
    // HP per 1000 experience, so 100 + 50 + 200 = 350. In the last case HP still comes from the
    // base, 300 + 50, while MP takes the current definition's 20 plus 10 percent for level 1, 22.
    const Case cases[] = {
        {"team upgrades add", 1001, 0, 0, 0, 1.0f, false, 150, 25},
        {"no team, no upgrades", 1001, 255, 0, 0, 1.0f, false, 100, 20},
        {"a level ignores the upgrades", 1003, 0, 2, 0, 1.0f, false, 120, 24},
        {"level 7", 1003, 0, 7, 0, 1.0f, false, 170, 34},
        {"the growing kind gains with experience", 1114, 0, 0, 4000, 1.0f, false, 350, 25},
        {"the factor multiplies HP only", 1001, 0, 0, 0, 1.5f, false, 225, 25},
        {"a zero factor leaves HP alone", 1001, 0, 0, 0, 0.0f, false, 150, 25},
        {"kind copy 1052 answers from its base", 1052, 0, 0, 0, 1.0f, true, 350, 45},
        {"a level beats the base definition for MP", 1052, 0, 1, 0, 1.0f, true, 350, 22},
    };
    for (const Case& c : cases) {
        LevelUnit u(c.kind);
        u.team = c.team;
        u.level = c.level;
        u.experience = c.experience;
        u.maxHPFactor = c.factor;
        if (c.copied) u.SetDefinition(Load_Definition(1001));
        EXPECT_EQ(u.GetMaxHP(), c.hp) << c.what;
        EXPECT_EQ(u.GetMaxMP(), c.mp) << c.what;
    }
    LevelUnit bare(1001);
    bare.SetDefinition(nullptr);
    EXPECT_EQ(bare.GetMaxHP(), 1);
    EXPECT_EQ(bare.GetMaxMP(), 1);
}

TEST_F(UnitLevels, TheGrowingKindStopsGrowingInSizeAtFactorThreeButKeepsGainingHP) {
    Define_Kind(1114, 100, 20);
    LevelUnit grower(1114);
    ASSERT_FLOAT_EQ(grower.GetScaleX(), 1.0f);
    const float sizes[] = {1.5f, 2.0f, 2.5f, 3.0f, 3.0f};
    // Each kill brings 1000 experience, worth 0.5 in size and 50 in maximum HP. Size stops at 3.0
    // after four kills, while the heal, equal to the new maximum, goes on to 350.
    const i32 heals[] = {150, 200, 250, 300, 350};
    for (i32 i = 0; i < 5; ++i) {
        grower.AddKill(Victim(1000), 0);
        EXPECT_FLOAT_EQ(grower.GetScaleX(), sizes[i]) << i;
        EXPECT_FLOAT_EQ(grower.GetScaleY(), sizes[i]) << i;
        EXPECT_EQ(grower.heals.back(), heals[i]) << i;
    }
    EXPECT_EQ(grower.GetExperience(), 5000);
    // 5000 experience would take a hero past level 3; this kind puts it into growth and stays at
    // level 0.
    EXPECT_EQ(grower.GetLevel(), 0);
}

TEST_F(UnitLevels, KindElevenSeventeenOnlyCountsItsKills) {
    Define_Kind(1117, 100, 20);
    static std::vector<std::pair<K2Object*, K2Object*>> recorded;
    recorded.clear();
    Unit_Hooks.recordKill = [](K2Object* killer, K2Object* victim) {
        recorded.push_back({killer, victim});
    };
    LevelUnit counter(1117);
    counter.markerShown = 1;
    // One below the u16 limit: the first kill reaches 65535 and the second must stay there, yet
    // both are still recorded.
    counter.kills = 65534;
    LevelUnit* first = Victim(5000);
    counter.AddKill(first, 40);
    counter.AddKill(Victim(5000), 40);
    EXPECT_EQ(counter.GetKills(), 65535);  // saturates, never wraps to 0
    EXPECT_EQ(counter.GetExperience(), 0);
    EXPECT_TRUE(counter.heals.empty());
    EXPECT_TRUE(Events.empty());
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].first, &counter);
    EXPECT_EQ(recorded[0].second, first);
}

TEST_F(UnitLevels, TheChargerCollectsDamageOnlyWithItsChargeWeaponWhileNotCharging) {
    Define_Kind(1106, 100, 20);
    for (i32 bullet : {3106, 3107})
        ASSERT_EQ(
            Create_Definition(2000 + bullet - 3000,
                              Weapon_Row(2000 + bullet - 3000, "W").i32_at(9, bullet).str().data(),
                              WEAPON_ROW_SIZE),
            1);
    struct Case {
        const char* what;
        i32 weapon;
        bool charging, marker;
        u16 counter;
        i32 wantCounter;
        std::vector<i32> events;
    };
    // The second argument of AddKill, 40, is what the counter collects: 10 + 40 = 50, and 65500 +
    // 40 stops at 65535. The panel gets event 19 when the counter takes the damage and 6 when it
    // does not, but nothing while the marker is hidden.
    const Case cases[] = {
        {"the charge weapon collects", 2106, false, true, 10, 50, {19}},
        {"not while a charge runs", 2106, true, true, 10, 10, {6}},
        {"not with another weapon", 2107, false, true, 10, 10, {6}},
        {"the counter saturates", 2106, false, false, 65500, 65535, {}},
    };
    for (const Case& c : cases) {
        static i32 weaponId;
        // The hook reads this at the time it is called, so a static set afresh for each case
        // selects the weapon the attacker carries.
        weaponId = c.weapon;
        Unit_Hooks.createAttacker = [](ObjectDef*, i32) -> WeaponSet* {
            auto* a = new StandInAttacker;
            auto* w = new Thing(static_cast<u16>(weaponId));
            w->definition = Load_Definition(weaponId);
            a->weapons = {w};
            return a;
        };
        LevelUnit charger(1106);
        charger.markerShown = c.marker;
        charger.panelCounter = c.counter;
        if (c.charging) charger.SetEffect(0x20000000, 0);
        Events.clear();
        charger.AddKill(Victim(100), 40);
        EXPECT_EQ(charger.GetPanelCount(), c.wantCounter) << c.what;
        EXPECT_EQ(Events, c.events) << c.what;
        // The victim is worth 100, yet this kind gains no experience whether or not it collects.
        EXPECT_EQ(charger.GetExperience(), 0) << c.what;
    }
}

}  // namespace
