// Model shapes on the screen: the model drawn at the shape's place with the
// render states of its blend mode, under an alpha, as a black silhouette or
// with another shape's texture.
#include "core/shell/startup.h"
#include "effects/shapes/shape3x.h"
#include "engine/display/display_state.h"
#include "render3d/math/render_state.h"
#include "render3d/math/render_state_ids.h"
#include "render3d/models/model_draw.h"

namespace {

constexpr i32 STATE_BLEND = 2;
constexpr i32 STATE_LIGHT_EFFECTS = 6;
constexpr i32 STATE_ALPHA_BLEND = 13;
constexpr i32 STATE_SOFT_ALPHA = 33;
// Faces below this screen row are flushed on their own under Direct3D.
constexpr i32 LOWER_SCREEN_ROW = 355;

void State(i32 state, u32 value) {
    Driver_Table.Drv_Set_Render_State(state, value);
}

bool Driver_3D() {
    const i32 driver = Get_Driver_Type();
    return driver == DRIVER_GLIDE || driver == DRIVER_DIRECT3D;
}

struct Clip {
    i32 left, top, right, bottom;
};

// Each corner packs x into the low and y into the high 16 bits. The i16 casts keep the sign:
// 0xFFFF0005 gives x 5 and y -1.
Clip Unpack(u32 ul, u32 lr) {
    return {i16(ul), i16(ul >> 16), i16(lr), i16(lr >> 16)};
}

}  // namespace

// Depth shrinks as y moves down the screen and as drawZ rises. With Screen_Height 480, y 380 and
// drawZ 10 it is 171.73 - 20 + 1000 = 1151.73.
float Shape3X::Depth(i32 y) const {
    return float(Screen_Height - y) * 1.7173f - float(2 * drawZ) + 1000.0f;
}

i32 Shape3X::DrawAt(i32 x, i32 y) {
    const i32 mx = x - modelData->originX, my = y - modelData->originY;
    // Prepare takes the shape's own x and y, not mx and my, because lights and shadows are tested
    // against the box at that position.
    Prepare(Use::Draw, x, y);
    const i32 result = Model_Draw(modelData->model, mx, my, Depth(y));
    Finish(Use::Draw);
    return result;
}

i32 Shape3X::DrawClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    const i32 mx = x - modelData->originX, my = y - modelData->originY;
    ModelOriginY = modelData->originY;
    Prepare(Use::Draw, x, y);
    if (blendMode == 1) State(STATE_BLEND_MODE, 10);
    if (blendMode == 1 || blendMode == 2) {
        State(STATE_ALPHA_BLEND, 1);
        State(STATE_BLEND, 0);
    }
    // The box's lower edge decides, not y itself: boxBottom 30 at y 330 gives 360 and sets the
    // flag, while exactly 355 does not. Other drivers leave the flag as it was.
    if (Get_Driver_Type() == DRIVER_DIRECT3D) LowerScreenFlag = boxBottom + y > LOWER_SCREEN_ROW;
    const bool effects = Light_Flag_Dynamic != 0;
    if (effects) State(STATE_LIGHT_EFFECTS, 1);
    const Clip c = Unpack(clipUL, clipLR);
    const i32 result =
        Model_Draw_Clipped(modelData->model, c.left, c.top, c.right, c.bottom, mx, my, Depth(y));
    if (effects) State(STATE_LIGHT_EFFECTS, 0);
    if (blendMode == 1) State(STATE_BLEND_MODE, 11);
    if (blendMode == 1 || blendMode == 2) {
        State(STATE_ALPHA_BLEND, 0);
        State(STATE_BLEND, 1);
    }
    Finish(Use::Draw);
    return result;
}

i32 Shape3X::DrawClippedAlpha(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) {
    const u32 saved = BlendFactor;
    const bool threeD = Driver_3D();
    // The 3D drivers take alpha in the top byte, the others as four bits: 128 becomes 0x80000000
    // or 8.
    BlendFactor = threeD ? u32(alpha) << 24 : u32(alpha >> 4) & 15;
    State(threeD ? STATE_ALPHA_SOURCE : STATE_SOFT_ALPHA, threeD ? 0 : 1);
    const i32 result = DrawClipped(clipUL, clipLR, x, y);
    State(threeD ? STATE_ALPHA_SOURCE : STATE_SOFT_ALPHA, threeD ? 1 : 0);
    BlendFactor = saved;
    return result;
}

i32 Shape3X::DrawSilhouette(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) {
    const u32 saved = BlendFactor;
    BlendFactor = u32(alpha) << 24;
    const i32 mx = x - modelData->originX, my = y - modelData->originY;
    // With Use::Silhouette, Prepare stops after the pose and the bone hooks, so no lights, tint,
    // shadows or active frame list are set up, and Finish has none to undo.
    Prepare(Use::Silhouette, x, y);
    State(STATE_BLEND_MODE, 5);
    if (Get_Driver_Type() == DRIVER_DIRECT3D) LowerScreenFlag = boxBottom + y > LOWER_SCREEN_ROW;
    const Clip c = Unpack(clipUL, clipLR);
    const i32 result =
        Model_Draw_Shadow(modelData->model, c.left, c.top, c.right, c.bottom, mx, my, Depth(y));
    State(STATE_BLEND_MODE, 11);
    Finish(Use::Silhouette);
    BlendFactor = saved;
    return result;
}

i32 Shape3X::DrawWithTextureShape(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y, Shape* texture) {
    auto* frameTexture = texture ? static_cast<Texture*>(texture->GetFrameTexture()) : nullptr;
    // Leaving here is free of clean-up, since neither the override nor a render state has been
    // touched yet.
    if (!frameTexture) return 0;
    Model_Set_Texture_Override(frameTexture);
    const u32 saved = BlendFactor;
    BlendFactor = u32(alpha) << 24;
    i32 result;
    if (Driver_3D()) {
        State(STATE_ALPHA_SOURCE, 2);
        Driver_Table.Drv_Set_Color(LightColor.red, LightColor.green, LightColor.blue, 0);
        // DrawClipped is called directly because DrawClippedAlpha would set the alpha source to 0
        // and replace the 2 set above. The colour goes to the driver first so that it is in force
        // for the whole draw.
        result = DrawClipped(clipUL, clipLR, x, y);
        State(STATE_ALPHA_SOURCE, 1);
    } else {
        State(STATE_COLOUR_OP, 3);
        result = DrawClipped(clipUL, clipLR, x, y);
        State(STATE_COLOUR_OP, 0);
    }
    Model_Clear_Texture_Override();
    BlendFactor = saved;
    return result;
}
