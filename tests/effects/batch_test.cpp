// The particle batch: how many particles a row gets, where each pattern
// puts them and how they move, the cycle that restarts or ends, the
// owner's part, and the mended divisions by zero and endless draws.
#include <cmath>

#include "tests/effects/batch_fixture.h"

namespace fximg_test {
namespace {

using Batch = BatchEnv;

i32 Distance(const i16* a, const i16* b) {
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double dz = b[2] - a[2];
    return static_cast<i32>(std::lround(std::sqrt(dx * dx + dy * dy + dz * dz)));
}

// batchCount, or half the owner's blur points when the particles sit on
// them in pairs (an odd count keeps batchCount); never fewer than one.
TEST_F(Batch, TheRowAndTheOwnersBlurPointsGiveTheCount) {
    struct Case {
        u8 batchCount;
        u8 hotspot;
        i32 blurPoints;  // -1: no owner
        i32 count;
    } cases[] = {{0, 0, -1, 1}, {7, 0, -1, 7}, {4, 2, 6, 3}, {4, 2, 5, 4},
                 {4, 2, 0, 1},  {0, 2, 5, 1},  {4, 1, 6, 4}};
    for (const Case& c : cases) {
        Row().batchCount = c.batchCount;
        Row().hotspotFlag = c.hotspot;
        Row().batchType = SFX_BATCH_TYPE_JET;
        Carrier* owner = nullptr;
        if (c.blurPoints >= 0) {
            owner = new Carrier(100, 100);
            owner->blurCount = c.blurPoints;
        }
        BatchFXImg* b = Start(0, owner);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Count(), c.count) << int(c.batchCount) << " " << c.blurPoints;
    }
}

// Rain from Pos (0, -100, 110) to PosE (0, -60, 80): every drop moves by
// (0, 40, -30), 50 pixels, in 10 steps of speed 5; the batch follows the
// first drop and ends the tick after the last step.
TEST_F(Batch, RainMovesEachDropFiftyPixelsInTenSteps) {
    Row().Pos_Y = -100;
    Row().Pos_Z = 110;
    Row().PosE_Y = -60;
    Row().PosE_Z = 80;
    BatchFXImg* b = Start();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Count(), 4);
    for (i32 p = 0; p < 4; ++p) {
        const BatchParticle& q = b->Particle(p);
        EXPECT_EQ(q.target[0] - q.origin[0], 0);
        EXPECT_EQ(q.target[1] - q.origin[1], 40);
        EXPECT_EQ(q.target[2] - q.origin[2], -30);
        EXPECT_EQ(q.stepsTotal, 10);
    }
    Run_Ticks(10);
    for (i32 p = 0; p < 4; ++p)
        EXPECT_EQ(std::memcmp(b->Particle(p).current, b->Particle(p).target, 6), 0);
    i16 at[3];
    b->GetPosition(at);
    EXPECT_EQ(std::memcmp(at, b->Particle(0).target, 6), 0);
    EXPECT_FALSE(Ended(b));
    EXPECT_EQ(Ticks_To_End(b, 5), 1);
}

// A spread of R scatters x and y; the z spread is RY's, none without it.
TEST_F(Batch, RainWithoutASecondSpreadKeepsTheBaseHeight) {
    Row().randomSize = 40;
    Row().batchCount = 30;
    BatchFXImg* flat = Start();
    Row().randomSizeY = 40;
    BatchFXImg* deep = Start();
    bool spreadZ = false;
    bool spreadX = false;
    for (i32 p = 0; p < 30; ++p) {
        EXPECT_EQ(flat->Particle(p).origin[2], 20);
        spreadZ |= deep->Particle(p).origin[2] != 20;
        spreadX |= flat->Particle(p).origin[0] != 200;
        EXPECT_LE(std::abs(flat->Particle(p).origin[0] - 200), 20);
    }
    EXPECT_TRUE(spreadZ);
    EXPECT_TRUE(spreadX);
}

// Rays of R 100 reach up to 50 pixels (truncated), about 10 steps at speed
// 5; a direction range bounds their angles, and a range that holds no draw
// of 0..627 keeps the first draw instead of drawing for ever.
TEST_F(Batch, SunlightRaysReachHalfTheRayLengthWithinTheirRange) {
    SFXDef& r = Row();
    r.batchType = SFX_BATCH_TYPE_SUNLIGHT;
    r.randomSize = 100;
    r.batchCount = 40;
    BatchFXImg* b = Start();
    for (i32 p = 0; p < 40; ++p) {
        const BatchParticle& q = b->Particle(p);
        const i32 d = Distance(q.origin, q.target);
        EXPECT_LE(d, 50);
        EXPECT_GE(d, 48);
        EXPECT_EQ(q.stepsTotal, static_cast<i32>(std::lround(d / 5.0)));
    }
    r.randomdir_S = 1.0f;
    r.randomdir_E = 1.2f;
    b = Start();
    for (i32 p = 0; p < 40; ++p) {
        const BatchParticle& q = b->Particle(p);
        const double a = std::atan2(-(q.target[1] - q.origin[1]), q.target[0] - q.origin[0]);
        EXPECT_GE(a, 0.95);
        EXPECT_LE(a, 1.25);
    }
    r.randomdir_S = 7.0f;
    r.randomdir_E = 8.0f;
    b = Start();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Count(), 40);
}

// A speed of 0 (or below) gives no path: the particles finish at once
// instead of dividing by zero.
TEST_F(Batch, ASpeedOfZeroGivesNoPath) {
    for (u8 type : {SFX_BATCH_TYPE_SUNLIGHT, SFX_BATCH_TYPE_FOUNTAIN, SFX_BATCH_TYPE_RAIN}) {
        for (i32 speed : {0, -3}) {
            Row().batchType = type;
            Row().batchSpeed = speed;
            Row().randomSize = 60;
            Row().PosE_X = 50;
            BatchFXImg* b = Start();
            ASSERT_NE(b, nullptr);
            for (i32 p = 0; p < b->Count(); ++p) EXPECT_EQ(b->Particle(p).stepsTotal, 0);
            EXPECT_EQ(Ticks_To_End(b, 3), 1) << int(type);
        }
    }
}

// Fountain drops launched to the right start upward (a negative slope) and
// land on the target; a target straight below is reached in a straight
// line instead of dividing by zero.
TEST_F(Batch, FountainDropsArcOntoTheirTargets) {
    SFXDef& r = Row();
    r.batchType = SFX_BATCH_TYPE_FOUNTAIN;
    r.randomSize = 200;
    r.randomSizeY = 40;
    r.batchSpeed = 2;
    r.batchCount = 30;
    BatchFXImg* b = Start();
    std::vector<i32> highest(30, 1000);
    for (i32 t = 0; t < 200; ++t) {
        Run_Ticks(1);
        for (i32 p = 0; p < 30; ++p)
            highest[p] = std::min<i32>(highest[p], b->Particle(p).current[1]);
    }
    i32 rightward = 0;
    for (i32 p = 0; p < 30; ++p) {
        const BatchParticle& q = b->Particle(p);
        EXPECT_EQ(std::memcmp(q.current, q.target, 6), 0) << p;
        if (q.target[0] > q.origin[0] + 20 && q.arcAngle < -0.3f) {
            ++rightward;
            EXPECT_LT(highest[p], q.origin[1]) << p;
        }
    }
    EXPECT_GT(rightward, 0);

    r.randomSize = 1;  // every target straight below the origin
    r.randomSizeY = 100;
    b = Start();
    Run_Ticks(200);
    for (i32 p = 0; p < 30; ++p) {
        const BatchParticle& q = b->Particle(p);
        EXPECT_EQ(q.target[0], q.origin[0]);
        EXPECT_EQ(std::memcmp(q.current, q.target, 6), 0) << p;
    }
}

// Flowers and jets stand still and finish after their lifetime of steps;
// the flower's heading comes from the range by hundredths, its start when
// the range is empty, the row's own heading with NOTURN.
TEST_F(Batch, FlowersAndJetsStandStillForTheirLifetime) {
    for (u8 type : {SFX_BATCH_TYPE_FLOWER, SFX_BATCH_TYPE_JET}) {
        Row().batchType = type;
        Row().randomSize = 30;
        BatchFXImg* b = Start();
        const BatchParticle q0 = b->Particle(0);
        Run_Ticks(6);
        EXPECT_EQ(b->Particle(0).stepsDone, 6);
        EXPECT_EQ(std::memcmp(b->Particle(0).current, q0.current, 6), 0);
        EXPECT_EQ(Ticks_To_End(b, 3), 1);
    }
    struct Case {
        float start, end;
        i32 argument;
        float low, high;
    } cases[] = {{0.2f, 0.0f, 0, 0.2f, 0.2f},
                 {1.0f, 1.5f, 0, 1.0f, 1.49f},
                 {0.0f, 0.0f, 0, 0.0f, 6.28f},
                 {1.0f, 1.5f, SFX_ARGUMENT_NOTURN, 0.7f, 0.7f}};
    Row().batchType = SFX_BATCH_TYPE_FLOWER;
    Row().batchCount = 20;
    Row().DST_Dir = 0.7f;
    for (const Case& c : cases) {
        Row().randomdir_S = c.start;
        Row().randomdir_E = c.end;
        Row().Argument = c.argument;
        BatchFXImg* b = Start();
        for (i32 p = 0; p < 20; ++p) {
            EXPECT_GE(b->Particle(p).heading, c.low - 1e-4f);
            EXPECT_LE(b->Particle(p).heading, c.high + 1e-4f);
        }
    }
}

// Time:Start 10 keeps every particle still for the first 10 ticks.
TEST_F(Batch, TimeStartHoldsTheParticles) {
    Row().Time_Start = 10;
    Row().PosE_X = 50;
    BatchFXImg* b = Start();
    Run_Ticks(10);
    EXPECT_EQ(b->Particle(0).stepsDone, 0);
    EXPECT_EQ(std::memcmp(b->Particle(0).current, b->Particle(0).origin, 6), 0);
    Run_Ticks(1);
    EXPECT_EQ(b->Particle(0).stepsDone, 1);
}

// A blur explosion with cutDelay 10 reaches its target in 10 steps, stays
// 15 more while it fades, and finishes; a cutDelay of 0 still fades out.
TEST_F(Batch, ABlurExplosionFadesAtItsTargetBeforeItFinishes) {
    Row().Class_Vt = SFX_BATCH_BLUR_EXPLOSION;
    Row().SizeY_S = 2;
    Row().PosE_X = 50;
    Row().batchCount = 1;
    Row().cutDelay = 10;
    BatchFXImg* b = Start();
    Run_Ticks(10);
    EXPECT_EQ(b->Particle(0).fade, 10);
    EXPECT_EQ(b->Particle(0).current[0], b->Particle(0).target[0]);
    EXPECT_EQ(b->Particle(0).trail[6], b->Particle(0).target[0]);
    EXPECT_EQ(Ticks_To_End(b, 40), 15);
    EXPECT_EQ(b->Particle(0).fade, 150);
    Row().cutDelay = 0;
    b = Start();
    EXPECT_EQ(Ticks_To_End(b, 400), 10 + 150);
}

struct FadeQuad {
    float x[4];
    float colour[3];
    float a1, a2;
};
std::vector<FadeQuad> Batch_Quads;

class BatchDraw : public Batch {
  protected:
    void SetUp() override {
        Batch::SetUp();
        Batch_Quads.clear();
        Driver_Table.Drv_Draw_Fade_Quad = [](MeshVertex* a, MeshVertex* b, MeshVertex* c,
                                             MeshVertex* d, float r, float g, float bl, float a1,
                                             float a2) {
            Batch_Quads.push_back(
                {{a->screenX, b->screenX, c->screenX, d->screenX}, {r, g, bl}, a1, a2});
        };
    }
    void TearDown() override {
        Driver_Table.Drv_Draw_Fade_Quad = nullptr;
        Batch::TearDown();
    }
};

// A trailing particle waits at its target until its trail has closed up on
// it; its ribbon fades 200 / (2 x SizeY:S) per point.
TEST_F(BatchDraw, ATrailingParticleWaitsForItsTrailAndFadesAlongIt) {
    Row().Class_Vt = SFX_TRAIL_BLUR;
    Row().SizeY_S = 4;
    Row().Size_S = 6;
    Row().PosE_X = 50;
    Row().batchCount = 1;
    BatchFXImg* b = Start();
    Run_Ticks(3);
    EXPECT_EQ(b->Draw(0, 0, 0), 1);
    std::vector<std::pair<float, float>> alphas;
    for (const FadeQuad& q : Batch_Quads) alphas.push_back({q.a1, q.a2});
    EXPECT_EQ(alphas, (std::vector<std::pair<float, float>>{{200, 175}, {150, 125}, {100, 75}}));
    Run_Ticks(7);
    const BatchParticle& q = b->Particle(0);
    EXPECT_EQ(q.current[0], q.target[0]);
    EXPECT_NE(std::memcmp(&q.trail[0], &q.trail[18], 12), 0);
    const i32 t = Ticks_To_End(b, 20);
    EXPECT_GE(t, 3);
    for (i32 k = 0; k < 8; ++k) EXPECT_EQ(q.trail[k * 3], q.trail[0]) << k;
}

// A particle whose path has no steps draws without colour progress instead
// of dividing by zero; a light explosion without a lifetime does not fade.
TEST_F(BatchDraw, AnEmptyPathDrawsWithoutProgress) {
    Row().Class_Vt = SFX_BATCH_BLUR_EXPLOSION;
    Row().SizeY_S = 2;
    Row().batchSpeed = 0;
    Row().batchCount = 1;
    Row().Color_SR = 10;
    Row().Color_ER = 250;
    BatchFXImg* b = Start();
    ASSERT_EQ(b->Particle(0).stepsTotal, 0);
    EXPECT_EQ(b->Draw(0, 0, 0), 1);
    ASSERT_EQ(Batch_Quads.size(), 1u);
    EXPECT_EQ(Batch_Quads[0].colour[0], 10.0f);
    EXPECT_EQ(Batch_Quads[0].a1, 150.0f);

    Row(1).Class_Vt = SFX_BATCH_LIGHT_EXPLOSION;
    Row(1).batchType = SFX_BATCH_TYPE_SUNLIGHT;
    Row(1).randomSize = 100;
    Row(1).Time_Value = 0;
    Row(1).batchCount = 1;
    b = Start(1);
    Log.clear();
    b->Process();
    EXPECT_EQ(b->Draw(0, Pack_XY(639, 479), 0), 1);
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].substr(0, 9), "alpha 255");
    Row(1).Time_Value = 4;
    b = Start(1);
    Log.clear();
    b->Process();
    b->Process();
    b->Draw(0, Pack_XY(639, 479), 0);
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].substr(0, 9), "alpha 127");
}

// A jet of a dying-loop row restarts its cycle whenever all particles are
// done, sits on its owner's blur point pairs, and ends the tick its unit
// stops, clearing the unit's movement-effect flag so that its next move
// starts the jet again.
TEST_F(Batch, AJetRestartsUntilItsUnitStops) {
    Row().batchType = SFX_BATCH_TYPE_JET;
    Row().Time_LType = SFX_LOOP_DIE;
    Row().Time_Value = 3;
    Row().hotspotFlag = BATCH_ON_BLUR_POINTS;
    auto* unit = new Carrier(100, 100);
    unit->blurCount = 4;
    unit->movementFlag = 1;
    BatchFXImg* b = Start(0, unit);
    ASSERT_EQ(b->Count(), 2);
    Run_Ticks(1);
    // Points 2 and 3: (20, -8, 6) and (30, -12, 6).
    EXPECT_EQ(b->Particle(1).current[0], 100 + 25);
    EXPECT_EQ(b->Particle(1).current[1], 100 - 10);
    Run_Ticks(3);
    EXPECT_EQ(b->Elapsed(), 0);
    EXPECT_EQ(b->Particle(0).stepsTaken, 1u);
    Run_Ticks(10);
    EXPECT_FALSE(Ended(b));
    EXPECT_EQ(unit->movementFlag, 1);
    unit->moving = 0;
    EXPECT_EQ(Ticks_To_End(b, 2), 1);
    EXPECT_EQ(unit->movementFlag, 0);
    EXPECT_EQ(unit->GetRefCount(), 1);
}

// Only a jet is its unit's movement effect: another pattern goes on while
// its unit stands, and ending with the unit's death leaves the flag alone.
TEST_F(Batch, OnlyAJetClearsItsUnitsMovementFlag) {
    Row().batchType = SFX_BATCH_TYPE_FLOWER;
    Row().Time_LType = SFX_LOOP_DIE;
    auto* unit = new Carrier(100, 100);
    unit->movementFlag = 1;
    unit->moving = 0;
    BatchFXImg* b = Start(0, unit);
    ASSERT_NE(b, nullptr);
    Run_Ticks(2);
    EXPECT_FALSE(Ended(b));
    unit->Kill();
    EXPECT_EQ(Ticks_To_End(b, 2), 1);
    EXPECT_EQ(unit->movementFlag, 1);
}

// Smoke flies from its bullet to the bullet's target, 30 pixels above it,
// and keeps going when the bullet is gone; another pattern ends with its
// owner.
TEST_F(Batch, SmokeOutlivesItsOwner) {
    Row().batchType = SFX_BATCH_TYPE_SMOKE;
    Row().Time_LType = SFX_LOOP_DIE;
    auto* target = new Carrier(300, 300);
    auto* bullet = new Carrier(100, 100);
    bullet->aim = target;
    BatchFXImg* smoke = Start(0, bullet);
    Row(1).batchType = SFX_BATCH_TYPE_RAIN;
    Row(1).PosE_X = 500;
    BatchFXImg* rain = Start(1, bullet);
    EXPECT_EQ(smoke->Particle(0).target[1], 270);
    Run_Ticks(2);
    bullet->Kill();
    Run_Ticks(1);
    EXPECT_TRUE(Ended(rain));
    EXPECT_FALSE(Ended(smoke));
    EXPECT_EQ(smoke->Particle(0).stepsDone, 3);
}

// The trails are made when a cycle starts; the ticks between take nothing
// from the heap and a new cycle gives back what the last one took.
TEST_F(Batch, ARunningBatchTakesNoHeapBetweenCycleStarts) {
    Row().Class_Vt = SFX_TRAIL_BLUR;
    Row().SizeY_S = 4;
    Row().PosE_X = 50;
    Row().batchCount = 8;
    Row().Time_LType = SFX_LOOP_DIE;
    BatchFXImg* b = Start();
    const u32 blocks = Mem_Get_Used_Blocks();
    for (i32 t = 0; t < 60; ++t) {
        Run_Ticks(1);
        ASSERT_EQ(Mem_Get_Used_Blocks(), blocks) << t;
    }
    EXPECT_FALSE(Ended(b));
}

TEST_F(Batch, APatternOutsideTheSixStartsNothing) {
    Row().batchType = 7;
    EXPECT_EQ(Start(), nullptr);
    EXPECT_TRUE(Live_Batches().empty());
}

}  // namespace
}  // namespace fximg_test
