#include "engine/base/game_services.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/temp_dir.h"
#include "tests/units/weapon_set_fixture.h"

namespace weapon_set_test {
namespace {

class WeaponSetTest : public WeaponSetEnv {
  protected:
    void SetUp() override {
        WeaponSetEnv::SetUp();
        for (i32 id : {2010, 2011, 2012, 2013, 2014, 2015, 2016, 2017, 2018, 2995, 2996})
            Define_Weapon({id});
        Define_Armed(1005, {{0, 2010}, {2, 2011}, {5, 2012}});
        unit = new OpenUnit(1005);
        set = static_cast<Attacker*>(static_cast<WeaponSet*>(unit->GetAttacker()));
    }
    // Fills slots 1..7 after the definition's three.
    void Fill() {
        for (i32 id = 2013; id <= 2017; ++id) ASSERT_EQ(set->AddWeapon(new Weapon(id)), 1);
    }
    OpenUnit* unit = nullptr;
    Attacker* set = nullptr;
};

TEST_F(WeaponSetTest, TheDefinitionsWeaponsKeepTheirPositions) {
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetCount(), 3);
    EXPECT_EQ(set->GetCurrentSlot(), 0);
    const i32 want[ATTACKER_SLOTS] = {2010, 0, 2011, 0, 0, 2012, 0, 0};
    for (i32 i = 0; i < ATTACKER_SLOTS; ++i) EXPECT_EQ(set->GetWeaponId(i), want[i]) << i;
    for (i32 i : {0, 2, 5}) EXPECT_EQ(set->GetWeapon(i)->GetOwner(), unit);
    EXPECT_EQ(unit->GetWeaponCount(), 3);
    EXPECT_EQ(unit->FindWeaponSlotById(2012), 5);
}

// Slots come from orders' parameters: outside 0..7 they hold nothing and
// selecting them keeps the current weapon.
TEST_F(WeaponSetTest, SlotsOutsideTheSetAreEmptyAndKeepTheCurrentWeapon) {
    ASSERT_EQ(set->SelectById(2011), 1);
    for (i32 slot : {-1, 8, 255, 1 << 20}) {
        EXPECT_EQ(set->GetWeapon(slot), nullptr) << slot;
        EXPECT_EQ(set->GetWeaponId(slot), 0) << slot;
        EXPECT_EQ(set->SelectWeapon(slot), 0) << slot;
        EXPECT_EQ(set->GetCurrentSlot(), 2) << slot;
    }
    EXPECT_EQ(set->SelectWeapon(1), 0);
    EXPECT_EQ(set->GetCurrentSlot(), 1);
}

TEST_F(WeaponSetTest, AdditionsNeverTakeSlotZeroNorANinthPlace) {
    Fill();
    EXPECT_EQ(set->GetCount(), 8);
    auto* ninth = new Weapon(2018);
    EXPECT_EQ(set->AddWeapon(ninth), 0);
    EXPECT_EQ(set->AddOneUseWeapon(2995), 0);
    EXPECT_EQ(set->CanAddWeaponId(2018), 0);
    delete ninth;

    // Slot 0 empty, every other slot taken: refused.
    Attacker bare;
    for (i32 i = 1; i < ATTACKER_SLOTS; ++i) bare.SetWeapon(new Weapon(2010 + i), i, 0);
    auto* extra = new Weapon(2018);
    EXPECT_EQ(bare.AddWeapon(extra), 0);
    EXPECT_EQ(bare.GetCount(), 7);
    EXPECT_EQ(bare.GetWeapon(0), nullptr);
    delete extra;
    bare.ReleaseAll();
}

TEST_F(WeaponSetTest, AddedWeaponsTakeTheFirstFreeSlotAndTheOwner) {
    auto* w = new Weapon(2013);
    ASSERT_EQ(set->AddWeapon(w), 1);
    EXPECT_EQ(set->GetWeapon(1), w);
    EXPECT_EQ(w->GetOwner(), unit);
    EXPECT_EQ(set->GetCount(), 4);
}

TEST_F(WeaponSetTest, OnlyPotionsStackAsUses) {
    EXPECT_EQ(set->CanAddWeaponId(2995), 1);
    ASSERT_EQ(set->AddOneUseWeapon(2995), 1);
    ASSERT_EQ(set->AddOneUseWeapon(2995), 1);
    EXPECT_EQ(set->GetCount(), 4);
    auto* potion = static_cast<Weapon*>(set->FindWeaponById(2995));
    EXPECT_EQ(potion->GetUsesLeft(), 2);
    EXPECT_EQ(set->CanAddWeaponId(2995), 1);

    ASSERT_EQ(set->AddOneUseWeapon(2013), 1);
    EXPECT_EQ(static_cast<Weapon*>(set->FindWeaponById(2013))->GetUsesLeft(), 1);
    EXPECT_EQ(set->CanAddWeaponId(2013), 0);
    EXPECT_EQ(set->AddOneUseWeapon(2013), 0);
    EXPECT_EQ(set->GetCount(), 5);
}

TEST_F(WeaponSetTest, ARemovalResetsTheCurrentSlot) {
    ASSERT_EQ(set->SelectById(2012), 1);
    EXPECT_EQ(set->GetCurrentSlot(), 5);
    Weapon* kept = set->WeaponAt(2);
    EXPECT_EQ(set->RemoveWeapon(2011), 1);
    EXPECT_EQ(set->GetCurrentSlot(), 0);
    EXPECT_EQ(set->GetCount(), 2);
    EXPECT_EQ(set->FindSlotById(2011), -1);
    EXPECT_EQ(set->RemoveWeapon(2011), 0);
    delete kept;
}

TEST_F(WeaponSetTest, AHeroSwapsAWeaponIntoSlotZero) {
    Weapon* first = set->WeaponAt(0);
    Weapon* third = set->WeaponAt(2);
    EXPECT_EQ(set->SetCurrentSlot(2), 1);
    EXPECT_EQ(set->WeaponAt(0), third);
    EXPECT_EQ(set->WeaponAt(2), first);
    EXPECT_EQ(set->SetCurrentSlot(8), 0);
    unit->ResetWeaponIndex();
    EXPECT_EQ(set->GetCurrentSlot(), 0);
}

TEST_F(WeaponSetTest, TheParkingSlotHoldsOneWeapon) {
    auto* own = new Weapon(2013);
    EXPECT_EQ(set->SetWeapon(own, ATTACKER_PARKED, 0), 1);
    EXPECT_EQ(set->GetParked(), own);
    EXPECT_EQ(set->GetCount(), 3);
    EXPECT_EQ(set->SetWeapon(nullptr, 1, 0), 0);
}

TEST_F(WeaponSetTest, BadPlacementsAreFatal) {
    const struct {
        i32 index;
        i32 code;
    } cases[] = {{8, 1632192}, {-1, 1632192}, {0, 130651}, {ATTACKER_PARKED, 5757575}};
    for (const auto& c : cases) {
        defs_test::Expect_Fatal(
            [&] {
                set->SetWeapon(new Weapon(2013), ATTACKER_PARKED, 0);
                set->SetWeapon(new Weapon(2014), c.index, 0);
            },
            c.code);
    }
}

// The set saved and loaded into an empty one: the same weapons in the same
// slots, the same count and current slot.
TEST_F(WeaponSetTest, SaveAndLoadKeepTheSet) {
    Fill();
    set->SelectById(2015);
    set->WeaponAt(3)->SetUsesLeft(4);
    ASSERT_EQ(Save([&](SaveLoadManager* s) { return set->SL(s); }), 1);
    Attacker* loaded = CreateAttacker(nullptr, 1);
    ASSERT_EQ(Load(loaded), 1);
    EXPECT_EQ(loaded->GetCount(), 8);
    EXPECT_EQ(loaded->GetCurrentSlot(), set->GetCurrentSlot());
    for (i32 i = 0; i < ATTACKER_SLOTS; ++i) EXPECT_EQ(loaded->GetWeaponId(i), set->GetWeaponId(i));
    EXPECT_EQ(loaded->WeaponAt(3)->GetUsesLeft(), 4);
    EXPECT_EQ(loaded->WeaponAt(0)->GetOwner(), unit);
    loaded->ReleaseAll();
    delete loaded;
}

// A saved set as its fields: current, count, one entry (slot, flag, id,
// instance index) that names a weapon lying on the map, the rest empty.
struct SavedSet {
    i32 current;
    i32 count;
    i32 slot;
    u8 flag;
    i32 id;
    i32 index;
    i32 loads;
};

TEST_F(WeaponSetTest, LoadsCheckTheSetTheyRead) {
    const SavedSet cases[] = {
        {0, 1, 0, 1, 2010, 7, 1},   // a map weapon: counted, back later
        {8, 1, 0, 1, 2010, 7, 0},   // current slot outside the set
        {-1, 1, 0, 1, 2010, 7, 0},  //
        {0, 9, 0, 1, 2010, 7, 0},   // more than eight
        {0, 2, 0, 1, 2010, 7, 0},   // count not the entries
        {0, 1, 0, 2, 2010, 7, 0},   // a present flag of 2
        {0, 1, 3, 1, 1005, 7, 0},   // a unit kind as weapon
        {0, 1, 3, 1, 2999, 7, 0},   // no such definition
        {0, 1, 3, 1, 2010, -2, 0},  // a negative index
        {0, 1, 8, 1, 2010, 7, 0},   // the entry lands in no slot: count wrong
    };
    for (const SavedSet& c : cases) {
        ASSERT_EQ(Save([&](SaveLoadManager* s) {
                      i32 current = c.current;
                      i32 count = c.count;
                      u8 none = 0;
                      s->SL4(&current);
                      s->SL4(&count);
                      s->SL1(&none);
                      s->SL1(&none);
                      for (i32 i = 0; i < ATTACKER_SLOTS; ++i) {
                          u8 flag = i == c.slot ? c.flag : 0;
                          i32 id = c.id;
                          i32 index = c.index;
                          s->SL1(&flag);
                          if (flag) {
                              s->SL4(&id);
                              s->SL4(&index);
                          }
                      }
                      return 1;
                  }),
                  1);
        Attacker loaded;
        EXPECT_EQ(Load(&loaded), c.loads) << c.current << " " << c.count << " " << c.id;
        loaded.ReleaseAll();
    }
}

// A weapon saved by its own body in a state no weapon has: the body came
// from a file, so the set's load fails with no fatal report, the weapon
// made kept in its slot for the set to let go.
TEST_F(WeaponSetTest, AnOwnBodyTheWeaponRefusesFailsTheLoad) {
    constexpr i32 NO_WEAPON_STATE = 99;
    ASSERT_EQ(Save([&](SaveLoadManager* s) {
                  i32 current = 0;
                  i32 count = 1;
                  u8 none = 0;
                  u8 present = 1;
                  i32 id = 2010;
                  i32 ownBody = -1;
                  u16 bodyId = 2010;
                  i32 state = NO_WEAPON_STATE;
                  u8 rest[64] = {};
                  return s->SL4(&current) && s->SL4(&count) && s->SL1(&none) && s->SL1(&none) &&
                         s->SL1(&present) && s->SL4(&id) && s->SL4(&ownBody) && s->SL2(&bodyId) &&
                         s->SL4(&state) && s->SLBytes(rest, sizeof rest);
              }),
              1);
    auto* const before = System_Error_Msg_Hook;
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    Attacker loaded;
    i32 result = -1;
    EXPECT_EQ(test_support::Fatal_Of([&] { result = Load(&loaded); }), 0);
    System_Error_Msg_Hook = before;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(loaded.GetWeaponId(0), 2010);
    loaded.ReleaseAll();
}

// A body saved with another unit as its owner: loaded into that unit's set
// it is kept; into a third unit's set the load fails, since the body would
// point at a unit that can be deleted before the set that holds it.
TEST_F(WeaponSetTest, ABodyNamingAnotherUnitAsOwnerFailsTheLoad) {
    ASSERT_EQ(Save([&](SaveLoadManager* s) { return set->SL(s); }), 1);
    auto* other = new OpenUnit(1005);
    for (Unit* holder : {static_cast<Unit*>(unit), static_cast<Unit*>(other)}) {
        Attacker* loaded = CreateAttacker(nullptr, 1);
        loaded->SetOwner(holder);
        auto* const before = System_Error_Msg_Hook;
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        i32 result = -1;
        EXPECT_EQ(test_support::Fatal_Of([&] { result = Load(loaded); }), 0);
        System_Error_Msg_Hook = before;
        EXPECT_EQ(result, holder == unit ? 1 : 0);
        loaded->ReleaseAll();
        delete loaded;
    }
}

}  // namespace
}  // namespace weapon_set_test
