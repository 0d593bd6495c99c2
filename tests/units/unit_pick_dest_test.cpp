// The destination search reads an attacking unit's target through the unit.
#include <gtest/gtest.h>

#include "tests/units/unit_fixture.h"
#include "world/path/pick_dest.h"

using namespace unit_test;

namespace {

class UnitPickDest : public UnitEnv {
  protected:
    void TearDown() override {
        PickDest_Hooks = {};
        UnitEnv::TearDown();
    }
};

TEST_F(UnitPickDest, TargetPositionIsTheFirstHolders) {
    Define(1005);
    Install_Unit_Factories();
    ASSERT_NE(PickDest_Hooks.TargetPosition, nullptr);
    auto* u = new OpenUnit(1005);
    EXPECT_EQ(PickDest_Hooks.TargetPosition(u), nullptr);  // holds nothing
    auto* holder = static_cast<UnitTarget*>(u->GetTarget1());
    ASSERT_EQ(holder->SetPosition(Pack_XY(300, 140), 4), 1);
    const i16* p = PickDest_Hooks.TargetPosition(u);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 300);
    EXPECT_EQ(p[1], 140);
    // A held unit is read where it stands now.
    holder->Release();
    auto* enemy = new OpenUnit(1005);
    enemy->Set_Position(50, 60, 2);
    ASSERT_EQ(holder->SetUnit(enemy, 0), 1);
    enemy->Set_Position(70, 80, 2);
    p = PickDest_Hooks.TargetPosition(u);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 70);
    EXPECT_EQ(p[1], 80);
    holder->Release();
    // Objects without holders have no target.
    Thing thing(2031);
    EXPECT_EQ(PickDest_Hooks.TargetPosition(&thing), nullptr);
}

}  // namespace
