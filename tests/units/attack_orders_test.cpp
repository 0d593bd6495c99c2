// Attacking a unit: the weapon started against the held target, the order
// ended by the weapon's stop, a target out of reach given up, the approach
// of a target out of range, kinds that choose their slot, spent item
// weapons, held orders and the kind that attacks by moving onto its target.
#include <string>
#include <vector>

#include "core/object/cmd_refs.h"
#include "tests/units/attack_fixture.h"

namespace attack_test {
namespace {

// A mover whose group-spot search, escort mode and side step the test reads.
class RecordingMover : public Movement {
  public:
    i32 TestAndSetGroupMode() override { return ++groupModes; }
    void SetEscortMode(i32 v) override { escort = v; }
    i32 GetSideStepping() override { return sideStepping; }
    i32 groupModes = 0;
    i32 escort = 0;
    i32 sideStepping = 0;
};

std::vector<i32> g_messages;
std::vector<i32> g_panelEvents;

class AttackOrders : public AttackEnv {
  protected:
    void SetUp() override {
        AttackEnv::SetUp();
        g_messages.clear();
        g_panelEvents.clear();
        Unit_Hooks.showMessageToPlayer = [](i32 t, i32 m) {
            g_messages.insert(g_messages.end(), {t, m});
        };
        Unit_Hooks.panelEvent = [](i32 e) { g_panelEvents.push_back(e); };
        Unit_Hooks.isLocallySelected = [](K2Object*) { return 1; };
        Kind(2001)->targetMask = CLASS_GROUND;
    }
    // A unit of the kind with weapon 2001 in slot 1.
    Fighter* Armed(u16 kind, i16 px, bool withMover = true) {
        auto* u = new Fighter(kind, px, 100, 1, withMover);
        u->Arm()->Put(1, 2001, Kind(2001));
        return u;
    }
    // Gives the attack and runs until it has started or ended.
    void Attack(Fighter* u, K2Object* target, i32 code = ORDER_ATTACK, i32 slot = 1) {
        Give(u, code, 0, 0, target->InstanceIndex(), slot);
        Tick_When([&] { return u->orderPhase == 2 || u->currentOrder.code == ORDER_STAND; }, 20);
    }
    // Makes the attack current at once and runs its start.
    static void Start_Now(Fighter* u, i32 code, K2Object* target, i32 slot) {
        Cmd c = Order(code, u, target->InstanceIndex(), slot);
        Cmd_AddTargetRefs(&c);
        u->currentOrder = c;
        u->orderPhase = 1;
        u->Process();
    }
    bool Ended(Fighter* u) {
        return Tick_When([&] { return u->currentOrder.code == ORDER_STAND; }, 20) != 0;
    }
};

TEST_F(AttackOrders, EachAttackCodeHoldsItsTargetUntilTheWeaponStops) {
    for (i32 code : {ORDER_ATTACK, ORDER_ATTACK_B, ORDER_ATTACK_C, ORDER_ATTACK_D}) {
        auto* target = new Fighter(1001, 300, 2);
        const i32 refs = target->refCount;
        Fighter* u = Armed(1001, 100);
        Attack(u, target, code);
        ASSERT_EQ(u->orderPhase, 2) << code;
        EXPECT_EQ(u->Weapons()->selected, std::vector<i32>{1}) << code;
        EXPECT_EQ(u->target1.unit, target) << code;
        EXPECT_GT(target->refCount, refs) << code;

        u->Weapons()->Report(WEAPON_MODE_FIRING);
        EXPECT_EQ(u->currentOrder.code, code);
        u->Weapons()->Report(WEAPON_MODE_STOPPED);
        EXPECT_TRUE(Ended(u)) << code;
        EXPECT_EQ(u->target1.inUse, 0) << code;
        EXPECT_EQ(target->refCount, refs) << code;
    }
}

TEST_F(AttackOrders, AnAttackThatCannotStartEndsQuietly) {
    struct Case {
        const char* what;
        i32 slot;
        void (*prepare)(AttackOrders* env, Fighter* u, Fighter* target);
    };
    const Case cases[] = {
        {"the target is dying", 1, [](AttackOrders*, Fighter*, Fighter* t) { t->lifeState = 1; }},
        {"too little mana for the weapon", 1,
         [](AttackOrders* env, Fighter* u, Fighter*) {
             env->Kind(2001)->manaCost = 40;
             u->mp = 39;
         }},
        {"an empty slot", 5, [](AttackOrders*, Fighter*, Fighter*) {}},
        {"no weapon set", 1,
         [](AttackOrders*, Fighter* u, Fighter*) {
             delete u->Weapons();
             u->SetAttacker(nullptr);
         }},
    };
    for (const Case& k : cases) {
        Kind(2001)->manaCost = 0;
        auto* target = new Fighter(1001, 300, 2);
        const i32 refs = target->refCount;
        Fighter* u = Armed(1001, 100);
        k.prepare(this, u, target);
        Start_Now(u, ORDER_ATTACK, target, k.slot);
        EXPECT_EQ(u->orderPhase, 0) << k.what;
        EXPECT_EQ(u->target1.inUse, 0) << k.what;
        EXPECT_EQ(target->refCount, refs) << k.what;
        EXPECT_TRUE(Ended(u)) << k.what;
    }
}

TEST_F(AttackOrders, KindsChooseTheirWeaponSlot) {
    auto* target = new Fighter(1001, 300, 2);
    auto* u = new Fighter(1135, 100, 100);
    u->Arm()->Put(3, 2309, Kind(2309));
    Kind(2309)->targetMask = CLASS_GROUND;
    Attack(u, target, ORDER_ATTACK, 0);
    ASSERT_EQ(u->orderPhase, 2);
    EXPECT_EQ(u->currentOrder.param2, 3);
    EXPECT_EQ(u->Weapons()->selected, std::vector<i32>{3});
}

TEST_F(AttackOrders, TheTwoPartUnitNeedsBothPartsForItsWeapon) {
    auto* target = new Fighter(1001, 300, 2);
    auto* u = new Fighter(1104, 100, 100);
    u->Arm()->Put(1, 2304, Kind(2304));
    Attack(u, target);
    EXPECT_EQ(u->currentOrder.code, ORDER_STAND);
    EXPECT_EQ(g_messages, (std::vector<i32>{1, 28088}));
    EXPECT_TRUE(u->Weapons()->selected.empty());
}

// The queue drops an order whose target has gone; a handler that still
// meets none is in an inconsistent state.
TEST_F(AttackOrders, AMissingTargetOrAnEmptyHolderIsFatal) {
    for (u16 kind : {1001, 1105}) {
        Fighter* u = Armed(kind, 100);
        u->currentOrder = Order(ORDER_ATTACK, u, 4000, 1);
        u->orderPhase = 1;
        EXPECT_EQ(Fatal_Of([&] { u->Process(); }), kind == 1105 ? 120002 : 20002);
        u->currentOrder.code = 0;
    }
    auto* target = new Fighter(1001, 300, 2);
    auto* v = Armed(1001, 100);
    Attack(v, target);
    v->target1.Release();
    EXPECT_EQ(Fatal_Of([&] { v->Weapons()->Report(WEAPON_MODE_OUT_OF_RANGE); }), 324244);
}

TEST_F(AttackOrders, OutOfRangeTheUnitWalksAfterItsTarget) {
    auto* target = new Fighter(1001, 300, 2);
    auto* u = Armed(1001, 100);
    Attack(u, target);
    u->Weapons()->Report(WEAPON_MODE_OUT_OF_RANGE);
    EXPECT_EQ(u->mover->GetState(), MOVE_STATE_MOVING);
    EXPECT_EQ(u->mover->GetTargetObject(), target);
    Run_Ticks(10);
    EXPECT_GT(u->X(), 100);
    // A ground unit in range goes on walking; a flyer stops.
    u->Weapons()->Report(WEAPON_MODE_FIRING);
    EXPECT_EQ(u->mover->GetState(), MOVE_STATE_MOVING);

    auto* flyer = Armed(1040, 100);
    Attack(flyer, target);
    flyer->Weapons()->Report(WEAPON_MODE_OUT_OF_RANGE);
    ASSERT_EQ(flyer->mover->GetState(), MOVE_STATE_MOVING);
    flyer->Weapons()->Report(WEAPON_MODE_FIRING);
    EXPECT_EQ(flyer->mover->GetState(), MOVE_STATE_STOP);
}

TEST_F(AttackOrders, InRangeWhileMovingAGroundUnitLooksForAGroupSpot) {
    auto* target = new Fighter(1001, 300, 2);
    auto* u = Armed(1001, 100);
    auto* mover = new RecordingMover();
    delete u->mover;
    u->SetMover(mover);
    Attack(u, target);
    u->Weapons()->Report(WEAPON_MODE_IN_RANGE_MOVING);
    EXPECT_EQ(mover->groupModes, 0);  // not moving yet
    u->Weapons()->Report(WEAPON_MODE_OUT_OF_RANGE);
    u->Weapons()->Report(WEAPON_MODE_IN_RANGE_MOVING);
    EXPECT_EQ(mover->groupModes, 1);

    // A flyer stepping aside finishes its step before the stop ends the order.
    mover->sideStepping = 1;
    u->Weapons()->Report(WEAPON_MODE_STOPPED);
    EXPECT_EQ(u->currentOrder.code, ORDER_ATTACK);
    mover->Stop();
    u->Weapons()->Report(WEAPON_MODE_STOPPED);
    EXPECT_TRUE(Ended(u));
}

// A target out of range is given up by a unit that cannot move and by one
// whose approach cannot start (speed 0), instead of stopping the game.
TEST_F(AttackOrders, ATargetOutOfReachIsGivenUp) {
    struct Case {
        const char* what;
        u16 kind;
        bool withMover;
    };
    const Case cases[] = {{"no mover", 1001, false}, {"speed 0", 1004, true}};
    for (const Case& k : cases) {
        auto* target = new Fighter(1001, 300, 2);
        const i32 refs = target->refCount;
        Fighter* u = Armed(k.kind, 100, k.withMover);
        Attack(u, target);
        ASSERT_EQ(u->orderPhase, 2) << k.what;
        EXPECT_EQ(Fatal_Of([&] { u->Weapons()->Report(WEAPON_MODE_OUT_OF_RANGE); }), 0) << k.what;
        EXPECT_EQ(u->orderPhase, 0) << k.what;
        EXPECT_EQ(u->target1.inUse, 0) << k.what;
        EXPECT_EQ(target->refCount, refs) << k.what;
        EXPECT_TRUE(Ended(u)) << k.what;
    }
}

TEST_F(AttackOrders, ATargetDyingMidAttackIsKeptUntilTheOrderEnds) {
    auto* target = new Fighter(1001, 300, 2);
    auto* u = Armed(1001, 100);
    const i32 refs = target->refCount;
    Attack(u, target);
    const i32 held = target->refCount;
    target->lifeState = 1;
    // The holder's reference keeps the dead object while the weapon runs.
    u->Weapons()->Report(WEAPON_MODE_FIRING);
    EXPECT_EQ(u->target1.unit, target);
    EXPECT_EQ(target->refCount, held);
    u->Weapons()->Report(WEAPON_MODE_STOPPED);
    EXPECT_TRUE(Ended(u));
    EXPECT_EQ(target->refCount, refs);
}

// However the order ends, an item weapon whose uses are spent leaves the
// weapon set and the hero's item slot; one with uses left stays.
TEST_F(AttackOrders, ASpentItemWeaponLeavesTheSetAndItsSlot) {
    struct Case {
        const char* what;
        i32 uses;
        bool replaced;
    };
    const Case cases[] = {{"stopped, spent", 0, false},
                          {"replaced, spent", 0, true},
                          {"stopped, uses left", 2, false}};
    for (const Case& k : cases) {
        g_panelEvents.clear();
        auto* target = new Fighter(1001, 300, 2);
        Fighter* u = Armed(1001, 100);
        u->heroItems[2] = {2001, 3, 0};
        u->SetHeroCounter(5);
        Attack(u, target);
        u->Weapons()->slots[1]->uses = k.uses;
        if (k.replaced) {
            Give(u, ORDER_STAND, 100, 100);
            u->Process();
        } else {
            u->Weapons()->Report(WEAPON_MODE_STOPPED);
        }
        const bool spent = k.uses == 0;
        EXPECT_EQ(u->Weapons()->slots[1] == nullptr, spent) << k.what;
        EXPECT_EQ(u->Weapons()->removed, spent ? std::vector<i32>{2001} : std::vector<i32>{})
            << k.what;
        EXPECT_EQ(u->heroItems[2].id, spent ? 0 : 2001) << k.what;
        EXPECT_EQ(u->GetHeroCounter(), spent ? 0 : 5) << k.what;
        EXPECT_EQ(g_panelEvents.empty(), !spent) << k.what;
    }
}

TEST_F(AttackOrders, AHeldOrderIsNotReplacedUntilTheHoldEnds) {
    auto* target = new Fighter(1001, 300, 2);
    auto* u = Armed(1001, 100);
    Attack(u, target);
    u->HoldOrder();
    u->newOrder = 1;
    EXPECT_EQ(u->CmdAttack(), 0);
    EXPECT_EQ(u->currentOrder.code, ORDER_ATTACK);
    EXPECT_EQ(u->target1.unit, target);
    // The weapon's stop only marks it while held.
    u->newOrder = 0;
    u->Weapons()->Report(WEAPON_MODE_STOPPED);
    EXPECT_EQ(u->newOrder, 1);
    EXPECT_EQ(u->currentOrder.code, ORDER_ATTACK);
    u->ReleaseOrder();
    u->Process();
    EXPECT_TRUE(Ended(u));
    EXPECT_EQ(u->target1.inUse, 0);
}

TEST_F(AttackOrders, TheRammerMovesOntoWhereItsTargetStood) {
    auto* target = new Fighter(1001, 140, 2);
    auto* u = Armed(1105, 100);
    auto* mover = new RecordingMover();
    delete u->mover;
    u->SetMover(mover);
    Attack(u, target);
    ASSERT_EQ(u->orderPhase, 2);
    EXPECT_EQ(u->target1.unit, nullptr);
    EXPECT_EQ(u->target1.x, 140);
    EXPECT_EQ(mover->escort, 1);
    EXPECT_EQ(mover->GetState(), MOVE_STATE_MOVING);
    // Firing while it moves: it goes on; once it stands, the order ends.
    u->Weapons()->Report(WEAPON_MODE_FIRING);
    EXPECT_EQ(u->currentOrder.code, ORDER_ATTACK);
    ASSERT_NE(Tick_When([&] { return mover->GetState() == 0; }, 60), 0u);
    EXPECT_EQ(u->X(), 140);
    u->Weapons()->Report(WEAPON_MODE_FIRING);
    EXPECT_TRUE(Ended(u));
    EXPECT_EQ(u->target1.inUse, 0);
}

}  // namespace
}  // namespace attack_test
