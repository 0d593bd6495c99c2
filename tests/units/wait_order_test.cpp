// The wait order: its length in ticks, a unit that dies while it waits, and
// a wait that ends before its task runs out leaving the next order alone.
#include <vector>

#include "tests/units/move_order_fixture.h"

namespace order_test {
namespace {

using WaitOrder = MoveOrderEnv;

// The tick the wait started (its task was added) and the tick it ended.
struct Span {
    u32 start;
    u32 end;
};

class WaitRun : public WaitOrder {
  protected:
    Span Wait_On(TestUnit* u, i32 steps) {
        Cmd c = Order(ORDER_WAIT, u, steps);
        c.delivery = CMD_REPLACE;
        u->SetCmd(&c);
        Span s{};
        s.start =
            Tick_When([&] { return u->currentOrder.code == ORDER_WAIT && u->orderPhase == 2; });
        s.end = Tick_When([&] { return u->currentOrder.code != ORDER_WAIT || u->orderPhase == 0; });
        return s;
    }
};

TEST_F(WaitRun, AWaitLastsTwoTicksThenThirtyAStep) {
    struct Case {
        i32 steps;
        u32 ticks;
    };
    for (const Case& c : {Case{3, 62}, Case{1, 2}, Case{0, 2}, Case{2, 32}}) {
        SCOPED_TRACE(c.steps);
        auto* u = new TestUnit(SOLDIER);
        const i32 refs = u->refCount;
        Span s = Wait_On(u, c.steps);
        ASSERT_NE(s.start, 0u);
        EXPECT_EQ(s.end - s.start, c.ticks);
        EXPECT_EQ(u->refCount, refs + 1);  // the next order's
    }
}

TEST_F(WaitRun, AUnitThatDiesWhileWaitingGivesTheTaskReferenceBack) {
    auto* u = new TestUnit(SOLDIER);
    const i32 refs = u->refCount;
    Cmd c = Order(ORDER_WAIT, u, 3);
    u->AddCmd(&c);
    ASSERT_NE(Tick_When([&] { return u->orderPhase == 2; }), 0u);
    EXPECT_EQ(u->refCount, refs + 1 + 1);  // the task's and the order's
    u->SetLifeState(1);
    Run_Ticks(70);
    EXPECT_EQ(u->currentOrder.code, ORDER_WAIT);
    EXPECT_EQ(u->orderPhase, 2);
    EXPECT_EQ(u->refCount, refs + 1);
}

// A timed effect reporting back ends a replaced wait early; the wait's task
// goes on counting and must not end the order that came next.
TEST_F(WaitRun, AWaitEndedEarlyLeavesTheNextOrderAlone) {
    for (i32 next : {ORDER_WAIT, ORDER_STAND}) {
        SCOPED_TRACE(next);
        auto* u = new TestUnit(SOLDIER);
        Set_Order_Handler(ORDER_STAND, [](Unit* w) {
            static_cast<TestUnit*>(w)->orderPhase = 2;
            return 1;
        });
        Cmd first = Order(ORDER_WAIT, u, 3);
        first.delivery = CMD_REPLACE;
        u->SetCmd(&first);
        const u32 start = Tick_When([&] { return u->orderPhase == 2; });
        ASSERT_NE(start, 0u);
        Run_Ticks(10);
        Cmd second = Order(next, u, 5);
        second.delivery = CMD_REPLACE;
        u->SetCmd(&second);
        u->Process();
        const u32 nextStart =
            Tick_When([&] { return u->currentOrder.code == next && u->orderPhase == 2; });
        ASSERT_NE(nextStart, 0u);
        Run_Ticks(static_cast<i32>(start + 62 + 5 - GameTick));
        EXPECT_EQ(u->currentOrder.code, next);
        EXPECT_EQ(u->orderPhase, 2);
        if (next == ORDER_WAIT) {
            const u32 end =
                Tick_When([&] { return u->orderPhase != 2 || u->currentOrder.code != next; });
            EXPECT_EQ(end - nextStart, 122u);
        }
    }
}

// Cleared orders leave the wait's task counting: it must not finish the
// orders that follow, whether another wait or not.
TEST_F(WaitRun, AWaitTaskOutlivingClearedOrdersLeavesTheNextOrderAlone) {
    auto* u = new TestUnit(SOLDIER);
    const i32 refs = u->refCount;
    Cmd first = Order(ORDER_WAIT, u, 3);
    u->AddCmd(&first);
    const u32 start = Tick_When([&] { return u->orderPhase == 2; });
    ASSERT_NE(start, 0u);
    u->ClearOrders();
    Cmd stand = Order(ORDER_STAND, u);
    stand.delivery = CMD_REPLACE;
    u->SetCmd(&stand);
    Run_Ticks(static_cast<i32>(start + 62 + 5 - GameTick));
    EXPECT_EQ(u->currentOrder.code, ORDER_STAND);
    EXPECT_EQ(u->orderPhase, 2);
    EXPECT_EQ(u->refCount, refs + 1);  // the stand order's

    u->ClearOrders();
    Cmd again = Order(ORDER_WAIT, u, 3);
    u->AddCmd(&again);
    const u32 second = Tick_When([&] { return u->orderPhase == 2; });
    ASSERT_NE(second, 0u);
    u->ClearOrders();
    Span s = Wait_On(u, 4);
    ASSERT_NE(s.start, 0u);
    EXPECT_EQ(s.end - s.start, 92u);
    EXPECT_EQ(u->refCount, refs + 1);  // the next order's
}

}  // namespace
}  // namespace order_test
