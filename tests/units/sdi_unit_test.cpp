// The SDI structure joins its team's SDI list when placement or building
// succeeds, only then, and leaves it when destroyed; the factories build it.
#include "units/unit/sdi_unit.h"

#include <gtest/gtest.h>

#include "tests/units/place_fixture.h"
#include "units/orders/attack_orders.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/unit/unit_factory.h"
#include "world/registry/sdi_registry.h"

using namespace place_test;

namespace {

// Checks when an SDI structure enters and leaves the global list of its team, that its place
// attack order reaches its own handler, and that the factories make its class. The tests create
// units directly, set their team, place or build them, and read SDIHead and SDICount. A unit
// outlives its Destroy, so each test ends by handing its units to Discard.
class OpenSDI : public SDIUnit {
  public:
    using SDIUnit::SDIUnit;
    using Unit::currentOrder;
    using Unit::orderPhase;
    using Unit::team;
};

class SDIStructure : public PlaceEnv {
  protected:
    void SetUp() override {
        PlaceEnv::SetUp();
        Define_Row(SDI_UNIT_ID, {});
    }
    void TearDown() override {
        // The lists are global, so entries left by a test that stopped early are freed before the
        // environment goes.
        SDI_FreeAll();
        PlaceEnv::TearDown();
    }
    static OpenSDI* Make_SDI(u8 team) {
        auto* u = new OpenSDI(SDI_UNIT_ID);
        // Set before placing, because the team decides which list is joined.
        u->team = team;
        return u;
    }
};

TEST_F(SDIStructure, RegistersOnlyWhenPlacedOrBuilt) {
    OpenSDI* placed = Make_SDI(3);
    ASSERT_EQ(placed->Place(Pack_XY(100, 100), 0), 1);
    OpenSDI* blocked = Make_SDI(3);
    // The first structure holds this spot, so placing fails and must add no entry: the count below
    // is 2 and not 3.
    EXPECT_EQ(blocked->Place(Pack_XY(100, 100), 0), 0);
    OpenSDI* built = Make_SDI(3);
    ASSERT_EQ(built->ProcessBuild(Pack_XY(300, 300), 0, 0, 1), 1);
    EXPECT_EQ(SDICount[3], 2);
    ASSERT_NE(SDIHead[3], nullptr);
    EXPECT_EQ(SDIHead[3]->unit, placed);
    EXPECT_EQ(SDIHead[3]->next->unit, built);

    const i32 refs = placed->GetRefCount();
    // Leaving the list costs the unit one reference, but the object stays until Discard, so its
    // count can still be read.
    placed->Destroy();
    EXPECT_EQ(placed->GetRefCount(), refs - 1);
    EXPECT_EQ(SDICount[3], 1);
    EXPECT_EQ(SDIHead[3]->unit, built);
    built->Destroy();
    EXPECT_EQ(SDI_HasUnits(3), 0);
    for (Unit* u : {placed, blocked, built}) Discard(u);
}

// Order 12000 reaches the structure's own handler, which fires at once and
// frees the spotter's reservation.
TEST_F(SDIStructure, ItsPlaceAttackRunsItsOwnHandler) {
    ASSERT_EQ(Register_Attack_Orders(), 1);
    OpenSDI* sdi = Make_SDI(3);
    ASSERT_EQ(sdi->Place(Pack_XY(100, 100), 0), 1);
    OpenSDI* spotter = Make_SDI(3);
    // The spotter is never placed, so the list's one entry is that of sdi, and the reservation is
    // written there.
    SDIHead[3]->spotter = spotter;
    sdi->currentOrder.code = ORDER_WHERE_ATTACK;
    sdi->orderPhase = 1;
    sdi->ProcessCommand();
    EXPECT_EQ(SDIHead[3]->spotter, nullptr);
    EXPECT_EQ(sdi->orderPhase, 0);
    Clear_Order_Handlers();
    sdi->Destroy();
    for (Unit* u : {sdi, spotter}) Discard(u);
}

TEST_F(SDIStructure, FactoriesBuildTheClass) {
    Install_SDI_Unit();
    // MakeUnit builds the object without placing it, so it can simply be deleted. CreateUnit also
    // places its unit, which is how that one joins the list of team 5.
    K2Object* empty = MakeUnit(SDI_UNIT_ID);
    EXPECT_NE(dynamic_cast<SDIUnit*>(empty), nullptr);
    delete empty;
    Unit* made = CreateUnit(-1, SDI_UNIT_ID, Pack_XY(200, 200), 0, 5);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<SDIUnit*>(made), nullptr);
    EXPECT_EQ(SDI_HasUnits(5), 1);
    made->Destroy();
    EXPECT_EQ(SDI_HasUnits(5), 0);
    Discard(made);
    // The maker table and the hook are global and would carry over into later tests.
    Unit_Class_Makers[CLASS_SDI_UNIT] = {};
    Unit_Hooks.addDeStealthUnit = nullptr;
}

}  // namespace
