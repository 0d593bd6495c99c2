// A computer team of tribe 0 for the planner tests: its build orders come
// from a scripted library function, it has one base, and units stand in
// the base that report queues, production, changes of kind and research.
#pragma once

#include <vector>

#include "ai/buildai/build_ai.h"
#include "ai/buildai/mfg_list.h"
#include "ai/buildorder/build_order.h"
#include "ai/team/hero_in_production.h"
#include "core/shell/shell_globals.h"
#include "tests/ai/container_fixture.h"
#include "tests/support/fatal_stop.h"
#include "units/unit/unit_parts.h"

namespace build_ai_test {

using team_test::Slot;
using team_test::Soldier;

// The orders the library hands out, one per request, the last repeated.
inline std::vector<std::vector<BuildOrderStep>> Orders;
inline i32 Requests = 0;

inline const GmAIBuildOrder* Scripted_Order(i32, i32*, i32, i32) {
    static std::vector<u8> bytes;
    static GmAIBuildOrder order;
    const auto& steps = Orders[std::min<size_t>(static_cast<size_t>(Requests), Orders.size() - 1)];
    ++Requests;
    bytes.assign(steps.size() * BUILD_ORDER_STEP_SIZE, 0);
    for (size_t i = 0; i < steps.size(); ++i)
        BuildOrderStep_Write(bytes.data() + i * BUILD_ORDER_STEP_SIZE, steps[i]);
    order = {static_cast<i32>(steps.size()), bytes.data()};
    return &order;
}

// A queue whose current product and remaining time the test sets.
class Queue final : public Producer {
  public:
    i32 CountQueued(i32) override { return 0; }
    i32 CancelProduce(i32) override { return 0; }
    i32 RemainingTime() override { return remaining; }
    i32 QueuedCost(i32*, i32*, i32*) override { return 0; }
    i32 Make(i32) override { return 0; }
    i32 CurrentId() override { return current; }
    i32 StepRemaining() override { return remaining; }
    i32 StepTotal() override { return remaining; }
    void StopTask() override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 ResolveTask() override { return 1; }
    i32 current = 0;
    i32 remaining = 0;
};

// A unit with its queue, change of kind and research.
class Worker final : public Soldier {
  public:
    using Soldier::Soldier;
    void* GetProducer() override { return hasQueue ? &queue : nullptr; }
    i32 ProducerRemainingTime() override { return hasQueue ? queue.remaining : 0; }
    i32 MutateRemaining() override { return mutateLeft; }
    i32 ResearchRemaining() override { return researchLeft; }
    i32 GetResource1() override { return ore; }
    i32 GetResource2() override { return ki; }
    Queue queue;
    bool hasQueue = false;
    i32 mutateLeft = 0;
    i32 researchLeft = 0;
    i32 ki = 0;
    i32 ore = 0;
};

class PlannerEnv : public team_test::TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Teams({Slot(0, 1)});
        team = Team_At(0);
        base = new Base(true);
        ASSERT_EQ(team->AddChild(base), 1);
        team->bases[0] = base;
        team->baseCount = 1;
        team->plannerEnabled = 1;
        saved = Build_Order_Library;
        Build_Order_Library.tribes[0] = Scripted_Order;
        Orders = {{}};
        Requests = 0;
        HeroInProduction_Reset();
        GameTick = 1000;
    }
    void TearDown() override {
        Build_Order_Library = saved;
        GameTick = 0;
        TeamEnv::TearDown();
    }

  public:
    Worker* Unit(u16 kind, i32 teamIndex = 0) {
        auto* u = new Worker(teamIndex, kind, 0);
        if (teamIndex == 0) base->mainGroup->AddUnit(u);
        return u;
    }
    // The steps as the team holds them, its order index at 0.
    void Hold(const std::vector<BuildOrderStep>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) BuildOrderStep_Write(team->steps[i], steps[i]);
        team->stepCount = team->stepTotal = static_cast<i32>(steps.size());
        team->stepIndex = 0;
    }
    // The items the step at index hands on, and the steps it consumes.
    std::vector<BuildOrderStep> Items_At(i32 index, i32* used) {
        BuildOrderStep items[MAX_CON_PRODUCE];
        i32 n = -1;
        *used = BuildAI_StepItems(team, team->steps[0], index, items, &n);
        return {items, items + n};
    }

    TeamRecord* team = nullptr;
    Base* base = nullptr;
    BuildOrderLibrary saved{};
};

inline BuildOrderStep Item(u32 id, i16 value = 1, u32 flags = 0) {
    return {id, value, flags};
}
inline std::vector<u32> Ids(const std::vector<BuildOrderStep>& items) {
    std::vector<u32> out;
    for (const BuildOrderStep& s : items) out.push_back(s.code);
    return out;
}

}  // namespace build_ai_test
