// How far a unit watches for enemies: its definition's sight, widened or
// narrowed by its range factor, a factor of 0 leaving the sight as it is.
#include <gtest/gtest.h>

#include "tests/units/unit_fixture.h"

using namespace unit_test;

namespace {

using UnitWatchRadius = UnitEnv;

TEST_F(UnitWatchRadius, SightTimesTheRangeFactorUnlessItIsZero) {
    Define(1003, 0, 0, 300);
    struct Case {
        float factor;
        i32 radius;
    };
    const Case cases[] = {{1.0f, 300}, {1.5f, 450}, {0.5f, 150}, {0.0f, 300}, {1.333f, 399}};
    for (const Case& c : cases) {
        OpenUnit u(1003);
        u.weaponFactor = c.factor;
        EXPECT_EQ(u.GetWatchRadius(), c.radius) << c.factor;
        EXPECT_EQ(u.GetSightRange(), c.radius) << c.factor;
    }
}

TEST_F(UnitWatchRadius, AUnitWithoutSightWatchesItsOwnCellOnly) {
    Define(1003);
    OpenUnit u(1003);
    EXPECT_EQ(u.GetWatchRadius(), 0);
}

}  // namespace
