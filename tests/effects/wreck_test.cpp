// The falling wreck: a flyer's fall of 3 pixels a step, shrinking as it
// goes; the in-place break-up of mirror 1; the end of a fall whose probe
// point leaves the map; and its saved block without the shadow.
#include <algorithm>
#include <limits>

#include "effects/wreck/shadow_fximg.h"
#include "tests/effects/effect_save.h"
#include "tests/effects/fximg_fixture.h"
#include "tests/support/fuzz_seed.h"
#include "world/map/map.h"

namespace fximg_test {
namespace {

class WreckAccess : public ShadowFXImg {
  public:
    explicit WreckAccess(u16 kind) : ShadowFXImg(kind, nullptr) {}
    WreckAccess() = default;
    void SetMirror(u8 m) { mirror = m; }
    using ShadowFXImg::frame;
    using ShadowFXImg::frameCount;
    using ShadowFXImg::heading;
};

class Wreck : public FXImgEnv {
  protected:
    void SetUp() override {
        FXImgEnv::SetUp();
        map = new Map;
        ASSERT_EQ(map->AllocGrid(20, 40), 1);  // 20 x 20 object cells: 1280 pixels
        CurrentMap = map;
    }
    void TearDown() override {
        CurrentMap = nullptr;
        delete map;
        FXImgEnv::TearDown();
    }
    // A wreck of no unit (so no shadow) at z, probing 3 pixels ahead.
    static ShadowFXImg* Make_Wreck(i16 px, i16 py, i32 pz, u8 mirror = 0) {
        auto* w = new WreckAccess(FOUR);
        w->AddRef(0, 0);
        w->StartWreck(Pack_XY(px, py), pz, 1, 6, 1, FXIMG_PLAY_ONCE, 0);
        w->SetProbeDistance(3);
        w->SetMirror(mirror);
        return w;
    }
    static i16 Z(K2Object* o) {
        i16 p[3];
        o->GetPosition(p);
        return p[2];
    }
    static i16 Y(K2Object* o) {
        i16 p[3];
        o->GetPosition(p);
        return p[1];
    }
    Map* map = nullptr;
};

// Heading 0 probes 3 pixels down the screen; z drops 3 a step until it
// would pass the ground (0), the scale shrinking 0.005 a step.
TEST_F(Wreck, AFlyerFallsThreePixelsAStepUntilTheGround) {
    ShadowFXImg* w = Make_Wreck(300, 300, 30);
    std::vector<i32> zs;
    for (i32 k = 0; k < 12; ++k) {
        w->Process();
        zs.push_back(Z(w));
    }
    EXPECT_EQ(zs, (std::vector<i32>{27, 24, 21, 18, 15, 12, 9, 6, 3, 0, 0, 0}));
    EXPECT_EQ(Y(w), 300 + 3 * 10);
    EXPECT_NEAR(w->ShadowScale(), 1.0f - 10 * 0.005f, 1e-5);
    EXPECT_EQ(w->Running(), FXIMG_FINISHED);
    w->Destroy();
}

// Mirror 1 skips the fall: the wreck stays where it is.
TEST_F(Wreck, MirrorOneBreaksInPlace) {
    ShadowFXImg* w = Make_Wreck(300, 300, 30, 1);
    w->Process();
    EXPECT_EQ(Z(w), 30);
    EXPECT_EQ(Y(w), 300);
    EXPECT_EQ(w->Running(), FXIMG_FINISHED);
    w->Destroy();
}

// A probe point past the map's last pixel row ends the fall where it is;
// one on the map keeps falling.
TEST_F(Wreck, AFallEndsWhenTheProbePointLeavesTheMap) {
    for (auto [py, falls] : {std::pair{1276, true}, std::pair{1277, false}}) {
        ShadowFXImg* w = Make_Wreck(300, static_cast<i16>(py), 30);
        w->Process();
        EXPECT_EQ(Z(w) == 27, falls) << py;
        EXPECT_EQ(w->Running() != FXIMG_FINISHED, falls) << py;
        w->Destroy();
    }
}

TEST_F(Wreck, ASavedWreckLoadsWithoutItsShadowAndSavesTheSameBytes) {
    ShadowFXImg* w = Make_Wreck(300, 300, 30);
    w->Process();
    w->Process();
    const std::string block =
        effect_save::Save_Part(dir, [&](SaveLoadManager* s) { return w->SL(s); });
    K2Object* back = MakeFXImg(0, MAJOR_SHADOWFXIMG);
    ASSERT_EQ(effect_save::Load_Part(dir, block, [&](SaveLoadManager* s) { return back->SL(s); }),
              1);
    EXPECT_EQ(back->GetShadow(), nullptr);
    EXPECT_EQ(effect_save::Save_Part(dir, [&](SaveLoadManager* s) { return back->SL(s); }), block);
    // The image-effect fuzz target loads a wreck after a first byte of 3.
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("fximg", "wreck.bin", std::string(1, '\3') + block));
    K2Object* shortOne = MakeFXImg(0, MAJOR_SHADOWFXIMG);
    EXPECT_EQ(effect_save::Load_Part(dir, block.substr(0, block.size() - 3),
                                     [&](SaveLoadManager* s) { return shortOne->SL(s); }),
              0);
    w->Destroy();
}

// A dead unit's wreck through its whole life, fall, landing, break-up past
// the death animation and the step that ends it: each state it is in
// between two steps loads and saves the same bytes, and the loaded one
// steps on as the original.
TEST_F(Wreck, EveryStateOfAWrecksLifeLoadsAndGoesOn) {
    auto* unit = new Owner(1001, 300, 300, 30);
    unit->AddRef(0, 0);
    unit->Kill();
    auto* w = new WreckAccess(FOUR);
    w->AddRef(0, 0);
    w->SetOwnerObject(unit);
    ASSERT_EQ(w->StartWreck(Pack_XY(300, 300), 30, 1, 6, 1, FXIMG_PLAY_ONCE, 0), 1);
    w->SetProbeDistance(3);
    i32 furthest = 0;
    for (i32 step = 0; step < 200; ++step) {
        SCOPED_TRACE(step);
        furthest = std::max<i32>(furthest, w->frame);
        const auto save = [](K2Object* o) { return [o](SaveLoadManager* s) { return o->SL(s); }; };
        const std::string block = effect_save::Save_Part(dir, save(w));
        auto* back = static_cast<ShadowFXImg*>(MakeFXImg(0, MAJOR_SHADOWFXIMG));
        ASSERT_EQ(effect_save::Load_Part(dir, block, save(back)), 1);
        ASSERT_EQ(effect_save::Save_Part(dir, save(back)), block);
        if (w->Running() == FXIMG_FINISHED) break;
        EXPECT_EQ(back->Process(), w->Process());
        EXPECT_EQ(effect_save::Save_Part(dir, save(back)), effect_save::Save_Part(dir, save(w)));
    }
    EXPECT_EQ(w->Running(), FXIMG_FINISHED);
    EXPECT_EQ(furthest, 4 + 41);
    w->Destroy();
}

// The frame a load takes: from 0 to the break-up's end past the count.
TEST_F(Wreck, ALoadRefusesAFramePastTheBreakUp) {
    for (auto [frame, loads] :
         {std::pair{0, true}, std::pair{45, true}, std::pair{46, false}, std::pair{-1, false}}) {
        SCOPED_TRACE(frame);
        auto* w = new WreckAccess(FOUR);
        w->AddRef(0, 0);
        w->StartWreck(Pack_XY(300, 300), 0, 1, 6, 1, FXIMG_PLAY_ONCE, 0);
        w->frame = static_cast<i16>(frame);
        const std::string block =
            effect_save::Save_Part(dir, [&](SaveLoadManager* s) { return w->SL(s); });
        K2Object* back = MakeFXImg(0, MAJOR_SHADOWFXIMG);
        EXPECT_EQ(
            effect_save::Load_Part(dir, block, [&](SaveLoadManager* s) { return back->SL(s); }),
            loads ? 1 : 0);
        w->Destroy();
    }
}

// The heading a load takes: a number with a sine. A damaged one that loaded
// made the fall's probe point no number of pixels.
TEST_F(Wreck, ALoadRefusesAHeadingWithNoSine) {
    const float inf = std::numeric_limits<float>::infinity();
    for (auto [heading, loads] : {std::pair{0.0f, true}, std::pair{-6.2f, true},
                                  std::pair{12.5f, true}, std::pair{1e20f, false},
                                  std::pair{-1e16f, false}, std::pair{inf, false},
                                  std::pair{std::numeric_limits<float>::quiet_NaN(), false}}) {
        SCOPED_TRACE(heading);
        auto* w = static_cast<WreckAccess*>(Make_Wreck(300, 300, 30));
        w->heading = heading;
        const std::string block =
            effect_save::Save_Part(dir, [&](SaveLoadManager* s) { return w->SL(s); });
        K2Object* back = MakeFXImg(0, MAJOR_SHADOWFXIMG);
        ASSERT_EQ(
            effect_save::Load_Part(dir, block, [&](SaveLoadManager* s) { return back->SL(s); }),
            loads ? 1 : 0);
        if (loads) {
            back->Process();
            EXPECT_EQ(Z(back), 27);
        }
        w->Destroy();
    }
}

}  // namespace
}  // namespace fximg_test
