// The unit's part of the headless runner's digest: every field a battle's
// outcome depends on changes it, drawing-only and local-player fields do
// not.
#include <functional>

#include "core/save/state_hash.h"
#include "tests/units/order_fixture.h"

namespace {

using order_test::OrderEnv;
using order_test::SOLDIER;
using order_test::TestUnit;

// A unit with one order queued, its hit points and build flag in reach.
class HashUnit : public TestUnit {
  public:
    // One live order is needed from the start: slots past queuedCount are not digested, so with an
    // empty queue the case that alters queue[0].y would change nothing.
    HashUnit() : TestUnit(SOLDIER) {
        queue[0].code = 3000;
        queuedCount = 1;
    }
    using Unit::built;
    using Unit::changeFlag;
    using Unit::hitFlag;
    using Unit::hp;
    using Unit::maxHPFactor;
    using Unit::shieldAbsorbed;
    using Unit::speedFactor;
    using Unit::weaponFactor;
};

// Starts from a fresh StateHash, so the value depends on this unit alone and two digests can be
// compared.
u64 Digest(Unit& u) {
    StateHash h;
    u.Hash_State(h);
    return h.Value();
}

class UnitStateHash : public OrderEnv {};

TEST_F(UnitStateHash, TwoUnitsAlikeDigestAlike) {
    HashUnit a;
    HashUnit b;
    // Both units are alive at once at different addresses, so equal digests also show that no
    // address gets in.
    EXPECT_EQ(Digest(a), Digest(b));
    // Without this check a Hash_State that added nothing would pass the comparison above.
    EXPECT_NE(StateHash{}.Value(), Digest(a));
}

TEST_F(UnitStateHash, EveryGameFieldChangesTheDigest) {
    struct Case {
        const char* what;
        std::function<void(HashUnit&)> change;
    };
    // Each change must leave a value that differs from the one HashUnit starts with, or the
    // digests would match. The hit flag is therefore set to 0. A new field that affects a battle
    // needs a row here.
    const Case cases[] = {
        {"position", [](HashUnit& u) { u.SetPositionRaw(Pack_XY(10, 0), 0); }},
        {"heading", [](HashUnit& u) { u.SetHeading(1.5f); }},
        {"hit points", [](HashUnit& u) { u.hp = 7; }},
        {"built", [](HashUnit& u) { u.built = 1; }},
        {"team", [](HashUnit& u) { u.team = 3; }},
        {"effect mask", [](HashUnit& u) { u.effects1 |= 0x40; }},
        {"pending effects", [](HashUnit& u) { u.pendingEffects |= 0x800; }},
        {"order phase", [](HashUnit& u) { u.orderPhase = 2; }},
        {"current order", [](HashUnit& u) { u.currentOrder.x = 5; }},
        {"queued order's point", [](HashUnit& u) { u.queue[0].y = 7; }},
        {"queue length",
         [](HashUnit& u) {
             // The slot is filled as well as counted, so the longer queue holds a real second
             // order.
             u.queue[1].code = 3000;
             u.queuedCount = 2;
         }},
        {"hold", [](HashUnit& u) { u.HoldOrder(); }},
        {"target", [](HashUnit& u) { u.target1.SetPosition(Pack_XY(4, 4), 0); }},
        {"motion flag", [](HashUnit& u) { u.motionState.motionFlag = 1; }},
        {"shield absorbed", [](HashUnit& u) { u.shieldAbsorbed = 40; }},
        {"hit flag", [](HashUnit& u) { u.hitFlag = 0; }},
        {"approach counter",
         [](HashUnit& u) {
             // The point itself is thrown away. Asking for it moves a counter in the unit, so this
             // getter changes state and an extra call would alter the digest.
             i16 p[3];
             u.GetApproachPoint(p);
         }},
        {"scatter counter",
         [](HashUnit& u) {
             // As with the approach point, the call is made for its side effect on the unit.
             i16 p[3];
             u.GetScatterPoint(p);
         }},
        {"change requests", [](HashUnit& u) { u.changeFlag = 1; }},
        {"stat modifier", [](HashUnit& u) { u.SetStatModifier(-5); }},
        {"speed multiplier", [](HashUnit& u) { u.SetStatMultiplier(0.2f); }},
        {"speed factor", [](HashUnit& u) { u.speedFactor = 3.0f; }},
        {"maximum-HP factor", [](HashUnit& u) { u.maxHPFactor = 4.0f; }},
        {"range factor", [](HashUnit& u) { u.weaponFactor = 3.0f; }},
        {"item slot's weapon",
         [](HashUnit& u) {
             u.heroItems[6] = {2011, 1, 12};
         }},
        {"item slot's count", [](HashUnit& u) { u.heroItems[0].count = 2; }},
    };
    // A new pair for each case keeps changes from piling up, so a failure belongs to the field it
    // names.
    for (const Case& c : cases) {
        HashUnit plain;
        HashUnit changed;
        c.change(changed);
        EXPECT_NE(Digest(plain), Digest(changed)) << c.what;
    }
}

// All the changes go into b before a single comparison, so a failure does not tell which one
// reached the digest. Slot 4 is stale because queuedCount is 1, which leaves slot 0 as the live
// one.
TEST_F(UnitStateHash, DrawingFieldsLeaveTheDigest) {
    HashUnit a;
    HashUnit b;
    b.SetScale(2.0f, 2.0f);
    b.SetLightColor(0.2f, 0.3f, 0.4f);
    b.PlayForward();
    // Whether the local player may command the unit is each machine's own.
    b.Select();
    // Orders beyond the queued count are stale slots, not state.
    b.queue[4].code = 3000;
    EXPECT_EQ(Digest(a), Digest(b));
}

}  // namespace
