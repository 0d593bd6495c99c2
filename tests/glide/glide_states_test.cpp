// Render states, the blend modes with and without the texture combine, and
// texture binding.
#include <vector>

#include "engine/display/pixel_format.h"
#include "glide_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Builds the log line expected from a colour combine call; the closing 0 is the invert flag, which
// the library logs last.
std::string Colour(int function, int factor, int local, int other) {
    return Call("grColorCombine", {function, factor, local, other, 0});
}

std::string Alpha(int function, int factor, int local, int other) {
    return Call("grAlphaCombine", {function, factor, local, other, 0});
}

std::string Blend(int source, int dest) {
    return Call("grAlphaBlendFunction", {source, dest, GR_BLEND_ONE, GR_BLEND_ZERO});
}

// Under flat shading the local colour is the constant one.
const std::string TEXTURE_X_LOCAL = Colour(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL,
                                           GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE);
// With the LOCAL function the factor and the other input do not affect the result. They still have
// to match, because the tests compare the whole logged line.
const std::string LOCAL_ONLY = Colour(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ONE,
                                      GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_CONSTANT);
// Scaling the texture's alpha by ONE passes it through unchanged.
const std::string TEXTURE_ALPHA = Alpha(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE,
                                        GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE);
const std::string VERTEX_ALPHA = Alpha(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ONE,
                                       GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_CONSTANT);

// Opens the board and creates one 64x64 texture at address 4096, but does not bind it, so each
// test starts with no texture combine and decides for itself when to bind.
class GlideStates : public GlideTest {
  protected:
    void SetUp() override {
        GlideTest::SetUp();
        ASSERT_TRUE(Open());
        texture = Glide_Create_Texture(64, 64, PIXEL_ARGB1555, 4096, 0, 0);
        ASSERT_NE(texture, nullptr);
        // Drops the lines logged by opening and creating, so that a test sees only its own calls.
        board->log.clear();
    }
    void TearDown() override {
        Glide_Free_Texture(texture);
        GlideTest::TearDown();
    }
    // Returns a copy of just the lines logged while the action ran. It wipes the log first, so
    // lines from earlier calls are gone afterwards.
    Lines Log_Of(const std::function<void()>& action) {
        board->log.clear();
        action();
        return board->log;
    }
    // The line a bind of the fixture's texture logs. Level 2 is the 64-texel one (256 >> 2), given
    // as both the smallest and the largest level. The mask is BOTH although SetUp passes 0 as the
    // fifth argument of Glide_Create_Texture.
    std::string Source() const {
        return Call("grTexSource", {GR_TMU0, 4096, GR_MIPMAPLEVELMASK_BOTH, 2, 2, GR_ASPECT_1x1,
                                    GR_TEXFMT_ARGB_1555});
    }
    // Stays null if SetUp fails before creating it; googletest still runs TearDown in that case.
    DriverTexture* texture = nullptr;
};

// The steps run in order against one Glide_State, so each result depends on the steps before it
// and rows cannot be reordered freely. A result of 0 covers both a refused value and, for state 4,
// a value already in force: {4, 1} answers 1 with two calls, then 0 with none. State 7 differs,
// since repeating {7, 0} still answers 1 but sends nothing. {4, 3} is sent again each time.
TEST_F(GlideStates, CachedAndRefusedStatesAnswerAsTheTableContractSays) {
    struct Step {
        i32 state;
        u32 value;
        i32 result;
        size_t calls;
    };
    const Step steps[] = {
        {4, 0, 1, 2},  {4, 1, 1, 2},  {4, 1, 0, 0},  // a depth request already in force
        {4, 5, 1, 2},  {4, 5, 0, 0},  {4, 0, 1, 2},        {4, 0, 0, 0},
        {4, 3, 1, 1},  {4, 3, 1, 1},  {4, 2, 1, 3},        {4, 6, 0, 0},
        {7, 1, 1, 0},  {7, 1, 1, 0},  // bilinear already: answered, not sent
        {7, 0, 1, 1},  {7, 0, 1, 0},  {7, 2, 0, 0},        {15, 0, 0, 0},
        {1, 0, 0, 0},  {27, 1, 0, 0}, {40, 0, 0, 0},  // not the driver's
        {2, 2, 1, 1},  {2, 3, 0, 0},  {10, 2, 1, 2},       {10, 3, 0, 0},
        {13, 2, 1, 1}, {13, 4, 0, 0}, {14, 0, 1, 1},       {14, 2, 0, 0},
        {32, 0, 1, 1}, {32, 2, 0, 0}, {3, 0x123456, 1, 0}, {19, 1, 1, 0},
        {9, 1, 1, 0},
    };
    for (const Step& s : steps) {
        // Only the log is cleared between steps; the cached states carry over.
        board->log.clear();
        EXPECT_EQ(Glide_Set_Render_State(s.state, s.value), s.result) << s.state << " " << s.value;
        EXPECT_EQ(board->log.size(), s.calls) << s.state << " " << s.value;
    }
    // A state that logs no call can still take effect: the 0x123456 given to state 3 ends up here.
    EXPECT_EQ(Glide_State.colourClear, 0x123456u);
    EXPECT_EQ(Glide_State.windowOption, 1u);
}

TEST_F(GlideStates, StatesReachTheBoardAsTheirCalls) {
    // The log gives the s axis before the t axis, so value 2 wraps s and clamps t, and value 3
    // below does the reverse.
    EXPECT_EQ(
        Log_Of([] { Glide_Set_Render_State(13, 2); }),
        Lines{Call("grTexClampMode", {GR_TMU0, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_CLAMP})});
    EXPECT_EQ(
        Log_Of([] { Glide_Set_Render_State(13, 3); }),
        Lines{Call("grTexClampMode", {GR_TMU0, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_WRAP})});
    // The extra parentheses are needed because braces do not shield commas from the preprocessor,
    // which would split a list of two lines into separate macro arguments.
    EXPECT_EQ(Log_Of([] { Glide_Set_Render_State(10, 2); }),
              (Lines{Call("grChromakeyMode", {GR_CHROMAKEY_DISABLE}),
                     Call("grAlphaTestFunction", {GR_CMP_GREATER})}));
    EXPECT_EQ(Log_Of([] { Glide_Set_Render_State(4, 2); }),
              (Lines{Call("grDepthBufferMode", {GR_DEPTHBUFFER_WBUFFER}),
                     Call("grDepthBufferFunction", {GR_CMP_LEQUAL}), Call("grDepthMask", {1})}));
    // Written out as text because the bias is a float logged with %g, which prints 3 without
    // decimals.
    EXPECT_EQ(Log_Of([] { Glide_Set_Render_State(8, 3); }), Lines{"grTexLodBiasValue 0 3"});
    EXPECT_EQ(Log_Of([] { Glide_Set_Render_State(11, 2); }),
              Lines{Call("grTexMipMapMode", {GR_TMU0, 2, 0})});
    // Gouraud shading takes the iterated colour into the combine at once.
    EXPECT_EQ(Log_Of([] { Glide_Set_Render_State(6, 1); }),
              Lines{Colour(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ONE,
                           GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT)});
    // Antialiased triangles go through the antialiasing call, all edges on.
    MeshVertex v[3] = {};
    // Set outside Log_Of so that the comparison covers the draw alone. The state sends nothing
    // itself; it changes which call Glide_Draw_Triangle makes.
    Glide_Set_Render_State(9, 1);
    EXPECT_EQ(Log_Of([&] { Glide_Draw_Triangle(&v[0], &v[1], &v[2]); }),
              Lines{"grAADrawTriangle 1 1 1"});
    Glide_Set_Render_State(9, 0);
    EXPECT_EQ(Log_Of([&] { Glide_Draw_Triangle(&v[0], &v[1], &v[2]); }), Lines{"grDrawTriangle"});
}

// What each blend mode sets while a texture is bound (the texture combine
// active), beyond the shared alpha blending ONE, ZERO.
Lines Bound_Lines(u32 mode, bool atBind) {
    // Modes 0, 11 and 15 share the default. A mode that lists only a Blend line sends no colour
    // combine, so the one already in force stays. Only mode 12 depends on atBind.
    switch (mode) {
        case 1:
            return {TEXTURE_X_LOCAL, Blend(GR_BLEND_ONE, GR_BLEND_ZERO)};
        case 2:
        case 4:
            // Additive: source and destination are summed at full weight.
            return {Blend(GR_BLEND_ONE, GR_BLEND_ONE)};
        case 3:
            // Source times destination is added twice, which doubles the product: 0.5 over 0.25
            // gives 0.125 + 0.125 = 0.25.
            return {Blend(GR_BLEND_DST_COLOR, GR_BLEND_SRC_COLOR)};
        case 5:
            // Expected only when a bind applies the mode; setting mode 5 directly is compared with
            // MODE_5 instead.
            return {LOCAL_ONLY, Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA)};
        case 6:
            return {LOCAL_ONLY, Blend(GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ZERO)};
        case 7:
            return {Blend(GR_BLEND_ZERO, GR_BLEND_SRC_COLOR)};
        case 8:
            // Differs from LOCAL_ONLY only in naming the texture as the other input. The LOCAL
            // function ignores that input, but the logged line does not.
            return {Colour(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ONE,
                           GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE),
                    Blend(GR_BLEND_ONE, GR_BLEND_ZERO)};
        case 9:
            return {TEXTURE_X_LOCAL, Blend(GR_BLEND_DST_COLOR, GR_BLEND_ONE)};
        case 10:
            // The texture's alpha fades between the two colours: 0 gives the constant colour, 1
            // the texture's.
            return {Colour(GR_COMBINE_FUNCTION_BLEND, GR_COMBINE_FACTOR_TEXTURE_ALPHA,
                           GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE),
                    Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE)};
        case 12:
            // Setting the mode while a texture is bound leaves the alpha test alone; a bind that
            // applies it also sets the test to pass alpha above 16.
            if (!atBind) return {LOCAL_ONLY, Blend(GR_BLEND_ONE, GR_BLEND_ZERO)};
            return {LOCAL_ONLY, Blend(GR_BLEND_ONE, GR_BLEND_ZERO),
                    Call("grAlphaTestReferenceValue", {16}),
                    Call("grAlphaTestFunction", {GR_CMP_GREATER})};
        case 13:
            return {TEXTURE_X_LOCAL, Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA),
                    Call("grAlphaTestFunction", {GR_CMP_ALWAYS})};
        case 14:
            return {Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE)};
        default:
            return {TEXTURE_X_LOCAL, Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA)};
    }
}

// Must stay below LOCAL_ONLY and VERTEX_ALPHA: constants in one source file are initialised in
// order of definition, and this one copies both.
const Lines MODE_5{LOCAL_ONLY, Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA),
                   VERTEX_ALPHA};

TEST_F(GlideStates, EachBlendModeAppliesItsTableAtOnceWhileATextureIsBound) {
    for (u32 mode = 0; mode <= 15; ++mode) {
        // Unbinding and binding again restores the texture combine, which mode 5 switched off in
        // its own round; without it mode 6 would start in the wrong state.
        Glide_Bind_Texture(nullptr);
        Glide_Bind_Texture(texture);
        ASSERT_EQ(Glide_State.textureCombine, 1);
        const Lines expected = mode == 5 ? MODE_5 : Bound_Lines(mode, false);
        EXPECT_EQ(Log_Of([&] { Glide_Set_Render_State(31, mode); }), expected) << "mode " << mode;
        // Mode 5 leaves the texture combine.
        EXPECT_EQ(Glide_State.textureCombine, mode == 5 ? 0 : 1) << "mode " << mode;
    }
}

TEST_F(GlideStates, WithoutATextureTheModeArrivesWithTheNextBind) {
    // What every mode except 5 sends while no texture is bound: the default lines rather than its
    // own. Setting mode 2, for example, logs these two, and its ONE, ONE blend appears only at the
    // bind.
    const Lines waiting{TEXTURE_X_LOCAL, Blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA)};
    for (u32 mode = 0; mode <= 15; ++mode) {
        Glide_Bind_Texture(nullptr);
        ASSERT_EQ(Glide_State.textureCombine, 0);
        EXPECT_EQ(Log_Of([&] { Glide_Set_Render_State(31, mode); }), mode == 5 ? MODE_5 : waiting)
            << "mode " << mode;
        // A bind that starts the texture combine logs the source first, then the mode's lines,
        // then the alpha combine. For mode 12 that makes six lines.
        Lines bind{Source()};
        for (const std::string& line : Bound_Lines(mode, true)) bind.push_back(line);
        bind.push_back(TEXTURE_ALPHA);
        EXPECT_EQ(Log_Of([&] { Glide_Bind_Texture(texture); }), bind) << "mode " << mode;
        // Further binds only switch the source.
        EXPECT_EQ(Log_Of([&] { Glide_Bind_Texture(texture); }), Lines{Source()});
    }
}

TEST_F(GlideStates, UnbindingLeavesTheCombineAndKeepsTheAlphaSourceMode) {
    Glide_Set_Render_State(29, 2);
    // Nothing has been bound yet, so there is no texture combine to leave and nothing is sent.
    EXPECT_EQ(Log_Of([] { Glide_Bind_Texture(nullptr); }), Lines{});
    Glide_Bind_Texture(texture);
    // Alpha source mode 2 was set before the bind and is applied by it: the texture's alpha is
    // scaled by the local alpha instead of by ONE.
    EXPECT_EQ(board->log.back(), Alpha(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL,
                                       GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE));
    EXPECT_EQ(Log_Of([] { Glide_Bind_Texture(nullptr); }),
              (Lines{Colour(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO,
                            GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_CONSTANT),
                     VERTEX_ALPHA}));
    EXPECT_EQ(Glide_State.alphaSource, 2);
    EXPECT_EQ(Glide_State.textureCombine, 0);
    // A mode the alpha combine does not know is only stored.
    EXPECT_EQ(Log_Of([] { Glide_Set_Render_State(29, 7); }), Lines{VERTEX_ALPHA});
    board->log.clear();
    Glide_Bind_Texture(texture);
    // With mode 7 stored, the bind starts the texture combine without an alpha combine call, so
    // the vertex alpha set before it remains in force.
    EXPECT_TRUE(board->Lines("grAlphaCombine").empty());
    EXPECT_EQ(Glide_State.textureCombine, 1);
}

}  // namespace
