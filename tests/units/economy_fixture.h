// Units that work for their orders on the real task ring, and team 1's
// purse of ki, ore and food that the placing hooks pay from and the build
// hooks refund into.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/units/place_fixture.h"
#include "units/build/build_hooks.h"
#include "units/orders/order_jobs.h"

namespace place_test {

// Work with no progress to show and nothing to save; each test's stand-in
// says how it starts, the state it reports and the target it holds.
class StandInOrderWork : public WorkOrder {
  public:
    float GetProgress() override { return 0; }
    float GetTotal() override { return 0; }
    i32 GetThirdValue() override { return 0; }
    i32 Remaining() override { return 0; }
    i32 SL(SaveLoadManager*) override { return 1; }
};

// The order jobs and their start task on the ring, with no build hooks
// left over from another test.
class OrdersEnv : public PlaceEnv {
  protected:
    void SetUp() override {
        PlaceEnv::SetUp();
        ASSERT_EQ(Register_Order_Jobs(), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        Build_Hooks = {};
    }
    void TearDown() override {
        Build_Hooks = {};
        PlaceEnv::TearDown();
    }
};

// A full purse at the start of each test; every payment's ki is noted.
class EconomyEnv : public OrdersEnv {
  protected:
    void SetUp() override {
        OrdersEnv::SetUp();
        Purse = {1000, 1000, 1000};
        Paid.clear();
        Unit_Place_Hooks.hasResources = [](i32, i32 ki, i32 ore, i32 food) {
            return static_cast<i32>(Purse[0] >= ki && Purse[1] >= ore && Purse[2] >= food);
        };
        Unit_Place_Hooks.spendResources = [](i32, i32 ki, i32 ore, i32 food) {
            Purse[0] -= ki;
            Purse[1] -= ore;
            Purse[2] -= food;
            Paid.push_back(ki);
        };
        Build_Hooks.addResources = [](i32, i32 ki, i32 ore, i32 food) {
            Purse[0] += ki;
            Purse[1] += ore;
            Purse[2] += food;
        };
    }

    static inline std::array<i32, 3> Purse;
    static inline std::vector<i32> Paid;
};

}  // namespace place_test
