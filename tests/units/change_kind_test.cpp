// The change of kind on real units: into its own kind, interrupted with
// its refund and limit counts, the hit points scaled into the new kind, and
// the mover that kind 1555 does without. The Mutate work is a stand-in
// that starts when asked and holds its target.
#include <gtest/gtest.h>

#include <array>

#include "tests/units/economy_fixture.h"
#include "units/build/build_orders.h"

using namespace place_test;

namespace {

class StandInMutate : public StandInOrderWork {
  public:
    i32 Start(i32) override { return 1; }
    void SetTargetId(i32 id) override { target = id; }
    i32 GetState() override { return 2; }
    i32 TargetId() override { return target; }
    i32 target = 0;
};

class ChangingUnit : public PlaceUnit {
  public:
    using PlaceUnit::PlaceUnit;
    using Unit::currentOrder;
    using Unit::mp;
    using Unit::newOrder;
    using Unit::orderPhase;
};

constexpr i32 RECRUIT = 1001;
constexpr i32 VETERAN = 1002;
constexpr i32 FREE_FORM = 1024;

class ChangeKind : public EconomyEnv {
  protected:
    void SetUp() override {
        EconomyEnv::SetUp();
        ASSERT_EQ(Register_Build_Orders(), 1);
        Limits.clear();
        Build_Hooks.addLimitCount = [](i32, i32 kind, i32 delta) {
            Limits.push_back({kind, delta});
        };
        Unit_Hooks.newWorkOrder = [](WorkSlot, Unit*) -> WorkOrder* { return new StandInMutate; };
        Define_Row(RECRUIT, {.hp = 60, .ki = 10});
        Define_Row(VETERAN, {.hp = 100, .ki = 30, .ore = 20, .food = 1});
        Define_Row(FREE_FORM, {.hp = 100, .ki = 30});
    }
    static ChangingUnit* Unit_Of(i32 kind) {
        auto* u = new ChangingUnit(static_cast<u16>(kind));
        u->team = 1;
        u->AddRef(0, 0);
        return u;
    }
    static void Order_Change(ChangingUnit* u, i32 target) {
        u->currentOrder = Cmd{};
        u->currentOrder.code = 5000;
        u->currentOrder.team = 1;
        u->currentOrder.param1 = target;
        u->orderPhase = 1;
        u->newOrder = 0;
        u->cmdChange();
    }
    static inline std::vector<std::pair<i32, i32>> Limits;
};

TEST_F(ChangeKind, IntoItsOwnKindItEndsAtOnceAndFree) {
    ChangingUnit* u = Unit_Of(RECRUIT);
    Order_Change(u, RECRUIT);
    EXPECT_EQ(u->orderPhase, 0);
    EXPECT_EQ(Purse, (std::array<i32, 3>{1000, 1000, 1000}));
    EXPECT_EQ(u->TestEffect(0x800, 0), 0);
}

TEST_F(ChangeKind, AnInterruptedChangeRefundsUnlessFreeAndGivesTheLimitsBack) {
    for (i32 target : {VETERAN, FREE_FORM}) {
        SCOPED_TRACE(target);
        Purse = {1000, 1000, 1000};
        Limits.clear();
        ChangingUnit* u = Unit_Of(RECRUIT);
        Order_Change(u, target);
        EXPECT_EQ(u->orderPhase, 2);
        EXPECT_EQ(u->TestEffect(0x800, 0), 1);
        if (target == VETERAN)
            EXPECT_EQ(Purse, (std::array<i32, 3>{970, 980, 999}));
        else
            EXPECT_EQ(Purse, (std::array<i32, 3>{1000, 1000, 1000}));
        u->newOrder = 1;
        u->cmdChange();
        EXPECT_EQ(Purse, (std::array<i32, 3>{1000, 1000, 1000}));
        EXPECT_EQ(u->TestEffect(0x800, 0), 0);
        EXPECT_EQ(u->ID(), RECRUIT);
        // Each move of the counts is undone by its opposite.
        i32 own = 0, other = 0;
        for (auto [kind, delta] : Limits) (kind == RECRUIT ? own : other) += delta;
        EXPECT_EQ(own, 0);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(Limits.size(), 4u);
    }
}

TEST_F(ChangeKind, HitPointsAreScaledIntoTheNewMaximumAndNeverToZero) {
    const struct {
        i16 hp;
        i32 expected;
    } cases[] = {{30, 50}, {1, 1}, {60, 100}};
    for (const auto& c : cases) {
        ChangingUnit* u = Unit_Of(RECRUIT);
        u->hp = c.hp;
        ASSERT_EQ(u->ChangeElements(VETERAN), 1);
        EXPECT_EQ(u->hp, c.expected) << c.hp;
        EXPECT_EQ(u->GetDefinition()->GetID(), VETERAN);
    }
}

TEST_F(ChangeKind, TheMobileCentreLosesItsMoverAsACommandCenter) {
    Unit_Hooks.createMovement = [](i32) -> Movement* { return new Movement; };
    Define_Row(1127, {.hp = 300});
    Define_Row(1555, {.hp = 1500});
    ChangingUnit* mcc = Unit_Of(1127);
    ASSERT_NE(mcc->GetMover(), nullptr);
    ASSERT_EQ(mcc->ChangeElements(1555), 1);
    EXPECT_EQ(mcc->GetMover(), nullptr);
    ChangingUnit* walker = Unit_Of(RECRUIT);
    ASSERT_EQ(walker->ChangeElements(VETERAN), 1);
    EXPECT_NE(walker->GetMover(), nullptr) << "a mover of the new kind";
}

}  // namespace
