// Attacking a place (12000) and the unit's own position (5013): the point
// held, the approach within reach, a place out of reach given up, and kind
// 1122, which goes whenever its place attack ends.
#include <vector>

#include "tests/units/attack_fixture.h"

namespace attack_test {
namespace {

class PlaceAttack : public AttackEnv {
  protected:
    Fighter* Armed(u16 kind, i16 px, bool withMover = true) {
        auto* u = new Fighter(kind, px, 100, 1, withMover);
        u->Arm()->Put(1, 2001, Kind(2001));
        return u;
    }
    void Attack_Place(Fighter* u, i16 px, i16 py, i32 code = ORDER_WHERE_ATTACK) {
        Give(u, code, px, py, code == ORDER_FIRE_HERE ? 1 : 0, 1);
        Tick_When([&] { return u->orderPhase == 2 || u->currentOrder.code == ORDER_STAND; }, 20);
    }
    bool Ended(Fighter* u) {
        return Tick_When([&] { return u->currentOrder.code == ORDER_STAND; }, 20) != 0;
    }
};

TEST_F(PlaceAttack, ThePointIsHeldAndApproached) {
    Fighter* u = Armed(1001, 100);
    Attack_Place(u, 400, 100);
    ASSERT_EQ(u->orderPhase, 2);
    EXPECT_EQ(u->target1.unit, nullptr);
    EXPECT_EQ(u->target1.x, 400);
    u->Weapons()->Report(WEAPON_MODE_OUT_OF_RANGE);
    EXPECT_EQ(u->mover->GetState(), MOVE_STATE_MOVING);
    ASSERT_NE(Tick_When([&] { return u->X() >= 400 - 80; }, 400), 0u);
    u->Weapons()->Report(WEAPON_MODE_STOPPED);
    EXPECT_TRUE(Ended(u));
    EXPECT_EQ(u->target1.inUse, 0);
}

TEST_F(PlaceAttack, FiringHereAimsAtTheUnitsOwnPosition) {
    Fighter* u = Armed(1001, 100);
    Attack_Place(u, 999, 999, ORDER_FIRE_HERE);
    ASSERT_EQ(u->orderPhase, 2);
    EXPECT_EQ(u->Weapons()->selected, std::vector<i32>{1});
    EXPECT_EQ(u->target1.x, 100);
    EXPECT_EQ(u->target1.y, 100);
    u->Weapons()->Report(WEAPON_MODE_STOPPED);
    EXPECT_TRUE(Ended(u));
}

// Both orders give up a place out of reach: without a mover, or when the
// approach cannot start (speed 0), instead of stopping the game.
TEST_F(PlaceAttack, APlaceOutOfReachIsGivenUp) {
    struct Case {
        const char* what;
        u16 kind;
        bool withMover;
        i32 code;
    };
    const Case cases[] = {
        {"12000, no mover", 1001, false, ORDER_WHERE_ATTACK},
        {"12000, speed 0", 1004, true, ORDER_WHERE_ATTACK},
        {"5013, no mover", 1001, false, ORDER_FIRE_HERE},
        {"5013, speed 0", 1004, true, ORDER_FIRE_HERE},
    };
    for (const Case& k : cases) {
        Fighter* u = Armed(k.kind, 100, k.withMover);
        Attack_Place(u, 400, 100, k.code);
        ASSERT_EQ(u->orderPhase, 2) << k.what;
        EXPECT_EQ(Fatal_Of([&] { u->Weapons()->Report(WEAPON_MODE_OUT_OF_RANGE); }), 0) << k.what;
        EXPECT_EQ(u->target1.inUse, 0) << k.what;
        EXPECT_TRUE(Ended(u)) << k.what;
    }
}

TEST_F(PlaceAttack, AnEmptyHolderIsFatalWhenTheApproachNeedsIt) {
    Fighter* u = Armed(1001, 100);
    Attack_Place(u, 400, 100);
    u->target1.Release();
    EXPECT_EQ(Fatal_Of([&] { u->Weapons()->Report(WEAPON_MODE_OUT_OF_RANGE); }), 323244);
}

// Kind 1122 goes with the reference its creator gave it, however its place
// attack ends; a spent item weapon leaves before it goes when the weapon
// stopped or a new order came.
TEST_F(PlaceAttack, Kind1122GoesWhenItsPlaceAttackEnds) {
    enum Ending { WEAPON_STOPS, REPLACED, CANNOT_START, OUT_OF_REACH };
    struct Case {
        const char* what;
        Ending ending;
    };
    const Case cases[] = {{"the weapon stops", WEAPON_STOPS},
                          {"a new order", REPLACED},
                          {"no weapon to start", CANNOT_START},
                          {"out of reach", OUT_OF_REACH}};
    for (const Case& k : cases) {
        Fighter* u = Armed(1122, 100, k.ending != OUT_OF_REACH);
        u->AddRef(0, 0);  // its creator's
        Give(u, ORDER_WHERE_ATTACK, 400, 100, 0, k.ending == CANNOT_START ? 6 : 1);
        Tick_When([&] { return u->orderPhase == 2 || u->destroyed; }, 20);
        u->Weapons()->slots[1]->uses = 0;
        switch (k.ending) {
            case WEAPON_STOPS:
                u->Weapons()->Report(WEAPON_MODE_STOPPED);
                break;
            case REPLACED:
                EXPECT_EQ(u->destroyed, 0) << k.what;
                Give(u, ORDER_STAND, 100, 100);
                u->Process();
                break;
            case CANNOT_START:
                break;
            case OUT_OF_REACH:
                u->Weapons()->Report(WEAPON_MODE_OUT_OF_RANGE);
                break;
        }
        EXPECT_EQ(u->destroyed, 1) << k.what;
        const u32 trace = k.ending == REPLACED ? 99995995 : 99995994;
        EXPECT_EQ(u->releases, std::vector<u32>{trace}) << k.what;
        if (k.ending == WEAPON_STOPS || k.ending == REPLACED)
            EXPECT_EQ(u->Weapons()->removed, std::vector<i32>{2001}) << k.what;
    }
}

}  // namespace
}  // namespace attack_test
