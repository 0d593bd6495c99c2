// Orders that tie a unit to another object: attack with a chosen weapon,
// fire at a place, follow, capture, pick up and mount.
#include <vector>

#include "core/instance/instance_table.h"
#include "tests/core/defs_fixture.h"
#include "tests/units/move_order_fixture.h"
#include "units/weapon/weapon.h"

namespace order_test {
namespace {

// A weapon set whose current weapon is in the mode the test chooses.
class ModeWeapons : public WeaponSet {
  public:
    // These overrides give fixed answers and keep no state; what a test can change is the weapon
    // mode. GetCount reports one weapon although the getters return null, so nothing here can be
    // fired.
    void SetOwner(Unit*) override {}
    void ReleaseAll() override {}
    i32 GetCount() override { return 1; }
    K2Object* GetCurrentWeapon() override { return nullptr; }
    i32 GetCurrentSlot() override { return 0; }
    i32 SetCurrentSlot(i32) override { return 0; }
    i32 GetWeaponId(i32) override { return 0; }
    i32 SelectById(i32) override { return 1; }
    i32 FindSlotById(i32) override { return 0; }
    K2Object* FindWeaponById(i32) override { return nullptr; }
    K2Object* GetWeapon(i32) override { return nullptr; }
    i32 GetMaxRanges(i32*, i32*) override { return 0; }
    i32 FindSlotByObjectId(i32) override { return -1; }
    // The attack order reads its progress from this: the tests use 4 for out of range, 3 for in
    // range and 0 for stopped.
    i32 GetCurrentWeaponMode() override { return mode; }
    void AddUses(i32, i32) override {}
    void StopCurrent() override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 RelinkTasks() override { return 1; }
    i32 mode = 0;
};

class Watcher : public SelfRepair {
  public:
    // The follow order needs some watcher object on the unit before it starts. What the watcher
    // reports comes from the followWatchState hook, so this class has no behaviour of its own.
    i32 SL(SaveLoadManager*) override { return 1; }
};

// A carrier whose riders mount 30 pixels above its position, where a
// straight-line walk toward it ends.
class Carrier : public Walker {
  public:
    using Walker::Walker;
    // Fills three values, x, y and z. A carrier at (200, 130) gives (200, 100), so a rider
    // starting at (100, 100) walks straight along x. The cast is needed because y - 30 is computed
    // as int.
    void GetRidePoint(i16* out) override {
        out[0] = x;
        out[1] = static_cast<i16>(y - 30);
        out[2] = z;
    }
};

// Marked capturable, but no unit.
class MarkedThing : public K2ObjChild {
  public:
    // Answers for the capture mark 0x80 in the second mask and ignores the first, so TakeOver gets
    // past the mark and has to deal with an object that is no unit.
    i32 TestEffect(i32, i32 m2) override { return m2 & 0x80; }
};

// What the followWatchState hook returns: 2 while there is nothing to report, 3 when the target
// has moved, 0 when following is over. It lives outside the fixture because the hook lambdas
// capture nothing.
i32 g_watchState = 2;
std::vector<K2Object*> g_links;

class TargetOrders : public MoveOrderEnv {
  protected:
    // Both globals outlive a test, so they are reset here. The selectWeapon hook succeeds just for
    // units that have a weapon set, which is how an attack by an unarmed walker comes to end.
    void SetUp() override {
        MoveOrderEnv::SetUp();
        g_watchState = 2;
        g_links.clear();
        Move_Order_Hooks.selectWeapon = [](Unit* u, i32) { return u->GetAttacker() ? 1 : 0; };
        Move_Order_Hooks.startFollowWatch = [](Unit*) { return 1; };
        Move_Order_Hooks.followWatchState = [](Unit*) { return g_watchState; };
        Move_Order_Hooks.startLink = [](Unit*, K2Object* c) { g_links.push_back(c); };
    }
    // An order that ends leaves ORDER_STAND behind. Tick_When returns 0 when the condition is not
    // met within the limit, so a stuck order gives false; tests with a longer walk pass a higher
    // limit.
    bool Stands(TestUnit* u, i32 limit = 10) {
        return Tick_When([&] { return u->currentOrder.code == ORDER_STAND; }, limit) != 0;
    }
};

// A player's 2001 may reach a structure: without a mover it ends, as it does
// for a walker without a weapon set; the target's references come back.
TEST_F(TargetOrders, AttackWithWeaponEndsWithoutAMoverOrAWeaponSet) {
    auto* target = new Walker(WALKER, 300, 100, 2);
    // Both attackers aim at the same target, so one comparison after the loop catches a reference
    // kept by either of them.
    const i32 refs = target->refCount;
    std::vector<TestUnit*> attackers = {new TestUnit(TOWER), new Walker(WALKER, 100, 100)};
    for (TestUnit* u : attackers) {
        Give(u, ORDER_ATTACK_WEAPON, 0, 0, target->InstanceIndex(), 1);
        EXPECT_TRUE(Stands(u));
        EXPECT_EQ(u->target1.inUse, 0);
    }
    EXPECT_EQ(target->refCount, refs);
}

TEST_F(TargetOrders, AttackWithWeaponChasesOutOfRangeAndStopsToFire) {
    auto* target = new Walker(WALKER, 200, 100, 2);
    auto* u = new Walker(WALKER, 100, 100);
    auto* weapons = new ModeWeapons();
    u->SetAttacker(weapons);
    Give(u, ORDER_ATTACK_WEAPON, 0, 0, target->InstanceIndex(), 1);
    // Phase 2 is the waiting phase, in which the order reacts to the weapon's mode at each Process
    // call. The modes below mean nothing before it is reached.
    ASSERT_NE(Tick_When([&] { return u->orderPhase == 2; }), 0u);
    EXPECT_EQ(u->target1.unit, target);

    weapons->mode = 4;  // out of range: the weapon reports back
    u->Process();
    EXPECT_NE(u->mover->GetState(), 0);
    Run_Ticks(10);
    EXPECT_GT(u->X(), 100);
    weapons->mode = 3;  // in range: the walk ends at the next step
    u->Process();
    // The walk does not break off at once but finishes its current step, so the mover gets two
    // ticks to come to rest. The order itself must go on.
    Run_Ticks(2);
    EXPECT_EQ(u->mover->GetState(), 0);
    EXPECT_EQ(u->currentOrder.code, ORDER_ATTACK_WEAPON);

    weapons->mode = 0;  // the weapon stopped
    u->Process();
    EXPECT_TRUE(Stands(u));
    EXPECT_EQ(u->target1.inUse, 0);
}

TEST_F(TargetOrders, FireAtWalksThereAndEndsUnfiredWithoutWeapons) {
    auto* u = new Walker(WALKER, 100, 100);
    Give(u, ORDER_FIRE_AT, 130, 100);
    // The walk of 30 pixels needs more than the default 10 ticks. The order must end even though
    // the unit has no weapon set to fire with.
    EXPECT_TRUE(Stands(u, 100));
    EXPECT_EQ(u->X(), 130);
}

TEST_F(TargetOrders, FollowWalksAfterItsTargetUntilTheWatcherIsDone) {
    auto* target = new Walker(WALKER, 160, 100, 2);
    auto* u = new Walker(WALKER, 100, 100);
    Give(u, ORDER_FOLLOW, 0, 0, target->InstanceIndex());
    Run_Ticks(10);
    EXPECT_EQ(u->orderPhase, 1);  // no watcher: nothing starts
    EXPECT_EQ(u->X(), 100);

    u->followWatcher = new Watcher();
    // The first order still waits in phase 1, so it is cleared before the same order is given
    // again, this time with a watcher.
    u->ClearOrders();
    Give(u, ORDER_FOLLOW, 0, 0, target->InstanceIndex());
    ASSERT_NE(Tick_When([&] { return u->orderPhase == 2; }), 0u);
    EXPECT_EQ(u->target1.unit, target);
    // The mover at rest marks the end of the walk and not of the order, which stays in place to
    // follow further moves.
    ASSERT_NE(Tick_When([&] { return u->mover->GetState() == 0; }), 0u);
    EXPECT_EQ(u->X(), 160);

    // Moves the target without an order or a walk of its own, so the follower learns of it only
    // through the watch state.
    target->SetPositionRaw(Pack_XY(200, 100), 0);
    g_watchState = 3;  // the watcher saw it move and reports
    u->Process();
    // Back to 2 after a single report, so the second walk comes from that one Process call.
    g_watchState = 2;
    ASSERT_NE(Tick_When([&] { return u->mover->GetState() == 0; }), 0u);
    EXPECT_EQ(u->X(), 200);
    EXPECT_EQ(u->currentOrder.code, ORDER_FOLLOW);

    g_watchState = 0;  // the target died, or a new order came
    u->Process();
    EXPECT_TRUE(Stands(u));
}

TEST_F(TargetOrders, CaptureTakesAMarkedUnitOverAndUsesUpSomeCapturers) {
    for (i32 attribute : {0, 8}) {
        SCOPED_TRACE(attribute);
        // With attribute 8 a capture uses up the capturer, with 0 it survives; the life state at
        // the end of the loop tells the two apart.
        walkers[0].attribute = attribute;
        auto* target = new Walker(WALKER, 300, 120, 2);
        target->effects2 |= 0x80;
        auto* u = new Walker(CRAWLER, 100, 100, 4);
        // The log keeps the changes of the first round, which would spoil the exact comparison in
        // the second.
        g_hooks.teamChanges.clear();
        Give(u, ORDER_CAPTURE, 0, 0, target->InstanceIndex());
        ASSERT_NE(Tick_When([&] { return target->currentOrder.code == ORDER_STAND; }, 10), 0u);
        // The log holds the target's instance index followed by its new team, 4, which is the
        // capturer's.
        EXPECT_EQ(g_hooks.teamChanges, (std::vector<i32>{target->InstanceIndex(), 4}));
        EXPECT_EQ(target->effects2 & 0x80, 0u);
        // The captured unit is told to stand where it is, so the order must carry its own position
        // and not the capturer's.
        EXPECT_EQ((std::vector<i32>{target->currentOrder.x, target->currentOrder.y}),
                  (std::vector<i32>{300, 120}));
        EXPECT_EQ(u->lifeState, attribute == 8 ? 1 : 0);
    }
    // Puts the definition back to the value it had in the first round.
    walkers[0].attribute = 0;
}

TEST_F(TargetOrders, CaptureRefusesUnmarkedUnitsAndStopsOnOtherObjects) {
    auto* target = new Walker(WALKER, 300, 120, 2);
    auto* u = new Walker(WALKER, 100, 100, 4);
    // The target lacks the 0x80 mark, so the order has to end without a change of team.
    Give(u, ORDER_CAPTURE, 0, 0, target->InstanceIndex());
    EXPECT_TRUE(Stands(u));
    EXPECT_TRUE(g_hooks.teamChanges.empty());
    MarkedThing thing;
    // Calls TakeOver directly, because the object carries the mark without being a unit; that must
    // end in the fatal report with this number.
    defs_test::Expect_Fatal([&] { u->TakeOver(&thing); }, 2053584);
}

TEST_F(TargetOrders, PickUpRefusesAtOnceWhenTheHoldIsFullOrTheUnitACarrier) {
    auto* passenger = new Walker(WALKER, 140, 100);
    // Twelve counts as a full hold. startPickup would succeed if it were asked, so a refusal has
    // to come from the checks before it.
    Move_Order_Hooks.cargoCount = [](Unit*) { return 12; };
    Move_Order_Hooks.startPickup = [](Unit*) { return 1; };
    auto* full = new Walker(WALKER, 100, 100);
    full->cargo = new StandInCargo();
    auto* carrier = new Walker(WALKER, 100, 100);
    carrier->cargo = new StandInCargo();
    carrier->SetCarrier(1);
    for (Walker* u : {full, carrier}) {
        Give(u, ORDER_PICK_UP, 0, 0, passenger->InstanceIndex());
        EXPECT_TRUE(Stands(u));
        // An unchanged x shows that the refusal came before any walk toward the passenger at 140.
        EXPECT_EQ(u->X(), 100);
    }
}

TEST_F(TargetOrders, MountLinksOnTheRidePointAndNotAwayFromIt) {
    auto* carrier = new Carrier(WALKER, 200, 130, 2);
    auto* rider = new Walker(WALKER, 100, 100);
    Give(rider, ORDER_MOUNT, 0, 0, carrier->InstanceIndex());
    // The rider covers 100 pixels to the ride point at (200, 100), hence the limit of 200 ticks.
    EXPECT_TRUE(Stands(rider, 200));
    EXPECT_EQ(g_links, std::vector<K2Object*>{carrier});

    auto* away = new Walker(WALKER, 100, 100);
    Give(away, ORDER_MOUNT, 0, 0, carrier->InstanceIndex());
    // Waits until the rider is under way, so that the carrier can leave after the destination was
    // chosen.
    ASSERT_NE(Tick_When([&] { return away->orderPhase == 2; }), 0u);
    carrier->SetPositionRaw(Pack_XY(260, 130), 0);  // it drove off at the last step
    // Stopping the mover makes the walk look finished while the rider is still far from the new
    // ride point at (260, 100). The next Process call must then end the order without a link.
    away->mover->Stop();
    away->Process();
    EXPECT_TRUE(Stands(away));
    // Still the single link of the first rider.
    EXPECT_EQ(g_links.size(), 1u);
}

// Order 4014: a unit walks to a weapon lying on the map and takes it when
// its walk ends within reach; an order naming anything else, or a weapon
// someone took meanwhile, ends without taking anything.
constexpr i32 LYING_BLADE_KIND = 2012;

// A weapon on the ground at a point, in the instance table.
class LyingBlade : public Weapon {
  public:
    // The constructor enters the weapon in the instance table, because orders name their target by
    // index and not by pointer. The destructor takes it out again, so the table keeps no pointer
    // to a dead object.
    LyingBlade(i16 px, i16 py) : Weapon(LYING_BLADE_KIND) {
        at[0] = px;
        at[1] = py;
        index = New_Instance(this);
    }
    ~LyingBlade() override { RemoveFromInstTbl(index); }
    i32 InstanceIndex() override { return index; }
    i32 IsWeapon() override { return 1; }
    // Lying on the map means life state 0. The tests set life to 2 to make the weapon count as
    // carried.
    i32 IsInserted() override { return life == 0; }
    i32 GetLifeState() override { return life; }
    // The caller provides room for three values; the height is fixed at 0 and the same pointer is
    // returned.
    i16* GetPosition(i16* p) override {
        p[0] = at[0];
        p[1] = at[1];
        p[2] = 0;
        return p;
    }
    i32 AddRef(i32, u32) override { return ++refs; }
    // Counts without deleting at zero, so a test can still read refs after the order has ended.
    // The count starts at 1, and a balanced order brings it back there.
    i32 Release(i32, u32) override { return --refs; }
    i16 at[2];
    i32 index = -1;
    i32 life = 0;
    i32 refs = 1;
};

// A weapon set that takes every weapon offered and notes it.
class TakingSet : public WeaponSet {
  public:
    // Apart from the pick-up pair at the end, these overrides are fixed answers that the order's
    // outcome does not depend on.
    void SetOwner(Unit*) override {}
    void ReleaseAll() override {}
    i32 GetCount() override { return 1; }
    K2Object* GetCurrentWeapon() override { return nullptr; }
    i32 GetCurrentSlot() override { return 0; }
    i32 SetCurrentSlot(i32) override { return 0; }
    i32 GetWeaponId(i32) override { return 0; }
    i32 SelectById(i32) override { return 1; }
    i32 FindSlotById(i32) override { return 0; }
    K2Object* FindWeaponById(i32) override { return nullptr; }
    K2Object* GetWeapon(i32) override { return nullptr; }
    i32 GetMaxRanges(i32*, i32*) override { return 0; }
    i32 FindSlotByObjectId(i32) override { return -1; }
    i32 GetCurrentWeaponMode() override { return 0; }
    void AddUses(i32, i32) override {}
    void StopCurrent() override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 RelinkTasks() override { return 1; }
    // Accepts whatever is offered, so a weapon that is not taken was turned down by the order and
    // not by the set.
    bool CanPickup(bool) const override { return true; }
    // Notes the weapon but takes no reference and leaves its life state alone, so the reference
    // count checked later reflects the order's own use.
    i32 Pickup(K2Object*, Weapon* w, bool) override {
        taken.push_back(w);
        return 1;
    }
    std::vector<Weapon*> taken;
};

class PickUpWeapon : public MoveOrderEnv {
  protected:
    void SetUp() override {
        MoveOrderEnv::SetUp();
        // The registered definition is a member of the fixture, so the pointer stays valid for as
        // long as the test body runs.
        Register_Definition(LYING_BLADE_KIND, &blade);
    }
    // Points set at the newest unit's weapon set. After a second call the earlier set can no
    // longer be reached through the fixture, so a test has to check it before arming another unit.
    Walker* Armed(i16 px, i16 py) {
        auto* u = new Walker(WALKER, px, py);
        set = new TakingSet();
        u->SetAttacker(set);
        return u;
    }
    bool Stands(TestUnit* u) {
        return Tick_When([&] { return u->currentOrder.code == ORDER_STAND; }) != 0;
    }
    StandInDef blade{LYING_BLADE_KIND};
    TakingSet* set = nullptr;
};

TEST_F(PickUpWeapon, AUnitWalksToALyingWeaponAndTakesIt) {
    auto* w = new LyingBlade(200, 100);
    Walker* u = Armed(100, 100);
    Give(u, ORDER_PICK_UP_WEAPON, 0, 0, w->InstanceIndex());
    ASSERT_TRUE(Stands(u));
    // The walk ends within reach of the weapon at 200 and need not arrive exactly there, so the
    // check asks for no more than past halfway.
    EXPECT_GT(u->X(), 150) << "it walked up to the weapon";
    ASSERT_EQ(set->taken.size(), 1u);
    EXPECT_EQ(set->taken[0], w);
    EXPECT_EQ(u->target1.inUse, 0);
    EXPECT_EQ(w->refs, 1) << "the target's reference is given back";
}

// A unit, a carried weapon, or a unit without a weapon set: the order ends
// where the unit stands.
TEST_F(PickUpWeapon, AnythingButALyingWeaponEndsTheOrderAtOnce) {
    auto* carried = new LyingBlade(200, 100);
    // With life 2 IsInserted gives 0, which makes it a weapon that does not lie on the map.
    carried->life = 2;
    auto* other = new Walker(WALKER, 200, 100);
    for (i32 index : {carried->InstanceIndex(), other->InstanceIndex()}) {
        SCOPED_TRACE(index);
        Walker* u = Armed(100, 100);
        Give(u, ORDER_PICK_UP_WEAPON, 0, 0, index);
        EXPECT_TRUE(Stands(u));
        // Both targets are 100 pixels away, so an unchanged x proves that the order was refused
        // before the walk began.
        EXPECT_EQ(u->X(), 100);
        EXPECT_TRUE(set->taken.empty());
    }
    auto* lying = new LyingBlade(200, 100);
    auto* unarmed = new Walker(WALKER, 100, 100);
    Give(unarmed, ORDER_PICK_UP_WEAPON, 0, 0, lying->InstanceIndex());
    EXPECT_TRUE(Stands(unarmed));
    EXPECT_EQ(unarmed->X(), 100);
}

// Another unit took the weapon while this one walked: nothing is taken.
TEST_F(PickUpWeapon, AWeaponTakenMeanwhileIsNotTakenAgain) {
    auto* w = new LyingBlade(200, 100);
    Walker* u = Armed(100, 100);
    Give(u, ORDER_PICK_UP_WEAPON, 0, 0, w->InstanceIndex());
    // The order has accepted the weapon by now and the unit is on its way, so a change of life
    // state tests the second check, made on arrival.
    ASSERT_NE(Tick_When([&] { return u->orderPhase == 2; }), 0u);
    w->life = 2;
    ASSERT_TRUE(Stands(u));
    EXPECT_TRUE(set->taken.empty());
    // The reference taken for the target must come back on this path too, although nothing was
    // picked up.
    EXPECT_EQ(w->refs, 1);
}

}  // namespace
}  // namespace order_test
