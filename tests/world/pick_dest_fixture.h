// The destination search tests: a 1024 x 1024 pixel map (64 x 64 path
// cells), blocked cells, and a unit that answers the weapon questions with
// a plain distance to its target.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "tests/world/world_fixture.h"
#include "world/path/pick_dest.h"

namespace world_test {

constexpr i32 MAP_PIXELS = 1024;

// A unit that attacks a target position through the search's hooks: in
// range when the straight distance is at most its weapon reach.
class AttackUnit : public TestUnit {
  public:
    AttackUnit(i32 px, i32 py) : TestUnit(1001, px, py) {}
    i32 IsAttacking() override { return attacking; }
    i32 GetAttackReach() override { return attackReach; }
    i32 Distance(i32 point) const {
        const double dx = Packed_X(static_cast<u32>(point)) - targetX;
        const double dy = Packed_Y(static_cast<u32>(point)) - targetY;
        return static_cast<i32>(std::sqrt(dx * dx + dy * dy));
    }
    i32 InAttackRange(i32 point, i32) override {
        rangeQueries.push_back(static_cast<u32>(point));
        return Distance(point) <= weaponReach;
    }
    i32 InAttackRangeAt(i32 point, i32, i32* distance, i32* reach) override {
        *distance = Distance(point);
        *reach = weaponReach;
        return *reach >= *distance;
    }
    i32 GetNoBlock() override { return noBlock; }
    void SetNoBlock(i32 v) override {
        noBlock = v;
        if (v && IsInPathMap()) Path_Map->RemoveBlock(this);
        if (!v && !IsInPathMap()) Path_Map->AddBlock(this);
    }

    i32 attacking = 1;
    i32 attackReach = 100;
    i32 weaponReach = 100;
    i32 hasWeapon = 0;
    i32 weaponRange = 0;
    i32 noBlock = 0;
    i16 target[3] = {0, 0, 0};
    i32 targetX = 0;
    i32 targetY = 0;
    i32 hasTarget = 1;
    std::vector<u32> rangeQueries;

    void Aim(i32 x, i32 y) {
        targetX = x;
        targetY = y;
        target[0] = static_cast<i16>(x);
        target[1] = static_cast<i16>(y);
    }
};

class PickDestEnv : public WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        Make_Map(16, 32);
        ASSERT_EQ(PathTracer_Create(16, 32), 1);
        PickDest_Hooks.TargetPosition = [](K2Object* u) -> i16* {
            auto* a = static_cast<AttackUnit*>(u);
            return a->hasTarget ? a->target : nullptr;
        };
        PickDest_Hooks.CurrentWeaponRange = [](K2Object* u, i32* range) -> i32 {
            auto* a = static_cast<AttackUnit*>(u);
            *range = a->weaponRange;
            return a->hasWeapon;
        };
    }
    void TearDown() override {
        PickDest_Hooks = {};
        WorldEnv::TearDown();
    }
    // Blocks the path cells of a rectangle of cells (edges included).
    void Block(i32 c0, i32 r0, i32 c1, i32 r1) {
        for (i32 r = r0; r <= r1; ++r)
            for (i32 c = c0; c <= c1; ++c)
                if (PathMapCell* cell = Path_Map->At(c, r)) cell->object = &wall;
    }
    void Free(i32 c, i32 r) { Path_Map->At(c, r)->object = nullptr; }
    // Blocks about one cell in oneIn of the whole grid, frees the others.
    void Scatter(std::mt19937& random, u32 oneIn) {
        for (i32 r = 0; r < 64; ++r)
            for (i32 c = 0; c < 64; ++c) {
                Block(c, r, c, r);
                if (random() % oneIn) Free(c, r);
            }
    }
    // The path cell of a point, as the searches read it.
    static std::pair<i32, i32> Cell_Of(i32 x, i32 y) { return {x / 16, (y - 7) / 16}; }

    TestTile wall{0, 0, {}};
};

}  // namespace world_test
