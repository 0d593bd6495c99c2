// Hit points and magic points: the sums never wrap, the maximum caps them
// without a panel event, death comes at 0 and villages never die.
#include <gtest/gtest.h>

#include <vector>

#include "tests/units/unit_fixture.h"
#include "units/unit/unit_death_hooks.h"

using namespace unit_test;

namespace {

// The using declarations make these members public, so tests can set them without going through
// ChangeHP or ChangeMP.
class VitalUnit : public OpenUnit {
  public:
    using OpenUnit::OpenUnit;
    using Unit::hp;
    using Unit::markerShown;
    using Unit::mp;
};

class UnitVitals : public UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        // Hooks are global, so they are cleared before and after each test; otherwise the marker
        // hook of one test would still run in the next.
        Unit_Death_Hooks = {};
        Events.clear();
        Unit_Hooks.panelEvent = [](i32 event) { Events.push_back(event); };
        Unit_Hooks.isLocallySelected = [](K2Object*) { return 1; };
        // The last two numbers are the maximum HP and MP. Kind 1002 has 40,000 of both, more than
        // 16 signed bits can hold.
        Define(1001, 0, 0, 0, 20000, 50);
        Define(1002, 0, 0, 0, 40000, 40000);
        Define(1567, 0, 0, 0, 100, 0);
    }
    void TearDown() override {
        Unit_Death_Hooks = {};
        UnitEnv::TearDown();
    }

    // A unit held by the test, so a death's release does not free it.
    static VitalUnit* Held(u16 kind, i32 hp, i32 mp) {
        // The extra reference keeps a killed unit readable until Drop. Writing hp and mp directly
        // raises no event, but the values must fit in 16 bits.
        auto* u = new VitalUnit(kind);
        u->AddRef(0, 0);
        u->hp = static_cast<i16>(hp);
        u->mp = static_cast<i16>(mp);
        return u;
    }
    // Releases until no reference is left, so the unit must not be used afterwards.
    static void Drop(VitalUnit* u) {
        while (u->Release(0, 0) > 0) {
        }
    }

    static inline std::vector<i32> Events;
};

TEST_F(UnitVitals, ChangeHPAddsInFullWidthAndCapsAfterTheDeathTest) {
    struct Case {
        const char* what;
        u16 kind;
        i32 hp, delta;
        i32 wantHP;
        bool dead;
        std::vector<i32> events;
    };
    // Cut to 16 bits, -1,000,000 would be -16,960 and leave 3,040 HP, and -40,000 would turn into
    // a heal of 25,536. For kind 1002, 32,000 + 5,000 is below its maximum of 40,000, so the limit
    // of the stored type applies instead. Event 6 marks an HP change.
    const Case cases[] = {
        {"a wound", 1001, 500, -200, 300, false, {6}},
        {"a heal", 1001, 500, 200, 700, false, {6}},
        {"past the maximum sets it quietly", 1001, 19990, 60, 20000, false, {}},
        {"exactly to 0 kills", 1001, 500, -500, 0, true, {6}},
        {"a million kills, never takes a 16-bit part", 1001, 20000, -1000000, 0, true, {6}},
        {"40,000 kills, never heals", 1001, 500, -40000, 0, true, {6}},
        {"a huge heal caps", 1001, 500, 2000000000, 20000, false, {}},
        {"a maximum above 16 bits caps at 32,767", 1002, 32000, 5000, 32767, false, {}},
        {"a village keeps 1", 1567, 5, -100, 1, false, {6}},
        {"a dead unit does not change", 1001, 0, 10, 0, false, {}},
        {"nor does a heal bring it back", 1001, 0, 30000, 0, false, {}},
    };
    for (const Case& c : cases) {
        VitalUnit* u = Held(c.kind, c.hp, 0);
        // Cleared after the unit is built, so events from its creation are not counted.
        Events.clear();
        u->ChangeHP(c.delta);
        EXPECT_EQ(u->GetHP(), c.wantHP) << c.what;
        EXPECT_EQ(u->GetLifeState() == 1, c.dead) << c.what;
        EXPECT_EQ(Events, c.events) << c.what;
        Drop(u);
    }
}

TEST_F(UnitVitals, ChangeMPLetsHPPayTheShortfallUnlessOnlyMPIsAsked) {
    struct Case {
        const char* what;
        i32 mp, delta, mpOnly;
        i32 wantMP, wantHP;
        std::vector<i32> events;
    };
    // In the first row 10 - 30 leaves 20 unpaid, so HP falls from 100 to 80 and event 6 is raised,
    // not the MP event 30. With mpOnly set the shortfall is forgiven: MP stops at 0 and no event
    // is raised.
    const Case cases[] = {
        {"HP pays the 20 MP lacks", 10, -30, 0, 0, 80, {6}},
        {"MP only: no HP", 10, -30, 1, 0, 100, {}},
        {"a cost within MP", 10, -5, 0, 5, 100, {30}},
        {"past the maximum sets it quietly", 10, 100, 0, 50, 100, {}},
        {"a huge drain kills through HP", 10, -2000000000, 0, 0, 0, {6}},
    };
    for (const Case& c : cases) {
        VitalUnit* u = Held(1001, 100, c.mp);
        Events.clear();
        u->ChangeMP(c.delta, c.mpOnly);
        EXPECT_EQ(u->GetMP(), c.wantMP) << c.what;
        EXPECT_EQ(u->GetHP(), c.wantHP) << c.what;
        EXPECT_EQ(Events, c.events) << c.what;
        Drop(u);
    }
}

TEST_F(UnitVitals, OnlyTheThreeVillageKindsAreUnkillable) {
    for (i32 kind : {1711, 1806, 1566}) Define(kind);
    // 1566 sits right beside 1567 but can be killed, so a test on a range of kinds would fail
    // here.
    for (u16 kind : {1567, 1711, 1806, 1566, 1001}) {
        VitalUnit u(kind);
        EXPECT_EQ(u.IsUnkillable(), kind == 1567 || kind == 1711 || kind == 1806) << kind;
    }
}

TEST_F(UnitVitals, TheMarkerIsRefreshedOnlyWhileShownAndAlive) {
    static i32 refreshed;
    Unit_Death_Hooks.refreshMarker = [](Unit*) { ++refreshed; };
    struct Case {
        const char* what;
        u8 shown;
        i32 hpDelta, mpDelta;
        i32 want;
    };
    // The wound and the cost refresh the marker once each, giving 2. A loss of 100 takes the last
    // HP, and the dead unit's marker is left alone.
    const Case cases[] = {
        {"hidden marker", 0, -10, -1, 0},
        {"shown: a wound and a cost", 1, -10, -1, 2},
        {"shown: a death refreshes nothing", 1, -100, 0, 0},
    };
    for (const Case& c : cases) {
        refreshed = 0;
        VitalUnit* u = Held(1001, 100, 10);
        u->markerShown = c.shown;
        u->ChangeHP(c.hpDelta);
        if (c.mpDelta) u->ChangeMP(c.mpDelta, 1);
        EXPECT_EQ(refreshed, c.want) << c.what;
        u->markerShown = 0;
        Drop(u);
    }
}

}  // namespace
