// The idle behaviour: a standing unit takes a new order at its idle task's
// next look, idles on the spot with turns and short animations, keeps a
// flyer in its moving pose, loses the wounded mark once healed, ends with
// its unit and comes back whole from a saved game.
#include "units/idle/idle_task.h"

#include <vector>

#include "core/save/save_load_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/units/order_fixture.h"
#include "units/orders/move_orders.h"

namespace {

using order_test::OrderEnv;
using order_test::SOLDIER;
using order_test::TestUnit;

// A unit whose motion, movement and layer the test sets, and that counts
// the runs of its order dispatch.
class Idler : public TestUnit {
  public:
    Idler() : TestUnit(SOLDIER) {}
    using Unit::hp;
    UnitIdleTask* Idle() { return static_cast<UnitIdleTask*>(idleTask); }
    i32 Process() override {
        processTicks.push_back(GameTick);
        newOrder = 0;
        return 1;
    }
    i32 IsGroundUnit() override { return ground; }
    i32 GetLayer() override { return ground ? 0 : 1; }
    i32 IsMoving() override { return moving; }
    i32 SetAction(i32 a) override {
        actions.push_back(a);
        action = a;
        return 1;
    }
    i32 GetSubKind() override { return action; }
    i32 GetAnimationTicksLeft() override { return 7; }

    i32 ground = 1;
    i32 moving = 0;
    i32 action = 1;
    std::vector<i32> actions;
    std::vector<u32> processTicks;
};

class IdleTaskTest : public OrderEnv {
  protected:
    void SetUp() override {
        OrderEnv::SetUp();
        Move_Order_Hooks = {};
        ASSERT_EQ(Install_Idle_Task(), 1);
    }
    void TearDown() override {
        Move_Order_Hooks = {};
        OrderEnv::TearDown();
    }
};

TEST_F(IdleTaskTest, AWaitingStandOrderHandsANewOrderOnAtTheNextLook) {
    auto* u = new Idler;
    ASSERT_NE(u->Idle(), nullptr);
    EXPECT_EQ(u->Idle()->Owner(), u);
    const i32 refs = u->refCount;
    ASSERT_EQ(u->Idle()->Restart(), 1);
    EXPECT_EQ(u->refCount, refs + 1);
    EXPECT_EQ(u->Idle()->GetState(), IDLE_BUSY);
    // The stand order's flag goes to the idle object through the order hook.
    Move_Order_Hooks.setStandFlag(u, 1);
    u->newOrder = 1;
    Run_Ticks(2);
    EXPECT_EQ(u->processTicks, std::vector<u32>{2});
    // Without the watch a new order waits for the order code itself.
    Move_Order_Hooks.setStandFlag(u, 0);
    u->newOrder = 1;
    Run_Ticks(60);
    EXPECT_EQ(u->processTicks, std::vector<u32>{2});
}

TEST_F(IdleTaskTest, NextEvenTickMovesTheLookForward) {
    auto* u = new Idler;
    ASSERT_EQ(u->Idle()->Restart(), 1);
    for (u32 tick : {7u, 8u}) {
        GameTick = tick;
        EXPECT_EQ(u->Idle()->NextEvenTick(), tick % 2 ? tick + 1 : tick + 2) << tick;
    }
}

TEST_F(IdleTaskTest, AGroundUnitIdlesOnTheSpotWithTurnsAndShortAnimations) {
    auto* u = new Idler;
    u->SetPositionRaw(Pack_XY(100, 100), 0);
    ASSERT_EQ(u->Idle()->Restart(), 1);
    u->moving = 1;
    Run_Ticks(2);
    EXPECT_EQ(u->Idle()->GetState(), IDLE_BUSY);
    u->moving = 0;
    Run_Ticks(30);
    EXPECT_EQ(u->Idle()->GetState(), IDLE_IDLING);
    const float heading = u->GetHeading();
    Run_Ticks(2000);
    i16 at[3];
    u->GetPosition(at);
    EXPECT_EQ(at[0], 100);
    EXPECT_EQ(at[1], 100);
    bool walked = false, idled = false, stood = false;
    for (i32 a : u->actions) {
        walked |= a == 2;
        idled |= a == 11;
        stood |= a == 1;
    }
    EXPECT_TRUE(walked && idled && stood);
    EXPECT_NE(u->GetHeading(), heading) << "a walk on the spot turns the unit";
    u->moving = 1;
    Run_Ticks(60);
    EXPECT_EQ(u->Idle()->GetState(), IDLE_BUSY);
}

TEST_F(IdleTaskTest, AFlyerKeepsItsMovingPoseAndAHealedUnitLosesTheWoundedMark) {
    auto* flyer = new Idler;
    flyer->ground = 0;
    auto* wounded = new Idler;
    wounded->hp = 73;  // just above 60 percent of 120
    wounded->effects1 |= 0x200;
    ASSERT_EQ(flyer->Idle()->Restart(), 1);
    ASSERT_EQ(wounded->Idle()->Restart(), 1);
    Run_Ticks(2);
    EXPECT_EQ(flyer->Idle()->GetState(), IDLE_IDLING);
    EXPECT_EQ(flyer->actions, std::vector<i32>{2});
    EXPECT_EQ(wounded->effects1 & 0x200, 0u);
    Run_Ticks(200);
    EXPECT_EQ(flyer->actions, std::vector<i32>{2}) << "once, on becoming idle";
}

TEST_F(IdleTaskTest, TheTaskEndsWithItsUnitOrWhenStopped) {
    auto* dying = new Idler;
    auto* stopped = new Idler;
    const i32 refs = dying->refCount;
    ASSERT_EQ(dying->Idle()->Restart(), 1);
    ASSERT_EQ(stopped->Idle()->Restart(), 1);
    const i32 tasks = MajorScheduler->taskCount;
    dying->lifeState = 1;
    Run_Ticks(2);
    EXPECT_EQ(dying->Idle()->IsRunning(), 0);
    EXPECT_EQ(dying->refCount, refs);
    EXPECT_EQ(MajorScheduler->taskCount, tasks - 1);
    stopped->Idle()->Stop();
    EXPECT_EQ(stopped->Idle()->GetState(), IDLE_STOPPED);
    EXPECT_EQ(MajorScheduler->taskCount, tasks - 2);
    EXPECT_EQ(stopped->refCount, refs);
}

TEST_F(IdleTaskTest, ASavedIdleObjectComesBackWithItsTask) {
    TempDir dir(true);
    auto* u = new Idler;
    ASSERT_EQ(u->Idle()->Restart(), 1);
    Run_Ticks(40);
    u->Idle()->SetOrderWatch(1);
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("IDLE"), 1);
        ASSERT_EQ(u->Idle()->SL(&s), 1);
    }
    UnitIdleTask loaded;
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Load("IDLE"), 1);
        ASSERT_EQ(loaded.SL(&s), 1);
    }
    EXPECT_EQ(loaded.Owner(), u);
    EXPECT_EQ(loaded.GetState(), u->Idle()->GetState());
    EXPECT_EQ(loaded.GetPeriod(), u->Idle()->GetPeriod());
    EXPECT_EQ(loaded.IsRunning(), 0);
    // The saved position names the unit's idle task, not this copy's.
    EXPECT_EQ(loaded.RelinkTask(), 0);

    // A state outside 0..2 or an owner that is no unit fails the load.
    const std::string good = dir.read("IDLE.SAV");
    for (const auto& [at, value] :
         {std::pair{SAV_HEADER_SIZE, '\x07'}, std::pair{SAV_HEADER_SIZE + 18, '\x7f'}}) {
        std::string bad = good;
        bad[at] = value;
        dir.write("BAD.SAV", bad);
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Load("BAD"), 1);
        UnitIdleTask refused;
        EXPECT_EQ(refused.SL(&s), 0) << at;
    }
}

}  // namespace
