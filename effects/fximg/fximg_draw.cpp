// Drawing an image effect: its shape posed with the squashed heading and
// coloured like its owner when it sits on one, then drawn the way its draw
// mode asks.
#include "core/object/draw_state.h"
#include "core/shape/shape.h"
#include "effects/fximg/fximg.h"
#include "render3d/math/render_state.h"
#include "render3d/math/vertex_transform.h"

namespace {
// The id of the one owner whose parts can be missing: Draw hides the same parts on an effect that
// sits on it.
constexpr u16 PART_GROUP_OWNER = 1104;
constexpr i32 TEXTURED_ALPHA = 255;

struct BreakUp {
    i32 mode;
    i32 variant;
};

// Draw modes 3, 4 and 6 break the model up while it is drawn.
bool Break_Up_Of(u8 drawMode, BreakUp* out) {
    // A true result means the caller must set the model effect globals from the pair. Any other
    // mode leaves the pair untouched and draws plainly.
    switch (drawMode) {
        case 3:
            *out = {MODEL_EFFECT_SHATTER, 3};
            return true;
        case 4:
            *out = {MODEL_EFFECT_SHATTER, 1};
            return true;
        case 6:
            *out = {MODEL_EFFECT_FLING, 0};
            return true;
        default:
            return false;
    }
}
}  // namespace

// The effect's own light colour stands unless it is attached to an owner. Then the owner's tint
// wins, and a tint of exactly 255, 255, 255 counts as none, so the owner's light colour is taken
// instead. One differing channel is enough: 255, 128, 255 is used as it stands.
void FXImg::Set_Draw_Colour() {
    float r = lightColor[0];
    float g = lightColor[1];
    float b = lightColor[2];
    if (attached && owner) {
        i32 t[3] = {255, 255, 255};
        owner->GetTint(&t[0], &t[1], &t[2]);
        if (t[0] != 255 || t[1] != 255 || t[2] != 255) {
            r = static_cast<float>(t[0]);
            g = static_cast<float>(t[1]);
            b = static_cast<float>(t[2]);
        } else {
            owner->GetLightColor(&r, &g, &b);
        }
    }
    shape->SetColor(r, g, b);
}

i32 FXImg::Draw(u32 clipUL, u32 clipLR, u32 view) {
    // A marker with id 0 has no definition and so no shape; it answers 1 here, before the shape
    // test below would answer 0.
    if (GetMajorType() == MAJOR_MARKERFXIMG && id == 0) return 1;
    const float screenHeading = View_Heading(heading);
    if (drawMode == FXIMG_DRAW_HIDDEN || !shape) return 0;
    if (owner && owner->GetDockState() != 0) return 0;
    // With flagC set the picture needs its texture, so nothing is drawn until that shape is there.
    if (flagC && !texture.shape) return 0;

    Set_Bones();
    if (teamColour != 0) shape->SetTint(static_cast<u32>(teamColour));
    shape->SetLit(renderOption1);
    shape->SetReceiveShadows(renderOption2);
    shape->SetLightIndex(renderOption4);
    shape->SetOrientation(screenHeading, pitch, roll);
    shape->SetFrame(frame);
    shape->SetScaleXY(scaleX, scaleY);
    Set_Draw_Colour();
    shape->SetDrawZ(z);
    shape->blendMode = drawModeB;
    if (owner && owner->ID() == PART_GROUP_OWNER) {
        for (i32 part = 0; part < 2; ++part)
            if (owner->IsPartVisible(part) == 0) shape->HidePartGroup(part);
    }
    Attach_Key();

    const i32 sx = x + Packed_X(view) + Draw_Offset_X;
    const i32 sy = y + Packed_Y(view) + Draw_Offset_Y;
    BreakUp breakUp{};
    // The order of the branches is a precedence: drawModeA beats a texture, and a texture beats
    // drawMode. A textured effect in mode 3 is therefore drawn textured and does not shatter.
    if (drawModeA) {
        shape->DrawClippedBlended(clipUL, clipLR, sx, sy);
    } else if (texture.shape) {
        texture.shape->SetFrame(texture.frame);
        shape->DrawWithTextureShape(clipUL, clipLR, TEXTURED_ALPHA, sx, sy, texture.shape);
    } else if (drawMode == FXIMG_DRAW_SHADOW) {
        // The flag is global, so it is raised for this one call only.
        Shadow_Draw_Flag = 1;
        shape->DrawClippedMirrored(clipUL, clipLR, sx, sy);
        Shadow_Draw_Flag = 0;
    } else if (drawMode == FXIMG_DRAW_ALPHA) {
        shape->DrawClippedAlpha(clipUL, clipLR, alpha, sx, sy);
    } else if (Break_Up_Of(drawMode, &breakUp)) {
        ModelEffectMode = breakUp.mode;
        ModelEffectKind = breakUp.variant;
        // The break-up takes the plain heading, not the squashed one given to the shape.
        ModelEffectAngle = heading;
        ModelEffectTime = parameter;
        shape->DrawClipped(clipUL, clipLR, sx, sy);
        // Only the mode is reset; the kind, angle and time keep their values and are set again
        // before the next break-up draw.
        ModelEffectMode = MODEL_EFFECT_NONE;
    } else {
        shape->DrawClipped(clipUL, clipLR, sx, sy);
    }
    shape->blendMode = 0;
    return 1;
}
