/*
 * Draws sprite frames with the 2D blitters onto Shape_Draw_Page. Each draw takes the origin off
 * the position, unpacks the clip corners where it has them and passes currentFrame on to one
 * blitter. The clipped draw also joins tint, highlight and scene light, by changing the palette
 * for paletted sets and by choosing the colour multipliers. The sprite set is a shared one, so it
 * is loaded and released through the shared calls.
 */
#include "effects/shapes/shape_hmx.h"

#include <cstdio>

#include "core/shell/fatal_error.h"
#include "effects/shapes/hinfo.h"
#include "effects/shapes/load_shape.h"
#include "effects/shapes/scene_light.h"
#include "engine/base/game_services.h"
#include "engine/sprites/hmx_draw.h"
#include "engine/sprites/hmx_shared.h"
#include "engine/sprites/palette.h"
#include "render3d/math/render_state.h"

namespace {

// A packed corner: x in the low 16 bits, y in the high ones, both signed.
i32 Corner_X(u32 packed) {
    return i16(packed & 0xFFFF);
}
// The shift leaves the upper half and the cast restores its sign: 0xFFEC0000 gives -20.
i32 Corner_Y(u32 packed) {
    return i16(packed >> 16);
}

// Cuts the fraction off: 127.9 becomes 127.
i32 Colour_Byte(float c) {
    return i32(c);
}

}  // namespace

ShapeHMX::ShapeHMX() {
    HMX_Init(&sprite);
}

// The set came from HMX_Load_Screen_Shared, so it has to go back through the matching shared
// release.
ShapeHMX::~ShapeHMX() {
    HMX_Free_Shared(&sprite);
}

i32 ShapeHMX::Load(const char* name) {
    HinfoFile file;
    // The header is read before the old set is released, so a shape file that cannot be read
    // leaves the current sprite in place.
    if (!Read_Hinfo(name, &file)) return 0;
    HMX_Free_Shared(&sprite);
    if (!HMX_Load_Screen_Shared(&sprite, file.setName)) return 0;
    setWidth = sprite.width;
    setHeight = sprite.height;
    Apply_Hinfo_Box(this, file);
    // The trailing frame is not counted as one of the shape's own: a set of 9 frames with these
    // flags gives a frameCount of 8.
    frameCount = sprite.frameCount - (sprite.flags == HMX_FLAGS_TRAILING_FRAME ? 1 : 0);
    return 1;
}

void ShapeHMX::ScaleBox(float s) {
    Scale_Hinfo_Box(this, s);
}

void ShapeHMX::SetScaleXY(float sx, float sy) {
    drawScaleX = sx;
    drawScaleY = sy;
}

void ShapeHMX::SetScale(float s) {
    SetScaleXY(s, s);
}

// Heading and scales are ignored, since the blitters neither turn nor scale. The corners are the
// box fields as they stand, with the lower right inclusive.
i32 ShapeHMX::GetBox(float, float, float, u32* ul, u32* lr) {
    *ul = Pack_Point(boxLeft, boxTop);
    *lr = Pack_Point(boxRight, boxBottom);
    return 1;
}

// Keeps the three bytes, red lowest, for DrawClipped; the other draws here do not look at
// tintPending. For sets without a palette the call does nothing.
void ShapeHMX::SetTint(u32 colour) {
    if (!Paletted()) return;
    tintR = i32(colour & 0xFF);
    tintG = i32(colour >> 8 & 0xFF);
    tintB = i32(colour >> 16 & 0xFF);
    tintPending = 1;
}

i32 ShapeHMX::DrawAt(i32 x, i32 y) {
    return HMX_Draw(&sprite, Shape_Draw_Page, x - originX, y - originY, currentFrame);
}

i32 ShapeHMX::DrawAtMirrored(i32 x, i32 y) {
    if (Paletted()) return DrawAt(x, y);
    return HMX_Draw_Flipped(&sprite, Shape_Draw_Page, x - originX, y - originY, currentFrame);
}

// The shape's colour multipliers apply here together with alpha.
i32 ShapeHMX::DrawClippedAlpha(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) {
    return HMX_Draw_Pal_Half_Clipped(&sprite, Shape_Draw_Page, x - originX, y - originY,
                                     Corner_X(clipUL), Corner_Y(clipUL), Corner_X(clipLR),
                                     Corner_Y(clipLR), currentFrame, alpha, colorR, colorG, colorB);
}

// The multipliers are fixed at 255, so colorR, colorG and colorB have no effect on this draw.
i32 ShapeHMX::DrawClippedMirrored(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    return HMX_Draw_Flipped_Clipped(&sprite, Shape_Draw_Page, x - originX, y - originY,
                                    Corner_X(clipUL), Corner_Y(clipUL), Corner_X(clipLR),
                                    Corner_Y(clipLR), currentFrame, 255.0f, 255.0f, 255.0f);
}

i32 ShapeHMX::DrawClippedHalf(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    return HMX_Draw_Half_Clipped(&sprite, Shape_Draw_Page, x - originX, y - originY,
                                 Corner_X(clipUL), Corner_Y(clipUL), Corner_X(clipLR),
                                 Corner_Y(clipLR), currentFrame);
}

// The tint and the highlight are copies of the palette made active for this
// draw only: the palette's own colours are active again afterwards, so no
// other shape of the same palette sees them.
i32 ShapeHMX::DrawClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    Palette* palette = Paletted() ? sprite.palette : nullptr;
    // The tint is used up here: the flag is cleared, and a further tinted draw needs another
    // SetTint.
    if (palette && tintPending) {
        palette->Tint(tintR, tintG, tintB);
        tintPending = 0;
    }
    if (palette && highlight)
        palette->Colorize(Colour_Byte(HighlightColor.red), Colour_Byte(HighlightColor.green),
                          Colour_Byte(HighlightColor.blue));
    float r = colorR, g = colorG, b = colorB;
    if (lit) {
        const SceneLightColour light = Scene_Light_Colour(lightIndex);
        // A light of exactly 1 in all three parts leaves the shape's own multipliers standing. Any
        // other light replaces them instead of being multiplied in: a red of 0.5 gives 127.5
        // whatever colorR was.
        if (light.red != 1.0f || light.green != 1.0f || light.blue != 1.0f) {
            r = light.red * 255.0f;
            g = light.green * 255.0f;
            b = light.blue * 255.0f;
        }
    }
    // Comes after the light, so a highlighted shape is drawn at full multipliers even in a dark
    // scene.
    if (highlight) r = g = b = 255.0f;
    HMX_Draw_Clipped(&sprite, Shape_Draw_Page, x - originX, y - originY, Corner_X(clipUL),
                     Corner_Y(clipUL), Corner_X(clipLR), Corner_Y(clipLR), currentFrame, r, g, b);
    if (palette) palette->Restore();
    return 1;
}

i32 ShapeHMX::DrawClippedBlended(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    return HMX_Draw_Blend_Clipped(&sprite, Shape_Draw_Page, x - originX, y - originY,
                                  Corner_X(clipUL), Corner_Y(clipUL), Corner_X(clipLR),
                                  Corner_Y(clipLR), currentFrame, colorR, colorG, colorB);
}

i32 ShapeHMX::DrawGreyAt(i32 x, i32 y) {
    return HMX_Draw_Grey(&sprite, Shape_Draw_Page, x - originX, y - originY, currentFrame);
}

i32 ShapeHMX::DrawGreyClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    return HMX_Draw_Grey_Clipped(&sprite, Shape_Draw_Page, x - originX, y - originY,
                                 Corner_X(clipUL), Corner_Y(clipUL), Corner_X(clipLR),
                                 Corner_Y(clipLR), currentFrame);
}

i32 ShapeHMX::GetBlurPoints(void*, i32, i32*) {
    // The text goes into the shared buffer before the report, which is passed only a number. No
    // value is returned afterwards, so this relies on System_Error_Msg not coming back.
    std::snprintf(SystemErrorText, sizeof SystemErrorText, "You Shoud Not Blur to ShapeHMX\n");
    System_Error_Msg(23748592);
}

Shape* Make_Shape_HMX() {
    return new ShapeHMX();
}
