// Riding the demo's neutral horse: the rider turns to the horse's heading
// a turn step each 2 ticks, mounts and takes its seat; a horse that dies
// while the rider turns ends the link; getting off sets the rider down,
// plays the mounting motion backwards and ends in a stand order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/shell/shell_globals.h"
#include "core/tables/angles.h"
#include "tests/sim/task_battle.h"
#include "units/cargo/cargo.h"
#include "units/orders/order_codes.h"
#include "units/tasks/unit_tasks.h"

namespace {

using task_battle::Battle;
using task_battle::Fighter;
using task_battle::Find_Unit;
using task_battle::HORSE;
using task_battle::In_Battle;
using task_battle::Order;

constexpr float TURN_STEP = 8 * 0.02454369260546875f;  // the demo fighters' turn rate

// False both once the rider sits and once the link has been broken off, so the tests also look at
// IsRiding or the pending bits to tell the two ends apart.
bool Link_Runs(Unit* u) {
    return u->TestEffectLock(0, LINK_TASK) != 0;
}

// As text, two positions compare by value with ==, where the bare arrays would compare by address.
std::string Point(const i16* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// A fighter of team 0 whose current order names the horse, turned by the
// angle away from the horse's heading; the horse, null when there is none.
Unit* Rider_For(Battle& battle, Unit** horse, float away) {
    *horse = Find_Unit([](Unit* u) { return u->ID() == HORSE; });
    // Ends the process with status 5, so a caller can use the horse without testing it.
    if (!*horse) std::_Exit(5);
    Unit* rider = Fighter(0);
    Order(rider, ORDER_STAND, (*horse)->InstanceIndex());
    // StartLink takes the carrier from the rider's current order, so the order needs this tick to
    // become current first.
    battle.Run(1);
    // Set after the tick, so that nothing run in it can change the angle asked for.
    rider->SetHeading((*horse)->GetHeading() + away);
    return rider;
}

TEST(UnitRiding, ARiderWithinOneTurnStepSnapsMountsAndTakesItsSeat) {
    const std::string out = In_Battle([](Battle& battle) {
        Unit* horse = nullptr;
        // Half a step, about 0.098 radians, is less than one turn step, so the first step must
        // land on the horse's heading exactly; the test compares the two with ==.
        Unit* rider = Rider_For(battle, &horse, TURN_STEP / 2);
        const u32 start = GameTick;
        std::printf("start %d riding %d marked %d team %d, taking %d %d | ", rider->StartLink(),
                    rider->IsRiding(), horse->GetMark(), horse->GetTeam() == rider->GetTeam(),
                    rider->IsSelected(), horse->IsSelected());
        // Refused with 0, because the first link still runs.
        std::printf("second %d | ", rider->StartLink());
        battle.Run(2);
        std::printf("at %u heading %d mounting %d | ", GameTick - start,
                    rider->GetHeading() == horse->GetHeading(), rider->TestPendingEffect(256) != 0);
        while (Link_Runs(rider) && GameTick < start + 400) battle.Run(1);
        i16 seat[3];
        i16 at[3];
        // This is the seat on the horse; GetRidePoint, used when getting off, gives the place
        // where the rider is set down.
        horse->GetRidePoint2(seat);
        rider->GetPosition(at);
        std::printf("seated %d at seat %d, taking %d %d, pending %d", rider->IsRiding(),
                    Point(seat) == Point(at), rider->IsSelected(), horse->IsSelected(),
                    rider->TestPendingEffect(128 | 256));
    });
    // The horse, gone over to the rider's team, takes commands again at once.
    EXPECT_EQ(out,
              "start 1 riding 2 marked 1 team 1, taking 0 1 | second 0 | at 2 heading 1 mounting 1 "
              "| seated 1 at seat 1, taking 1 1, pending 0");
}

TEST(UnitRiding, AHorseDyingWhileTheRiderTurnsEndsTheLinkAtItsNextStep) {
    const std::string out = In_Battle([](Battle& battle) {
        Unit* horse = nullptr;
        // 3 radians are more than 15 turn steps, so the rider is still far from the horse's
        // heading when the horse dies.
        Unit* rider = Rider_For(battle, &horse, 3.0f);
        rider->StartLink();
        const float from = rider->GetHeading();
        battle.Run(4);
        // The difference is normalised because a heading can wrap round, and its sign is dropped
        // because the rider may turn either way.
        const float turned =
            std::fabs(static_cast<float>(Normalize_Angle(rider->GetHeading() - from)));
        std::printf("turned %d steps, ", static_cast<int>(std::lround(turned / TURN_STEP)));
        horse->ChangeHP(-100000);
        // Two ticks hold exactly one turn step, the one at which the link must notice the death.
        battle.Run(2);
        std::printf("link %d pending %d taking %d", Link_Runs(rider),
                    rider->TestPendingEffect(128 | 256), rider->IsSelected());
    });
    EXPECT_EQ(out, "turned 2 steps, link 0 pending 0 taking 1");
}

TEST(UnitRiding, GettingOffPlaysTheMotionBackwardsThenStands) {
    const std::string out = In_Battle([](Battle& battle) {
        Unit* horse = nullptr;
        Unit* rider = Rider_For(battle, &horse, 0.0f);
        // Read before the link starts, since the horse then goes over to the rider's team; getting
        // off must give this team back.
        const i32 horseTeam = horse->GetTeam();
        rider->StartLink();
        while (Link_Runs(rider) && GameTick < 400) battle.Run(1);
        i16 point[3];
        horse->GetRidePoint(point);
        // The horse's seat lets the rider get off, as a dismount order does.
        std::printf("off %d: ", static_cast<Cargo*>(horse->GetCargo())->UnloadAll());
        i16 at[3];
        rider->GetPosition(at);
        std::printf(
            "backwards %d, riding %d carrier %d, at ride point %d, marked %d, horse team %d, "
            "taking %d %d | ",
            rider->GetFrame() == rider->GetFrameCount(), rider->IsRiding(),
            rider->GetCarrierIndex(), Point(point) == Point(at), horse->GetMark(),
            horse->GetTeam() == horseTeam, rider->IsSelected(), horse->IsSelected());
        // The rider has no carrier any more, so a second call returns 0.
        std::printf("second %d | ", rider->GetOff());
        const u32 start = GameTick;
        while (rider->TestEffectLock(0, GET_OFF_TASK) && GameTick < start + 400) battle.Run(1);
        // Leaves time after the motion's end for the closing order to become the current one.
        battle.Run(30);
        Cmd order{};
        rider->GetOrder(&order);
        std::printf("order %d taking %d pending %d", order.code, rider->IsSelected(),
                    rider->TestPendingEffect(512));
    });
    // The motion starts at its last frame because it plays backwards, and the rider takes commands
    // again only after it, while the horse does at once.
    EXPECT_EQ(out,
              "off 1: backwards 1, riding 0 carrier -1, at ride point 1, marked 0, horse team 1, "
              "taking 0 1 | second 0 | order 6000 taking 1 pending 0");
}

TEST(UnitRiding, GettingOffWithoutACarrierIsRefusedAndTakesNothing) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(2);
        Unit* u = Fighter(0);
        // A running task holds a reference to its unit, so a refusal must leave both the reference
        // count and the task count as they were.
        const i32 refs = u->GetRefCount();
        const i32 tasks = MajorScheduler->taskCount;
        std::printf("%d %d %d", u->GetOff(), u->GetRefCount() - refs,
                    MajorScheduler->taskCount - tasks);
        // Shows that nothing begins late either: the references stay level and the get-off's
        // pending bit stays clear.
        battle.Run(10);
        std::printf(" %d %d", u->GetRefCount() - refs, u->TestPendingEffect(512));
    });
    EXPECT_EQ(out, "0 0 0 0 0");
}

TEST(UnitRiding, ALinkToAnIndexNamingNoUnitIsRefused) {
    const std::string out = In_Battle([](Battle& battle) {
        Unit* rider = Fighter(0);
        // The last index does name a live unit, but it is the rider itself, which cannot be its
        // own carrier.
        for (i32 index : {-1, 0x7FFF, rider->InstanceIndex()}) {
            Order(rider, ORDER_STAND, index);
            battle.Run(1);
            // Counted anew in each round after the order's tick, so only a task added by StartLink
            // could show.
            const i32 tasks = MajorScheduler->taskCount;
            std::printf("%d %d %d %d|", rider->StartLink(), rider->IsRiding(),
                        rider->GetCarrierIndex(), MajorScheduler->taskCount - tasks);
        }
    });
    // Each group reads: link refused, not riding, carrier still -1, no task added.
    EXPECT_EQ(out, "0 0 -1 0|0 0 -1 0|0 0 -1 0|");
}

}  // namespace
