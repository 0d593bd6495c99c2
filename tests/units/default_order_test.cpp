// The order a right-click means for a unit, one rule after the other; the
// ground click; the one order a kind may not take; and the points around a
// unit where others stand and shots aim.
#include <utility>
#include <vector>

#include "tests/units/attack_fixture.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

namespace attack_test {
namespace {

// Neither US nor ENEMY: the alliance hook set in SetUp pairs this team with US in both directions,
// so cases can tell an ally from a unit of one's own team.
constexpr u8 ALLY = 3;

// A weapon lying on the map.
class MapWeapon : public K2ObjChild {
  public:
    i32 IsWeapon() override { return 1; }
};

class DefaultOrder : public AttackEnv {
  protected:
    void SetUp() override {
        AttackEnv::SetUp();
        // A team counts as allied with itself, and US with ALLY whichever is asked first; any
        // other pair gives 0, so ENEMY is hostile to both.
        World_Hooks.AllianceFlag = [](i32 t, i32 o) {
            return t == o || (t == US && o == ALLY) || (t == ALLY && o == US) ? 1 : 0;
        };
        Kind(2001)->targetMask = CLASS_GROUND;
    }
    // The approach tests point CurrentMap at a Map on their own stack, which is gone by the time
    // this runs; clearing it keeps the next test from reading a dead map.
    void TearDown() override {
        World_Hooks = {};
        CurrentMap = nullptr;
        AttackEnv::TearDown();
    }

  public:
    // A unit with weapon 2001 current.
    Fighter* Armed(u16 kind, u8 t = US, bool withMover = true) {
        auto* u = new Fighter(kind, 100, 100, t, withMover);
        u->Arm()->Put(0, 2001, Kind(2001));
        return u;
    }
    // Carries no weapon and stands 100 pixels to the right of an Armed unit. Both helpers must be
    // public: the case builders call them through a DefaultOrder pointer, which protected access
    // from the derived test class would not allow.
    Fighter* Plain(u16 kind, u8 t, bool withMover = true) {
        return new Fighter(kind, 200, 100, t, withMover);
    }
};

using Scene = std::pair<Fighter*, K2Object*>;

TEST_F(DefaultOrder, TheFirstRuleThatAppliesGivesTheOrder) {
    struct Case {
        const char* what;
        // A function rather than a ready scene, so that each pair is built only when its turn
        // comes. Some builders change the shared weapon kind, and building them all up front would
        // let one case spoil another.
        Scene (*build)(DefaultOrder* env);
        i32 expected;
    };
    const Case cases[] = {
        {"itself",
         [](DefaultOrder* e) -> Scene {
             Fighter* u = e->Armed(1001);
             return {u, u};
         },
         0},
        {"a structure that is no turret",
         [](DefaultOrder* e) -> Scene {
             return {e->Armed(1501, US, false), e->Plain(1001, ENEMY)};
         },
         0},
        {"a turret at an enemy",
         [](DefaultOrder* e) -> Scene {
             // Differs from the case before only in the unit's kind, so the kind alone turns 0
             // into 2000.
             return {e->Armed(1517, US, false), e->Plain(1001, ENEMY)};
         },
         2000},
        {"a weapon on the map",
         [](DefaultOrder* e) -> Scene {
             Fighter* u = e->Armed(1001);
             u->SetFlags(0x100000);
             return {u, new MapWeapon()};
         },
         4014},
        {"1076 at a possessing unit of its team flag",
         [](DefaultOrder* e) -> Scene {
             // The target stays on the ENEMY team and only its teamFlag names US, so the expected
             // order depends on the flag and not on the team.
             Fighter* t = e->Plain(1001, ENEMY);
             t->effects2 = 0x80;
             t->teamFlag = US;
             return {e->Armed(1076), t};
         },
         4015},
        {"class 32 at a 1137",
         [](DefaultOrder* e) -> Scene {
             return {e->Plain(1050, US), e->Plain(1137, US)};
         },
         4011},
        {"a 1115 of its team",
         [](DefaultOrder* e) -> Scene {
             return {e->Plain(1001, US), e->Plain(1115, US)};
         },
         4011},
        {"airborne at a ground unit",
         [](DefaultOrder* e) -> Scene {
             // Without this effect bit the same pair gives 2000, as the plain enemy case below
             // shows; the 0 therefore proves that this rule is asked before the attack rule.
             Fighter* u = e->Armed(1001);
             u->effects2 = 0x10000;
             return {u, e->Plain(1001, ENEMY)};
         },
         0},
        {"landing",
         [](DefaultOrder* e) -> Scene {
             Fighter* u = e->Armed(1001);
             u->currentOrder.code = 6024;
             u->orderPhase = 2;
             return {u, e->Plain(1001, ENEMY)};
         },
         0},
        {"stunned, at an ally",
         [](DefaultOrder* e) -> Scene {
             // An unaffected unit gets 4013 for this ally; the effect bit turns that into an
             // attack.
             Fighter* u = e->Armed(1001);
             u->effects1 = 0x20;
             return {u, e->Plain(1001, ALLY)};
         },
         2000},
        {"confused with an unusable weapon, at an ally",
         [](DefaultOrder* e) -> Scene {
             Fighter* u = e->Armed(1001);
             u->effects1 = 0x1;
             // With its weapon unusable the confused unit has nothing to attack with, and the
             // order falls back to the 4013 that an ally normally gets.
             u->Weapons()->slots[0]->usable = 0;
             return {u, e->Plain(1001, ALLY)};
         },
         4013},
        {"charmed, at its own team",
         [](DefaultOrder* e) -> Scene {
             Fighter* u = e->Armed(1001);
             u->effects1 = 0x8;
             // The unit still belongs to US but is controlled by ENEMY, so a unit of its own team
             // becomes a target.
             u->controlTeam = ENEMY;
             return {u, e->Plain(1001, US)};
         },
         2000},
        {"an enemy its weapon hits",
         [](DefaultOrder* e) -> Scene {
             return {e->Armed(1001), e->Plain(1001, ENEMY)};
         },
         2000},
        {"a flyer its weapon hits only on the ground",
         [](DefaultOrder* e) -> Scene {
             // The flyer class alone is not enough: this mask gives 0, while the next case adds
             // bit 2 for the same target and gets 2000.
             e->Kind(2001)->targetMask = CLASS_FLYER;
             return {e->Armed(1001), e->Plain(1040, ENEMY)};
         },
         0},
        {"a flyer its weapon hits in the air",
         [](DefaultOrder* e) -> Scene {
             e->Kind(2001)->targetMask = CLASS_FLYER | 2;
             return {e->Armed(1001), e->Plain(1040, ENEMY)};
         },
         2000},
        {"a carrier whose passenger's weapon hits",
         [](DefaultOrder* e) -> Scene {
             e->Kind(2002)->targetMask = CLASS_GROUND;
             Fighter* passenger = e->Plain(1001, US);
             passenger->Arm()->Put(0, 2002, e->Kind(2002));
             Fighter* u = e->Armed(1001);
             // The carrier's own weapon can now hit nothing, so the expected 2000 can come only
             // from the passenger's weapon 2002.
             e->Kind(2001)->targetMask = 0;
             auto* hold = new StandInCargo();
             hold->passenger = passenger;
             u->SetCargo(hold);
             u->SetCarrier(1);
             return {u, e->Plain(1001, ENEMY)};
         },
         2000},
        {"an air attacker at a flyer its weapon misses",
         [](DefaultOrder* e) -> Scene {
             // The weapon's mask is still ground only, so it cannot hit the flyer 1040; the effect
             // bit alone brings the attack order.
             Fighter* u = e->Armed(1001);
             u->effects2 = 0x2;
             return {u, e->Plain(1040, ENEMY)};
         },
         2000},
        {"its team's transport",
         [](DefaultOrder* e) -> Scene {
             return {e->Plain(1001, US), e->Plain(1101, US)};
         },
         4006},
        {"a transport at its team's unit",
         [](DefaultOrder* e) -> Scene {
             // The pair of the case before with the roles swapped: the order depends on which side
             // the transport is on, 4006 when it is the target and 4007 when it is clicked for.
             return {e->Plain(1101, US), e->Plain(1001, US)};
         },
         4007},
        {"a village",
         [](DefaultOrder* e) -> Scene {
             return {e->Plain(1001, US), e->Plain(1567, ENEMY)};
         },
         4016},
        {"an ally",
         [](DefaultOrder* e) -> Scene {
             return {e->Armed(1001), e->Plain(1001, ALLY)};
         },
         4013},
        {"an ally, without a mover",
         [](DefaultOrder* e) -> Scene {
             return {e->Armed(1001, US, false), e->Plain(1001, ALLY)};
         },
         0},
    };
    for (const Case& k : cases) {
        // Builders overwrite this mask in the one shared definition, so it is set back before each
        // scene; otherwise the carrier case's 0 would disarm the units of all later cases.
        Kind(2001)->targetMask = CLASS_GROUND;
        Scene s = k.build(this);
        EXPECT_EQ(s.first->GetDefaultOrder(s.second, 0), k.expected) << k.what;
    }
}

TEST_F(DefaultOrder, AGroundClickMovesAUnitThatCanMove) {
    EXPECT_EQ(Plain(1001, US)->GetDefaultGroundOrder(Pack_XY(5, 5), 0, 0), ORDER_MOVE);
    EXPECT_EQ(Plain(1001, US, false)->GetDefaultGroundOrder(Pack_XY(5, 5), 0, 0), 0);
}

TEST_F(DefaultOrder, OnlyA1022OfLevel0RefusesTheCloakUnlessEverythingIsAllowed) {
    Fighter* u = Plain(1022, US);
    EXPECT_EQ(u->CanTakeOrder(5010), 0);
    EXPECT_EQ(u->CanTakeOrder(3000), 1);
    Attack_Hooks.everythingAllowed = [] { return 1; };
    EXPECT_EQ(u->CanTakeOrder(5010), 1);
    // Taken away again so that the next check shows level 1 lifting the refusal by itself.
    Attack_Hooks.everythingAllowed = nullptr;
    u->level = 1;
    EXPECT_EQ(u->CanTakeOrder(5010), 1);
    EXPECT_EQ(Plain(1001, US)->CanTakeOrder(5010), 1);
}

TEST_F(DefaultOrder, ApproachPointsGoRoundAndStayOnTheMap) {
    Map map;
    map.objectColumns = 4;  // 256 x 192 pixels
    map.objectRows = 3;
    CurrentMap = &map;
    Fighter* u = Plain(1001, US);
    i16 p[3];
    // Left, right, below and above, each 50 pixels away. Moving the unit does not restart the
    // round, so the four passes of the loop see four different points.
    const i16 round[4][2] = {{50, 100}, {150, 100}, {100, 150}, {100, 50}};
    for (const auto& expected : round) {
        u->SetPositionRaw(Pack_XY(100, 100), 7);
        EXPECT_EQ(u->GetApproachPoint(p), 1);
        EXPECT_EQ(p[0], expected[0]);
        EXPECT_EQ(p[1], expected[1]);
        EXPECT_EQ(p[2], 7);
    }
    for (u32 corner : {Pack_XY(10, 10), Pack_XY(250, 190), Pack_XY(0, 191), Pack_XY(255, 0)}) {
        u->SetPositionRaw(corner, 0);
        // Four calls try each side once. From (10, 10), for example, the left point would be x =
        // -40 and must be brought back to the map; the largest coordinates allowed are the map's
        // size less one.
        for (i32 i = 0; i < 4; ++i) {
            u->GetApproachPoint(p);
            EXPECT_GE(p[0], 0);
            EXPECT_GE(p[1], 0);
            EXPECT_LE(p[0], 255);
            EXPECT_LE(p[1], 191);
        }
    }
}

// A structure whose block reaches up past its position, as the demo's do.
class Blocky : public Fighter {
  public:
    using Fighter::Fighter;
    // For a unit at (100, 0) the block runs from (98, -31) to (138, 1), so it covers the unit's
    // own position.
    i32 GetPathRect(u32* ul, u32* lr) override {
        *ul = Pack_XY(x - 2, y - 31);
        *lr = Pack_XY(x + 38, y + 1);
        return 1;
    }
};

// At the map's edge a point pulled back onto the unit's own block can be
// reached by nobody: the next point is given instead. A unit in the
// corner gives its two points off the edge in turn.
TEST_F(DefaultOrder, ApproachPointsAtTheEdgeSkipThoseTheEdgePullsOntoTheBlock) {
    Map map;
    map.objectColumns = 4;  // 256 x 192 pixels
    map.objectRows = 3;
    CurrentMap = &map;
    Blocky* u = new Blocky(1001, 100, 0, US);
    // Collects the next n points from wherever the round stands, so the expected lists below
    // depend on the calls before them.
    auto points = [&](i32 n) {
        std::vector<std::pair<i32, i32>> out;
        i16 p[3];
        for (i32 i = 0; i < n; ++i) {
            EXPECT_EQ(u->GetApproachPoint(p), 1);
            out.emplace_back(p[0], p[1]);
        }
        return out;
    };
    using Points = std::vector<std::pair<i32, i32>>;
    // The point above, (100, -50), is pulled back to (100, 0), which lies in the block, so the
    // fourth call skips it and gives the left point again.
    EXPECT_EQ(points(4), (Points{{50, 0}, {150, 0}, {100, 50}, {50, 0}}));
    u->SetPositionRaw(Pack_XY(0, 0), 0);
    // The round goes on with right, (50, 0), and below, (0, 50). Above and left are both pulled to
    // (0, 0) inside the block and skipped, which leaves the same two in turn.
    EXPECT_EQ(points(4), (Points{{50, 0}, {0, 50}, {50, 0}, {0, 50}}));
    // A point the edge pulls back beside the block is still given.
    u->SetPositionRaw(Pack_XY(20, 100), 0);
    // Starts with above. The left point, x = -30, is pulled to 0, and the block begins at x = 18,
    // so it is kept.
    EXPECT_EQ(points(4), (Points{{20, 50}, {0, 100}, {70, 100}, {20, 150}}));
}

TEST_F(DefaultOrder, ScatterPointsGoRoundNineOffsets) {
    Fighter* u = Plain(1001, US);
    u->SetPositionRaw(Pack_XY(100, 100), 3);
    const i16 offsets[9][2] = {{-3, -5}, {4, -6}, {-4, 4}, {6, 5}, {-1, -5},
                               {6, 0},   {-4, 0}, {1, 6},  {0, 0}};
    i16 p[3];
    // The second pass proves that the tenth call starts again at the first offset. The ninth
    // offset is the unit's own position, and the height is passed through unchanged.
    for (i32 round = 0; round < 2; ++round)
        for (const auto& d : offsets) {
            EXPECT_EQ(u->GetScatterPoint(p), p);
            EXPECT_EQ(p[0], 100 + d[0]);
            EXPECT_EQ(p[1], 100 + d[1]);
            EXPECT_EQ(p[2], 3);
        }
}

}  // namespace
}  // namespace attack_test
