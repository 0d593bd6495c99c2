// Timed status effects on units of the hit fixture: the effect jobs
// registered, the scheduler's start task in place, kinds that refuse the
// hostile effects, a kind that grows twice as large, and a shadow that
// records its scale and place.
#pragma once

#include <string>

#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "tests/units/hit_fixture.h"
#include "units/orders/order_handlers.h"
#include "units/status/status_effect.h"

namespace status_test {

using hit_test::Calls;
using hit_test::FOOT;
using hit_test::TOWER;

constexpr u16 IMMUNE_1120 = 1120;
constexpr u16 IMMUNE_1117 = 1117;
constexpr u16 TALL = 1030;  // definition flags exactly 32: a giant grows x2
constexpr u16 AIR = hit_test::FLYER;

class ShadowStandIn : public K2Object {
  public:
    i32 SetScale(float x, float y) override {
        sx = x;
        sy = y;
        return 1;
    }
    float GetScaleX() override { return sx; }
    float GetScaleY() override { return sy; }
    i32 SetPosition(u32 xy, i32 z) override {
        at = std::to_string(Packed_X(xy)) + "," + std::to_string(Packed_Y(xy)) + "," +
             std::to_string(z);
        return 1;
    }
    float sx = 1.0f;
    float sy = 0.5f;
    std::string at;
};

class StatusUnit : public hit_test::HitUnit {
  public:
    using HitUnit::HitUnit;
    using Unit::attachedObject;
    using Unit::currentOrder;
    using Unit::effectTasks1;
    using Unit::effectTasks2;
    using Unit::newOrder;
    using Unit::orderPhase;
    using Unit::refCount;
    using Unit::scaleX;
    using Unit::scaleY;
    using Unit::shadow;
    using Unit::speedMultiplier;
    using Unit::statModifier;
};

class StatusEnv : public hit_test::HitEnv {
  protected:
    void SetUp() override {
        HitEnv::SetUp();
        ASSERT_EQ(Register_Status_Jobs(), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        Clear_Order_Handlers();
        for (auto [kind, flags] : {std::pair{IMMUNE_1120, 1}, {IMMUNE_1117, 1}, {TALL, 32}}) {
            const DefRow row =
                Unit_Row(kind, "U").i32_at(13, 2).i32_at(49, 100).i32_at(53, 50).i32_at(153, flags);
            ASSERT_EQ(Create_Definition(kind, row.str().data(), UNIT_ROW_SIZE), 1);
        }
    }
    void TearDown() override {
        Clear_Order_Handlers();
        HitEnv::TearDown();
    }

    // A unit of the kind on team 0, commandable.
    static StatusUnit* Unit_Of(u16 kind = FOOT) {
        auto* u = new StatusUnit(kind);
        u->SetTeamIndex(0);
        u->Select();
        return u;
    }
    static void Run_Ticks(u32 n) {
        for (u32 i = 0; i < n; ++i) {
            ++GameTick;
            ProcessAllTasks();
        }
    }
    static void Run_To(u32 tick) {
        while (GameTick < tick) Run_Ticks(1);
    }
    // The task of a job whose argument is the unit; null when none runs.
    static Task* Task_Of(Unit* u, i32 job) {
        Task* t = MajorScheduler->head;
        for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next)
            if (t->firstArg == static_cast<K2Object*>(u) && Job_Id_Of(t->job) == job) return t;
        return nullptr;
    }
};

}  // namespace status_test
