// Fetching the next order on the scheduler and running its handler: the
// stand order of an idle unit, the held and running states, refused orders,
// dead units, the enemy watch, the motion refresh and interrupted work.
#include <string>
#include <vector>

#include "core/object/cmd_refs.h"
#include "tests/units/order_fixture.h"
#include "units/orders/order_codes.h"

namespace order_test {
namespace {

// Every handler run: the tick, the unit and the code.
struct Run {
    u32 tick;
    i32 code;
};
// These three lists are at namespace scope because the handler and the hook lambdas capture
// nothing and have to reach them by name. SetUp empties them before each test.
std::vector<Run> g_runs;
std::vector<std::vector<i32>> g_events;
std::vector<Unit*> g_refreshed;

// Starts its order and keeps it running.
i32 Keep_Running(Unit* u) {
    Cmd c;
    u->GetOrder(&c);
    g_runs.push_back({GameTick, c.code});
    // Phase 2 marks the order as running. With a code that has no handler, the tests below see the
    // phase at 0 and the next fetch pending instead.
    static_cast<TestUnit*>(u)->orderPhase = 2;
    return 1;
}

class OrderFetch : public OrderEnv {
  protected:
    void SetUp() override {
        OrderEnv::SetUp();
        g_runs.clear();
        g_events.clear();
        g_refreshed.clear();
        Unit_Hooks.postGmEvent = [](i32 kind, i32 team, i32 index, i32 x, i32 y, i32 z) {
            g_events.push_back({kind, team, index, x, y, z});
        };
        Unit_Hooks.updateMotionState = [](Unit* u) { g_refreshed.push_back(u); };
    }
};

TEST_F(OrderFetch, AnIdleUnitStandsAndIsReported) {
    Set_Order_Handler(ORDER_STAND, Keep_Running);
    auto* u = new TestUnit(SOLDIER, 3);
    u->SetPositionRaw(Pack_XY(640, 320), 12);
    Cmd move = Order(ORDER_MOVE, u);
    u->AddCmd(&move);
    ProcessAllTasks();  // tick 0: the move has no handler and ends at once
    // The move has already ended, yet currentOrder keeps its code until the next fetch replaces
    // it.
    EXPECT_EQ(u->currentOrder.code, ORDER_MOVE);
    EXPECT_TRUE(g_events.empty());
    Run_Ticks(1);
    EXPECT_TRUE(g_events.empty());
    Run_Ticks(1);  // two ticks later the empty queue gives a stand order
    ASSERT_EQ(g_events.size(), 1u);
    // The event is posted with the code of the order that ended, the move, and not with that of
    // the stand order now beginning.
    EXPECT_EQ(g_events[0], (std::vector<i32>{15, 3, u->InstanceIndex(), ORDER_MOVE, 0, 0}));
    const Cmd& c = u->currentOrder;
    EXPECT_EQ(c.code, ORDER_STAND);
    EXPECT_EQ(c.delivery, CMD_REPLACE);
    // One past the tick of the fetch: the empty queue is found on tick 2, so the stand order is
    // stamped 2 + 1 = 3.
    EXPECT_EQ(c.executeTick, 3);
    EXPECT_EQ(c.team, 3);
    EXPECT_EQ(c.unit, u->InstanceIndex());
    // The stand order takes its point from the unit's own position, set above to 640, 320 and
    // height 12, and its parameters are zero.
    EXPECT_EQ((std::vector<i32>{c.x, c.y, c.z, c.param1, c.param2, c.param3}),
              (std::vector<i32>{640, 320, 12, 0, 0, 0}));
    EXPECT_EQ(u->orderPhase, 2);
    EXPECT_EQ(u->fetchTask, nullptr);
    // StopWatch comes from the start of the move and StartWatch from that of the stand, matching
    // the table in StartingAnOrderSetsTheWatch.
    EXPECT_EQ(u->log, (std::vector<std::string>{"StopWatch", "StartWatch"}));
}

TEST_F(OrderFetch, HeldOrdersRetryEveryFourTicksRunningOnesEveryTwo) {
    Set_Order_Handler(ORDER_MOVE, Keep_Running);
    auto* held = new TestUnit(SOLDIER);
    // While this bit is set the fetch leaves the order in the queue and tries again four ticks
    // later, here on ticks 4, 8 and 12.
    held->effects1 |= 0x20;
    Cmd move = Order(ORDER_MOVE, held);
    held->AddCmd(&move);
    auto* busy = new TestUnit(SOLDIER);
    busy->orderPhase = 2;
    Cmd busyMove = Order(ORDER_MOVE, busy);
    busy->AddCmd(&busyMove);
    busy->EndOrder();  // a pending fetch while the order still runs
    ProcessAllTasks();
    Run_Ticks(8);
    EXPECT_EQ(held->Codes(), std::vector<i32>{ORDER_MOVE});
    held->effects1 &= ~0x20u;  // after tick 8: looked at again on 12
    Run_Ticks(2);
    busy->orderPhase = 0;  // after tick 10: looked at again on 12
    // By tick 10 the held unit has been free for two ticks. Had it been retried every two ticks
    // like the busy one, it would already have run.
    EXPECT_TRUE(g_runs.empty());
    // Goes on to tick 13, one past the expected run, so a unit that is a tick late shows up with a
    // wrong tick and not as a missing run.
    Run_Ticks(3);
    ASSERT_EQ(g_runs.size(), 2u);
    EXPECT_EQ(g_runs[0].tick, 12u);
    EXPECT_EQ(g_runs[1].tick, 12u);
}

TEST_F(OrderFetch, ARefusedOrderIsGivenBackAndTheNextFetchedTwoTicksLater) {
    Set_Order_Handler(ORDER_ATTACK, Keep_Running);
    Set_Order_Handler(ORDER_MOVE, Keep_Running);
    auto* u = new TestUnit(SOLDIER);
    auto* target = new TestUnit(SOLDIER);
    // Taken before the attack names the target, so the count after the refusal shows whether the
    // order's reference was given back in full.
    const i32 theirs = target->refCount;
    Cmd attack = Order(ORDER_ATTACK, u, target->InstanceIndex());
    Cmd move = Order(ORDER_MOVE, u);
    u->AddCmd(&attack);
    u->AddCmd(&move);
    target->SetLifeState(1);  // removed before its turn
    ProcessAllTasks();
    EXPECT_EQ(target->refCount, theirs);
    EXPECT_EQ(u->orderPhase, 0);
    // The attack was refused on tick 0. Tick 1 must stay empty, and the move is fetched on tick 2.
    Run_Ticks(1);
    EXPECT_TRUE(g_runs.empty());
    Run_Ticks(1);
    ASSERT_EQ(g_runs.size(), 1u);
    EXPECT_EQ(g_runs[0].code, ORDER_MOVE);
    EXPECT_EQ(g_runs[0].tick, 2u);
}

TEST_F(OrderFetch, ADeadUnitStopsFetchingAndGivesItsReferenceBack) {
    auto* u = new TestUnit(SOLDIER);
    const i32 mine = u->refCount;
    Cmd move = Order(ORDER_MOVE, u);
    u->AddCmd(&move);
    ASSERT_NE(u->fetchTask, nullptr);
    EXPECT_EQ(u->refCount, mine + 2);  // the task and the order
    u->SetLifeState(1);
    ProcessAllTasks();
    EXPECT_EQ(u->fetchTask, nullptr);
    // The fetch task has dropped its reference, while the order still in the queue keeps its own:
    // mine + 2 - 1.
    EXPECT_EQ(u->refCount, mine + 1);
    // Ending an order of a dead unit fetches nothing.
    u->RemoveOrderAt(0);
    // Ending still reports 1 although no fetch is started. The order's reference went back with
    // its removal from the queue, which brings the count down to mine.
    EXPECT_EQ(u->EndOrder(), 1);
    EXPECT_EQ(u->fetchTask, nullptr);
    EXPECT_EQ(u->refCount, mine);
}

TEST_F(OrderFetch, AnOrderGivenBackIsNotGivenBackAgainWhenNothingFollows) {
    auto* u = new TestUnit(SOLDIER);
    auto* target = new TestUnit(SOLDIER);
    const i32 theirs = target->refCount;
    Cmd attack = Order(ORDER_ATTACK, u, target->InstanceIndex());
    u->AddCmd(&attack);
    ProcessAllTasks();  // no handler: the attack ends as it starts
    EXPECT_EQ(target->refCount, theirs);
    // The attack has ended but nothing has replaced it, so the refused stand leaves the unit with
    // an order whose reference is already returned. That is the state in which a second return
    // could happen.
    u->SetDormant(1);  // the stand order of the next fetch is refused
    Run_Ticks(2);
    EXPECT_EQ(u->fetchTask, nullptr);
    u->SetDormant(0);
    Cmd move = Order(ORDER_MOVE, u);
    EXPECT_EQ(Fatal_Of([&] { u->AddCmd(&move); }), 0);
    // A second return of the attack's reference would leave the count at theirs - 1.
    EXPECT_EQ(target->refCount, theirs);
}

TEST_F(OrderFetch, StartingAnOrderSetsTheWatch) {
    // registered is the unit's watchRegistered before the order starts. It matters for
    // ORDER_ATTACK_B, which starts the watch at 0 and leaves it alone at 1, while a patrol starts
    // the watch even at 1 and an attack stops it.
    struct Case {
        i32 code;
        i32 registered;
        std::vector<std::string> log;
    };
    const std::vector<std::string> start{"StartWatch"}, stop{"StopWatch"}, none{};
    const Case cases[] = {
        {ORDER_STAND, 0, start},   {ORDER_PATROL, 1, start}, {ORDER_MOVE_B, 0, start},
        {ORDER_HOLD, 0, start},    {ORDER_GUARD, 0, start},  {ORDER_ATTACK_B, 0, start},
        {ORDER_ATTACK_B, 1, none}, {ORDER_MOVE, 0, stop},    {ORDER_ATTACK, 1, stop},
    };
    for (const Case& k : cases) {
        Set_Order_Handler(k.code, Keep_Running);
        auto* u = new TestUnit(SOLDIER);
        auto* target = new TestUnit(SOLDIER);
        // Set before the order is added, because the start of the order reads it to choose what to
        // do with the watch.
        u->watchRegistered = k.registered;
        Cmd c = Order(k.code, u, target->InstanceIndex());
        u->AddCmd(&c);
        ProcessAllTasks();
        EXPECT_EQ(u->log, k.log) << k.code << " " << k.registered;
        EXPECT_EQ(u->orderPhase, 2) << k.code;
        EXPECT_EQ(u->newOrder, 0) << k.code;
    }
}

TEST_F(OrderFetch, TheMotionIsRefreshedUnlessTheHandlerKeepsItsOwn) {
    struct Case {
        i32 code;
        u8 hold;
        bool refreshed;
    };
    const Case cases[] = {
        {ORDER_STAND, 0, true},         {ORDER_STAND, 1, false}, {ORDER_ATTACK, 0, false},
        {ORDER_ATTACK_B, 0, false},     {ORDER_MOVE, 0, false},  {ORDER_FOLLOW, 0, false},
        {ORDER_WHERE_ATTACK, 0, false}, {ORDER_MOVE_B, 0, true}, {9999, 0, true},
    };
    for (const Case& k : cases) {
        auto* u = new TestUnit(SOLDIER);
        auto* target = new TestUnit(SOLDIER);
        u->currentOrder = Order(k.code, u, target->InstanceIndex());
        // The order is written straight into the unit here, bypassing the fetch. Process ends it
        // below and gives its target reference back, so the reference has to be taken first or the
        // count would come out one too low.
        Cmd_AddTargetRefs(&u->currentOrder);  // as the fetch leaves it
        u->orderPhase = 2;
        // For a stand order the hold decides: with 0 the motion is refreshed, with 1 it is not.
        u->holdCount = k.hold;
        g_refreshed.clear();
        u->Process();
        // Unknown codes such as 9999 are refreshed as well, so the orders that keep their own
        // motion are the exceptions. ORDER_MOVE is one of them and ORDER_MOVE_B is not.
        EXPECT_EQ(g_refreshed.size(), k.refreshed ? 1u : 0u) << k.code << " " << int(k.hold);
        // No handler: the order ends and the next is fetched.
        EXPECT_EQ(u->orderPhase, 0) << k.code;
        EXPECT_NE(u->fetchTask, nullptr) << k.code;
    }
}

TEST_F(OrderFetch, InterruptingWork) {
    struct Case {
        const char* what;
        u16 kind;
        i32 code;
        i32 newCode;  // queued by the interruption, 0 none
        i32 motionFlag;
    };
    // Three outcomes: a gathering worker gets a stop order and no motion mark, other work gets the
    // mark and no order, and an attacking KIND_1105 gets neither.
    const Case cases[] = {
        {"a gathering worker stops", SOLDIER, ORDER_GATHER_A, ORDER_STOP, 0},
        {"also from its second step", SOLDIER, ORDER_GATHER_B, ORDER_STOP, 0},
        {"and its fourth", SOLDIER, ORDER_GATHER_D, ORDER_STOP, 0},
        {"any other unit marks its motion", SOLDIER, ORDER_MOVE, 0, 1},
        {"1105 attacking goes on", KIND_1105, ORDER_ATTACK, 0, 0},
        {"1105 otherwise marks its motion", KIND_1105, ORDER_MOVE, 0, 1},
    };
    for (const Case& k : cases) {
        auto* u = new TestUnit(k.kind);
        u->currentOrder.code = k.code;
        u->orderPhase = 2;
        // A fixed tick gives the stop order a known stamp, one tick ahead: 40 + 1 = 41.
        GameTick = 40;
        u->InterruptWork();
        if (k.newCode) {
            ASSERT_EQ(u->Codes(), std::vector<i32>{k.newCode}) << k.what;
            EXPECT_EQ(u->queue[0].executeTick, 41) << k.what;
            EXPECT_EQ(u->queue[0].unit, u->InstanceIndex()) << k.what;
        } else {
            EXPECT_EQ(u->queuedCount, 0) << k.what;
        }
        EXPECT_EQ(u->GetMotionFlag(), k.motionFlag) << k.what;
    }
}

}  // namespace
}  // namespace order_test
