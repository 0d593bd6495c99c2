// Render states and blend modes on the device: every blend mode with and
// without a texture and with and without destination-colour blending, and
// the cached depth and filter states.
#include "d3d_fixture.h"

namespace {

// The STATE_ numbers go in as the first argument of D3D_Set_Render_State and pick which state the
// call changes; the second argument is the value.
constexpr i32 STATE_DEPTH = 4;
constexpr i32 STATE_FILTER = 7;
constexpr i32 STATE_DRAW_PAGE = 14;
constexpr i32 STATE_BLEND = 31;

// Values no blend mode sets, to see what a mode leaves alone.
constexpr DWORD MARK_OP = D3DTOP_SELECTARG2;
// Goes into both colour arguments, so a mode that sets only the first one still shows this value
// in the second.
constexpr DWORD MARK_ARG = D3DTA_CURRENT;
constexpr DWORD MARK_BLEND = D3DBLEND_ZERO;

// What a mode does to the colour arguments and operation of the texture stage; Check_Colour turns
// each value into three expected stage states.
enum class Colour { Unchanged, TextureTimesColour, ColourOnly, TextureAlphaBlend };

// One row of the blend table. Check compares it with the device after Mark and the mode change, so
// an "unchanged" entry means the value written by Mark is still there.
struct Expect {
    Colour colour;
    DWORD src, dest;  // MARK_BLEND: unchanged
    int alphaTest;    // -1 unchanged, 0 off, 1 on with reference 8, greater
};

// The blend-mode table for a bound texture on a device that blends by the
// destination colour.
Expect Expected(u32 mode) {
    using enum Colour;
    switch (mode) {
        case 0:
        case 11:
            return {TextureTimesColour, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, -1};
        case 1:
            return {TextureTimesColour, D3DBLEND_ONE, D3DBLEND_ZERO, -1};
        case 2:
            return {TextureTimesColour, D3DBLEND_ONE, D3DBLEND_ONE, -1};
        // Source times destination plus destination times source gives twice the product of the
        // two colours: a source of 0.5 leaves the page as it is, and brighter sources lighten it.
        case 3:
            return {Unchanged, D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, -1};
        case 4:
            return {Unchanged, D3DBLEND_ONE, D3DBLEND_ONE, -1};
        case 5:
            return {ColourOnly, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, -1};
        // Only the colour source changes here; the blend factors of whatever mode came before stay
        // in force.
        case 6:
            return {ColourOnly, MARK_BLEND, MARK_BLEND, -1};
        case 8:
            return {ColourOnly, D3DBLEND_ONE, D3DBLEND_ZERO, -1};
        // Gives destination times (1 + source), so a black source changes nothing. It needs a
        // device that can use the destination colour as source factor; the test for mode nine
        // below covers a device that cannot.
        case 9:
            return {TextureTimesColour, D3DBLEND_DESTCOLOR, D3DBLEND_ONE, -1};
        case 10:
            return {TextureAlphaBlend, D3DBLEND_SRCALPHA, D3DBLEND_ONE, -1};
        // The one mode that switches the alpha test on: pixels with an alpha of 8 or less are
        // dropped, the others replace the page.
        case 12:
            return {ColourOnly, D3DBLEND_ONE, D3DBLEND_ZERO, 1};
        // The same blend as mode 0, but it also switches the alpha test off, which mode 0 leaves
        // alone.
        case 13:
            return {TextureTimesColour, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0};
        case 14:
            return {TextureTimesColour, D3DBLEND_SRCALPHA, D3DBLEND_ONE, -1};
        default:
            return {Unchanged, MARK_BLEND, MARK_BLEND, -1};  // 7, 15
    }
}

class D3DStates : public D3DTest {
  protected:
    // Writes the marks straight to the back device, past D3D_Set_Render_State, so the driver does
    // not learn of them. Needs an open display, and has to run before each mode change, or the
    // values of the previous mode would pass for those of the next.
    void Mark() {
        IDirect3DDevice3* d = Back();
        d->SetTextureStageState(0, D3DTSS_COLORARG1, MARK_ARG);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, MARK_ARG);
        d->SetTextureStageState(0, D3DTSS_COLOROP, MARK_OP);
        d->SetRenderState(D3DRENDERSTATE_SRCBLEND, MARK_BLEND);
        d->SetRenderState(D3DRENDERSTATE_DESTBLEND, MARK_BLEND);
        // The test is marked as on, so that mode 13 switching it off can be seen. For mode 12,
        // which switches it on, the change shows in the reference (77 to 8) and the function
        // (NEVER to GREATER).
        d->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, D3D_TRUE);
        d->SetRenderState(D3DRENDERSTATE_ALPHAREF, 77);
        d->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_NEVER);
    }

    // Reads the three stage states back from the device. The mode only labels a failure.
    void Check_Colour(Colour c, u32 mode) {
        DWORD arg1 = Stage(D3DTSS_COLORARG1), arg2 = Stage(D3DTSS_COLORARG2),
              op = Stage(D3DTSS_COLOROP);
        switch (c) {
            case Colour::Unchanged:
                EXPECT_EQ(arg1, MARK_ARG) << mode;
                EXPECT_EQ(arg2, MARK_ARG) << mode;
                EXPECT_EQ(op, MARK_OP) << mode;
                break;
            case Colour::TextureTimesColour:
                EXPECT_EQ(arg1, D3DTA_TEXTURE) << mode;
                EXPECT_EQ(arg2, D3DTA_DIFFUSE) << mode;
                EXPECT_EQ(op, D3DTOP_MODULATE) << mode;
                break;
            case Colour::ColourOnly:
                EXPECT_EQ(arg1, D3DTA_DIFFUSE) << mode;
                // SELECTARG1 ignores the second argument, so the mode is expected to leave it as
                // marked.
                EXPECT_EQ(arg2, MARK_ARG) << mode;
                EXPECT_EQ(op, D3DTOP_SELECTARG1) << mode;
                break;
            case Colour::TextureAlphaBlend:
                EXPECT_EQ(arg1, D3DTA_TEXTURE) << mode;
                EXPECT_EQ(arg2, D3DTA_DIFFUSE) << mode;
                EXPECT_EQ(op, D3DTOP_BLENDTEXTUREALPHA) << mode;
                break;
        }
    }

    void Check(const Expect& e, u32 mode) {
        Check_Colour(e.colour, mode);
        EXPECT_EQ(Render(D3DRENDERSTATE_SRCBLEND), e.src) << mode;
        EXPECT_EQ(Render(D3DRENDERSTATE_DESTBLEND), e.dest) << mode;
        // A negative entry expects the marks of the alpha test, enabled with reference 77, to have
        // survived the mode.
        if (e.alphaTest < 0) {
            EXPECT_EQ(Render(D3DRENDERSTATE_ALPHATESTENABLE), D3D_TRUE) << mode;
            EXPECT_EQ(Render(D3DRENDERSTATE_ALPHAREF), 77u) << mode;
        } else if (e.alphaTest == 0) {
            EXPECT_EQ(Render(D3DRENDERSTATE_ALPHATESTENABLE), D3D_FALSE) << mode;
        } else {
            EXPECT_EQ(Render(D3DRENDERSTATE_ALPHATESTENABLE), D3D_TRUE) << mode;
            EXPECT_EQ(Render(D3DRENDERSTATE_ALPHAREF), 8u) << mode;
            EXPECT_EQ(Render(D3DRENDERSTATE_ALPHAFUNC), D3DCMP_GREATER) << mode;
        }
        // Mark does not touch this state, so blending must be on already and no mode may switch it
        // off, not even those that write ONE and ZERO.
        EXPECT_EQ(Render(D3DRENDERSTATE_ALPHABLENDENABLE), D3D_TRUE) << mode;
    }

    // Not released by the fixture: a test that creates it frees it at its end.
    DriverTexture* texture = nullptr;
};

}  // namespace

TEST_F(D3DStates, BlendModesWithATextureFollowTheTable) {
    ASSERT_TRUE(Open());
    texture = D3D_Create_Texture(16, 16, PIXEL_ARGB1555, 0, 0, 0);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(D3D_Bind_Texture(texture), 1);
    for (u32 mode = 0; mode <= 15; ++mode) {
        Mark();
        EXPECT_EQ(D3D_Set_Render_State(STATE_BLEND, mode), 1);
        Check(Expected(mode), mode);
        // With destination-colour blending available, the alpha byte stays at 0xff in all sixteen
        // modes, mode 9 included.
        EXPECT_EQ(BlendFactor, 0xff000000u);
    }
    // Binding applies the stored mode again.
    D3D_Set_Render_State(STATE_BLEND, 2);
    // The marks overwrite mode 2 on the device, so the values checked next can only come from the
    // bind.
    Mark();
    ASSERT_EQ(D3D_Bind_Texture(texture), 1);
    Check(Expected(2), 2);
    D3D_Free_Texture(texture);
}

// With no texture bound the requested mode does not matter: the stage gets diffuse for both
// arguments, and the source factor and alpha reference keep their marks, even for mode 12, which
// sets both when a texture is bound.
TEST_F(D3DStates, WithoutATextureEveryModeTakesTheVertexColour) {
    ASSERT_TRUE(Open());
    ASSERT_EQ(D3D_Bind_Texture(nullptr), 1);
    for (u32 mode = 0; mode <= 15; ++mode) {
        Mark();
        D3D_Set_Render_State(STATE_BLEND, mode);
        EXPECT_EQ(Stage(D3DTSS_COLORARG1), D3DTA_DIFFUSE) << mode;
        EXPECT_EQ(Stage(D3DTSS_COLORARG2), D3DTA_DIFFUSE) << mode;
        EXPECT_EQ(Stage(D3DTSS_COLOROP), D3DTOP_MODULATE) << mode;
        EXPECT_EQ(Render(D3DRENDERSTATE_SRCBLEND), MARK_BLEND) << mode;
        EXPECT_EQ(Render(D3DRENDERSTATE_ALPHAREF), 77u) << mode;
    }
}

TEST_F(D3DStates, ModeNineWithoutDestinationColourBlendsOverAtAFixedAlpha) {
    D3DConfig config = Platform_D3D_Default_Config();
    // Clearing the capability has to come before Open, which is when the driver finds out what the
    // device can do and sets destColorBlend.
    config.drivers[0].devices[0].caps.dpcTriCaps.dwSrcBlendCaps &= ~D3DPBLENDCAPS_DESTCOLOR;
    Platform_D3D_Configure(config);
    ASSERT_TRUE(Open());
    EXPECT_EQ(D3D_State.destColorBlend, 0);
    texture = D3D_Create_Texture(16, 16, PIXEL_ARGB1555, 0, 0, 0);
    ASSERT_EQ(D3D_Bind_Texture(texture), 1);
    // The colour is set before the mode, so the mode change itself has to put the new alpha into
    // the stored colour.
    D3D_Set_Color(10.0f, 20.0f, 30.0f, 0);
    Mark();
    D3D_Set_Render_State(STATE_BLEND, 9);
    Check_Colour(Colour::TextureTimesColour, 9);
    // The fallback is ONE and SRCCOLOR in place of DESTCOLOR and ONE, so the destination colour is
    // no longer needed as a source factor.
    EXPECT_EQ(Render(D3DRENDERSTATE_SRCBLEND), D3DBLEND_ONE);
    EXPECT_EQ(Render(D3DRENDERSTATE_DESTBLEND), D3DBLEND_SRCCOLOR);
    EXPECT_EQ(Render(D3DRENDERSTATE_ZFUNC), D3DCMP_LESSEQUAL);
    EXPECT_EQ(Render(D3DRENDERSTATE_ZWRITEENABLE), D3D_FALSE);
    EXPECT_EQ(BlendFactor, 0x6f000000u);
    // The alpha byte 0x6f of BlendFactor joined with the colour set above: 10, 20 and 30 are 0x0a,
    // 0x14 and 0x1e.
    EXPECT_EQ(D3D_State.colour, 0x6f0a141eu);
    D3D_Free_Texture(texture);
}

TEST_F(D3DStates, RepeatedDepthAndFilterRequestsCostNoDeviceCall) {
    ASSERT_TRUE(Open());
    // These first requests bring the cached values to 0 whatever they were after opening, so the
    // six that follow are true repeats.
    D3D_Set_Render_State(STATE_DEPTH, 0);
    D3D_Set_Render_State(STATE_FILTER, 0);
    Platform_D3D_Reset_Counts();
    for (int i = 0; i < 3; ++i) {
        D3D_Set_Render_State(STATE_DEPTH, 0);
        D3D_Set_Render_State(STATE_FILTER, 0);
    }
    EXPECT_EQ(Platform_D3D_Counts().renderStates, 0);
    EXPECT_EQ(Platform_D3D_Counts().stageStates, 0);
    D3D_Set_Render_State(STATE_DEPTH, 1);
    D3D_Set_Render_State(STATE_FILTER, 1);
    EXPECT_EQ(Render(D3DRENDERSTATE_ZFUNC), D3DCMP_LESSEQUAL);
    EXPECT_EQ(Render(D3DRENDERSTATE_ZWRITEENABLE), D3D_TRUE);
    EXPECT_EQ(Stage(D3DTSS_MINFILTER), D3DTFN_LINEAR);
    // One depth change costs two render states, the compare function and the write flag; one
    // filter change costs two stage states.
    EXPECT_EQ(Platform_D3D_Counts().renderStates, 2);
    EXPECT_EQ(Platform_D3D_Counts().stageStates, 2);
}

TEST_F(D3DStates, DepthRequestsOnTheShowPage) {
    ASSERT_TRUE(Open());
    D3D_Set_Render_State(STATE_DEPTH, 0);
    D3D_Set_Render_State(STATE_DRAW_PAGE, 0);
    // Choosing page 0 makes the show device the current one, so the state requests that follow go
    // there.
    EXPECT_EQ(D3D_State.device, D3D_State.showDevice);
    IDirect3DDevice3* show = D3D_State.showDevice;
    DWORD before = 0;
    show->GetRenderState(D3DRENDERSTATE_ZWRITEENABLE, &before);
    Platform_D3D_Reset_Counts();
    // Depth value 1 (and 0) on the show page change nothing.
    D3D_Set_Render_State(STATE_DEPTH, 1);
    D3D_Set_Render_State(STATE_DEPTH, 0);
    EXPECT_EQ(Platform_D3D_Counts().renderStates, 0);
    // The cached depth state still holds what was requested on the back page, so the ignored
    // requests do not disturb it.
    EXPECT_EQ(D3D_State.depthState, DEPTH_OFF);
    // Value 5 is applied there as well.
    D3D_Set_Render_State(STATE_DEPTH, 5);
    // Both start at values other than the expected ones, so a read that stored nothing would fail
    // the checks.
    DWORD write = 1, func = 0;
    show->GetRenderState(D3DRENDERSTATE_ZWRITEENABLE, &write);
    show->GetRenderState(D3DRENDERSTATE_ZFUNC, &func);
    EXPECT_EQ(write, D3D_FALSE);
    EXPECT_EQ(func, D3DCMP_LESSEQUAL);
    // Filter requests on the show page always reach the device.
    Platform_D3D_Reset_Counts();
    D3D_Set_Render_State(STATE_FILTER, 1);
    D3D_Set_Render_State(STATE_FILTER, 1);
    // Two equal requests at two stage states each. On the back page the second one would have cost
    // nothing.
    EXPECT_EQ(Platform_D3D_Counts().stageStates, 4);
    D3D_Set_Render_State(STATE_DRAW_PAGE, 1);
    EXPECT_EQ(D3D_State.device, Back());
}
