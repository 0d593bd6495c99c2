#include "core/shell/game_random.h"
#include "tests/units/weapon_set_fixture.h"

namespace weapon_set_test {
namespace {

class WeaponPickup : public WeaponSetEnv {
  protected:
    void SetUp() override {
        WeaponSetEnv::SetUp();
        Define_Weapon({2010});
        Define_Weapon({2011});
        // A hero's weapon names a hero kind at row offset 109.
        const DefRow hero = Weapon_Row(2012, "H").i32_at(WEAPON_SKELETON_OFFSET, 1003);
        ASSERT_EQ(Create_Definition(2012, hero.str().data(), WEAPON_ROW_SIZE), 1);
        Define_Armed(1005, {{0, 2010}});
        unit = new OpenUnit(1005);
        set = static_cast<Attacker*>(static_cast<WeaponSet*>(unit->GetAttacker()));
        primary = set->WeaponAt(0);
    }
    OpenUnit* unit = nullptr;
    Attacker* set = nullptr;
    Weapon* primary = nullptr;
};

TEST_F(WeaponPickup, APickedUpWeaponParksThePrimaryUntilItIsDropped) {
    auto* found = new MapWeapon(2011);
    ASSERT_EQ(set->Pickup(unit, found, false), 1);
    EXPECT_EQ(set->WeaponAt(0), found);
    EXPECT_EQ(set->GetParked(), primary);
    EXPECT_EQ(set->IsPickedUp(), 1);
    EXPECT_EQ(set->GetCount(), 1);
    EXPECT_EQ(found->GetOwner(), unit);
    EXPECT_EQ(found->onMap, 0);
    EXPECT_FALSE(set->CanPickup(false));
    MapWeapon second(2011);
    EXPECT_EQ(set->Pickup(unit, &second, false), 0);

    ASSERT_EQ(set->Drop(false), 1);
    EXPECT_EQ(set->WeaponAt(0), primary);
    EXPECT_EQ(set->GetParked(), nullptr);
    EXPECT_EQ(set->IsPickedUp(), 0);
    EXPECT_EQ(found->GetOwner(), nullptr);
    EXPECT_EQ(set->Drop(false), 0);
    delete found;
}

TEST_F(WeaponPickup, APickUpIntoAFreeSlotMovesThePrimaryThere) {
    auto* found = new MapWeapon(2011);
    ASSERT_EQ(set->Pickup(unit, found, true), 1);
    EXPECT_EQ(set->WeaponAt(0), found);
    EXPECT_EQ(set->WeaponAt(1), primary);
    EXPECT_EQ(set->GetCount(), 2);
    EXPECT_EQ(set->IsPickedUp(), 0);

    // With slot 0 the only free one the weapon goes back on the map.
    Attacker bare;
    auto* other = new MapWeapon(2011);
    EXPECT_EQ(bare.Pickup(unit, other, true), 0);
    EXPECT_EQ(other->onMap, 1);
    delete other;
}

// A weapon no hero carries vanishes for an odd draw and otherwise lies at
// most 32 pixels from its carrier; a hero's always lies there.
TEST_F(WeaponPickup, DroppedWeaponsVanishOrLieNextToTheirCarrier) {
    unit->SetPositionRaw(Pack_XY(200, 300), 0);
    for (i32 id : {2011, 2012}) {
        for (u32 seed = 1; seed <= 60; ++seed) {
            auto* w = new MapWeapon(id);
            w->onMap = 0;
            w->SetOwner(unit);
            Game_Srand(seed);
            const i32 r = GameRandom();
            Game_Srand(seed);
            ASSERT_EQ(set->PutWeaponOnMap(w), 1);
            const bool vanishes = id == 2011 && (r & 1);
            EXPECT_EQ(w->onMap, vanishes ? 0 : 1) << id << " " << seed;
            if (!vanishes) {
                const i32 dx = w->at[0] - 200;
                const i32 dy = w->at[1] - 300;
                EXPECT_TRUE((dx == 0 || dy == 0) && dx * dx + dy * dy <= 32 * 32)
                    << dx << " " << dy;
            }
            EXPECT_EQ(w->GetOwner(), nullptr);
            delete w;
        }
    }
}

TEST_F(WeaponPickup, TheCarriersDeathLeavesOnlyMapWeaponsBehind) {
    auto* found = new MapWeapon(2012);
    ASSERT_EQ(set->Pickup(unit, found, true), 1);
    set->DropVisualWeapons();
    EXPECT_EQ(set->WeaponAt(0), nullptr);
    EXPECT_EQ(set->WeaponAt(1), primary);
    EXPECT_EQ(set->GetCount(), 1);
    EXPECT_EQ(found->onMap, 1);
    delete found;
}

}  // namespace
}  // namespace weapon_set_test
