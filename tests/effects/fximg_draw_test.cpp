// Drawing an image effect on a recording shape: the squashed heading, each
// draw mode's call and the renderer state it sets for that call only, the
// hidden mode, and the colour an attached effect takes from its owner.
#include <cmath>

#include "tests/effects/fximg_fixture.h"

namespace fximg_test {
namespace {

// Draws image effects on recording shapes and checks what reaches the shape. An effect is made and
// started first, since the shape is looked up through its motion and current action. Heading, tint
// and colours stay on the shape as last set, while draw calls go to the shared Log, which a test
// clears before the draws it judges.
class FXImgDraw : public FXImgEnv {
  protected:
    // The parameter shows up in the log as the time of draw modes 3, 4 and 6.
    Effect* Started(u8 drawMode, i32 parameter = 1) {
        Effect* e = Make(FOUR);
        EXPECT_EQ(e->Start(Pack_XY(100, 60), 0, 1, drawMode, 1, FXIMG_PLAY_LOOP_FADE, parameter),
                  1);
        return e;
    }
    // The last point shifts the effect's position: 100 - 40 = 60 and 60 - 20 = 40, hence the 60,40
    // in the logged calls.
    static i32 Draw(Effect* e) { return e->Draw(0, Pack_XY(799, 599), Pack_XY(-40, -20)); }
    // The unchecked cast holds because the fixture's load hook builds nothing but RecShape.
    static RecShape* Shape_Of(Effect* e) {
        return static_cast<RecShape*>(e->motion->GetShape(e->GetAction(), 1, 1));
    }
};

TEST_F(FXImgDraw, TheHeadingIsSquashedForTheGroundPlane) {
    Effect* e = Started(1);
    for (float h : {0.0f, 0.5f, 2.0f, -1.2f}) {
        SCOPED_TRACE(h);
        e->heading = h;
        ASSERT_EQ(Draw(e), 1);
        const double q = 1.57079632675;
        // Doubling the sine halves the heading's tangent: 0.5 becomes about 0.267. At 2.0 atan2
        // wraps and the result is about -3.971, a full turn below 2.312; the raw values are
        // compared, so a normalised angle would fail.
        const double expected = std::atan2(2.0 * std::sin(h + q), std::cos(h + q)) - q;
        EXPECT_NEAR(Shape_Of(e)->heading, expected, 1e-5);
    }
    e->heading = 0.5f;
    Draw(e);
    EXPECT_LT(Shape_Of(e)->heading, 0.3f);  // not the plain heading
}

struct ModeCase {
    u8 drawMode;
    std::string call;
};

TEST_F(FXImgDraw, EachDrawModeMakesItsCallAndSetsTheRendererForThatCallOnly) {
    const std::vector<ModeCase> cases = {
        {0, "mirrored 60,40 flag 1"},
        {1, "draw 60,40 mode 0 variant 0 time 0"},
        {2, "alpha 129 at 60,40"},
        {3, "draw 60,40 mode 1 variant 3 time 7"},
        {4, "draw 60,40 mode 1 variant 1 time 7"},
        {6, "draw 60,40 mode 2 variant 0 time 7"},
        {5, "draw 60,40 mode 0 variant 0 time 0"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.drawMode));
        Effect* e = Started(c.drawMode, 7);
        e->alpha = 129;
        // Cleared for each case, because a time of 7 left by mode 6 would show in the plain call
        // of mode 5.
        ModelEffectKind = 0;
        ModelEffectTime = 0;
        e->heading = 0.25f;
        Log.clear();
        ASSERT_EQ(Draw(e), 1);
        // The whole log is compared, so a second call fails too.
        EXPECT_EQ(Log, std::vector<std::string>{c.call});
        EXPECT_EQ(Shadow_Draw_Flag, 0);
        EXPECT_EQ(ModelEffectMode, MODEL_EFFECT_NONE);
        if (c.drawMode == 3) {
            // This is the heading as stored; the squashed one would be about 0.127.
            EXPECT_FLOAT_EQ(ModelEffectAngle, 0.25f);
        }
    }
}

TEST_F(FXImgDraw, HiddenShapelessOrDockedEffectsDrawNothing) {
    Effect* hidden = Started(FXIMG_DRAW_HIDDEN);
    Log.clear();
    EXPECT_EQ(Draw(hidden), 0);
    Effect* bare = Make(FOUR);  // never started: no current shape
    EXPECT_EQ(Draw(bare), 0);
    // The owner enters itself in the instance table, and closing the world deletes it from there.
    auto* carrier = new Owner(1001, 100, 60, 0);
    carrier->docked = 1;
    Effect* docked = Make(FOUR);
    docked->SetOwnerObject(carrier);
    // Starting on a docked owner still succeeds; it is the draw that refuses.
    ASSERT_EQ(docked->Start(Pack_XY(100, 60), 0, 1, 1, 1, FXIMG_PLAY_ONCE, 1), 1);
    EXPECT_EQ(Draw(docked), 0);
    EXPECT_TRUE(Log.empty());
}

TEST_F(FXImgDraw, AnAttachedEffectTakesItsOwnersTintUnlessWhite) {
    auto* unit = new Owner(1001, 100, 60, 0);
    unit->effects = 0x8000;
    unit->lightColor[0] = 10.0f;
    unit->lightColor[1] = 20.0f;
    unit->lightColor[2] = 30.0f;
    Effect* overlay = Make(FOUR);
    ASSERT_GT(overlay->StartAttached(unit, 0x8000), 0);
    RecShape* s = Shape_Of(overlay);

    Draw(overlay);  // a white tint: the owner's light colour
    EXPECT_EQ(std::vector<float>({s->colorR, s->colorG, s->colorB}),
              std::vector<float>({10.0f, 20.0f, 30.0f}));
    // The light colour is still 10, 20, 30, so this shows that a tint other than white wins over
    // it.
    unit->SetTint(200, 100, 50);
    Draw(overlay);
    EXPECT_EQ(std::vector<float>({s->colorR, s->colorG, s->colorB}),
              std::vector<float>({200.0f, 100.0f, 50.0f}));

    // It is of the same kind, so its draw reaches the same recording shape. The owner's tint is
    // still set and must not come through.
    Effect* loose = Make(FOUR);  // not attached: its own light colour
    loose->SetOwnerObject(unit);
    ASSERT_EQ(loose->Start(Pack_XY(100, 60), 0, 2, 1, 1, FXIMG_PLAY_ONCE, 1), 1);
    loose->lightColor[0] = 1.0f;
    loose->lightColor[1] = 2.0f;
    loose->lightColor[2] = 3.0f;
    Draw(loose);
    EXPECT_EQ(std::vector<float>({s->colorR, s->colorG, s->colorB}),
              std::vector<float>({1.0f, 2.0f, 3.0f}));
}

TEST_F(FXImgDraw, TheStoredTeamColourTintsTheShape) {
    Effect* e = Started(1);
    RecShape* s = Shape_Of(e);
    // A marker put straight on the shape, which a draw passing on an unset team colour would
    // overwrite.
    s->tint = 0xABCDEF;
    Draw(e);
    EXPECT_EQ(s->tint, 0xABCDEFu);  // none stored: the shape's own stays
    e->teamColour = 0x030201;
    Draw(e);
    EXPECT_EQ(s->tint, 0x030201u);
}

}  // namespace
}  // namespace fximg_test
