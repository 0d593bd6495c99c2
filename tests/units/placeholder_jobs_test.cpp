// The item refill runs, until its kinds' work comes, as a task that does
// nothing: it keeps its period, keeps its unit's reference while it lives
// and gives it back when it dies.
#include "units/unit/placeholder_jobs.h"

#include "core/sched/job_registry.h"
#include "tests/units/order_fixture.h"

namespace {

using order_test::OrderEnv;
using order_test::TestUnit;

class BuiltUnit : public TestUnit {
  public:
    using TestUnit::TestUnit;
    using Unit::built;
};

class PlaceholderJobs : public OrderEnv {
  protected:
    void SetUp() override {
        OrderEnv::SetUp();
        ASSERT_EQ(Register_Placeholder_Jobs(), 1);
    }
};

TEST_F(PlaceholderJobs, TasksRepeatWhileTheUnitLivesThenReleaseIt) {
    struct Case {
        i32 job;
        u32 firstDelay;
        u32 period;
        u16 kind;
    };
    for (const Case c : {Case{JOB_ITEM_REFILL, 0, 900, order_test::KIND_1105}}) {
        auto* u = new BuiltUnit(c.kind);
        u->AddRef(0, 0);
        const i32 refs = u->refCount;
        Task* t = AddTask(LookupByID(c.job), u, nullptr, c.firstDelay);
        ASSERT_NE(t, nullptr);
        const u32 first = t->due;
        Run_Ticks(static_cast<i32>(c.firstDelay) + 1);
        EXPECT_EQ(t->due, first + c.period) << c.job;
        EXPECT_EQ(Task2Index(t) >= 0, true) << c.job;
        EXPECT_EQ(u->refCount, refs) << c.job;
        EXPECT_EQ(u->built, 0) << c.job;

        u->lifeState = 1;
        const i32 count = MajorScheduler->taskCount;
        Run_Ticks(static_cast<i32>(c.period));
        EXPECT_EQ(MajorScheduler->taskCount, count - 1) << c.job;
        EXPECT_EQ(u->refCount, refs - 1) << c.job;
    }
}

TEST_F(PlaceholderJobs, TheJobIsKnownByItsId) {
    EXPECT_EQ(Job_Id_Of(LookupByID(JOB_ITEM_REFILL)), 1730);
}

}  // namespace
