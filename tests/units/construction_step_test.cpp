// A placed structure's construction step on the real task ring: its pace
// and hit points, fast production, a build amount of 0, the sale refund,
// the pause when its builder dies and the wait under a full limit.
#include <gtest/gtest.h>

#include "core/defs/object_def.h"
#include "tests/units/place_fixture.h"
#include "units/build/build_hooks.h"
#include "units/build/construction.h"
#include "units/orders/order_jobs.h"

using namespace place_test;

namespace {

// Places a structure and steps its construction task on the real task ring, tick by tick, watching
// counter, hit points, effects and references. BuildingUnit only opens inherited members to the
// tests. Site defines the row and places the structure, and Run_Ticks then moves GameTick and the
// ring together. Refunds and messages leave through hooks that the fixture records in static
// vectors.
class BuildingUnit : public PlaceUnit {
  public:
    using PlaceUnit::PlaceUnit;
    using Unit::builder;
    using Unit::buildProgress;
    using Unit::effects1;
    using Unit::effects2;
};

constexpr i32 SITE_KIND = 1502;

class ConstructionStep : public PlaceEnv {
  protected:
    void SetUp() override {
        PlaceEnv::SetUp();
        ASSERT_EQ(Register_Construction_Job(), 1);
        ASSERT_EQ(Register_Order_Jobs(), 1);
        // The job has to be registered before LookupByID can find it, so this follows the two
        // registrations.
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        Build_Hooks = {};
        Refunds.clear();
        Messages.clear();
        Build_Hooks.addResources = [](i32 team, i32 ki, i32 ore, i32 food) {
            Refunds.push_back({team, ki, ore, food});
        };
        Unit_Hooks.showMessageToPlayer = [](i32, i32 m) { Messages.push_back(m); };
    }
    // The hooks and FastProduction are global and would carry over into the next test.
    void TearDown() override {
        Build_Hooks = {};
        FastProduction = 0;
        PlaceEnv::TearDown();
    }
    // The row is defined again on each call, so one kind can have another build time or price in
    // every case; a different x keeps sites apart within a test.
    static BuildingUnit* Site(const Row& r, i32 at = 100) {
        Define_Row(SITE_KIND, r);
        auto* s = new BuildingUnit(static_cast<u16>(SITE_KIND));
        s->team = 1;
        s->AddRef(0, 0);
        EXPECT_EQ(s->Place(Pack_XY(at, 100), 0), 1);
        return s;
    }
    void Run_Ticks(i32 n) {
        for (i32 i = 0; i < n; ++i) {
            // The tick moves first, so tasks due on the new tick run in this pass.
            ++GameTick;
            ProcessAllTasks();
        }
    }
    static inline std::vector<std::array<i32, 4>> Refunds;
    static inline std::vector<i32> Messages;
};

TEST_F(ConstructionStep, BuildTime20IsDone592TicksAfterPlacementNineHPAStep) {
    BuildingUnit* s = Site({.buildTime = 20, .hp = 500});
    EXPECT_EQ(s->hp, 9);
    Run_Ticks(2);
    EXPECT_EQ(s->hp, 18);
    // The counter starts at 600 and loses 10 a step. With the first step 2 ticks after placement
    // and the rest 10 ticks apart, the 60th falls on 2 + 59 * 10 = 592.
    EXPECT_EQ(s->constructionCounter, 590);
    Run_Ticks(10);
    EXPECT_EQ(s->hp, 27);
    Run_Ticks(579);
    EXPECT_EQ(s->IsBuilt(), 0) << "591 ticks after placement";
    EXPECT_EQ(s->TestEffect(0x1000, 0), 1);
    // Taken one tick before the end, while the task still holds its reference.
    const i32 refs = s->GetRefCount();
    Run_Ticks(1);
    EXPECT_EQ(s->IsBuilt(), 1);
    EXPECT_EQ(s->TestEffect(0x1000, 0), 0);
    EXPECT_EQ(s->hp, 500) << "540 in all, held at the maximum";
    EXPECT_FLOAT_EQ(s->buildProgress, 1.0f);
    EXPECT_EQ(s->IsSelected(), 1);
    EXPECT_EQ(s->GetRefCount(), refs - 1) << "the task gave its reference back";
    EXPECT_EQ(Task_Of(Unit::ConstructionJob, s), nullptr);
    for (K2Object* o : ConstructionList) EXPECT_NE(o, s);
}

TEST_F(ConstructionStep, FastProductionAndAZeroBuildAmount) {
    const struct {
        i32 fast;
        i32 buildTime;
        i32 doneAfter;  // ticks after placement
        i32 hp;         // a tenth of the steps gives a tenth of the rise
    } cases[] = {{1, 200, 2 + 5 * 10, 6 + 6 * 6}, {0, 0, 2, 300}, {1, 9, 2, 300}};
    // Six steps finish the first case, at ticks 2 to 52, and leave 6 + 6 * 6 = 42 hit points:
    // completion does not fill them up. A build time of 9 under fast production behaves like 0,
    // done at full hit points on the first step.
    i32 at = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fast) + " " + std::to_string(c.buildTime));
        FastProduction = c.fast;
        BuildingUnit* s = Site({.buildTime = c.buildTime, .hp = 300}, at);
        at += 64;
        Run_Ticks(c.doneAfter - 1);
        EXPECT_EQ(s->IsBuilt(), 0);
        Run_Ticks(1);
        EXPECT_EQ(s->IsBuilt(), 1);
        EXPECT_EQ(s->hp, c.hp);
        EXPECT_FLOAT_EQ(s->buildProgress, 1.0f);
    }
}

TEST_F(ConstructionStep, ASaleBeforeThreeTenthsRefundsWholeAfterHalfNeverFood) {
    const struct {
        float progress;
        i32 ki, ore;
    } cases[] = {{0.29f, 101, 40}, {0.3f, 50, 20}, {0.9f, 50, 20}};
    // The limit itself belongs to the half refund: 0.3 already pays 50, which is 101 / 2 rounded
    // down.
    i32 at = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        Refunds.clear();
        BuildingUnit* s = Site({.buildTime = 20, .hp = 500, .ki = 101, .ore = 40, .food = 7}, at);
        at += 64;
        Run_Ticks(2);
        // Progress is overwritten after the first step, so the case need not wait for the real
        // build to get there.
        s->buildProgress = c.progress;
        s->CmdCancelWork();
        EXPECT_EQ(s->TestEffect(0x1000, 0), 0);
        // The cancel clears effect 0x1000 at once; ten more ticks let the task take its next step
        // and close the sale.
        Run_Ticks(10);
        ASSERT_EQ(Refunds.size(), 1u);
        EXPECT_EQ(Refunds[0], (std::array<i32, 4>{1, c.ki, c.ore, 0}));
        EXPECT_EQ(s->GetLifeState(), 1);
        EXPECT_EQ(s->IsBuilt(), 0);
        EXPECT_EQ(Task_Of(Unit::ConstructionJob, s), nullptr);
        for (K2Object* o : ConstructionList) EXPECT_NE(o, s);
    }
}

TEST_F(ConstructionStep, ADeadBuilderPausesItUnchangedUntilABuilderResumesIt) {
    Define_Row(1080, {});
    auto* worker = new BuildingUnit(1080);
    worker->AddRef(0, 0);
    worker->SetEffect(0x20000, 0);
    BuildingUnit* s = Site({.buildTime = 20, .hp = 500});
    s->SetBuilderIndex(worker->InstanceIndex());
    // Counted after the builder is set, so the drop by one below is the site letting go of its
    // worker.
    const i32 workerRefs = worker->GetRefCount();
    Run_Ticks(12);
    const i32 counter = s->constructionCounter, hp = s->hp, frame = s->frame;
    worker->lifeState = 1;
    // These ticks hold the step at tick 22, which finds the worker dead, drops it and sets the
    // pause effect 0x2000.
    Run_Ticks(10);
    EXPECT_EQ(s->builder, -1);
    EXPECT_EQ(worker->TestEffect(0x20000, 0), 0);
    EXPECT_EQ(worker->GetRefCount(), workerRefs - 1);
    EXPECT_EQ(s->TestEffect(0, 0x2000), 1);
    Run_Ticks(100);
    EXPECT_EQ(s->constructionCounter, counter);
    EXPECT_EQ(s->hp, hp);
    EXPECT_EQ(s->frame, frame);
    // The paused task stays on the ring, so clearing the effect is enough to go on from the kept
    // counter.
    EXPECT_NE(Task_Of(Unit::ConstructionJob, s), nullptr);
    s->ClearEffect(0, 0x2000);
    Run_Ticks(10);
    EXPECT_EQ(s->constructionCounter, counter - 10);
}

TEST_F(ConstructionStep, AFullLimitShowsItsMessageEveryStepWithoutProgress) {
    const struct {
        i32 answer;
        i32 message;
    } cases[] = {{0, 28011}, {-1, 28012}, {-2, 28013}};
    i32 at = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Static, because a lambda without captures cannot read an ordinary local.
        static i32 Answer;
        Answer = c.answer;
        Build_Hooks.checkUnitLimit = [](i32, i32) { return Answer; };
        Messages.clear();
        BuildingUnit* s = Site({.buildTime = 20, .hp = 500}, at);
        at += 64;
        Run_Ticks(32);
        // Steps at ticks 2, 12, 22 and 32 make four messages.
        EXPECT_EQ(Messages, (std::vector<i32>{c.message, c.message, c.message, c.message}));
        EXPECT_EQ(s->constructionCounter, 600);
        EXPECT_EQ(s->hp, 9);
        Build_Hooks.checkUnitLimit = nullptr;
        Run_Ticks(10);
        EXPECT_EQ(s->constructionCounter, 590);
        // A site left under construction would add its own messages to the next case's count.
        s->CmdCancelWork();
        Run_Ticks(10);
    }
}

}  // namespace
