// The smoke emitter: a puff every 2 ticks while its loop lasts, the count's
// one extra puff, the scatter around its owner, the varieties that make no
// emitter, and its saved block.
#include "effects/smoke/smoke_img.h"

#include "core/shell/game_random.h"
#include "effects/sfx/sfx_starters.h"
#include "tests/effects/fximg_fixture.h"

namespace fximg_test {
namespace {

class Smoke : public FXImgEnv {
  protected:
    void SetUp() override {
        FXImgEnv::SetUp();
        rows[0] = SFXDef{};
        rows[0].Class_Tp = SFX_SMOKE;
        rows[0].ID = FOUR;
        rows[0].Size_S = 1;
        rows[1] = SFXDef{};
    }
    SFXStartInfo Record(K2Object* owner) {
        SFXStartInfo info{};
        info.list = rows;
        info.owner = owner;
        info.ownerClass = owner ? SFX_OWNER_THIS : SFX_OWNER_NONE;
        info.position = Pack_XY(300, 300);
        info.loopType = rows[0].Time_LType;
        info.timeValue = rows[0].Time_Value;
        return info;
    }
    // The live puffs (plain image effects) and their x positions.
    static std::vector<i16> Puff_Xs() {
        std::vector<i16> xs;
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (!o || o->GetMajorType() != MAJOR_FXIMG) continue;
            i16 p[3];
            o->GetPosition(p);
            xs.push_back(p[0]);
        }
        return xs;
    }
    static i32 Emitters() {
        i32 n = 0;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i] && InstTbl[i]->GetMajorType() == MAJOR_SMOKEIMG) ++n;
        return n;
    }
    SFXDef rows[2];
};

// Count 5: six puffs, one every 2 ticks, then the emitter ends and lets
// go of itself.
TEST_F(Smoke, ACountOf5PuffsEveryTwoTicksSixTimes) {
    rows[0].Time_LType = SFX_LOOP_COUNT;
    rows[0].Time_Value = 5;
    auto* s = new SmokeImg(1);
    s->AddRef(0, 0);  // the test's own, so it can be read after its end
    ASSERT_EQ(s->Start(Record(nullptr)), 1);
    std::vector<u32> counts;
    for (i32 t = 0; t < 14; ++t) {
        Run_Ticks(1);
        counts.push_back(s->Counter());
    }
    EXPECT_EQ(counts, (std::vector<u32>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 6}));
    EXPECT_EQ(s->GetRefCount(), 1);
}

TEST_F(Smoke, TheEmitterCountsSixStepsForACountOf5) {
    rows[0].Time_LType = SFX_LOOP_COUNT;
    rows[0].Time_Value = 5;
    auto* s = new SmokeImg(1);
    s->AddRef(0, 0);
    ASSERT_EQ(s->Start(Record(nullptr)), 1);
    i32 puffs = 0;
    while (s->Process()) ++puffs;
    EXPECT_EQ(puffs, 6);
    EXPECT_EQ(s->Counter(), 6u);
}

// Pos:X 32766 with Size:S 40: x spreads over -20..19 around the owner.
TEST_F(Smoke, TheScatterSpreadsPuffsFromMinus20To19) {
    auto* owner = new Owner(1001, 500, 500, 0);
    owner->SetHeading(1.0f);
    rows[0].Pos_X = SMOKE_SCATTER;
    rows[0].Size_S = 40;
    auto* s = new SmokeImg(1);
    s->AddRef(0, 0);
    ASSERT_EQ(s->Start(Record(owner)), 1);
    Game_Srand(5);
    i32 low = 1000;
    i32 high = -1000;
    for (i32 i = 0; i < 300; ++i) {
        ASSERT_EQ(s->Process(), 1);
        for (i16 x : Puff_Xs()) {
            low = std::min(low, x - 500);
            high = std::max(high, x - 500);
        }
        Run_Ticks(8);
    }
    EXPECT_EQ(low, -20);
    EXPECT_EQ(high, 19);
    owner->Kill();
    EXPECT_EQ(s->Process(), 0);
}

TEST_F(Smoke, ARowOfAnotherVarietyMakesNoEmitter) {
    rows[0].Class_Vt = SFX_BATCH_SMOKE_UP;
    EXPECT_EQ(StartSFXSmoke(Record(nullptr)), 1);
    EXPECT_EQ(Emitters(), 0);
}

}  // namespace
}  // namespace fximg_test
