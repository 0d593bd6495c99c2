// Image effects in a saved game: a battle saved mid-way loads, saves the
// same bytes and runs on to the same state; an effect without motion loads
// without one; each damaged field fails the load or stops with its report.
#include <cstring>
#include <string>

#include "core/save/state_hash.h"
#include "tests/effects/effect_save.h"
#include "tests/effects/fximg_fixture.h"

namespace fximg_test {
namespace {

// An effect's own part with an owner, counted from its start.
constexpr i32 OWN_PART_SIZE = 123;

class FXImgSave : public FXImgEnv {
  protected:
    void SetUp() override {
        FXImgEnv::SetUp();
        K2Object_Factories.MakeUnit = [](u16) -> K2Object* { return new Owner; };
    }
    // A fading loop on a unit, an overlay while the unit keeps its state, an
    // ore shimmer, a free play-once effect and one without motion.
    void Start_Battle() {
        Define(4120, "NULL", {"F4"});  // the name of no motion
        unit = new Owner(1001, 100, 100, 0);
        unit->effects = 0x8000;
        auto* site = new Owner(1557, 300, 200, 0);
        site->ore = 70;
        auto* fade = new FXImg(FOUR, 1);
        fade->SetOwnerObject(unit);
        ASSERT_EQ(fade->Start(Pack_XY(90, 90), 1, 1, FXIMG_DRAW_ALPHA, 1, FXIMG_PLAY_LOOP_FADE, 30),
                  1);
        ASSERT_GT((new FXImg(FOUR, 1))->StartAttached(unit, 0x8000), 0);
        ASSERT_GT((new FXImg(EIGHT, 1))->StartStructOverlay(site, 0), 0);
        ASSERT_EQ((new FXImg(EIGHT, 1))->Start(Pack_XY(5, 6), 0, 1, 1, 1, FXIMG_PLAY_ONCE, 1), 1);
        ASSERT_EQ((new FXImg(4120, 1))->Start(Pack_XY(7, 8), 0, 1, 1, 1, FXIMG_PLAY_HOLD, 90), 1);
        Run_Ticks(5);
    }
    std::string Save_Battle(const char* name) const { return effect_save::Save_Battle(dir, name); }
    void Clear_Battle() {
        for (i32 i = 0; i < _gMaxInstances; ++i) delete InstTbl[i];
        Reset_Inst_Table();
        ResetMajorScheduler();
    }
    void Load_Battle(const char* name) const { effect_save::Load_Battle(dir, name); }
    static u64 Digest() {
        StateHash h;
        Hash_FXImg(h);
        return h.Value();
    }
    std::string Save_One(FXImg& e) const {
        return effect_save::Save_Part(dir, [&](SaveLoadManager* s) { return e.SL(s); });
    }
    // Into a loader's empty object, left to the game heap (it holds the
    // saved instance index).
    i32 Load_One(const std::string& block) const {
        loaded = MakeFXImg(0, MAJOR_FXIMG);
        return effect_save::Load_Part(dir, block,
                                      [&](SaveLoadManager* s) { return loaded->SL(s); });
    }
    static std::string Patched(std::string block, i32 fromEnd, const void* value, size_t size) {
        std::memcpy(&block[block.size() - static_cast<size_t>(fromEnd)], value, size);
        return block;
    }

    Owner* unit = nullptr;
    mutable K2Object* loaded = nullptr;
};

TEST_F(FXImgSave, ABattleSavedMidwayLoadsSavesTheSameAndRunsOnTheSame) {
    Start_Battle();
    const std::string first = Save_Battle("FIRST");
    Run_Ticks(40);
    const u64 straight = Digest();
    const std::string later = Save_Battle("LATER");

    Clear_Battle();
    GameTick -= 40;
    Load_Battle("FIRST");
    EXPECT_EQ(Save_Battle("AGAIN"), first);
    Run_Ticks(40);
    EXPECT_EQ(Digest(), straight);
    EXPECT_EQ(Save_Battle("LATER2"), later);
}

TEST_F(FXImgSave, ALoadedEffectKeepsItsFrameOwnerAndCutAndOneWithoutMotionHasNone) {
    auto* owner = new Owner(1001, 10, 10, 0);
    Effect* e = Make(FOUR);
    e->SetOwnerObject(owner);
    ASSERT_EQ(e->Start(Pack_XY(40, 50), 2, 2, 1, 1, FXIMG_PLAY_LOOP_FADE, 3), 1);
    for (i32 k = 0; k < 6; ++k) e->Process();
    const std::string block = Save_One(*e);
    ASSERT_EQ(Load_One(block), 1);
    auto* copy = static_cast<FXImg*>(loaded);
    EXPECT_EQ(copy->GetAttachedTarget(), owner);
    EXPECT_EQ(copy->GetFrame(), 2);
    EXPECT_EQ(copy->GetAction(), 2);
    EXPECT_EQ(copy->Alpha(), 255 - 85);
    EXPECT_NE(copy->GetDefinition(), nullptr);
    EXPECT_EQ(Save_One(*copy), block);

    Define(4121, "NULL", {"F1"});
    Effect* bare = Make(4121);
    ASSERT_EQ(bare->Start(Pack_XY(1, 1), 0, 1, 1, 1, FXIMG_PLAY_ONCE, 1), 1);
    ASSERT_EQ(Load_One(Save_One(*bare)), 1);
    EXPECT_EQ(loaded->GetMotionTable(), nullptr);
    EXPECT_EQ(loaded->Draw(0, Pack_XY(799, 599), 0), 0);
}

TEST_F(FXImgSave, EachDamagedFieldFailsTheLoad) {
    auto* owner = new Owner(1001, 10, 10, 0);
    Effect* e = Make(FOUR);
    e->SetOwnerObject(owner);
    ASSERT_EQ(e->Start(Pack_XY(40, 50), 2, 1, 1, 1, FXIMG_PLAY_LOOP_FADE, 3), 1);
    const std::string block = Save_One(*e);
    ASSERT_EQ(Load_One(block), 1);

    struct Case {
        const char* name;
        i32 fromEnd;
        i32 value;
        size_t size;
    };
    const i32 start = OWN_PART_SIZE;
    const Case bad[] = {
        {"running 3", start - 14, 3, 4},
        {"running -1", start - 14, -1, 4},
        {"a fading loop with no loops left", start - 41, 0, 4},
        {"an owner flag of 2", 9, 2, 4},
        {"an owner index naming no object", 5, 300, 4},
        {"a motion flag of 2", 1, 2, 1},
        {"a cut the motion does not have", start - 1, 9, 4},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load_One(Patched(block, c.fromEnd, &c.value, c.size)), 0);
    }

    // A wrong check byte is a damaged save: refused, without a stop.
    const u8 wrongCheck = 'X';
    i32 loaded = -1;
    EXPECT_EQ(Fatal_Of([&] { loaded = Load_One(Patched(block, start, &wrongCheck, 1)); }), 0);
    EXPECT_EQ(loaded, 0);
    Clear_Definitions();
    EXPECT_EQ(Fatal_Of([&] { Load_One(block); }), 63057);
    EXPECT_STREQ(SystemErrorText, "Load_Definition Error in FXImg::DoSL(4104)\n");
}

// A last play-once step leaves the frame on the count until the effect is
// freed: that loads, a frame past it or below 0 does not.
TEST_F(FXImgSave, ALoadTakesFramesUpToTheCutsCount) {
    for (auto [frame, loads] :
         {std::pair{0, 1}, std::pair{4, 1}, std::pair{5, 0}, std::pair{-1, 0}}) {
        SCOPED_TRACE(frame);
        Effect* e = Make(FOUR);
        ASSERT_EQ(e->Start(Pack_XY(40, 50), 2, 1, 1, 1, FXIMG_PLAY_ONCE, 1), 1);
        e->frame = static_cast<i16>(frame);
        EXPECT_EQ(Load_One(Save_One(*e)), loads);
    }
    // Started on a cut its motion lacks, an effect never had frames: it
    // saves and loads so.
    Effect* bare = Make(FOUR);
    ASSERT_EQ(bare->Start(Pack_XY(40, 50), 2, 7, 1, 1, FXIMG_PLAY_ONCE, 1), 1);
    ASSERT_EQ(bare->frameCount, 0);
    const std::string block = Save_One(*bare);
    ASSERT_EQ(Load_One(block), 1);
    EXPECT_EQ(Save_One(*static_cast<FXImg*>(loaded)), block);
}

TEST_F(FXImgSave, TheLoaderMakesEveryMemberOfTheFamilyAndRefusesOtherTypes) {
    for (i32 built : {MAJOR_FXIMG, MAJOR_SMOKEIMG, MAJOR_MOTIONBLUR, MAJOR_SHADOWFXIMG,
                      MAJOR_MARKERFXIMG, MAJOR_BATCHFXIMG}) {
        K2Object* made = MakeFXImg(3, built);
        EXPECT_EQ(made->GetMajorType(), built);
        EXPECT_EQ(made->GetDefinition(), nullptr);
        EXPECT_EQ(made->InstanceIndex(), -1);
        delete made;
    }
    EXPECT_EQ(Fatal_Of([] { MakeFXImg(3, MAJOR_UNIT); }), 89123);
    EXPECT_STREQ(SystemErrorText, "MakeFXImg ERROR[3][2]");
    EXPECT_EQ(Fatal_Of([] { FXImg e(9999, 1); }), 13000);
}

}  // namespace
}  // namespace fximg_test
