// Moves, move-then-change, patrol and stand orders on walking units driven
// tick by tick: arrival, orders that cannot start, a journey ending while
// the order is held, the change at the point and the patrol's turns.
#include <vector>

#include "tests/units/move_order_fixture.h"

namespace order_test {
namespace {

using MoveOrders = MoveOrderEnv;

TEST_F(MoveOrders, AMoveEndsOnArrivalAndTheUnitStandsThere) {
    auto* u = new Walker(WALKER, 100, 100);
    Give(u, ORDER_MOVE, 120, 90);
    // Waits for the stand order rather than for the coordinates, so the move has to reach its
    // point and also hand over to the next order. The tests read a zero from Tick_When as the
    // condition not having come true.
    const u32 arrived = Tick_When([&] { return u->currentOrder.code == ORDER_STAND; });
    ASSERT_NE(arrived, 0u);
    EXPECT_EQ(u->X(), 120);
    EXPECT_EQ(u->Y(), 90);
    EXPECT_EQ(u->holdCount, 0);
    // The current order is the stand by now, so this phase 2 belongs to it and not to the finished
    // move.
    EXPECT_EQ(u->orderPhase, 2);
}

TEST_F(MoveOrders, OrdersWhoseMoveCannotStartEndQuietly) {
    for (i32 code : {ORDER_MOVE, ORDER_MOVE_B, ORDER_PATROL, ORDER_MOVE_THEN_CHANGE}) {
        SCOPED_TRACE(code);
        auto* u = new Walker(CRAWLER, 100, 100);
        // One argument list serves the four codes. Patrol takes the last pair as its return point,
        // and move-then-change takes the first 100 of that pair as the change to make, which the
        // empty change list below shows was not reached.
        Give(u, code, 300, 100, 100, 100);
        ASSERT_NE(Tick_When([&] { return u->currentOrder.code == ORDER_STAND; }, 10), 0u);
        EXPECT_EQ(u->X(), 100);
        EXPECT_EQ(u->target1.inUse + u->target2.inUse, 0);
        EXPECT_TRUE(g_hooks.changes.empty());
    }
}

TEST_F(MoveOrders, AUnitWithoutAMoverKeepsItsMoveOrderCurrent) {
    auto* u = new TestUnit(TOWER);
    Give(u, ORDER_MOVE, 300, 100);
    Run_Ticks(20);
    EXPECT_EQ(u->currentOrder.code, ORDER_MOVE);
    // Phase 1 after twenty ticks: the order was taken up but did not get to phase 2, which a
    // walking unit's move reaches in the next test. It does not end either, unlike the orders of
    // the crawler above.
    EXPECT_EQ(u->orderPhase, 1);
}

TEST_F(MoveOrders, AJourneyEndingUnderAHoldEndsAtTheFirstProcessAfterRelease) {
    auto* u = new Walker(WALKER, 100, 100);
    Give(u, ORDER_MOVE, 140, 100);
    // The hold has to fall between the start of the walk and its arrival, so the test waits for
    // phase 2 before taking it.
    ASSERT_NE(Tick_When([&] { return u->orderPhase == 2; }), 0u);
    u->HoldOrder();  // another activity holds the order
    ASSERT_NE(Tick_When([&] { return u->mover->GetState() == 0; }), 0u);
    EXPECT_EQ(u->X(), 140);
    // Ten ticks past the arrival, neither the order nor its phase may have moved on while the hold
    // lasts.
    Run_Ticks(10);
    EXPECT_EQ(u->currentOrder.code, ORDER_MOVE);
    EXPECT_EQ(u->newOrder, 1);
    EXPECT_EQ(u->orderPhase, 2);
    u->ReleaseOrder();
    // Called directly, without a tick in between, so the drop to phase 0 is tied to this one call.
    // The stand order then has to follow within 4 ticks.
    u->Process();
    EXPECT_EQ(u->orderPhase, 0);
    ASSERT_NE(Tick_When([&] { return u->currentOrder.code == ORDER_STAND; }, 4), 0u);
}

// The map's left edge keeps a walk toward x = -1 one pixel short.
TEST_F(MoveOrders, MoveThenChangeChangesOnlyOnThePointItself) {
    struct Case {
        i16 x;
        std::vector<i32> changes;
    };
    for (const Case& c : {Case{0, {1051}}, Case{-1, {}}}) {
        SCOPED_TRACE(c.x);
        // The first case logs a change, which would still be in the list when the second case
        // expects an empty one.
        g_hooks = HookLog{};
        auto* u = new Walker(WALKER, 40, 100);
        Give(u, ORDER_MOVE_THEN_CHANGE, c.x, 100, 1051);
        ASSERT_NE(Tick_When([&] { return u->currentOrder.code == ORDER_STAND; }), 0u);
        // Both walks stop at x = 0. For the goal 0 that is the point itself, for the goal -1 it is
        // one pixel short, so the position cannot tell the cases apart and the logged changes
        // must.
        EXPECT_EQ(u->X(), 0);
        EXPECT_EQ(g_hooks.changes, c.changes);
        EXPECT_EQ(g_hooks.cancelledFor.size(), c.changes.size());
    }
}

TEST_F(MoveOrders, APatrolTurnsAtEachEndAndKeepsItsPointsInTheHolders) {
    auto* u = new Walker(WALKER, 100, 100);
    Give(u, ORDER_PATROL, 140, 100, 100, 100, 0);
    std::vector<i16> ends;
    for (i32 i = 0; i < 200 && ends.size() < 4; ++i) {
        Run_Ticks(1);
        // An end is recorded once however many ticks the unit is seen there. The start, x = 100,
        // is an end too, so a list opening with 140 also requires the unit to have left it by the
        // first sample.
        if ((u->X() == 140 || u->X() == 100) && (ends.empty() || ends.back() != u->X()))
            ends.push_back(u->X());
    }
    EXPECT_EQ(ends, (std::vector<i16>{140, 100, 140, 100}));
    EXPECT_EQ(u->currentOrder.code, ORDER_PATROL);
    ASSERT_NE(Tick_When([&] { return u->X() > 100; }), 0u);  // out again
    // Checked on an outward leg, after four recorded ends: the first holder has the far point 140
    // and the second the return point 100.
    EXPECT_EQ(u->target1.x, 140);
    EXPECT_EQ(u->target2.x, 100);
}

TEST_F(MoveOrders, APatrolBetweenEqualPointsKeepsMovingUntilANewOrder) {
    auto* u = new Walker(WALKER, 100, 100);
    Give(u, ORDER_PATROL, 100, 100, 100, 100, 0);
    i32 movingTicks = 0;
    for (i32 i = 0; i < 60; ++i) {
        Run_Ticks(1);
        if (u->mover->GetState() != 0) ++movingTicks;
    }
    EXPECT_GT(movingTicks, 20);
    EXPECT_EQ(u->currentOrder.code, ORDER_PATROL);
    Give(u, ORDER_MOVE, 130, 100);
    ASSERT_NE(Tick_When([&] { return u->currentOrder.code == ORDER_MOVE; }, 10), 0u);
    EXPECT_EQ(u->target1.inUse + u->target2.inUse, 0);
    ASSERT_NE(Tick_When([&] { return u->X() == 130; }), 0u);
}

TEST_F(MoveOrders, APatrolWithoutAReturnPointStops) {
    auto* u = new Walker(WALKER, 100, 100);
    Give(u, ORDER_PATROL, 140, 100, 100, 100, 0);
    ASSERT_NE(Tick_When([&] { return u->orderPhase == 2; }), 0u);
    // With the leg cut short and the return point released, the next Process has to turn the
    // patrol with no point to turn to. Waiting for phase 2 first makes sure the patrol is under
    // way.
    u->mover->Stop();
    u->target2.Release();
    EXPECT_EQ(Fatal_Of([&] { u->Process(); }), 324044);
}

TEST_F(MoveOrders, StandSetsTheIdleFlagWhileItRunsAndClearsItWhenReplaced) {
    auto* u = new Walker(WALKER, 100, 100);
    u->idleTask = new StandInIdle();
    Give(u, ORDER_STAND, 100, 100);
    Run_Ticks(30);
    // A single entry after thirty ticks: the flag is set once when the stand starts, not again on
    // each tick.
    EXPECT_EQ(g_hooks.standFlags, std::vector<i32>{1});
    u->Process();  // nothing new: it stays
    EXPECT_EQ(u->orderPhase, 2);

    Give(u, ORDER_MOVE, 120, 100);
    // Taken before a tick can run, so the stand is still current while the move waits behind it.
    u->HoldOrder();
    EXPECT_EQ(u->CmdStand(1), 0);  // held: kept
    EXPECT_EQ(u->currentOrder.code, ORDER_STAND);
    u->ReleaseOrder();
    u->Process();  // as the idle task does when a new order waits
    EXPECT_EQ(g_hooks.standFlags, (std::vector<i32>{1, 0}));
    ASSERT_NE(Tick_When([&] { return u->X() == 120; }), 0u);
}

}  // namespace
}  // namespace order_test
