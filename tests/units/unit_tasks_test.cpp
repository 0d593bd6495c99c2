// The item refill of kinds 1105 and 1121, one item every 900 ticks up to
// two, for the unit's whole life; and a hiding that finds no room on the
// scheduler, which leaves the unit free to hide later.
#include "units/tasks/unit_tasks.h"

#include "core/sched/job_registry.h"
#include "tests/units/order_fixture.h"

namespace {

using order_test::OrderEnv;
using order_test::StandInDef;
using order_test::TestUnit;

constexpr u16 KIND_1121 = 1121;
constexpr i32 ITEM_OF_1105 = 21105;
constexpr i32 ITEM_OF_1121 = 21137;
constexpr i32 PLACEMENT_REF = 39;

class UnitTasks : public OrderEnv {
  protected:
    void SetUp() override {
        OrderEnv::SetUp();
        Register_Definition(KIND_1121, &def1121);
        ASSERT_EQ(Register_Unit_Tasks(), 1);
    }
    StandInDef def1121{KIND_1121};
};

TEST_F(UnitTasks, TheRefillAddsAnItemEach900TicksUpToTwo) {
    struct Case {
        u16 kind;
        i32 item, held;
        i32 after[3];  // after the first run (at once), and 900 and 1800 ticks on
    };
    const Case cases[] = {
        {order_test::KIND_1105, ITEM_OF_1105, 1, {2, 2, 2}},
        {order_test::KIND_1105, ITEM_OF_1105, 0, {1, 2, 2}},
        {order_test::KIND_1105, ITEM_OF_1105, 3, {3, 3, 3}},
        {KIND_1121, ITEM_OF_1121, 0, {1, 2, 2}},
        {KIND_1121, ITEM_OF_1105, 1, {1, 1, 1}},  // only its own item
        {order_test::SOLDIER, ITEM_OF_1105, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " holding " << c.held << " of " << c.item);
        auto* u = new TestUnit(c.kind);
        if (c.held) u->AddItemCount(c.item, c.held);
        ASSERT_NE(AddTask(LookupByID(JOB_ITEM_REFILL), static_cast<K2Object*>(u), nullptr, 0),
                  nullptr);
        u->AddRef(PLACEMENT_REF, 0);
        const i32 refs = u->refCount;
        for (i32 run = 0; run < 3; ++run) {
            Run_Ticks(run == 0 ? 1 : 900);
            EXPECT_EQ(u->GetItemCount(c.item), c.after[run]) << "run " << run;
        }
        EXPECT_EQ(u->refCount, refs);
        u->lifeState = LIFE_DEAD;
        const i32 tasks = MajorScheduler->taskCount;
        Run_Ticks(900);
        EXPECT_EQ(MajorScheduler->taskCount, tasks - 1) << "the task ends with the unit";
        EXPECT_EQ(u->refCount, refs - 1) << "and gives its reference back";
    }
}

TEST_F(UnitTasks, AHidingWithoutATaskLeavesTheUnitFreeToHideLater) {
    auto* u = new TestUnit(order_test::SOLDIER);
    const i32 refs = u->refCount;
    // No scheduler, no task.
    Scheduler* scheduler = MajorScheduler;
    MajorScheduler = nullptr;
    const i32 refused = u->StartCloak(CLOAK_FOR_EVER, 1);
    MajorScheduler = scheduler;
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(u->pendingEffects & CLOAK_BIT, 0u);
    EXPECT_EQ(u->effects1 & CLOAK_BIT, 0u);
    EXPECT_EQ(u->refCount, refs);
    EXPECT_EQ(u->StartCloak(CLOAK_FOR_EVER, 1), 1);
    EXPECT_EQ(u->refCount, refs + 1);
}

}  // namespace
