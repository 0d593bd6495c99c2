// The projectile paths: the thrown arc, a start shorter than half a step,
// the homing turn, the chase that gives up, brakes and loops, and their
// saved blocks.
#include <vector>

#include "core/tables/angles.h"
#include "tests/units/flight_fixture.h"

using namespace flight_test;

namespace {

constexpr i32 SHOT_KIND = 1132;

class MoveProjectile : public FlightEnv {
  protected:
    void SetUp() override {
        FlightEnv::SetUp();
        // Speed 150: 10 pixels a step, one step every 2 ticks.
        Define_Flyer(SHOT_KIND, 150, 0, 0, 0, 0, 0);
    }
    static Flyer* New_Shot(i32 kind, i32 px, i32 py) {
        auto* f = new Flyer(SHOT_KIND, px, py);
        f->Use_Mover(Create_Movement(kind));
        return f;
    }
    // Positions after each step until the journey ends.
    static std::vector<std::pair<i32, i32>> Track(Flyer* f, i32 limit) {
        std::vector<std::pair<i32, i32>> at;
        for (i32 t = 0; t < limit && f->Mover()->GetTask(); ++t) {
            const i32 before = f->placements;
            Tick();
            if (f->placements != before) at.emplace_back(f->X(), f->Y());
        }
        return at;
    }
};

TEST_F(MoveProjectile, AParabolaOfTwelveStepsRisesSixtyAndLandsOnTheGoal) {
    Flyer* f = New_Shot(5, 100, 400);
    ASSERT_EQ(Move(f, 220, 400), 1);
    ASSERT_EQ(f->Mover()->GetStepsLeft(), 12);
    const auto at = Track(f, 100);
    ASSERT_EQ(at.size(), 12u);
    // (x, height above the line) of each step: -2k(n + 1 - k), n = 10.
    for (std::size_t k = 0; k < at.size(); ++k) {
        EXPECT_EQ(at[k].first, 100 + 10 * static_cast<i32>(k + 1)) << k;
        EXPECT_EQ(at[k].second, 400 - 2 * static_cast<i32>(k) * (11 - static_cast<i32>(k))) << k;
    }
    EXPECT_EQ(at[5].second, 340);
    EXPECT_EQ(at[6].second, 340);
    EXPECT_EQ(at.back(), std::make_pair(220, 400));
    EXPECT_EQ(f->Mover()->GetTask(), nullptr);
    EXPECT_EQ(f->holdCount, 0);
}

TEST_F(MoveProjectile, AStartShorterThanHalfAStepEndsUnmoved) {
    for (i32 kind : {5, 6, 7}) {
        Flyer* f = New_Shot(kind, 100, 400);
        ASSERT_EQ(Move(f, 104, 400), 1) << kind;
        EXPECT_EQ(f->Mover()->GetStepsLeft(), 0);
        EXPECT_EQ(Track(f, 10).size(), 0u) << kind;
        EXPECT_EQ(f->Mover()->GetTask(), nullptr) << kind;
        EXPECT_EQ(f->X(), 100);
        EXPECT_EQ(f->Y(), 400);
        delete f;
    }
}

TEST_F(MoveProjectile, ProjectilesThatCannotMoveRefuseTheJourney) {
    Define_Flyer(SHOT_KIND, 0, 0, 0, 0, 0, 0);
    for (i32 kind : {5, 6, 7}) {
        Flyer* f = New_Shot(kind, 100, 400);
        EXPECT_EQ(Move(f, 300, 400), 0) << kind;
        EXPECT_EQ(f->Mover()->GetTask(), nullptr) << kind;
        EXPECT_EQ(f->holdCount, 0) << kind;
        delete f;
    }
}

TEST_F(MoveProjectile, AWobblingShotEndsAtItsGoalWithinTheWobble) {
    Flyer* f = New_Shot(6, 100, 400);
    ASSERT_EQ(Move(f, 300, 400), 1);
    const auto at = Track(f, 100);
    ASSERT_EQ(at.size(), 20u);
    bool wobbled = false;
    for (const auto& p : at) wobbled = wobbled || p.second != 400;
    EXPECT_TRUE(wobbled);
    EXPECT_EQ(at.back().first, 300);
    EXPECT_LE(std::abs(at.back().second - 400), 9);
}

// Launched facing away from its goal, each step turns a third of the turn
// that remains, along the shorter side, and the last step lands on it.
TEST_F(MoveProjectile, AHomingShotTurnsAThirdOfTheRemainingTurnEachStep) {
    Flyer* f = New_Shot(7, 100, 400);
    f->SetHeading(FLIGHT_PI / 2.0f);  // flying west, the goal east
    ASSERT_EQ(Move(f, 400, 430), 1);
    i32 steps = 0;
    while (f->Mover()->GetTask() && steps < 100) {
        const float facing = std::atan2(430.0f - f->Y(), 400.0f - f->X()) - FLIGHT_PI / 2.0f;
        const float remaining = Wrap_Signed(facing - f->GetHeading());
        const float before = f->GetHeading();
        const i32 left = f->Mover()->GetStepsLeft();
        const i32 placements = f->placements;
        Tick();
        if (f->placements == placements) continue;
        ++steps;
        // The test sees the rounded position; the shot turns from its exact one.
        if (left > 1 && std::fabs(remaining) > 0.05f)
            EXPECT_NEAR(Wrap_Signed(f->GetHeading() - before), remaining / 3.0f, 2e-3f);
    }
    EXPECT_EQ(steps, 30);
    EXPECT_EQ(f->X(), 400);
    EXPECT_EQ(f->Y(), 430);
}

TEST_F(MoveProjectile, AChaseGivesUpAtItsTwoHundredFiftiethStep) {
    Flyer* f = New_Shot(8, 100, 400);
    ASSERT_EQ(Move(f, 30000, 400), 1);
    auto* chase = static_cast<MoveChase*>(f->Mover());
    const auto at = Track(f, 1000);
    EXPECT_EQ(at.size(), 249u);
    EXPECT_EQ(chase->GetStepCount(), 250);
    EXPECT_EQ(f->Mover()->GetTask(), nullptr);
    EXPECT_LT(f->X(), 30000);
}

// Passing its goal at full speed it brakes by 5 a step (steering adds 1
// back) down to 8, then loops round in 12-degree turns.
TEST_F(MoveProjectile, AChaseOvershootingAtFullSpeedBrakesAndLoops) {
    Flyer* f = New_Shot(8, 100, 400);
    ASSERT_EQ(Move(f, 319, 400), 1);
    auto* chase = static_cast<MoveChase*>(f->Mover());
    std::vector<float> speeds;
    std::vector<float> headings;
    std::vector<i32> modes;
    for (i32 t = 0; t < 200 && f->Mover()->GetTask(); ++t) {
        const i32 placements = f->placements;
        Tick();
        if (f->placements == placements) continue;
        speeds.push_back(chase->GetChaseSpeed());
        headings.push_back(chase->GetChaseHeading());
        modes.push_back(chase->GetTurnMode());
    }
    std::size_t top = 0;
    while (top < speeds.size() && speeds[top] < 20.0f) ++top;
    ASSERT_LT(top + 8, speeds.size());
    std::size_t brake = top;
    while (brake < speeds.size() && speeds[brake] == 20.0f) ++brake;
    ASSERT_LT(brake + 4, speeds.size());
    EXPECT_EQ(speeds[brake], 16.0f);
    EXPECT_EQ(speeds[brake + 1], 12.0f);
    EXPECT_EQ(speeds[brake + 2], 8.0f);
    EXPECT_EQ(modes[brake + 2], 0);
    ASSERT_NE(modes[brake + 3], 0);
    EXPECT_EQ(speeds[brake + 3], 8.0f);
    for (std::size_t i = brake + 4; i < speeds.size() && modes[i] == modes[i - 1]; ++i)
        EXPECT_NEAR(std::fabs(std::remainder(headings[i] - headings[i - 1], 360.0f)), 12.0f, 1e-3f)
            << i;
}

class ProjectileSave : public MoveProjectile {};

TEST_F(ProjectileSave, EachPathSavesItsOwnFieldsAndLoadsThemBack) {
    const struct {
        i32 kind;
        i32 own;
    } cases[] = {{5, MOVEPARABOLA_SAVED_SIZE},
                 {6, MOVEFREESINE_SAVED_SIZE},
                 {7, 0},
                 {8, MOVECHASE_SAVED_SIZE}};
    for (const auto& c : cases) {
        Flyer* f = New_Shot(c.kind, 100, 400);
        ASSERT_EQ(Move(f, 400, 300), 1);
        for (i32 t = 0; t < 9; ++t) Tick();
        const std::string saved = Save(f->Mover());
        EXPECT_EQ(saved.size(), static_cast<std::size_t>(48 + c.own)) << c.kind;
        Movement* copy = Create_Movement(c.kind);
        copy->SetOwner(f);
        EXPECT_EQ(Load(copy, saved), 1) << c.kind;
        EXPECT_EQ(Without_Task(Save(copy)), Without_Task(saved)) << c.kind;
        delete copy;
        f->Mover()->Stop();
    }
}

// The step count sits after the common part (48 bytes) and the chase's
// spare byte, two offsets, climb, turn mode and phase.
TEST_F(ProjectileSave, AChaseStepCountOutsideItsJourneyIsRefused) {
    constexpr std::size_t STEP_COUNT_AT = 48 + 9;
    Flyer* f = New_Shot(8, 100, 400);
    ASSERT_EQ(Move(f, 400, 300), 1);
    for (i32 t = 0; t < 9; ++t) Tick();
    const std::string saved = Save(f->Mover());
    for (const i32 count : {-1, MoveChase::GIVE_UP_STEPS + 1, 0x7fffffff}) {
        std::string bad = saved;
        for (std::size_t i = 0; i < 4; ++i)
            bad[STEP_COUNT_AT + i] = static_cast<char>((static_cast<u32>(count) >> (8 * i)) & 0xff);
        Movement* copy = Create_Movement(8);
        copy->SetOwner(f);
        EXPECT_EQ(Load(copy, bad), 0) << count;
        delete copy;
    }
    f->Mover()->Stop();
}

}  // namespace
