// Workers building with the build orders on a small map: where they stand
// to build, the reach that starts the structure, the worker as its builder
// and the wait for the next builder after a new order. The workers carry
// the game's own work orders; the walk is a stand-in that arrives at once
// where the test puts the worker.
#include <gtest/gtest.h>

#include "core/object/cmd.h"
#include "tests/units/economy_fixture.h"
#include "units/build/build_orders.h"
#include "units/build/build_position.h"
#include "units/orders/order_codes.h"
#include "units/work/work_orders.h"

using namespace place_test;

namespace {

constexpr i32 WORKER_KIND = 1080;
constexpr i32 HOUSING_KIND = 1541;
constexpr i32 CENTRE_KIND = 1550;  // long enough in the making for rounds of work

// A walk that is over the moment it starts: the test puts the worker.
class ArrivingMover : public Movement {
  public:
    i32 MoveTo(const i16* point, i32, i32) override {
        to[0] = point[0];
        to[1] = point[1];
        ++moves;
        return 1;
    }
    i16 to[2] = {};
    i32 moves = 0;
};

class WorkerUnit : public PlaceUnit {
  public:
    using PlaceUnit::PlaceUnit;
    using Unit::builder;
    using Unit::carrierIndex;
    using Unit::currentOrder;
    using Unit::orderPhase;
    using Unit::ridingFlag;
    using Unit::target1;
};

class BuildOrders : public OrdersEnv {
  protected:
    void SetUp() override {
        OrdersEnv::SetUp();
        ASSERT_EQ(Register_Build_Orders(), 1);
        ASSERT_EQ(Install_Work_Orders(), 1);
        Unit_Hooks.createMovement = [](i32) -> Movement* { return new ArrivingMover; };
        Define_Row(HOUSING_KIND, {.buildTime = 20, .hp = 500});
        Define_Row(WORKER_KIND, {.hp = 60, .movement = 2});
        Define_Row(CENTRE_KIND, {.buildTime = 3000, .hp = 3000});
    }
    void TearDown() override {
        Clear_Order_Handlers();
        OrdersEnv::TearDown();
    }
    void Run_Ticks(i32 n) {
        for (i32 i = 0; i < n; ++i) {
            ++GameTick;
            ProcessAllTasks();
        }
    }
    WorkerUnit* Worker(i32 x, i32 y) {
        auto* w = new WorkerUnit(static_cast<u16>(WORKER_KIND));
        w->team = 1;
        w->AddRef(0, 0);
        EXPECT_EQ(w->Place(Pack_XY(x, y), 0), 1);
        return w;
    }
    static void Give(WorkerUnit* w, i32 code, i32 param1, i32 x = 0, i32 y = 0) {
        Cmd c{};
        c.delivery = CMD_REPLACE;
        c.code = code;
        c.team = 1;
        c.unit = w->InstanceIndex();
        c.param1 = param1;
        c.x = static_cast<i16>(x);
        c.y = static_cast<i16>(y);
        w->SetCmd(&c);
    }
    // The worker arrives offset from where it was sent, and its order runs.
    static void Arrive(WorkerUnit* w, i32 dx, i32 dy) {
        auto* m = static_cast<ArrivingMover*>(w->GetMover());
        w->SetPositionRaw(Pack_XY(m->to[0] + dx, m->to[1] + dy), 0);
        w->Process();
    }
    void Step_Around(WorkerUnit* w);
    // The tasks that step the worker's build work: one once it started.
    static i32 Build_Work_Tasks(WorkerUnit* w) {
        auto* work = static_cast<WorkOrder*>(w->GetWorkBuild());
        if (!work) return -1;
        i32 n = 0;
        Task* t = MajorScheduler->head;
        for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next)
            if (t->job == Work_Job<WorkBuild> && t->firstArg == work) ++n;
        return n;
    }
};

TEST_F(BuildOrders, TheBuildSpotIsTheFootprintCornerFacingTheWorker) {
    const struct {
        i32 wx, wy;
        i16 x, y;
    } cases[] = {{300, 100, 215, 184}, {100, 100, 184, 184}, {100, 300, 184, 215},
                 {300, 300, 215, 215}, {100, 200, 200, 200}, {200, 100, 200, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wx) + "," + std::to_string(c.wy));
        i16 out[3] = {};
        GetBuildPosition(out, HOUSING_KIND, 200, 200, 7, c.wx, c.wy, nullptr);
        EXPECT_EQ(out[0], c.x);
        EXPECT_EQ(out[1], c.y);
        EXPECT_EQ(out[2], 7);
    }
    i16 edge[3] = {};
    GetBuildPosition(edge, HOUSING_KIND, 5, 5, 0, 100, 0, nullptr);
    EXPECT_EQ(edge[1], 0) << "kept inside the map";
}

TEST_F(BuildOrders, FiftyOnePixelsFromTheSpotEndsTheOrderFiftyStartsIt) {
    WorkerUnit* far = Worker(100, 100);
    Give(far, ORDER_BUILD, HOUSING_KIND, 200, 200);
    Run_Ticks(2);
    ASSERT_EQ(far->orderPhase, 2);
    EXPECT_EQ(far->TestEffect(0x20000, 0), 1);
    Arrive(far, 51, 0);
    EXPECT_EQ(far->orderPhase, 0);
    EXPECT_EQ(far->TestEffect(0x20000, 0), 0);
    EXPECT_EQ(far->target1.unit, nullptr);

    WorkerUnit* near = Worker(100, 100);
    Give(near, ORDER_BUILD, HOUSING_KIND, 200, 200);
    Run_Ticks(2);
    Arrive(near, 30, 40);
    auto* site = static_cast<Unit*>(near->target1.unit);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->ID(), HOUSING_KIND);
    EXPECT_EQ(site->GetBuilderIndex(), near->InstanceIndex()) << "the worker, not the team";
    EXPECT_EQ(near->TestEffect(0x20000, 0), 1);
    EXPECT_EQ(site->TestEffect(0x1000, 0), 1);
    EXPECT_NE(static_cast<WorkOrder*>(near->GetWorkBuild())->GetState(), WORK_IDLE);
    EXPECT_EQ(Build_Work_Tasks(near), 1);
    EXPECT_EQ(near->GetMark(), 1);
}

TEST_F(BuildOrders, ANewOrderLeavesTheStructureWaitingAndBuildAtResumesIt) {
    WorkerUnit* first = Worker(100, 100);
    Give(first, ORDER_BUILD, HOUSING_KIND, 200, 200);
    Run_Ticks(2);
    Arrive(first, 0, 0);
    auto* site = static_cast<Unit*>(first->target1.unit);
    ASSERT_NE(site, nullptr);
    const i32 siteIndex = site->InstanceIndex();
    Run_Ticks(20);
    const i32 counter = site->GetHP();

    // The running work hands the new order to the handler.
    Give(first, ORDER_STAND, 0);
    first->Process();
    Run_Ticks(2);
    EXPECT_EQ(site->GetLifeState(), 0) << "not sold";
    EXPECT_EQ(site->TestEffect(0x1000, 0), 1);
    EXPECT_EQ(site->TestEffect(0, 0x2000), 1);
    EXPECT_EQ(site->GetBuilderIndex(), -1);
    EXPECT_EQ(first->TestEffect(0x20000, 0), 0);
    Run_Ticks(50);
    EXPECT_EQ(site->GetHP(), counter) << "waiting without progress";

    WorkerUnit* second = Worker(300, 300);
    Give(second, ORDER_BUILD_AT, siteIndex);
    Run_Ticks(2);
    Arrive(second, 0, 0);
    EXPECT_EQ(site->TestEffect(0, 0x2000), 0);
    EXPECT_EQ(site->GetBuilderIndex(), second->InstanceIndex());
    EXPECT_EQ(second->target1.unit, site);
    Run_Ticks(10);
    EXPECT_GT(site->GetHP(), counter);
}

// Between rounds of work the worker steps to the structure's approach
// points in turn, one of them well beyond the reach of the first spot; it
// builds on from each and the structure never waits for another builder.
void BuildOrders::Step_Around(WorkerUnit* w) {
    auto* walk = static_cast<ArrivingMover*>(w->GetMover());
    const i32 spotX = walk->to[0], spotY = walk->to[1];
    Arrive(w, 0, 0);
    auto* site = static_cast<Unit*>(w->target1.unit);
    ASSERT_NE(site, nullptr);
    const i32 hp = site->GetHP();
    i32 beyondReach = 0;
    for (i32 round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const i32 moves = walk->moves;
        for (i32 t = 0; t < 400 && walk->moves == moves; ++t) Run_Ticks(1);
        ASSERT_GT(walk->moves, moves) << "a round of work ends with a step around";
        const i32 dx = walk->to[0] - spotX, dy = walk->to[1] - spotY;
        if (dx * dx + dy * dy > 50 * 50) ++beyondReach;
        Arrive(w, 3, 4);
        EXPECT_EQ(w->orderPhase, 2);
        EXPECT_EQ(w->GetMark(), 1) << "work started again";
        EXPECT_EQ(site->GetBuilderIndex(), w->InstanceIndex());
        EXPECT_EQ(site->TestEffect(0, 0x2000), 0) << "not waiting for a builder";
    }
    EXPECT_GE(beyondReach, 1) << "a point beyond the first spot's reach was among them";
    EXPECT_GT(site->GetHP(), hp);
}

TEST_F(BuildOrders, AWorkerSteppingAroundItsStructureBuildsOnFromEachPoint) {
    Define_Row(WORKER_KIND, {.hp = 60, .movement = 2, .turn = 128});
    WorkerUnit* w = Worker(100, 100);
    Give(w, ORDER_BUILD, CENTRE_KIND, 200, 200);
    Run_Ticks(2);
    Step_Around(w);
}

// A worker that resumes a waiting structure (8001) works round it as the
// worker that laid it does; a new order then leaves it ready for commands
// and no longer the structure's builder, and the structure waits again.
TEST_F(BuildOrders, AWorkerResumingAStructureBuildsOnFromEachPointAndEndsReady) {
    Define_Row(WORKER_KIND, {.hp = 60, .movement = 2, .turn = 128});
    WorkerUnit* layer = Worker(100, 100);
    Give(layer, ORDER_BUILD, CENTRE_KIND, 200, 200);
    Run_Ticks(2);
    Arrive(layer, 0, 0);
    auto* site = static_cast<Unit*>(layer->target1.unit);
    ASSERT_NE(site, nullptr);
    Give(layer, ORDER_STAND, 0);
    layer->Process();
    Run_Ticks(2);
    ASSERT_EQ(site->TestEffect(0, 0x2000), 1);

    WorkerUnit* w = Worker(300, 300);
    Give(w, ORDER_BUILD_AT, site->InstanceIndex());
    Run_Ticks(2);
    Step_Around(w);
    ASSERT_EQ(w->target1.unit, site);
    EXPECT_EQ(w->IsSelected(), 0) << "busy building";

    Give(w, ORDER_STAND, 0);
    w->Process();
    Run_Ticks(2);
    EXPECT_EQ(w->IsSelected(), 1);
    EXPECT_EQ(w->GetMark(), 0);
    EXPECT_EQ(site->GetBuilderIndex(), -1);
    EXPECT_EQ(site->TestEffect(0, 0x2000), 1);
}

// A rider builds from its carrier: given the order its carrier hands on,
// it walks the carrier to the spot and the carrier's distance counts, with
// 70 pixels of reach.
TEST_F(BuildOrders, ARiderBuildsFromItsCarrierWithin70Pixels) {
    for (i32 off : {71, 70}) {
        SCOPED_TRACE(off);
        const i32 row = off == 71 ? 100 : 400;  // the first carrier still stands
        WorkerUnit* carrier = Worker(100, row);
        WorkerUnit* rider = Worker(300, row);
        rider->ridingFlag = 1;
        rider->carrierIndex = static_cast<i16>(carrier->InstanceIndex());
        // As the carrier hands it on to its rider.
        Cmd c{};
        c.delivery = CMD_NO_FORWARD;
        c.code = ORDER_BUILD;
        c.team = 1;
        c.unit = rider->InstanceIndex();
        c.param1 = HOUSING_KIND;
        c.x = 200;
        c.y = 200;
        rider->SetCmd(&c);
        Run_Ticks(2);
        auto* walk = static_cast<ArrivingMover*>(carrier->GetMover());
        ASSERT_EQ(rider->orderPhase, 2);
        EXPECT_EQ(walk->moves, 1) << "the carrier walks";
        EXPECT_EQ(static_cast<ArrivingMover*>(rider->GetMover())->moves, 0);
        carrier->SetPositionRaw(Pack_XY(walk->to[0] + off, walk->to[1]), 0);
        rider->Process();
        if (off == 71) {
            EXPECT_EQ(rider->orderPhase, 0);
            EXPECT_EQ(rider->target1.unit, nullptr);
            continue;
        }
        auto* site = static_cast<Unit*>(rider->target1.unit);
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->GetBuilderIndex(), rider->InstanceIndex());
        EXPECT_NE(static_cast<WorkOrder*>(rider->GetWorkBuild())->GetState(), WORK_IDLE);
        EXPECT_EQ(Build_Work_Tasks(rider), 1);
    }
}

}  // namespace
