// How a ground journey ends or goes on: the effects and states that stop
// it, a boarding unit waiting for its carrier's ride point, the task kept
// alive after arrival, and a followed object's new place.
#include <cstdlib>

#include "tests/units/move_fixture.h"

using namespace move_test;

namespace {

class MoveLandJourney : public MoveEnv {
  protected:
    void SetUp() override {
        MoveEnv::SetUp();
        Draw(Open_Field(48, 32));
    }
};

TEST_F(MoveLandJourney, HoldingEffectsStopTheUnitWhereItStands) {
    const struct {
        u32 effects1;
        u32 effects2;
        u8 motionFlag;
        bool riding;
        bool stands;
    } cases[] = {{0x40, 0, 0, false, true},   {0x800000, 0, 0, false, true},
                 {0x20, 0, 0, false, true},   {0, 0x80, 0, false, true},
                 {0, 0x1000, 0, false, true}, {0, 0, 1, false, true},
                 {0, 0, 0, true, false}};
    for (const auto& c : cases) {
        auto* w = new Walker(GROUND_KIND, Cell_Centre(4), Cell_Centre(4));
        ASSERT_EQ(Move(w, Cell_Centre(30), Cell_Centre(4)), 1);
        for (i32 i = 0; i < 5; ++i) Tick();
        const i32 at = w->X();
        w->effects1 = c.effects1;
        w->effects2 = c.effects2;
        w->motionState.motionFlag = c.motionFlag;
        w->SetRiding(c.riding ? 1 : 0);
        w->actions.clear();
        EXPECT_GE(Run_Until_Idle(w, 3), 1);
        EXPECT_EQ(w->Mover()->GetTask(), nullptr);
        EXPECT_EQ(w->X(), at);
        EXPECT_EQ(w->processTicks.size(), 1u);
        EXPECT_EQ(!w->actions.empty() && w->actions.back() == 1, c.stands)
            << c.effects1 << " " << c.effects2;
        EXPECT_EQ(w->holdCount, 0);
        delete w;
    }
}

// A ride point the unit cannot reach (here past the map's edge) is not
// enough: the unit stays in its task, looking every 2 ticks, until the ride
// point is under it.
TEST_F(MoveLandJourney, ABoardingUnitWaitsUntilTheRidePointIsUnderIt) {
    auto* carrier = new Walker(GROUND_KIND, Cell_Centre(44), Cell_Centre(10));
    carrier->rideOffsetX = 80;
    auto* w = new Walker(GROUND_KIND, Cell_Centre(4), Cell_Centre(10));
    w->Mover()->SetUseRidePoint(1);
    w->Mover()->SetTargetNoBlock(1);
    ASSERT_EQ(w->Mover()->MoveToObject(carrier, 30, 3), 1);
    i32 t = 0;
    for (; t < 400 && w->Mover()->GetPeriod() != 2; ++t) Tick();
    ASSERT_EQ(w->Mover()->GetPeriod(), 2);
    EXPECT_EQ(w->Mover()->GetTask()->due, GameTick + 2);
    const i32 placements = w->placements;
    for (i32 i = 0; i < 10; ++i) Tick();
    EXPECT_NE(w->Mover()->GetTask(), nullptr);
    EXPECT_EQ(w->placements, placements);
    carrier->rideOffsetX = w->X() - carrier->X();
    Tick();
    Tick();
    EXPECT_EQ(w->Mover()->GetTask(), nullptr);
    EXPECT_EQ(carrier->GetRefCount(), 1);
    EXPECT_EQ(carrier->GetNoBlock(), 0);
}

TEST_F(MoveLandJourney, HoldAtEndKeepsTheTaskUntilTheCallerStopsIt) {
    auto* w = new Walker(GROUND_KIND, Cell_Centre(4), Cell_Centre(4));
    ASSERT_EQ(Move(w, Cell_Centre(10), Cell_Centre(4)), 1);
    w->Mover()->SetHoldAtEnd();
    for (i32 i = 0; i < 200; ++i) Tick();
    EXPECT_EQ(w->X(), Cell_Centre(10));
    ASSERT_NE(w->Mover()->GetTask(), nullptr);
    EXPECT_EQ(w->Mover()->GetPeriod(), 30);
    EXPECT_TRUE(w->processTicks.empty());
    w->Mover()->Stop();
    EXPECT_EQ(w->Mover()->GetTask(), nullptr);
    EXPECT_EQ(w->holdCount, 0);
    EXPECT_EQ(Path_Map->At(10, 4)->object, w);
}

// The goal is looked at again every 30 ticks; a followed object that has
// gone further than the range becomes the new destination.
TEST_F(MoveLandJourney, AFollowedObjectsNewPlaceBecomesTheDestination) {
    auto* target = new Walker(GROUND_KIND, Cell_Centre(20), Cell_Centre(8));
    auto* w = new Walker(GROUND_KIND, Cell_Centre(4), Cell_Centre(8));
    auto* land = new OpenLand;
    w->Use_Mover(land);
    ASSERT_EQ(w->Mover()->MoveToObject(target, 20, 0), 1);
    for (i32 i = 0; i < 5; ++i) Tick();
    target->SetPosition(Pack_XY(Cell_Centre(36), Cell_Centre(20)), 0);
    for (i32 i = 0; i < 31; ++i) Tick();
    // The destination is where the route reaches the target's cell.
    EXPECT_LE(std::abs(land->destX - Cell_Centre(36)), 16);
    EXPECT_LE(std::abs(land->destY - Cell_Centre(20)), 16);
    ASSERT_GT(Run_Until_Idle(w, 600), 0);
    const i32 dx = w->X() - Cell_Centre(36);
    const i32 dy = w->Y() - Cell_Centre(20);
    EXPECT_LE(dx * dx + dy * dy, 40 * 40);
}

}  // namespace
