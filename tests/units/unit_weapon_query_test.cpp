// What a unit answers about its weapons by definition id, and a hero's
// change of the weapon in hand with its item slots.
#include <gtest/gtest.h>

#include "tests/units/unit_fixture.h"
#include "tools/formats/def_row_writer.h"

using namespace unit_test;

namespace {

// A weapon set that answers the use tests as told and swaps a chosen slot
// into slot 0.
class QuerySet : public StandInAttacker {
  public:
    i32 HasUsesById(i32 id) override { return id == usable ? 1 : 0; }
    i32 CanUseById(i32 id) override { return id == usable ? 1 : 0; }
    K2Object* FindWeaponById(i32 id) override {
        for (K2Object* w : weapons)
            if (w && w->ID() == id) return w;
        return nullptr;
    }
    i32 SetCurrentSlot(i32 s) override {
        if (!GetWeapon(s)) return 0;
        std::swap(weapons[0], weapons[static_cast<std::size_t>(s)]);
        return 1;
    }
    i32 usable = 0;
};

class UnitWeaponQuery : public UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        Unit_Hooks.createAttacker = [](ObjectDef*, i32) -> ::WeaponSet* {
            Set = new QuerySet;
            return Set;
        };
        ASSERT_EQ(Create_Definition(2050, Weapon_Row(2050, "W").i32_at(61, 10).str().data(),
                                    WEAPON_ROW_SIZE),
                  1);
    }
    static inline QuerySet* Set = nullptr;
};

class MpUnit : public OpenUnit {
  public:
    using OpenUnit::OpenUnit;
    void Set_MP(i16 v) { mp = v; }
};

TEST_F(UnitWeaponQuery, UseTestsAskTheSetAndCompareManaUnsigned) {
    Define(1001);
    auto* u = new MpUnit(1001);
    auto* w = new Thing(2050);
    w->definition = Load_Definition(2050);
    Set->weapons = {w};
    EXPECT_EQ(u->WeaponFlagById(2050), 0);
    EXPECT_EQ(u->CanUseWeaponById(2050), 0);
    Set->usable = 2050;
    EXPECT_EQ(u->WeaponFlagById(2050), 1);
    const struct {
        i16 mp;
        i32 can;
    } cases[] = {{9, 0}, {10, 1}, {11, 1}, {-1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mp);
        u->Set_MP(c.mp);
        EXPECT_EQ(u->CanUseWeaponById(2050), c.can);
    }
    u->SetAttacker(nullptr);
    EXPECT_EQ(u->WeaponFlagById(2050), 0);
    EXPECT_EQ(u->CanUseWeaponById(2050), 0);
    delete Set;
}

TEST_F(UnitWeaponQuery, AHeroTakesAWeaponInHandAndStoresTheOldOne) {
    Define(1003);
    Unit_Hooks.createAttacker = [](ObjectDef*, i32) -> ::WeaponSet* {
        Set = new QuerySet;
        Set->weapons = {new Thing(2040), new Thing(2031), new Thing(2032)};
        return Set;
    };
    auto* hero = new OpenUnit(1003);
    ASSERT_EQ(hero->IsHero(), 1);
    K2Object* old = Set->weapons[0];
    K2Object* taken = Set->weapons[2];
    ASSERT_EQ(hero->heroItems[1].index, taken->InstanceIndex());
    hero->EquipWeaponById(taken->InstanceIndex());
    EXPECT_EQ(Set->weapons[0], taken);
    // Its slot is emptied and the old weapon takes the first free one.
    EXPECT_EQ(hero->heroItems[1].index, old->InstanceIndex());
    EXPECT_EQ(hero->heroItems[1].id, 2040);
    EXPECT_EQ(hero->heroItems[1].count, 1);
    EXPECT_EQ(hero->CountItems(), 2);
    // The weapon already in hand, or one the set does not hold: nothing.
    const HeroItem before = hero->heroItems[0];
    hero->EquipWeaponById(taken->InstanceIndex());
    hero->EquipWeaponById(4000);
    EXPECT_EQ(Set->weapons[0], taken);
    EXPECT_EQ(hero->heroItems[0].index, before.index);
    // Other units never change weapons this way.
    Define(1001);
    auto* plain = new OpenUnit(1001);
    K2Object* first = Set->weapons[0];
    plain->EquipWeaponById(Set->weapons[2]->InstanceIndex());
    EXPECT_EQ(Set->weapons[0], first);
}

}  // namespace
