// Image effects started from effect rows: the offset turned with the owner
// or kept, the loops by count and by time, growth, the ownerless journey to
// the row's end point, and the spreads drawn from empty ranges.
#include <cmath>

#include "core/shell/game_random.h"
#include "effects/sfx/sfx_starters.h"
#include "tests/effects/fximg_fixture.h"

namespace fximg_test {
namespace {

class RowEffect : public FXImgEnv {
  protected:
    void SetUp() override {
        FXImgEnv::SetUp();
        rows[0] = SFXDef{};
        rows[0].Class_Tp = SFX_ANIMATION;
        rows[0].ID = FOUR;
        rows[0].Size_S = 1;
        rows[1] = SFXDef{};
    }
    FXImg* Start(K2Object* owner, float deltaSize = 0.0f) {
        SFXStartInfo info{};
        info.list = rows;
        info.owner = owner;
        info.ownerClass = owner ? SFX_OWNER_THIS : SFX_OWNER_NONE;
        info.position = Pack_XY(300, 300);
        info.loopType = rows[0].Time_LType;
        info.timeValue = rows[0].Time_Value;
        info.deltaSize = deltaSize;
        info.deltaSizeY = deltaSize;
        FXImg* e = StartSFXAnimation(info);
        if (e) e->AddRef(0, 0);  // the test's own, so it outlives its job
        return e;
    }
    static i16 X(K2Object* e) {
        i16 p[3];
        e->GetPosition(p);
        return p[0];
    }
    static i16 Y(K2Object* e) {
        i16 p[3];
        e->GetPosition(p);
        return p[1];
    }
    SFXDef rows[2];
};

// Turned with the owner unless the row says NOTURN.
TEST_F(RowEffect, TheOffsetTurnsWithTheOwnerUnlessNoTurn) {
    struct Case {
        i32 argument;
        i16 x;
        i16 y;
    };
    for (const Case& c : {Case{SFX_ARGUMENT_NONE, 100, 120}, Case{SFX_ARGUMENT_NOTURN, 120, 100}}) {
        SCOPED_TRACE(c.argument);
        auto* owner = new Owner(1001, 100, 100, 0);
        rows[0].Pos_X = 20;
        rows[0].Argument = c.argument;
        FXImg* e = Start(owner);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(X(e), 120);
        EXPECT_EQ(Y(e), 100);
        owner->SetHeading(1.5707964f);
        Run_Ticks(1);
        EXPECT_EQ(X(e), c.x);
        EXPECT_EQ(Y(e), c.y);
        owner->Kill();
        Run_Ticks(2);
        EXPECT_EQ(e->Running(), FXIMG_FINISHED);
    }
}

// Three loops of four frames: the scale grows at the ends of the first and
// the second loop only, and the third ends the effect.
TEST_F(RowEffect, ACountOfThreeGrowsAfterLoopsOneAndTwoOnly) {
    rows[0].Time_LType = SFX_LOOP_COUNT;
    rows[0].Time_Value = 3;
    FXImg* e = Start(nullptr, 0.5f);
    ASSERT_NE(e, nullptr);
    std::vector<float> scales;
    for (i32 i = 0; i < 20 && e->Running(); ++i) {
        Run_Ticks(1);
        scales.push_back(e->GetScaleX());
    }
    // Interval 1: +0.5 at steps 4 and 8; step 12 ends it.
    ASSERT_EQ(scales.size(), 12u);
    EXPECT_EQ(scales[2], 1.0f);
    EXPECT_EQ(scales[3], 1.5f);
    EXPECT_EQ(scales[7], 2.0f);
    EXPECT_EQ(scales[10], 2.0f);
    EXPECT_EQ(e->Running(), FXIMG_FINISHED);
}

TEST_F(RowEffect, ATimeOf40AtInterval4EndsAfterTenSteps) {
    rows[0].Time_LType = SFX_LOOP_TIME;
    rows[0].Time_Value = 40;
    rows[0].cutDelay = 4;
    FXImg* e = Start(nullptr);
    ASSERT_NE(e, nullptr);
    i32 steps = 0;
    for (i32 t = 0; t < 100 && e->Running(); t += 4) {
        Run_Ticks(4);
        ++steps;
    }
    EXPECT_EQ(steps, 10);
}

// (100 - 0) / 50 x 2: four pixels a step; a row of no duration stays put.
TEST_F(RowEffect, AnOwnerlessRowTravelsToItsEndPointAndOneOfNoTimeStays) {
    struct Case {
        i64 value;
        u8 loop;
        i32 perStep;
    };
    for (const Case& c : {Case{50, SFX_LOOP_TIME, 4}, Case{0, SFX_LOOP_DIE, 0}}) {
        SCOPED_TRACE(c.value);
        rows[0].Time_LType = c.loop;
        rows[0].Time_Value = c.value;
        rows[0].cutDelay = 2;
        rows[0].PosE_X = 100;
        FXImg* e = Start(nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(X(e), 300);
        Run_Ticks(1);  // the first step comes at once
        const i16 first = X(e);
        Run_Ticks(2);
        EXPECT_EQ(X(e) - first, c.perStep);
        EXPECT_EQ(Y(e), 300);
        e->Destroy();
    }
}

TEST_F(RowEffect, WithoutASecondSizeTheScaleIsUniform) {
    rows[0].Size_S = 3;
    FXImg* e = Start(nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetScaleX(), 3.0f);
    EXPECT_EQ(e->GetScaleY(), 3.0f);
    rows[0].SizeY_S = 5;
    FXImg* f = Start(nullptr);
    EXPECT_EQ(f->GetScaleY(), 5.0f);
    e->Destroy();
    f->Destroy();
}

// An empty or negative range gives 0 without a draw; a row naming no
// definition starts nothing.
TEST_F(RowEffect, EmptyRangesDrawNothingAndUnknownIdsStartNothing) {
    Game_Srand(11);
    const u32 before = Game_Rand_State();
    EXPECT_EQ(Game_Random_Below(0), 0);
    EXPECT_EQ(Game_Random_Below(-7), 0);
    EXPECT_EQ(Game_Rand_State(), before);
    for (i32 i = 0; i < 50; ++i) {
        const i32 r = Game_Random_Below(3);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3);
    }
    rows[0].randomFlag = 1;
    rows[0].randomSize = -6;
    FXImg* e = Start(nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(X(e), 303);  // 0 - (-6 / 2)
    e->Destroy();
    for (i32 unknown : {4199, 0}) {
        rows[0].ID = unknown;
        EXPECT_EQ(Start(nullptr), nullptr) << unknown;
    }
}

}  // namespace
}  // namespace fximg_test
