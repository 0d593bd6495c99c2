// The values a map sets on its preset units: hit points scaled, magic points
// as a share of the maximum, site amounts with their defaults.
#include <gtest/gtest.h>

#include <vector>

#include "tests/units/unit_fixture.h"

using namespace unit_test;

namespace {

using UnitMapValues = UnitEnv;

TEST_F(UnitMapValues, HitPointsScaleDownToOneAndNeverWrap) {
    Define(1003, 0, 0, 0, 7, 20);
    struct Case {
        i32 percent, hp;
    };
    const Case cases[] = {{100, 7}, {50, 3}, {0, 1}, {-40, 1}, {1000000, 32767}};
    for (const Case& c : cases) {
        OpenUnit u(1003);
        u.ScaleHP(c.percent);
        EXPECT_EQ(u.GetHP(), c.hp) << c.percent;
    }
}

TEST_F(UnitMapValues, MagicPointsAreAShareOfTheDefinitionsMaximum) {
    Define(1003, 0, 0, 0, 100, 20);
    struct Case {
        i32 percent, mp;
    };
    const Case cases[] = {{100, 20}, {25, 5}, {0, 0}, {7, 1}, {1 << 30, 32767}};
    for (const Case& c : cases) {
        OpenUnit u(1003);
        u.ChangeMP(-3, 0);
        u.SetMPPercent(c.percent);
        EXPECT_EQ(u.GetMP(), c.mp) << c.percent;
    }
}

// A resource site that notes the amounts it is given.
class Site : public OpenUnit {
  public:
    using OpenUnit::OpenUnit;
    void SetKiOreAmount(i32 a) override { amounts.push_back(a); }
    void SetOrePlaceAmount(i32 a) override { amounts.push_back(-a); }
    std::vector<i32> amounts;
};

TEST_F(UnitMapValues, TheDefaultSiteAmountDependsOnTheKind) {
    struct Case {
        i32 id, amount;
        std::vector<i32> given;  // ki site, then ore site (negated)
    };
    const Case cases[] = {{1559, 4000, {2000, -2000}},
                          {1556, 4000, {1800, -2000}},
                          {1556, 1000, {1000, -1000}},
                          {1559, 0, {0, 0}}};
    for (const Case& c : cases) {
        Define(c.id);
        Site s(static_cast<u16>(c.id));
        s.SetSiteAmount(c.amount);
        EXPECT_EQ(s.amounts, c.given) << c.id << " " << c.amount;
    }
}

}  // namespace
