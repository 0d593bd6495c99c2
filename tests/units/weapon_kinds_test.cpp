/*
 * Checks that the weapon factory turns a definition into the right class and that each class
 * behaves as its own. Most tests define a weapon, create it through Create_Weapon, hand it to a
 * Gunner, and call Process by hand while setting GameTick and firePoint themselves. What the
 * weapon did is then read from the recorded Shots, the owner's fields or the battery's recorded
 * strike. A weapon that was started has to be stopped before it is deleted, and the test that
 * created it does both.
 */
#include <climits>
#include <cmath>
#include <string>

#include "core/shell/shell_globals.h"
#include "tests/units/weapon_set_fixture.h"
#include "units/unit/unit_death_hooks.h"
#include "units/weapon/create_weapon.h"
#include "world/registry/sdi_registry.h"

namespace weapon_set_test {
namespace {

constexpr float HALF_PI = 1.57079632679489661923f;

// The first cast that succeeds decides, so a kind derived from another listed one must be asked
// before it. The std::string result makes the comparison with the table go by text and not by
// pointer.
std::string Kind_Of(Weapon* w) {
    if (dynamic_cast<TankTurret*>(w)) return "TankTurret";
    if (dynamic_cast<TurretWeapon*>(w)) return "TurretWeapon";
    if (dynamic_cast<LayMine*>(w)) return "LayMine";
    if (dynamic_cast<SDILockWeapon*>(w)) return "SDILockWeapon";
    return "Weapon";
}

// The death hooks and the search log are global to the test program, so they are cleared here to
// keep one test's findTargetInRange out of the next.
class WeaponKinds : public WeaponSetEnv {
  protected:
    void SetUp() override {
        WeaponSetEnv::SetUp();
        Unit_Death_Hooks = {};
        Searches.clear();
    }
    void TearDown() override {
        Unit_Death_Hooks = {};
        WeaponSetEnv::TearDown();
    }
    // The weapon must already be defined, and Kind must be what the factory makes for that id,
    // since the cast is unchecked. The caller owns the result. With a null target the owner's
    // target1 is left for the test to fill.
    template <class Kind>
    Kind* Armed(i32 id, Gunner* owner, K2Object* target) {
        auto* w = static_cast<Kind*>(Create_Weapon(id));
        w->SetOwner(owner);
        if (target) owner->target1.SetUnit(target, 0);
        return w;
    }
    static inline std::vector<i32> Searches;
    static inline K2Object* Found = nullptr;
};

// Neither number decides alone: 2120 with kind 1 is a TankTurret, yet 2111 with the same kind
// stays a plain Weapon, and 2917 and 2939 are TurretWeapons with kinds 1 and 0.
TEST_F(WeaponKinds, TheFactoryPicksTheKindByIdAndWeaponKind) {
    const struct {
        i32 id;
        i32 kind;
        const char* made;
    } cases[] = {
        {2080, 0, "LayMine"},      {2277, 0, "SDILockWeapon"}, {2917, 1, "TurretWeapon"},
        {2939, 0, "TurretWeapon"}, {2111, 1, "Weapon"},        {2120, 1, "TankTurret"},
        {2121, 0, "Weapon"},       {2122, 3, "Weapon"},        {2267, 0, "Weapon"},
    };
    for (const auto& c : cases) {
        Define_Weapon({c.id, c.kind});
        Weapon* w = Create_Weapon(c.id);
        EXPECT_EQ(Kind_Of(w), c.made) << c.id;
        // Only the mine layer starts with a single use; INT_MAX stands for no limit.
        EXPECT_EQ(w->GetUsesLeft(), c.id == 2080 ? 1 : INT_MAX) << c.id;
        delete w;
    }
    // An id without a definition ends in a fatal stop carrying this code, not in a null weapon.
    defs_test::Expect_Fatal([] { Create_Weapon(2998); }, 875218234);
}

// Out of range the turret waits; once back in range it may not start its
// swing before ten ticks have passed since range was lost.
TEST_F(WeaponKinds, ATankTurretWaitsTenTicksAfterLosingRange) {
    // The range is 100, so the target at 300 starts outside it and the later move to 50 brings it
    // inside.
    Define_Weapon({2120, 1, 100});
    Gunner owner(0, 0);
    Gunner target(300, 0);
    auto* gun = Armed<TankTurret>(2120, &owner, &target);
    ASSERT_EQ(gun->Start(), 1);
    GameTick = 100;
    // Out of range still returns 1: the weapon keeps running and waits. This call at tick 100 is
    // where the ten ticks begin.
    EXPECT_EQ(gun->Process(), 1);
    EXPECT_EQ(gun->GetState(), WEAPON_OUT_OF_RANGE);
    target.Move_To(50, 0);
    i32 swingTick = -1;
    // The target is in range from tick 101, but the swing starts at 100 + 10 = 110. The bound of
    // 120 ends the loop if no swing comes. The increment still runs after the hit, so the next
    // Process happens at tick 111.
    for (GameTick = 101; GameTick < 120 && swingTick < 0; ++GameTick) {
        gun->Process();
        if (owner.action == 3) swingTick = static_cast<i32>(GameTick);
    }
    EXPECT_EQ(swingTick, 110);
    EXPECT_EQ(gun->GetState(), WEAPON_IN_RANGE);
    // The target lies straight along +x from the owner, which the turret bone expresses as minus a
    // quarter turn.
    EXPECT_NEAR(owner.bone, -HALF_PI, 1e-5);

    // The swing's fire point releases the shell at the owner, aimed at the
    // target, with the owner's level bonus and no MP spent.
    owner.firePoint = 1;
    gun->Process();
    ASSERT_EQ(Shots.size(), 1u);
    EXPECT_EQ(Shots[0]->at[2], 1);
    EXPECT_EQ(Shots[0]->order.code, 3000);
    EXPECT_EQ(Shots[0]->order.unit, target.InstanceIndex());
    EXPECT_EQ(gun->GetUsesLeft(), INT_MAX - 1);
    // Start put a task into the scheduler that points at the weapon. Stop takes it out, so the
    // delete leaves no task with a dangling pointer.
    gun->Stop();
    delete gun;
}

// A structure's gun leaves a building that is no turret for a unit found
// within its range + 2, keeps a turret, and rests when none is found.
TEST_F(WeaponKinds, ATurretPrefersUnitsToBuildings) {
    Define_Weapon({2917, 0, 100});
    // Logs the range it was asked for and answers with whatever the test put in Found, so the
    // length of Searches counts the searches.
    Unit_Death_Hooks.findTargetInRange = [](Unit*, i32, i32 range) {
        Searches.push_back(range);
        return Found;
    };
    Gunner owner(0, 0);
    Gunner building(50, 0);
    building.structure = 1;
    Gunner soldier(60, 0);
    Found = &soldier;
    auto* gun = Armed<TurretWeapon>(2917, &owner, &building);
    ASSERT_EQ(gun->Start(), 1);
    EXPECT_EQ(gun->Process(), 1);
    ASSERT_EQ(Searches.size(), 1u);
    EXPECT_EQ(Searches[0], 102);
    EXPECT_EQ(owner.target1.unit, &soldier);
    // The call that switched to the soldier also fired; no second Process is needed.
    EXPECT_EQ(Shots.size(), 1u);

    Gunner tower(40, 0);
    tower.structure = 1;
    tower.turret = 1;
    owner.target1.Release();
    owner.target1.SetUnit(&tower, 0);
    gun->Process();
    // Still one search: a building that is a turret is accepted as a target without looking for a
    // unit.
    EXPECT_EQ(Searches.size(), 1u);
    EXPECT_EQ(owner.target1.unit, &tower);

    // Life state 1 marks the tower as dead, so the gun searches again. With Found null it has
    // nothing to shoot at, returns 0 and ends stopped.
    tower.SetLifeState(1);
    Found = nullptr;
    EXPECT_EQ(gun->Process(), 0);
    EXPECT_EQ(gun->GetState(), WEAPON_STOPPED);
    gun->Stop();
    delete gun;
}

// An attack-mode click gives the gun a place: it rests and stops.
TEST_F(WeaponKinds, ATurretGivenAPlaceStops) {
    Define_Weapon({2917, 0, 100});
    Gunner owner(0, 0);
    auto* gun = Armed<TurretWeapon>(2917, &owner, nullptr);
    owner.target1.SetPosition(Pack_XY(40, 0), 0);
    ASSERT_EQ(gun->Start(), 1);
    EXPECT_EQ(gun->Process(), 0);
    EXPECT_EQ(gun->GetState(), WEAPON_STOPPED);
    EXPECT_TRUE(Shots.empty());
    gun->Stop();
    delete gun;
}

// Three calls walk through the whole life of the weapon: the first starts the attack motion, the
// second releases the mine at the fire point and uses up the single use, and the third finds no
// use left and returns 0.
TEST_F(WeaponKinds, AMineLayerLaysOneMineUnderItsOwnerThenStops) {
    Define_Weapon({2080});
    Gunner owner(30, 40, 10);
    auto* layer = Armed<LayMine>(2080, &owner, nullptr);
    owner.target1.SetPosition(Pack_XY(30, 40), 10);
    ASSERT_EQ(layer->Start(), 1);
    EXPECT_EQ(layer->Process(), 1);
    EXPECT_EQ(owner.action, 3);
    EXPECT_TRUE(Shots.empty());
    owner.firePoint = 1;
    EXPECT_EQ(layer->Process(), 1);
    ASSERT_EQ(Shots.size(), 1u);
    EXPECT_EQ(Shots[0]->at[0], 30);
    EXPECT_EQ(Shots[0]->at[1], 40);
    // One below the owner's height of 10.
    EXPECT_EQ(Shots[0]->at[2], 9);
    // Unlike a shell, a mine is given no order, as it has nowhere to fly.
    EXPECT_EQ(Shots[0]->orders, 0);
    EXPECT_EQ(layer->GetUsesLeft(), 0);
    EXPECT_EQ(layer->Process(), 0);
    EXPECT_EQ(layer->GetState(), WEAPON_STOPPED);
    EXPECT_EQ(Shots.size(), 1u);
    layer->Stop();
    delete layer;
}

// A battery of the spotter's team that records the strike it is sent.
class Battery : public Gunner {
  public:
    // The id marks it as the kind of unit the registry is for; RegisterSDI then makes it reachable
    // as SDIHead[0].
    Battery() : Gunner(500, 500) { id = SDI_UNIT_ID; }
    i32 IsBuilt() override { return 1; }
    i32 GetMP() override { return 1000; }
    i32 SetCmd(const Cmd* c) override {
        strike = *c;
        ++strikes;
        return 1;
    }
    Cmd strike{};
    i32 strikes = 0;
};

// Sets up a registered battery, a spotter with the lock weapon 2277 and a target 100 away, within
// its range of 1000. While the lock runs, the battery's spotter field names the owner.
class SDILock : public WeaponKinds {
  protected:
    void SetUp() override {
        WeaponKinds::SetUp();
        Define_Weapon({2277, 0, 1000});
        Define_Weapon({SDI_WEAPON_ID});
        battery = new Battery;
        RegisterSDI(battery);
        owner = new Gunner(0, 0);
        target = new Gunner(100, 0);
        lock = Armed<SDILockWeapon>(2277, owner, target);
    }
    void TearDown() override {
        // Comes before any delete because stopping the lock writes to both the battery and the
        // owner. Some tests have stopped it already, so a second Stop must do no harm.
        lock->Stop();
        delete lock;
        // The registry keeps a pointer to the battery, so it is taken out before it is deleted.
        RemoveSDI(battery);
        delete battery;
        delete owner;
        delete target;
        WeaponKinds::TearDown();
    }
    // Started at tick 1000 and stepped until the lock holds the target.
    void Lock_On() {
        GameTick = 1000;
        ASSERT_EQ(lock->Start(), 1);
        // Start sets the top bit of m1 on the owner, and the end of the lock clears it. The cast
        // is needed because the unsigned constant does not fit an i32.
        EXPECT_NE(owner->m1 & static_cast<i32>(0x80000000u), 0);
        owner->firePoint = 1;
        // All three steps run at tick 1000, so the end tick is exactly 1000 + 300 = 1300.
        lock->Process();
        lock->Process();
        lock->Process();
        ASSERT_EQ(lock->GetLockEndTick(), 1300);
    }
    Battery* battery = nullptr;
    Gunner* owner = nullptr;
    Gunner* target = nullptr;
    SDILockWeapon* lock = nullptr;
};

TEST_F(SDILock, TheStrikeComesAfterThreeHundredTicks) {
    Lock_On();
    EXPECT_EQ(owner->hold, INT_MAX);
    // Runs at 1001, 1011 and so on up to 1291, where the cooldown goes from 299 down to 9. It
    // leaves GameTick at 1301, which is why the tick is set back to 1300 below to hit the exact
    // end.
    for (GameTick = 1001; GameTick < 1300; GameTick += 10) {
        EXPECT_EQ(lock->Process(), 1);
        EXPECT_EQ(lock->GetCooldownLeft(), 1300 - static_cast<i32>(GameTick));
    }
    EXPECT_EQ(battery->strikes, 0);
    GameTick = 1300;
    // The strike goes out in the same call that ends the weapon, so 0 here means finished, not
    // failed.
    EXPECT_EQ(lock->Process(), 0);
    EXPECT_EQ(battery->strikes, 1);
    EXPECT_EQ(battery->strike.code, 12000);
    EXPECT_EQ(lock->IsLockDone(), 1);
    EXPECT_EQ(lock->GetState(), WEAPON_STOPPED);
    EXPECT_EQ(owner->hold, 0);
    EXPECT_EQ(owner->m1 & static_cast<i32>(0x80000000u), 0);
}

// Covers both ways out: first Process itself notices the order before the lock holds, then Stop is
// called from outside on a lock that does. Either way the battery is freed and no strike is sent.
TEST_F(SDILock, ANewOrderReleasesTheLock) {
    GameTick = 1000;
    ASSERT_EQ(lock->Start(), 1);
    owner->newOrder = 1;
    EXPECT_EQ(lock->Process(), 0);
    EXPECT_EQ(owner->m1 & static_cast<i32>(0x80000000u), 0);
    EXPECT_EQ(SDIHead[0]->spotter, nullptr);

    // Has to be cleared, or the steps in Lock_On would end the lock again.
    owner->newOrder = 0;
    Lock_On();
    EXPECT_EQ(SDIHead[0]->spotter, owner);
    // The unit's new order stops its current weapon.
    lock->Stop();
    EXPECT_EQ(SDIHead[0]->spotter, nullptr);
    EXPECT_EQ(battery->strikes, 0);
}

// Each kind comes back from a save as itself with its own fields.
TEST_F(SDILock, KindsKeepTheirFieldsThroughASave) {
    Lock_On();
    Define_Weapon({2120, 1});
    Define_Weapon({2080});
    Attacker saved;
    auto* turret = static_cast<TankTurret*>(Create_Weapon(2120));
    auto* mine = static_cast<LayMine*>(Create_Weapon(2080));
    turret->SetOwner(owner);
    ASSERT_EQ(turret->Start(), 1);
    turret->Process();
    owner->action = 1;
    // Slots 0, 3 and 6 leave gaps, so the load must restore each weapon's place and not just the
    // sequence.
    saved.SetWeapon(turret, 0, 0);
    saved.SetWeapon(mine, 3, 0);
    saved.SetWeapon(lock, 6, 0);
    // Stopped first: a loaded task index would name the running weapons' tasks.
    turret->Stop();
    lock->Stop();
    ASSERT_EQ(Save([&](SaveLoadManager* s) { return saved.SL(s); }), 1);
    Attacker loaded;
    ASSERT_EQ(Load(&loaded), 1);
    auto* t = dynamic_cast<TankTurret*>(loaded.WeaponAt(0));
    auto* l = dynamic_cast<SDILockWeapon*>(loaded.WeaponAt(6));
    ASSERT_NE(t, nullptr);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(dynamic_cast<LayMine*>(loaded.WeaponAt(3)), nullptr);
    EXPECT_FLOAT_EQ(t->GetTurretAngle(), turret->GetTurretAngle());
    EXPECT_EQ(l->GetLockEndTick(), 1300);
    EXPECT_EQ(loaded.WeaponAt(3)->GetUsesLeft(), 1);
    EXPECT_EQ(loaded.RelinkTasks(), 1);
    // The loaded weapons belong to the loaded set and go with it. Of the originals only turret and
    // mine are deleted here; the fixture's TearDown deletes lock.
    loaded.ReleaseAll();
    delete turret;
    delete mine;
}

}  // namespace
}  // namespace weapon_set_test
