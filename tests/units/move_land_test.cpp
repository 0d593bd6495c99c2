// Ground movement: arrival, turning before a leg, waiting for and planning
// round moving units, walking through units, the stuck rule, and never
// entering a cell a tile blocks.
#include <cmath>

#include "tests/units/move_fixture.h"

using namespace move_test;

namespace {

constexpr i32 TURNER_KIND = 1009;  // movement kind 2, turn value 16

class MoveLandTest : public MoveEnv {
  protected:
    void SetUp() override {
        MoveEnv::SetUp();
        Define_Walker(TURNER_KIND, 2, 60, 16);
    }
};

TEST_F(MoveLandTest, AnOrderToTheOwnPositionArrivesTwoTicksLater) {
    Draw(Open_Field(32, 32));
    auto* w = new Walker(GROUND_KIND, Cell_Centre(10), Cell_Centre(10));
    ASSERT_EQ(Move(w, w->X(), w->Y()), 1);
    EXPECT_EQ(w->IsMoverBusy(), 1);
    EXPECT_EQ(w->Land()->GetMovingBlock(), 1);
    Tick();
    EXPECT_NE(w->Mover()->GetTask(), nullptr);
    Tick();
    EXPECT_EQ(w->Mover()->GetTask(), nullptr);
    EXPECT_EQ(w->processTicks, std::vector<u32>{2});
    EXPECT_EQ(w->Land()->GetPlanned(), 1);
    EXPECT_EQ(w->placements, 0);
    // Back on its footprint, out of its moving cell.
    EXPECT_EQ(w->Land()->GetMovingBlock(), 0);
    EXPECT_EQ(w->IsInPathMap(), 1);
    EXPECT_EQ(Path_Map->At(10, 10)->object, w);
    EXPECT_EQ(w->holdCount, 0);
    EXPECT_EQ(w->GetRefCount(), 1);
}

TEST_F(MoveLandTest, AUnitWalksItsRouteAndStandsAtTheEnd) {
    Draw({
        "................................",
        "................................",
        "................................",
        "..........#.....................",
        "..........#.....................",
        "..........#.....................",
        "..........#.....................",
        "..........#.....................",
        "................................",
        "................................",
        "................................",
        "................................",
    });
    auto* w = new Walker(GROUND_KIND, Cell_Centre(4), Cell_Centre(5));
    ASSERT_EQ(Move(w, Cell_Centre(20), Cell_Centre(5)), 1);
    const i32 ticks = Run_Until_Idle(w, 400);
    ASSERT_GT(ticks, 0);
    EXPECT_EQ(w->X(), Cell_Centre(20));
    EXPECT_EQ(w->Y(), Cell_Centre(5));
    EXPECT_EQ(w->actions.back(), 1);
    EXPECT_EQ(w->processTicks.size(), 1u);
    EXPECT_EQ(Path_Map->At(20, 5)->object, w);
}

// With turn value 16 a tick turns 16 x 2 pi / 256 = pi / 8 radians; a unit
// facing west turns half round in eight ticks and moves in the last one.
TEST_F(MoveLandTest, AUnitFacingAwayTurnsInPlaceAndMovesOnTheTickItSnaps) {
    Draw(Open_Field(32, 32));
    auto* w = new Walker(TURNER_KIND, Cell_Centre(8), Cell_Centre(8));
    const float west = 3.14159265f - 1.57079633f + 0.01f;
    w->SetHeading(west);
    ASSERT_EQ(Move(w, Cell_Centre(20), Cell_Centre(8)), 1);
    Tick();
    Tick();  // plans; the first leg starts with a turn
    std::vector<i32> turning;
    i32 movedAt = -1;
    for (i32 t = 0; t < 20 && movedAt < 0; ++t) {
        const i32 before = w->placements;
        Tick();
        if (w->placements > before) {
            movedAt = t;
        } else {
            turning.push_back(t);
        }
    }
    EXPECT_GE(turning.size(), 6u);
    EXPECT_EQ(w->Land()->GetTurning(), 0);
    // The heading snapped to east (0 radians of travel, - pi / 2 stored).
    EXPECT_NEAR(w->GetHeading(), -1.57079633f, 1e-4f);
    EXPECT_GT(w->X(), Cell_Centre(8));
    EXPECT_EQ(movedAt, static_cast<i32>(turning.size()));
}

TEST_F(MoveLandTest, ATurnValueOfZeroNeverTurns) {
    Draw(Open_Field(32, 32));
    auto* w = new Walker(GROUND_KIND, Cell_Centre(8), Cell_Centre(8));
    w->SetHeading(2.0f);
    ASSERT_EQ(Move(w, Cell_Centre(20), Cell_Centre(12)), 1);
    Tick();
    Tick();
    EXPECT_EQ(w->placements, 1);  // walks on the first step
    Run_Until_Idle(w, 400);
    EXPECT_EQ(w->GetHeading(), 2.0f);
    EXPECT_EQ(w->X(), Cell_Centre(20));
}

// Two units walking at each other along one row: the first blocked step
// waits 5, 10 or 15 ticks (2 or 4 in a group move), the next plans round
// the other, which is marked as standing only during that plan. The group
// move is one whose spot search has found its spot (mode 3); mode 1 is the
// attack move's search itself, which needs an attacking unit.
class HeadOn : public MoveLandTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HeadOn, UnitsWaitThenPlanRoundEachOther) {
    const bool group = GetParam();
    Draw(Open_Field(48, 24));
    auto* a = new Walker(GROUND_KIND, Cell_Centre(10), Cell_Centre(12));
    auto* b = new Walker(GROUND_KIND, Cell_Centre(30), Cell_Centre(12));
    for (Walker* w : {a, b}) w->Use_Mover(new OpenLand);
    ASSERT_EQ(Move(a, Cell_Centre(30), Cell_Centre(12)), 1);
    ASSERT_EQ(Move(b, Cell_Centre(10), Cell_Centre(12)), 1);
    // A group move that has found its spot (next to the unit) goes on to it.
    if (group)
        for (Walker* w : {a, b}) static_cast<OpenLand*>(w->Mover())->groupMode = 3;
    // The pause each step of a walker asked for, seen when its task's due
    // tick moves.
    std::vector<i32> waits;
    u32 due[2] = {0, 0};
    for (i32 t = 0; t < 600 && (a->Mover()->GetTask() || b->Mover()->GetTask()); ++t) {
        Tick();
        for (i32 k = 0; k < 2; ++k) {
            Walker* w = k == 0 ? a : b;
            EXPECT_EQ(w->GetFlags() & PATHMAP_KEEP_FLAG, 0) << "tick " << GameTick;
            const Task* task = w->Mover()->GetTask();
            if (!task || task->due == due[k]) continue;
            due[k] = task->due;
            if (task->due > GameTick + 1) waits.push_back(static_cast<i32>(task->due - GameTick));
        }
    }
    EXPECT_EQ(a->Mover()->GetTask(), nullptr);
    EXPECT_EQ(b->Mover()->GetTask(), nullptr);
    ASSERT_FALSE(waits.empty());
    for (i32 w : waits) {
        if (group) {
            EXPECT_TRUE(w == 2 || w == 4) << w;
        } else {
            EXPECT_TRUE(w == 5 || w == 10 || w == 15) << w;
        }
    }
    // Both got past each other.
    EXPECT_GT(a->X(), Cell_Centre(20));
    EXPECT_LT(b->X(), Cell_Centre(20));
}
INSTANTIATE_TEST_SUITE_P(GroupMove, HeadOn, ::testing::Bool());

// A row of standing units closes the way. Under a worker order a failed
// plan lets the unit walk through them; under a plain move it never does.
TEST_F(MoveLandTest, FlagBitOneWalksThroughUnits) {
    const struct {
        i32 code;
        bool through;
    } cases[] = {{4001, true}, {4002, true}, {3000, false}};
    for (const auto& c : cases) {
        Draw(Open_Field(32, 24));
        std::vector<Walker*> wall;
        for (i32 row = 0; row < 24; ++row)
            wall.push_back(new Walker(GROUND_KIND, Cell_Centre(16), Cell_Centre(row)));
        auto* w = new Walker(GROUND_KIND, Cell_Centre(8), Cell_Centre(12));
        w->currentOrder.code = c.code;
        ASSERT_EQ(Move(w, Cell_Centre(24), Cell_Centre(12)), 1);
        ASSERT_GT(Run_Until_Idle(w, 3000), 0) << c.code;
        EXPECT_EQ(w->X() > Cell_Centre(16), c.through) << c.code;
        delete w;
        for (Walker* u : wall) delete u;
        world_test::Free_Test_World();
    }
}

TEST_F(MoveLandTest, AnUnreachableGoalEndsByTheStuckRule) {
    Draw({
        "................................",
        "................................",
        "................................",
        "....................######......",
        "....................#....#......",
        "....................#....#......",
        "....................#....#......",
        "....................######......",
        "................................",
        "................................",
    });
    auto* w = new Walker(GROUND_KIND, Cell_Centre(4), Cell_Centre(5));
    ASSERT_EQ(Move(w, Cell_Centre(22), Cell_Centre(5)), 1);
    const i32 ticks = Run_Until_Idle(w, 5000);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(w->processTicks.size(), 1u);
    EXPECT_FALSE(In_Tile_Cell(w));
    EXPECT_EQ(w->holdCount, 0);
}

// Maps of random walls, a lone unit sent to random points: it never stands
// in a cell a tile blocks, and every journey ends.
TEST_F(MoveLandTest, OnGeneratedMapsALoneUnitNeverEntersATileCell) {
    u32 seed = 12345;
    auto next = [&seed](u32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (i32 map = 0; map < 6; ++map) {
        std::vector<std::string> rows = Open_Field(40, 30);
        for (i32 k = 0; k < 60; ++k) {
            const u32 cx = next(10) * 4;
            const u32 cy = next(15) * 2;
            for (u32 dy = 0; dy < 2; ++dy)
                for (u32 dx = 0; dx < 4; ++dx)
                    if (next(3) != 0) rows[cy + dy][cx + dx] = '#';
        }
        rows[14].replace(0, 40, std::string(40, '.'));
        rows[15].replace(0, 40, std::string(40, '.'));
        Draw(rows);
        auto* w = new Walker(GROUND_KIND, Cell_Centre(2), Cell_Centre(14));
        for (i32 trip = 0; trip < 5; ++trip) {
            ASSERT_EQ(Move(w, Cell_Centre(static_cast<i32>(next(40))),
                           Cell_Centre(static_cast<i32>(next(30)))),
                      1);
            bool ended = false;
            for (i32 t = 0; t < 4000 && !ended; ++t) {
                Tick();
                ASSERT_FALSE(In_Tile_Cell(w))
                    << "map " << map << " trip " << trip << " at " << w->X() << "," << w->Y();
                ended = w->Mover()->GetTask() == nullptr;
            }
            EXPECT_TRUE(ended) << "map " << map << " trip " << trip;
        }
        EXPECT_GT(w->placements, 100) << "map " << map;
        delete w;
        world_test::Free_Test_World();
    }
}

// A waypoint the unit already stands on takes no step and no turn, and a
// unit whose speed fell to 0 on the way takes none either: no step count
// or step length is ever made from a division by zero.
TEST_F(MoveLandTest, AReachedWaypointOrALostSpeedTakesNoStep) {
    Draw(Open_Field(32, 32));
    auto* w = new Walker(TURNER_KIND, Cell_Centre(8), Cell_Centre(8));
    auto* land = new OpenLand;
    w->Use_Mover(land);
    ASSERT_EQ(Move(w, Cell_Centre(20), Cell_Centre(8)), 1);
    const u32 here = Pack_XY(w->X(), w->Y());
    const struct {
        u32 next;
        float speedFactor;
    } cases[] = {{here, 1.0f}, {Pack_XY(Cell_Centre(20), Cell_Centre(8)), 0.0f}};
    for (const auto& c : cases) {
        w->SetStatMultiplier(c.speedFactor);
        land->routeCount = 2;
        land->routeIndex = 1;
        land->route[1] = c.next;
        land->segmentCount = 2;
        land->segmentIndex = 0;
        land->segment[0] = here;
        land->segment[1] = c.next;
        ASSERT_EQ(land->NextWaypoint(0), 1);
        EXPECT_EQ(land->GetStepsLeft(), 0);
        EXPECT_EQ(land->GetTurning(), 0);
        EXPECT_EQ(land->speed, 0.0f);
        K2Object* blocker = nullptr;
        EXPECT_EQ(land->StepOnce(&blocker), LAND_LEG_DONE);
        EXPECT_EQ(land->GoPathLand(), LAND_ROUTE_DONE);
        EXPECT_EQ(w->placements, 0);
    }
}

}  // namespace
