// Whether a unit may attack now: the blocking effects, the order codes that
// are always allowed, the weapon's classes (a computer unit's weapon slot,
// a player's current weapon), carriers, flyers; and the computer kinds that
// give themselves an order when asked by game logic, never by the player.
#include <vector>

#include "tests/units/attack_fixture.h"
#include "units/unit/player_attack_query.h"
#include "world/world_hooks.h"

namespace attack_test {
namespace {

constexpr u8 COMPUTER = 4;

class CanAttack : public AttackEnv {
  protected:
    void SetUp() override {
        AttackEnv::SetUp();
        // Only team 4 counts as a computer team, so the team a Fighter is made with decides which
        // set of rules it is tested under.
        Unit_Hooks.isComputerTeam = [](i32 t) { return t == COMPUTER ? 1 : 0; };
        // A weapon hits a target when its mask holds the target's class. With mask 0, weapon 2002
        // therefore hits nothing at all.
        Kind(2001)->targetMask = CLASS_GROUND;
        Kind(2002)->targetMask = 0;
    }

  public:
    // A unit whose current weapon (slot 0) is 2001.
    Fighter* Armed(u16 kind, u8 t = US) {
        auto* u = new Fighter(kind, 100, 100, t);
        u->Arm()->Put(0, 2001, Kind(2001));
        return u;
    }
    // A computer unit whose weapon (2002) cannot hit the target.
    Fighter* Helpless(u16 kind) {
        auto* u = new Fighter(kind, 100, 100, COMPUTER);
        u->Arm()->Put(0, 2002, Kind(2002));
        return u;
    }
    Fighter* Enemy(u16 kind = 1001) { return new Fighter(kind, 200, 100, ENEMY); }
};

// Each row starts from the same armed unit and ground enemy, changes what it needs through
// prepare, and asks once with slot 0.
TEST_F(CanAttack, TheRulesInTheirOrder) {
    struct Case {
        const char* what;
        i32 code;
        // The target comes by reference so that a row can replace it or set it to null. The
        // environment is passed in because a plain function pointer cannot hold a lambda with
        // captures.
        void (*prepare)(CanAttack* env, Fighter* u, Fighter*& t);
        i32 expected;
    };
    using F = Fighter;
    const Case cases[] = {
        {"a move", 3000, [](CanAttack*, F*, F*&) {}, 1},
        {"a dying unit", 3000, [](CanAttack*, F* u, F*&) { u->lifeState = 1; }, 0},
        {"stunned", 3000, [](CanAttack*, F* u, F*&) { u->effects1 = 0x20; }, 0},
        {"mask 1 0x4000", 3000, [](CanAttack*, F* u, F*&) { u->effects1 = 0x4000; }, 0},
        {"changing kind", 3000, [](CanAttack*, F* u, F*&) { u->effects1 = 0x800; }, 0},
        {"under construction", 3000, [](CanAttack*, F* u, F*&) { u->effects1 = 0x1000; }, 0},
        {"building", 3000, [](CanAttack*, F* u, F*&) { u->effects1 = 0x20000; }, 0},
        {"mind link", 3000, [](CanAttack*, F* u, F*&) { u->effects1 = 0x800000; }, 0},
        {"changing mode", 3000, [](CanAttack*, F* u, F*&) { u->effects1 = 0x1000000; }, 0},
        {"possessing", 3000, [](CanAttack*, F* u, F*&) { u->effects2 = 0x80; }, 0},
        {"the effect lock", 3000, [](CanAttack*, F* u, F*&) { u->SetEffectLock(0, 0x200); }, 0},
        {"landing", 3000,
         [](CanAttack*, F* u, F*&) {
             // Landing is told from the order and not from an effect bit: code 6024 in phase 2 is
             // enough to refuse even a move.
             u->currentOrder.code = 6024;
             u->orderPhase = 2;
         },
         0},
        {"a harmless effect", 3000, [](CanAttack*, F* u, F*&) { u->effects1 = 0x2; }, 1},
        {"taking off", 6023, [](CanAttack*, F*, F*&) {}, 1},
        {"taking off, airborne", 6023, [](CanAttack*, F* u, F*&) { u->effects2 = 0x10000; }, 0},
        {"a charged weapon", 2000,
         [](CanAttack*, F* u, F*&) { u->Weapons()->slots[0]->charge = 0x4; }, 0},
        {"no target", 2000, [](CanAttack*, F*, F*& t) { t = nullptr; }, 1},
        {"a target the weapon hits", 2000, [](CanAttack*, F*, F*&) {}, 1},
        {"2008 at a target the weapon hits", 2008, [](CanAttack*, F*, F*&) {}, 1},
        {"a spent 2080", 2000,
         [](CanAttack* e, F* u, F*&) {
             // The mask is opened to ground targets so that only the uses decide: 0 uses refuses
             // here, 1 use allows in the next row.
             e->Kind(2080)->targetMask = CLASS_GROUND;
             u->Weapons()->Put(0, 2080, e->Kind(2080))->uses = 0;
         },
         0},
        {"a 2080 with uses", 2000,
         [](CanAttack* e, F* u, F*&) {
             e->Kind(2080)->targetMask = CLASS_GROUND;
             u->Weapons()->Put(0, 2080, e->Kind(2080))->uses = 1;
         },
         1},
        {"a flyer the weapon misses", 2000, [](CanAttack* e, F*, F*& t) { t = e->Enemy(1040); }, 0},
        {"an air attacker at a flyer", 2000,
         [](CanAttack* e, F* u, F*& t) {
             // The weapon's mask still holds ground only, so it is effect bit 0x2 that turns the 0
             // of the row before into a 1.
             u->effects2 = 0x2;
             t = e->Enemy(1040);
         },
         1},
        {"a carrier whose passenger's weapon hits", 2000,
         [](CanAttack* e, F* u, F*& t) {
             // The carrier's own weapon 2001 misses flyers, so the 1 expected here can only come
             // from the passenger's 2080.
             e->Kind(2080)->targetMask = CLASS_FLYER;
             F* passenger = new F(1001, 100, 100, US);
             passenger->Arm()->Put(0, 2080, e->Kind(2080));
             auto* hold = new StandInCargo();
             hold->passenger = passenger;
             u->SetCargo(hold);
             u->SetCarrier(1);
             t = e->Enemy(1040);
         },
         1},
        {"a carrier whose passenger's weapon misses", 2000,
         [](CanAttack* e, F* u, F*& t) {
             F* passenger = new F(1001, 100, 100, US);
             passenger->Arm()->Put(0, 2002, e->Kind(2002));
             auto* hold = new StandInCargo();
             hold->passenger = passenger;
             u->SetCargo(hold);
             u->SetCarrier(1);
             u->effects2 = 0x2;  // the passenger decides, not the unit's own reach
             t = e->Enemy(1040);
         },
         0},
    };
    for (const Case& k : cases) {
        // Set afresh for each row because definitions outlive the row's units; the rows that hit
        // with 2080 set its mask themselves for the same reason.
        Kind(2001)->targetMask = CLASS_GROUND;
        Fighter* u = Armed(1001);
        Fighter* t = Enemy();
        k.prepare(this, u, t);
        EXPECT_EQ(u->CanAttack(k.code, t, 0), k.expected) << k.what;
        // The landing row leaves its unit in phase 2, so the phase is put back before the next row
        // starts.
        u->orderPhase = 0;
    }
}

TEST_F(CanAttack, AFlyingKind1002CannotHitTheGround) {
    Fighter* flyer = Armed(1002);
    ASSERT_NE(flyer->GetLayer(), 0);
    // The weapon's mask does hold the ground class, and a unit of kind 1001 with it gets a 1; here
    // the flying attacker is what makes the answer 0.
    EXPECT_EQ(flyer->CanAttack(2000, Enemy(), 0), 0);
    Kind(2001)->targetMask = CLASS_FLYER | 2;
    EXPECT_EQ(flyer->CanAttack(2000, Enemy(1040), 0), 1);
}

// A computer unit asks with the slot's weapon, a player's unit with its
// current one.
TEST_F(CanAttack, AComputerUnitAsksWithTheSlotsWeapon) {
    Kind(2001)->targetMask = CLASS_GROUND;
    Fighter* ai = Helpless(1001);
    ai->Weapons()->Put(2, 2001, Kind(2001));
    // Slot 0 holds 2002, which hits nothing, and slot 2 holds 2001, which hits ground, so the
    // answer changes with the slot number alone. Nothing was put in slot 9, and asking with it is
    // a plain refusal.
    EXPECT_EQ(ai->CanAttack(2000, Enemy(), 0), 0);
    EXPECT_EQ(ai->CanAttack(2000, Enemy(), 2), 1);
    EXPECT_EQ(ai->CanAttack(2000, Enemy(), 9), 0);

    Fighter* player = Armed(1001);
    player->Weapons()->Put(2, 2002, Kind(2002));
    // Slot 2 holds 2002, which would give 0; the 1 shows that the slot number is passed over for
    // the current weapon in slot 0.
    EXPECT_EQ(player->CanAttack(2000, Enemy(), 2), 1);
}

TEST_F(CanAttack, AComputer1135AskedThreeTimesQueuesOneChange) {
    Fighter* u = Helpless(1135);
    Fighter* t = Enemy();
    // The second round shows that the count starts over once a change is queued: questions four
    // and five add nothing, and the sixth queues the next one.
    for (i32 round = 0; round < 2; ++round) {
        EXPECT_EQ(u->CanAttack(2000, t, 0), 0);
        EXPECT_EQ(u->CanAttack(2000, t, 0), 0);
        EXPECT_TRUE(u->Codes().empty());
        EXPECT_EQ(u->CanAttack(2000, t, 0), 0);
        ASSERT_EQ(u->Codes(), std::vector<i32>{ORDER_CHANGE});
        EXPECT_EQ(u->queue[0].param1, 1109);
        EXPECT_EQ(u->queue[0].team, COMPUTER);
        EXPECT_EQ(u->queue[0].unit, u->InstanceIndex());
        EXPECT_EQ(u->changeFlag, 0);
        // Nothing here carries out the queued change, so it is removed by hand; the next round
        // expects an empty queue.
        u->RemoveOrderAt(0);
    }
}

// Kept outside the tests because the runImmediate lambdas capture nothing; each test that uses it
// clears it first.
std::vector<Cmd> g_immediate;

// The swap acts the moment it arrives.
TEST_F(CanAttack, A1076SwapsItsWeaponFirst) {
    g_immediate.clear();
    Unit_Hooks.runImmediate = [](Unit*, const Cmd* c) {
        g_immediate.push_back(*c);
        return 1;
    };
    Fighter* u = Helpless(1076);
    // The hook only records the swap, so the slot still holds a weapon that hits nothing. The 1 is
    // therefore the result of giving the order.
    EXPECT_EQ(u->CanAttack(2000, Enemy(), 0), 1);
    ASSERT_EQ(g_immediate.size(), 1u);
    EXPECT_EQ(g_immediate[0].code, ORDER_SWAP_WEAPON);
    EXPECT_EQ(g_immediate[0].unit, u->InstanceIndex());
    EXPECT_EQ(g_immediate[0].team, COMPUTER);
}

// The player's control asks on one machine only: nothing may change.
TEST_F(CanAttack, ThePlayersQuestionNeverGivesAnOrder) {
    g_immediate.clear();
    Unit_Hooks.runImmediate = [](Unit*, const Cmd* c) {
        g_immediate.push_back(*c);
        return 1;
    };
    for (u16 kind : {1076, 1109, 1135}) {
        Fighter* u = Helpless(kind);
        // Six questions are twice the three after which a computer 1135 queues its change, so any
        // counting done here would show in the checks below.
        for (i32 i = 0; i < 6; ++i) EXPECT_EQ(Player_Can_Attack(u, 2000, Enemy(), 0), 0) << kind;
        EXPECT_TRUE(u->Codes().empty()) << kind;
        EXPECT_EQ(u->changeFlag, 0) << kind;
        EXPECT_EQ(u->newOrder, 0) << kind;
    }
    EXPECT_TRUE(g_immediate.empty());
}

// Only an idle computer unit that is not fighting asks for a change.
TEST_F(CanAttack, ABusyComputerUnitAsksForNothing) {
    // The same kind gets a 1 for the same question in A1076SwapsItsWeaponFirst; the firing mode is
    // what makes it 0 here.
    Fighter* firing = Helpless(1076);
    firing->Weapons()->mode = WEAPON_MODE_FIRING;
    EXPECT_EQ(firing->CanAttack(2000, Enemy(), 0), 0);
    EXPECT_TRUE(firing->Codes().empty());

    Fighter* fighting = Helpless(1076);
    Fighter* foe = Armed(1001, ENEMY);
    foe->orderPhase = 2;
    foe->Weapons()->mode = WEAPON_MODE_FIRING;
    // This unit's own weapon is not set to firing. It counts as fighting through its target, a foe
    // that is in phase 2 with its weapon firing.
    fighting->target1.SetUnit(foe, 0);
    EXPECT_EQ(fighting->CanAttack(2000, Enemy(), 0), 0);
    EXPECT_TRUE(fighting->Codes().empty());
    fighting->target1.Release();
    foe->orderPhase = 0;

    // Same kind and same useless weapon as the units above, but on a player's team, which gets a
    // refusal and no order.
    Fighter* human = new Fighter(1076, 100, 100, US);
    human->Arm()->Put(0, 2002, Kind(2002));
    EXPECT_EQ(human->CanAttack(2000, Enemy(), 0), 0);
    EXPECT_TRUE(human->Codes().empty());
}

}  // namespace
}  // namespace attack_test
