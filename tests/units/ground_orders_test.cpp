// Orders on walkers of the ground controller, on small maps: a patrol round
// a wall, a move-then-change whose walk cannot reach its point, and a move
// whose journey ends while the order is held.
#include <string>
#include <vector>

#include "tests/units/placed_unit.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/orders/order_jobs.h"
#include "units/unit/unit_hooks.h"

namespace {

using namespace move_test;

// A walker whose per-tick Process runs its order's handler.
class OrderWalker : public Walker {
  public:
    using Unit::orderPhase;
    using Walker::Walker;
    i32 Process() override { return Unit::Process(); }
};

// A placed unit whose order and record the tests read.
class OrderedUnit : public PlacedUnit {
  public:
    OrderedUnit(i32 px, i32 py) : PlacedUnit(px, py) { team = 0; }
    using Unit::currentOrder;
    using Unit::holdCount;
    i16 X() const { return x; }
    i16 Y() const { return y; }
};

// Holds param1 of each change order that ran. It is global because the handler that fills it
// captures nothing, so it has to be emptied for each test and again for each case within a test.
std::vector<i32> g_changes;

// A wall between the start and the patrol's far end.
const std::vector<std::string> WALLED = {
    "................................", "................................",
    "................................", "..........#.....................",
    "..........#.....................", "..........#.....................",
    "..........#.....................", "..........#.....................",
    "................................", "................................",
    "................................", "................................",
};

// A box no walk can enter.
const std::vector<std::string> BOXED = {
    "................................", "................................",
    "................................", "....................######......",
    "....................#....#......", "....................#....#......",
    "....................#....#......", "....................######......",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
};

// Runs the real move and patrol handlers, with ORDER_CHANGE replaced by a recorder. A test hands
// out an order with Give, then ticks the scheduler until the order or the position shows the
// outcome.
class GroundOrders : public MoveEnv {
  protected:
    void SetUp() override {
        MoveEnv::SetUp();
        ASSERT_EQ(Register_Order_Jobs(), 1);
        // The handlers and hooks are global, so leftovers are cleared first. Clearing after
        // Register_Move_Orders would take away the handlers under test.
        Clear_Order_Handlers();
        Move_Order_Hooks = {};
        ASSERT_EQ(Register_Move_Orders(), 1);
        g_changes.clear();
        Define_Placed_Kind();
        // Set after the registration, so this recorder is the handler in force whatever was
        // registered before it.
        Set_Order_Handler(ORDER_CHANGE, [](Unit* u) {
            Cmd c;
            u->GetOrder(&c);
            g_changes.push_back(c.param1);
            // Ends the order at once, so the unit goes on to ORDER_STAND, which the
            // move-then-change test waits for.
            u->End_Order_Now();
            return 1;
        });
    }
    void TearDown() override {
        Clear_Order_Handlers();
        MoveEnv::TearDown();
    }
    // Replaces the unit's order with one dated at the current execute frame. The point is the
    // order's target, and param1 and param2 depend on the code: a patrol takes its other end from
    // them, a move-then-change the kind to change to.
    static void Give(Unit* u, i32 code, i32 px, i32 py, i32 param1 = 0, i32 param2 = 0) {
        Cmd c{CMD_REPLACE,
              Net_Get_Execute_Frame(),
              code,
              0,
              u->InstanceIndex(),
              param1,
              param2,
              0,
              static_cast<i16>(px),
              static_cast<i16>(py),
              0};
        u->SetCmd(&c);
    }
    // Ticks until the condition holds: the tick, 0 past the limit.
    template <class F>
    static u32 Tick_When(F holds, i32 limit) {
        // The condition is tested after each tick, so at least one tick passes even when it
        // already holds.
        for (i32 i = 0; i < limit; ++i) {
            Tick();
            if (holds()) return GameTick;
        }
        return 0;
    }
};

TEST_F(GroundOrders, APatrolWalksRoundTheWallBetweenItsPointsAndNeverIntoIt) {
    Draw(WALLED);
    auto* w = new OrderWalker(GROUND_KIND, Cell_Centre(4), Cell_Centre(5));
    const i16 far = Cell_Centre(20);
    const i16 near = Cell_Centre(4);
    // The wall stands in column 10, rows 3 to 7. Both ends lie on row 5, so the straight way
    // between columns 4 and 20 is blocked and each crossing needs a detour.
    Give(w, ORDER_PATROL, far, Cell_Centre(5), near, Cell_Centre(5));
    std::vector<i16> ends;
    for (i32 t = 0; t < 3000 && ends.size() < 4; ++t) {
        Tick();
        ASSERT_FALSE(In_Tile_Cell(w)) << w->X() << "," << w->Y();
        // An end counts only when the walker is exactly on it, and the comparison with the last
        // entry keeps a walker that stays there for several ticks from being counted twice.
        if (w->Y() == Cell_Centre(5) && (w->X() == far || w->X() == near) &&
            (ends.empty() || ends.back() != w->X()))
            ends.push_back(w->X());
    }
    // The first entry is the starting point, seen before the walker has left it, so four entries
    // stand for three full crossings.
    EXPECT_EQ(ends, (std::vector<i16>{near, far, near, far}));
    EXPECT_EQ(w->currentOrder.code, ORDER_PATROL);
}

// Two placed units patrol across each other's way round the wall: both keep
// turning at their ends, and each holds only its own cells.
TEST_F(GroundOrders, PlacedUnitsPatrollingAcrossEachOtherKeepGoing) {
    Draw(WALLED);
    auto* a = new OrderedUnit(Cell_Centre(4), Cell_Centre(5));
    auto* b = new OrderedUnit(Cell_Centre(20), Cell_Centre(6));
    Give(a, ORDER_PATROL, Cell_Centre(20), Cell_Centre(5), Cell_Centre(4), Cell_Centre(5));
    Give(b, ORDER_PATROL, Cell_Centre(4), Cell_Centre(6), Cell_Centre(20), Cell_Centre(6));
    i32 turns[2] = {0, 0};
    // Starts with each unit's own starting column, so a turn counts only once the opposite end is
    // reached. Unit a makes its three turns by going 4 to 20, 20 to 4 and 4 to 20 again.
    i16 lastEnd[2] = {Cell_Centre(4), Cell_Centre(20)};
    OrderedUnit* units[2] = {a, b};
    for (i32 t = 0; t < 4000 && (turns[0] < 3 || turns[1] < 3); ++t) {
        Tick();
        for (i32 k = 0; k < 2; ++k) {
            OrderedUnit* u = units[k];
            ASSERT_EQ(Cells_Held_By(u), 1) << k;  // its moving cell, or its footprint
            const i16 ux = u->X();
            if ((ux == Cell_Centre(4) || ux == Cell_Centre(20)) && ux != lastEnd[k]) {
                lastEnd[k] = ux;
                ++turns[k];
            }
        }
    }
    EXPECT_GE(turns[0], 3);
    EXPECT_GE(turns[1], 3);
    EXPECT_EQ(a->currentOrder.code, ORDER_PATROL);
    EXPECT_EQ(b->currentOrder.code, ORDER_PATROL);
    // A stand order on the spot breaks off the patrol, possibly in the middle of a step.
    // Afterwards no hold may be left on the orders and the unit must still own exactly one cell.
    Give(a, ORDER_STAND, a->X(), a->Y());
    ASSERT_NE(Tick_When([&] { return a->currentOrder.code == ORDER_STAND; }, 200), 0u);
    EXPECT_EQ(a->holdCount, 0);
    EXPECT_EQ(Cells_Held_By(a), 1);
}

// The box's inside cannot be reached: the walk ends elsewhere by the stuck
// rule and nothing changes.
TEST_F(GroundOrders, MoveThenChangeChangesOnlyWhenTheWalkReachesThePoint) {
    Draw(BOXED);
    struct Case {
        i16 column;
        i16 row;
        std::vector<i32> changes;
    };
    // The box covers columns 20 to 25 and rows 3 to 7, so column 22, row 5 lies inside it and
    // nothing may be recorded. Column 12, row 12 is open ground, and there the handler must record
    // 1051 once.
    for (const Case& c : {Case{22, 5, {}}, Case{12, 12, {1051}}}) {
        SCOPED_TRACE(c.column);
        g_changes.clear();
        auto* w = new OrderWalker(GROUND_KIND, Cell_Centre(4), Cell_Centre(c.row == 5 ? 1 : 12));
        Give(w, ORDER_MOVE_THEN_CHANGE, Cell_Centre(c.column), Cell_Centre(c.row), 1051);
        // Both cases end in ORDER_STAND, so this wait only shows that the order is over. The
        // recorded changes tell whether the point was reached.
        ASSERT_NE(Tick_When([&] { return w->currentOrder.code == ORDER_STAND; }, 5000), 0u);
        EXPECT_EQ(g_changes, c.changes);
        EXPECT_FALSE(In_Tile_Cell(w));
        EXPECT_EQ(w->holdCount, 0);
    }
}

TEST_F(GroundOrders, AMoveHeldPastItsArrivalEndsAtTheFirstProcessAfterRelease) {
    Draw(WALLED);
    auto* w = new OrderWalker(GROUND_KIND, Cell_Centre(4), Cell_Centre(5));
    Give(w, ORDER_MOVE, Cell_Centre(20), Cell_Centre(5));
    // The hold must come after the order has reached phase 2. The walk then carries on under the
    // hold, as the arrival at column 20 shows.
    ASSERT_NE(Tick_When([&] { return w->orderPhase == 2; }, 10), 0u);
    w->HoldOrder();
    // A mover without a task has finished its journey, while the held order has not yet taken
    // notice.
    ASSERT_NE(Tick_When([&] { return !w->Mover()->GetTask(); }, 1000), 0u);
    EXPECT_EQ(w->X(), Cell_Centre(20));
    // The condition is never true, so this simply runs 20 ticks. The order has to outlast them,
    // still ORDER_MOVE with newOrder at 1.
    Tick_When([] { return false; }, 20);
    EXPECT_EQ(w->currentOrder.code, ORDER_MOVE);
    EXPECT_EQ(w->newOrder, 1);
    w->ReleaseOrder();
    // One Process by hand right after the release is meant to end the move, and the four ticks
    // that follow only leave time for the stand order to take over.
    w->Process();
    ASSERT_NE(Tick_When([&] { return w->currentOrder.code == ORDER_STAND; }, 4), 0u);
    EXPECT_EQ(w->X(), Cell_Centre(20));
}

}  // namespace
