/*
 * Follows weapons between the map and a unit's weapon set: picked up in place of the primary,
 * picked up into a free slot, dropped again, and left behind when the carrier dies. Pickup, Drop,
 * PutWeaponOnMap and DropVisualWeapons are called directly on the set. The tests then compare the
 * slots, the parked weapon, the count and whether the map still holds the weapon.
 */
#include "core/shell/game_random.h"
#include "tests/units/weapon_set_fixture.h"

namespace weapon_set_test {
namespace {

class WeaponPickup : public MapWeaponEnv {
  protected:
    void SetUp() override {
        MapWeaponEnv::SetUp();
        Define_Weapon({2010});
        Define_Weapon({.id = 2011, .kind = 2});
        // A hero's weapon names a hero kind at row offset 109.
        const DefRow hero =
            Weapon_Row(2012, "H").i32_at(WEAPON_SKELETON_OFFSET, 1003).i32_at(13, 2);
        ASSERT_EQ(Create_Definition(2012, hero.str().data(), WEAPON_ROW_SIZE), 1);
        // The unit's definition names weapon 2010 for slot 0, so both must exist before the unit
        // is made.
        Define_Armed(1005, {{0, 2010}});
        unit = new OpenUnit(1005);
        set = static_cast<Attacker*>(static_cast<WeaponSet*>(unit->GetAttacker()));
        // Remembered by address, so the tests can tell that the very same weapon moved or came
        // back.
        primary = set->WeaponAt(0);
    }
    OpenUnit* unit = nullptr;
    Attacker* set = nullptr;
    Weapon* primary = nullptr;
};

// The third argument false means replace: slot 0 changes hands and the count stays 1. While a
// primary is parked, a further pickup is refused and that weapon stays on the map.
TEST_F(WeaponPickup, APickedUpWeaponParksThePrimaryUntilItIsDropped) {
    VisualWeapon* found = Lying(2011);
    ASSERT_EQ(set->Pickup(unit, found, false), 1);
    EXPECT_EQ(set->WeaponAt(0), found);
    EXPECT_EQ(set->GetParked(), primary);
    EXPECT_EQ(set->IsPickedUp(), 1);
    EXPECT_EQ(set->GetCount(), 1);
    EXPECT_EQ(found->GetOwner(), unit);
    EXPECT_EQ(found->IsInserted(), 0);
    EXPECT_EQ(found->GetLifeState(), MAP_WEAPON_CARRIED);
    EXPECT_FALSE(set->CanPickup(false));
    VisualWeapon* second = Lying(2011);
    EXPECT_EQ(set->Pickup(unit, second, false), 0);
    EXPECT_EQ(second->IsInserted(), 1);

    ASSERT_EQ(set->Drop(false), 1);
    EXPECT_EQ(set->WeaponAt(0), primary);
    EXPECT_EQ(set->GetParked(), nullptr);
    EXPECT_EQ(set->IsPickedUp(), 0);
    EXPECT_EQ(found->GetOwner(), nullptr);
    // Nothing is parked any more, so a second drop does nothing and the primary stays.
    EXPECT_EQ(set->Drop(false), 0);
}

// With true the primary moves to slot 1 and the count rises to 2. Nothing is parked, so IsPickedUp
// stays 0.
TEST_F(WeaponPickup, APickUpIntoAFreeSlotMovesThePrimaryThere) {
    VisualWeapon* found = Lying(2011);
    ASSERT_EQ(set->Pickup(unit, found, true), 1);
    EXPECT_EQ(set->WeaponAt(0), found);
    EXPECT_EQ(set->WeaponAt(1), primary);
    EXPECT_EQ(set->GetCount(), 2);
    EXPECT_EQ(set->IsPickedUp(), 0);

    // With slot 0 the only free one the weapon goes back on the map.
    Attacker bare;
    VisualWeapon* other = Lying(2011);
    EXPECT_EQ(bare.Pickup(unit, other, true), 0);
    EXPECT_EQ(other->IsInserted(), 1);
}

// A weapon no hero carries vanishes for an odd draw and otherwise lies at
// most 32 pixels from its carrier; a hero's always lies there.
TEST_F(WeaponPickup, DroppedWeaponsVanishOrLieNextToTheirCarrier) {
    unit->SetPositionRaw(Pack_XY(200, 300), 0);
    for (i32 id : {2011, 2012}) {
        for (u32 seed = 1; seed <= 60; ++seed) {
            auto* w = new VisualWeapon(id);
            w->AddRef(0, 0);  // the carrier's set holds one
            w->SetOwner(unit);
            Game_Srand(seed);
            // Looks at the first draw and then seeds again, so PutWeaponOnMap draws the same
            // number and the outcome can be predicted.
            const i32 r = GameRandom();
            Game_Srand(seed);
            ASSERT_EQ(set->PutWeaponOnMap(w), 1);
            // The low bit decides for 2011 only; 2012 names a hero kind and stays for every seed.
            const bool vanishes = id == 2011 && (r & 1);
            EXPECT_EQ(w->IsInserted(), vanishes ? 0 : 1) << id << " " << seed;
            if (!vanishes) {
                i16 at[3];
                w->GetPosition(at);
                const i32 dx = at[0] - 200;
                const i32 dy = at[1] - 300;
                // The place must lie straight along one axis: (232, 300) passes, (216, 316) does
                // not, although it is nearer.
                EXPECT_TRUE((dx == 0 || dy == 0) && dx * dx + dy * dy <= 32 * 32)
                    << dx << " " << dy;
            }
            EXPECT_EQ(w->GetOwner(), nullptr);
        }
    }
}

TEST_F(WeaponPickup, TheCarriersDeathLeavesOnlyMapWeaponsBehind) {
    // Uses the hero's weapon because it never vanishes, so its place on the map does not hang on a
    // random draw.
    VisualWeapon* found = Lying(2012);
    ASSERT_EQ(set->Pickup(unit, found, true), 1);
    set->DropVisualWeapons();
    // Slot 0 is left empty; the primary, which never lay on the map, keeps slot 1 and is not moved
    // back.
    EXPECT_EQ(set->WeaponAt(0), nullptr);
    EXPECT_EQ(set->WeaponAt(1), primary);
    EXPECT_EQ(set->GetCount(), 1);
    EXPECT_EQ(found->IsInserted(), 1);
    EXPECT_EQ(found->GetLifeState(), MAP_WEAPON_ON_GROUND);
}

}  // namespace
}  // namespace weapon_set_test
