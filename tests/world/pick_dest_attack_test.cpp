// The attack-spot searches: where the flood starts along the traced route,
// the range test at each nudge, the footprint widened for long-reaching
// weapons at their limit, and the units that cannot search.
#include "tests/world/pick_dest_fixture.h"

namespace world_test {
namespace {

class AttackSpot : public PickDestEnv {
  protected:
    static i32 Distance(const PickDestPoint& p, i32 x, i32 y) {
        return static_cast<i32>(
            std::sqrt(double(p.x - x) * (p.x - x) + double(p.y - y) * (p.y - y)));
    }
};

TEST_F(AttackSpot, UnitsThatCannotSearch) {
    AttackUnit u(200, 200);
    u.Aim(260, 200);
    PickDestPoint out{};
    for (auto search : {PickDest_ForGroup, PickDest_ForGroup2}) {
        u.attacking = 0;
        EXPECT_EQ(search(&u, &out), 0);
        u.attacking = 1;
        u.hasTarget = 0;
        EXPECT_EQ(search(&u, &out), 0);
        u.hasTarget = 1;
        EXPECT_EQ(search(&u, nullptr), 0);
        EXPECT_EQ(search(nullptr, &out), 0);
        EXPECT_EQ(search(&u, &out), 1);
    }
    PickDest_Hooks = {};
    EXPECT_EQ(PickDest_ForGroup(&u, &out), 0);
    EXPECT_EQ(PickDest_ForGroup2(&u, &out), 0);
}

// The target 60 pixels east; a wall cell just north of the unit's spot.
// Widened across the line to the target, the footprint meets the wall, so
// the spot moves a cell nearer the target; only a weapon that reaches
// further than 50 pixels and stands at its limit widens.
TEST_F(AttackSpot, NextToTheUnitWidenedAtTheLimit) {
    struct Case {
        const char* name;
        i32 hasWeapon, weaponRange, weaponReach;
        i32 x;
    };
    const Case cases[] = {
        {"a long weapon at its limit widens", 1, 60, 70, 216},
        {"a short weapon does not", 1, 40, 70, 200},
        {"no weapon: the box's reach of 17", 0, 0, 70, 200},
        {"a long weapon well within reach does not", 1, 60, 100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttackUnit u(200, 200);
        u.Aim(260, 200);
        u.hasWeapon = c.hasWeapon;
        u.weaponRange = c.weaponRange;
        u.weaponReach = c.weaponReach;
        Block(12, 11, 12, 11);
        PickDestPoint out{};
        ASSERT_EQ(PickDest_ForGroup2(&u, &out), 1);
        EXPECT_EQ(out.x, c.x);
        EXPECT_EQ(out.y, 200);
    }
}

TEST_F(AttackSpot, NextToTheUnitOnlyWithinACell) {
    AttackUnit u(200, 200);
    u.Aim(300, 200);
    u.weaponReach = 78;  // beyond a step and a nudge east of the unit
    PickDestPoint out{};
    EXPECT_EQ(PickDest_ForGroup2(&u, &out), 0);
    u.weaponReach = 79;  // one step east, nudged right
    ASSERT_EQ(PickDest_ForGroup2(&u, &out), 1);
    EXPECT_EQ(out.x, 221);
    u.weaponReach = 84;  // one step east
    ASSERT_EQ(PickDest_ForGroup2(&u, &out), 1);
    EXPECT_EQ(out.x, 216);
    // Its own occupied cell is still expanded.
    Block(12, 12, 12, 12);
    ASSERT_EQ(PickDest_ForGroup2(&u, &out), 1);
    EXPECT_EQ(out.x, 216);
}

// Round a wall the route is (200, 200), (287, 88), (319, 88), (400, 200):
// the flood starts from the last waypoint out of range, searching first
// for a free cell in range.
TEST_F(AttackSpot, RouteGivesTheStart) {
    Block(18, 6, 18, 18);
    AttackUnit u(200, 200);
    u.Aim(400, 200);
    u.attackReach = 150;
    u.weaponReach = 150;
    PickDestPoint out{};
    ASSERT_EQ(PickDest_ForGroup(&u, &out), 1);
    ASSERT_GE(u.rangeQueries.size(), 4u);
    EXPECT_EQ(u.rangeQueries[0], P(400, 200));  // the goal: in range
    EXPECT_EQ(u.rangeQueries[1], P(319, 88));   // in range
    EXPECT_EQ(u.rangeQueries[2], P(287, 88));   // out: the start
    EXPECT_EQ(u.rangeQueries[3], P(287, 88));
    // The first cell east of it is in range; widened across the line, the
    // footprint still clears the wall below.
    EXPECT_EQ(out.x, 303);
    EXPECT_EQ(out.y, 88);
}

// The target walled in: the route ends at (351, 200), out of range, and the
// flood starts at the unit.
TEST_F(AttackSpot, RouteNeverInRangeStartsAtTheUnit) {
    Block(22, 9, 28, 15);
    for (i32 r = 10; r <= 14; ++r)
        for (i32 c = 23; c <= 27; ++c) Free(c, r);
    AttackUnit u(200, 200);
    u.Aim(400, 200);
    u.attackReach = 200;
    u.weaponReach = 40;
    PickDestPoint out{};
    ASSERT_EQ(PickDest_ForGroup(&u, &out), 1);
    ASSERT_GE(u.rangeQueries.size(), 2u);
    EXPECT_EQ(u.rangeQueries[0], P(351, 200));
    EXPECT_EQ(u.rangeQueries[1], P(200, 200));
    EXPECT_LE(Distance(out, 400, 200), 40);
    // With no free cell in range there is no spot.
    Block(22, 9, 28, 15);
    u.rangeQueries.clear();
    EXPECT_EQ(PickDest_ForGroup(&u, &out), 0);
}

TEST_F(AttackSpot, ReachIsCappedForTheVisitedGrid) {
    AttackUnit u(200, 200);
    u.Aim(400, 200);
    u.attackReach = 5000;
    u.weaponReach = 100;
    PickDestPoint out{};
    const Fatal f = Fatal_Of([&] { EXPECT_EQ(PickDest_ForGroup(&u, &out), 1); });
    EXPECT_EQ(f.code, 0);
    EXPECT_LE(Distance(out, 400, 200), 100);
}

// Targets at the map's corners: every spot is on the map.
TEST_F(AttackSpot, EdgeTargetsStayOnTheMap) {
    const i32 edges[] = {1, 9, MAP_PIXELS - 9, MAP_PIXELS - 1};
    i32 found = 0;
    for (i32 tx : edges)
        for (i32 ty : edges) {
            AttackUnit u(tx < 500 ? tx + 2 : tx - 2, ty < 500 ? ty + 2 : ty - 2);
            u.Aim(tx, ty);
            u.weaponReach = 60;
            u.attackReach = 60;
            u.hasWeapon = 1;
            u.weaponRange = 60;
            for (auto search : {PickDest_ForGroup, PickDest_ForGroup2}) {
                PickDestPoint out{};
                if (!search(&u, &out)) continue;
                ++found;
                EXPECT_TRUE(out.x >= 0 && out.x < MAP_PIXELS && out.y >= 0 && out.y < MAP_PIXELS)
                    << tx << "," << ty << " -> " << out.x << "," << out.y;
            }
        }
    EXPECT_EQ(found, 32);
}

}  // namespace
}  // namespace world_test
