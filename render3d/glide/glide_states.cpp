// Render states, the colour and alpha combines, the blend modes and texture
// binding of the Glide driver.
#include "render3d/glide/glide_driver.h"

namespace {

// The last two arguments fix the alpha channel's own blend at one and zero, so the source alpha is
// stored as it comes and the modes differ only in how colour is mixed.
void Blend(GrAlphaBlendFnc_t source, GrAlphaBlendFnc_t dest) {
    Glide.grAlphaBlendFunction(source, dest, GR_BLEND_ONE, GR_BLEND_ZERO);
}

// The blend mode's combine and blend function, applied while a texture is
// bound. Mode 12's alpha test is left out when asked.
void Apply_Blend_Mode(bool alphaTest) {
    // Reads the stored mode, so Glide_State.blendMode must be set before the call. Modes 2, 3, 4,
    // 7 and 14 set only the blend function and draw with whatever colour combine was set before.
    switch (Glide_State.blendMode) {
        case 1:
            Glide_Combine_Texture_Local();
            Blend(GR_BLEND_ONE, GR_BLEND_ZERO);
            break;
        case 2:
        case 4:
            Blend(GR_BLEND_ONE, GR_BLEND_ONE);
            break;
        case 3:
            // Source times destination is added twice, giving 2 * source * destination: a source
            // of 0.5 leaves the screen as it was, darker texels darken it and lighter ones
            // brighten it.
            Blend(GR_BLEND_DST_COLOR, GR_BLEND_SRC_COLOR);
            break;
        case 5:
            Glide_Combine_Local(GR_COMBINE_FACTOR_ONE);
            Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA);
            break;
        case 6:
            Glide_Combine_Local(GR_COMBINE_FACTOR_ONE);
            // The destination factor is zero, so the old pixel is dropped and the source is
            // written scaled by one minus its alpha.
            Blend(GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ZERO);
            break;
        case 7:
            // A pure multiply: a white source keeps the screen colour and a black one turns it
            // black.
            Blend(GR_BLEND_ZERO, GR_BLEND_SRC_COLOR);
            break;
        case 8:
            // The LOCAL function outputs the local colour alone, so the texture adds nothing to
            // the colour although it is named as the other input.
            Glide.grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ONE,
                                 Glide_Colour_Local(), GR_COMBINE_OTHER_TEXTURE, FXFALSE);
            Blend(GR_BLEND_ONE, GR_BLEND_ZERO);
            break;
        case 9:
            Glide_Combine_Texture_Local();
            // Gives destination * (1 + source), so black texels change nothing and white ones
            // double the screen colour, up to saturation.
            Blend(GR_BLEND_DST_COLOR, GR_BLEND_ONE);
            break;
        case 10:
            // Texture alpha mixes the texture with the constant colour: alpha 1 shows the texel,
            // alpha 0 the constant colour.
            Glide.grColorCombine(GR_COMBINE_FUNCTION_BLEND, GR_COMBINE_FACTOR_TEXTURE_ALPHA,
                                 GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE, FXFALSE);
            Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE);
            break;
        case 12:
            Glide_Combine_Local(GR_COMBINE_FACTOR_ONE);
            Blend(GR_BLEND_ONE, GR_BLEND_ZERO);
            if (alphaTest) {
                // The comparison is strict, so a pixel with alpha 16 is dropped and one with 17 is
                // drawn.
                Glide.grAlphaTestReferenceValue(16);
                Glide.grAlphaTestFunction(GR_CMP_GREATER);
            }
            break;
        case 13:
            Glide_Combine_Texture_Local();
            Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA);
            // Lets every pixel through again, which undoes an alpha test left on by mode 12 or by
            // the transparency state.
            Glide.grAlphaTestFunction(GR_CMP_ALWAYS);
            break;
        case 14:
            Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE);
            break;
        default:
            Glide_Combine_Texture_Local();
            Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

void Set_Blend_Mode(u32 mode) {
    GlideDriverState& s = Glide_State;
    // Stored first, because Apply_Blend_Mode reads the mode from the state and a later bind needs
    // it too.
    s.blendMode = mode;
    if (mode == 5) {
        Glide_Combine_Local(GR_COMBINE_FACTOR_ONE);
        Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA);
        // Clears the texture flag as well as choosing alpha source 1, so the next bind of a
        // texture runs the full setup again instead of returning early.
        Glide_Set_Alpha_Source(1, 0);
    } else if (s.textureCombine) {
        Apply_Blend_Mode(false);
    } else {
        // The mode itself arrives with the next bind.
        Glide_Combine_Texture_Local();
        Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA);
    }
}

// Returns 1 when the board was set and 0 when the value is unknown or the cached depthState
// already matches. That cache holds 0 for no depth use, 1 for test and write, and 2 for test
// without writing.
i32 Glide_Set_Depth(u32 value) {
    GlideDriverState& s = Glide_State;
    switch (value) {
        case 0:
            if (s.depthState == 0) return 0;
            Glide.grDepthBufferFunction(GR_CMP_ALWAYS);
            Glide.grDepthMask(FXFALSE);
            s.depthState = 0;
            return 1;
        case 1:
            if (s.depthState == 1) return 0;
            Glide.grDepthBufferFunction(GR_CMP_LEQUAL);
            // The farthest depth value, so after a clear the first pixel drawn anywhere passes the
            // less-or-equal test.
            s.depthClear = 0xffff;
            Glide.grDepthMask(FXTRUE);
            s.depthState = 1;
            return 1;
        case 2:
            Glide.grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
            Glide.grDepthBufferFunction(GR_CMP_LEQUAL);
            s.depthClear = 0xffff;
            Glide.grDepthMask(FXTRUE);
            return 1;
        case 3:
        case 4:
            Glide.grDepthMask(value == 3 ? FXTRUE : FXFALSE);
            return 1;
        case 5:
            if (s.depthState == 2) return 0;
            // Pixels are still hidden by nearer ones but leave no depth of their own, so later
            // drawing is not blocked by them.
            Glide.grDepthBufferFunction(GR_CMP_LEQUAL);
            Glide.grDepthMask(FXFALSE);
            s.depthState = 2;
            return 1;
        default:
            return 0;
    }
}

i32 Glide_Set_Filter(u32 value) {
    GlideDriverState& s = Glide_State;
    if (value > 1) return 0;
    const i32 wanted = static_cast<i32>(value);
    // The board is only called on a change, but unlike the depth state an unchanged filter still
    // returns 1.
    if (s.filterState != wanted) {
        const GrTextureFilterMode_t mode =
            wanted ? GR_TEXTUREFILTER_BILINEAR : GR_TEXTUREFILTER_POINT_SAMPLED;
        Glide.grTexFilterMode(GR_TMU0, mode, mode);
        s.filterState = wanted;
    }
    return 1;
}

// Value 0 turns off both the chroma key and the alpha test, 1 turns on both, and 2 uses the alpha
// test alone. The reference value the test compares with is not set here.
i32 Set_Transparency(u32 value) {
    if (value > 2) return 0;
    Glide.grChromakeyMode(value == 1 ? GR_CHROMAKEY_ENABLE : GR_CHROMAKEY_DISABLE);
    Glide.grAlphaTestFunction(value == 0 ? GR_CMP_ALWAYS : GR_CMP_GREATER);
    return 1;
}

i32 Set_Addressing(u32 value) {
    constexpr GrTextureClampMode_t W = GR_TEXTURECLAMP_WRAP, C = GR_TEXTURECLAMP_CLAMP;
    // Each row holds the horizontal mode and then the vertical one, so value 2 wraps across and
    // clamps down, and 3 does the reverse.
    constexpr GrTextureClampMode_t kModes[4][2] = {{C, C}, {W, W}, {W, C}, {C, W}};
    if (value > 3) return 0;
    Glide.grTexClampMode(GR_TMU0, kModes[value][0], kModes[value][1]);
    return 1;
}

i32 Set_Cull(u32 value) {
    constexpr GrCullMode_t kModes[3] = {GR_CULL_DISABLE, GR_CULL_NEGATIVE, GR_CULL_POSITIVE};
    if (value > 2) return 0;
    Glide.grCullMode(kModes[value]);
    return 1;
}

void Set_Shading(u32 value) {
    GlideDriverState& s = Glide_State;
    // The source is stored before the combine is rebuilt, because both combine helpers read it
    // through Glide_Colour_Local. Value 0 gives one constant colour per triangle, anything else
    // colours interpolated between the vertices.
    s.colourSource = value == 0 ? GLIDE_CONSTANT : GLIDE_ITERATED;
    if (s.textureCombine)
        Glide_Combine_Texture_Local();
    else
        Glide_Combine_Local(GR_COMBINE_FACTOR_ONE);
}

// Has the same parameters as grDrawTriangle, so render state 9 can put either one in the state's
// triangle pointer. The three flags smooth all three edges.
void Antialiased_Triangle(const GrVertex* a, const GrVertex* b, const GrVertex* c) {
    Glide.grAADrawTriangle(a, b, c, FXTRUE, FXTRUE, FXTRUE);
}

}  // namespace

GrCombineLocal_t Glide_Colour_Local() {
    return Glide_State.colourSource == GLIDE_CONSTANT ? GR_COMBINE_LOCAL_CONSTANT
                                                      : GR_COMBINE_LOCAL_ITERATED;
}

void Glide_Combine_Texture_Local() {
    // Scales the texture colour by the local colour: a local value of 0.5 halves the texel's
    // brightness and white leaves it unchanged.
    Glide.grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL,
                         Glide_Colour_Local(), GR_COMBINE_OTHER_TEXTURE, FXFALSE);
}

void Glide_Combine_Local(GrCombineFactor_t factor) {
    Glide.grColorCombine(GR_COMBINE_FUNCTION_LOCAL, factor, Glide_Colour_Local(),
                         GR_COMBINE_OTHER_CONSTANT, FXFALSE);
}

// Records the alpha source and whether a texture takes part, then sets the alpha combine to match.
// Without a texture, or in mode 0, alpha is the local one; mode 1 takes the texture's alpha, and
// mode 2 multiplies it by the local alpha. With a texture active, any other mode is stored but
// leaves the board's combine as it was.
void Glide_Set_Alpha_Source(i32 mode, i32 active) {
    GlideDriverState& s = Glide_State;
    s.alphaSource = mode;
    s.textureCombine = active;
    if (active == 0 || mode == 0)
        Glide.grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ONE, Glide_Colour_Local(),
                             GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    else if (mode == 1)
        Glide.grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE,
                             GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    else if (mode == 2)
        Glide.grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL,
                             Glide_Colour_Local(), GR_COMBINE_OTHER_TEXTURE, FXFALSE);
}

// Passes a numbered state to its setter. A result of 0 means an unknown state or a refused value,
// and for state 4 also a depth mode that was already set.
i32 Glide_Set_Render_State(i32 state, u32 value) {
    GlideDriverState& s = Glide_State;
    switch (state) {
        case 2:
            return Set_Cull(value);
        case 3:
            s.colourClear = value;
            return 1;
        case 4:
            return Glide_Set_Depth(value);
        case 5:
            Glide.grDitherMode(value == 0 ? GR_DITHER_DISABLE : GR_DITHER_4x4);
            return 1;
        case 6:
            Set_Shading(value);
            return 1;
        case 7:
            return Glide_Set_Filter(value);
        case 8:
            // The value is read as signed before it becomes a float, so 0xffffffff gives a bias of
            // -1.0 instead of a huge positive one.
            Glide.grTexLodBiasValue(GR_TMU0, static_cast<float>(static_cast<i32>(value)));
            return 1;
        case 9:
            s.triangle = value == 0 ? Glide.grDrawTriangle : Antialiased_Triangle;
            return 1;
        case 10:
            return Set_Transparency(value);
        case 11:
            Glide.grTexMipMapMode(GR_TMU0, static_cast<GrMipMapMode_t>(value), FXFALSE);
            return 1;
        case 12:
            Glide.grChromakeyValue(value);
            return 1;
        case 13:
            return Set_Addressing(value);
        case 14:
            if (value > 1) return 0;
            Glide.grRenderBuffer(value == 0 ? GR_BUFFER_FRONTBUFFER : GR_BUFFER_BACKBUFFER);
            return 1;
        case 16:
            Glide.grFogColorValue(value);
            return 1;
        case 19:
            s.windowOption = value;
            return 1;
        case 25:
            // Only the low 16 bits count, and they are signed: 0xfffffff0 becomes a bias of -16.
            Glide.grDepthBiasLevel(static_cast<FxI16>(value));
            return 1;
        case 29:
            // Changes the alpha source but passes the current texture flag back, so whether a
            // texture takes part stays as it was.
            Glide_Set_Alpha_Source(static_cast<i32>(value), s.textureCombine);
            return 1;
        case 31:
            Set_Blend_Mode(value);
            return 1;
        case 32:
            if (value > 1) return 0;
            // Only colour writes are switched; alpha writes stay off either way.
            Glide.grColorMask(value ? FXTRUE : FXFALSE, FXFALSE);
            return 1;
        default:
            return 0;
    }
}

// Selects the texture, and sets up the combines only on the change between untextured and textured
// drawing. A null texture switches back to the plain local colour, and a second null in a row does
// nothing.
i32 Glide_Bind_Texture(DriverTexture* texture) {
    GlideDriverState& s = Glide_State;
    if (texture) {
        auto* t = static_cast<GlideTexture*>(texture);
        Glide.grTexSource(GR_TMU0, static_cast<FxU32>(t->start), static_cast<FxU32>(t->evenOdd),
                          &t->info);
        // The combines are already those of textured drawing, so changing from one texture to
        // another costs only the source call.
        if (s.textureCombine) return 1;
        Apply_Blend_Mode(true);
        // Keeps the stored alpha source and raises the texture flag, which is what lets the next
        // bind take the short way out above.
        Glide_Set_Alpha_Source(s.alphaSource, 1);
    } else if (s.textureCombine) {
        Glide_Combine_Local(GR_COMBINE_FACTOR_ZERO);
        Glide_Set_Alpha_Source(s.alphaSource, 0);
    }
    return 1;
}

i32 Glide_Set_Viewport(i32 x0, i32 y0, i32 x1, i32 y1) {
    // The given corners are inclusive while Glide's upper bounds are exclusive, hence the added
    // ones: 0 to 639 becomes a window of 0 to 640, and the width returned is 640.
    Glide.grClipWindow(static_cast<FxU32>(x0), static_cast<FxU32>(y0), static_cast<FxU32>(x1 + 1),
                       static_cast<FxU32>(y1 + 1));
    return x1 - x0 + 1;
}

void Glide_Clear_Z() {
    GlideDriverState& s = Glide_State;
    // Depth writes have to be on, since the clear below obeys the depth mask. The state is set
    // even when there is no depth buffer to clear.
    Glide_Set_Render_State(4, 1);
    if (!s.depthBuffer) return;
    // The clear call covers the colour buffer too, so colour writes are masked off around it to
    // keep the picture and are turned on again afterwards.
    Glide.grColorMask(FXFALSE, FXFALSE);
    Glide.grBufferClear(s.colourClear, 0, s.depthClear);
    Glide.grColorMask(FXTRUE, FXFALSE);
}

i32 Glide_Present() {
    // An interval of 0 swaps without waiting for the vertical retrace.
    Glide.grBufferSwap(0);
    return 0;
}
