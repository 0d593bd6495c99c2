// A small battle for the order and save tests: the heap, the instance table,
// the scheduler with its start task and the order jobs, stand-in definitions
// (without motion files) and a unit whose record and interface answers the
// tests can reach.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/support/fatal_stop.h"
#include "units/orders/order_handlers.h"
#include "units/orders/order_jobs.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace order_test {

using test_support::Fatal;
using test_support::Fatal_Of;

// A definition with costs and no motion file.
class StandInDef : public ObjectDef {
  public:
    explicit StandInDef(i32 id) : id(id) {}
    i32 GetID() const override { return id; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return name; }
    i32 GetMaxHP() const override { return 120; }
    i32 GetMaxMP() const override { return 30; }
    i32 GetKiCost() const override { return 10; }
    i32 GetOreCost() const override { return 20; }
    i32 GetFoodCost() const override { return 3; }
    i32 id;
    const char* name = "NULL";  // no motion file
};

// The kinds the tests build.
constexpr u16 SOLDIER = 1001;
constexpr u16 CARRIER = 1052;
constexpr u16 KIND_1105 = 1105;
constexpr u16 BARRACKS = 1501;
constexpr u16 TOWER = 1515;

// A unit with its record in reach; its watch and activities are recorded.
class TestUnit : public Unit {
  public:
    explicit TestUnit(u16 id, u8 teamNumber = 1) : Unit(id) { team = teamNumber; }
    // An empty unit to load into; detached, it leaves the table alone when it goes.
    TestUnit() = default;
    ~TestUnit() override {
        if (detached) instanceIndex = -1;
    }
    using Unit::cargo;
    using Unit::carrierIndex;
    using Unit::currentOrder;
    using Unit::damageStage;
    using Unit::effects1;
    using Unit::fetchTask;
    using Unit::heroItems;
    using Unit::holdCount;
    using Unit::idleTask;
    using Unit::inMap;
    using Unit::instanceIndex;
    using Unit::lifeState;
    using Unit::motionState;
    using Unit::newOrder;
    using Unit::orderPhase;
    using Unit::pendingEffects;
    using Unit::queue;
    using Unit::queuedCount;
    using Unit::refCount;
    using Unit::target1;
    using Unit::target2;
    using Unit::team;

    i32 StartWatch() override {
        log.emplace_back("StartWatch");
        return 1;
    }
    i32 StopWatch() override {
        log.emplace_back("StopWatch");
        return 1;
    }
    i32 IsWatchRegistered() override { return watchRegistered; }
    std::vector<i32> Codes() const {
        std::vector<i32> codes;
        for (i32 i = 0; i < queuedCount; ++i) codes.push_back(queue[i].code);
        return codes;
    }

    std::vector<std::string> log;
    i32 watchRegistered = 0;
    bool detached = false;
};

// A cargo hold whose first passenger the test chooses.
class StandInCargo : public Cargo {
  public:
    K2Object* GetFirstPassenger() override { return passenger; }
    i32 Unload(i32) override { return 1; }
    i32 DoSL(SaveLoadManager*) override { return 1; }
    i32 AfterLoad() override { return 1; }
    void StopTask() override {}
    K2Object* passenger = nullptr;
};

// An idle task in a chosen state that counts its wake-ups.
class StandInIdle : public IdleTask {
  public:
    i32 IsRunning() override { return 1; }
    i32 Restart() override { return 1; }
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 RelinkTask() override { return 1; }
    void Stop() override {}
    i32 GetState() override { return state; }
    u32 NextEvenTick() override { return ++wakes; }
    i32 state = 2;
    u32 wakes = 0;
};

class OrderEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(16 << 20, 32 << 20, 4000), 0u);
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(4000), 1);
        ASSERT_EQ(Register_Order_Jobs(), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        GameTick = 0;
        System_Error_Msg_Hook = [](i32 c) { throw Fatal{c}; };
        Clear_Definitions();
        for (StandInDef& d : defs) Register_Definition(d.id, &d);
        Unit_Hooks = {};
        Clear_Order_Handlers();
    }
    void TearDown() override {
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (!o) continue;
            InstTbl[i] = InstTblMirror[i] = nullptr;
            delete o;
        }
        Clear_Order_Handlers();
        Unit_Hooks = {};
        Clear_Definitions();
        System_Error_Msg_Hook = nullptr;
        Scheduler_Shutdown();
        Free_Inst_Table();
        End_Mem();
    }
    // Runs the scheduler for n ticks, from the next one on.
    void Run_Ticks(i32 n) {
        for (i32 i = 0; i < n; ++i) {
            ++GameTick;
            ProcessAllTasks();
        }
    }
    static Cmd Order(i32 code, const K2Object* actor, i32 param1 = 0, i32 param2 = 0) {
        Cmd c{};
        c.delivery = CMD_APPEND;
        c.code = code;
        c.team = 1;
        c.unit = const_cast<K2Object*>(actor)->InstanceIndex();
        c.param1 = param1;
        c.param2 = param2;
        return c;
    }

    StandInDef defs[5] = {StandInDef(SOLDIER), StandInDef(CARRIER), StandInDef(KIND_1105),
                          StandInDef(BARRACKS), StandInDef(TOWER)};
};

}  // namespace order_test
