// The batch on the screen: a ribbon per trailing particle, a fading quad per
// blur explosion, or the effect's image at every moving particle.
#include <algorithm>

#include "core/object/draw_state.h"
#include "core/shape/shape.h"
#include "effects/batch/batch_fximg.h"
#include "engine/display/display_state.h"
#include "engine/textures/texture.h"
#include "render3d/math/mesh.h"
#include "render3d/math/render_state.h"

namespace {
// Draw picks one of three paths from the row's Class_Vt: ribbon quads along each trail, one quad
// from origin to particle, or the shape drawn at each particle. The paths only read the particles,
// which the tick moves. Both quad paths unbind the texture, set the render state and end through
// Fade_Quad. The image path instead writes each particle's look into the one shared shape before
// drawing it, so setters must come before the draw call and the blend mode is cleared after it.
constexpr i32 BATCH_STATE_A = 29;
constexpr i32 BATCH_STATE_B = 2;
constexpr i32 TRAIL_ALPHA_TOP = 200;
// Equal to PARTICLE_FADE_FULL, so the quad's alpha reaches 0 just as the fade counter is full.
constexpr i32 EXPLOSION_ALPHA_TOP = 150;
constexpr i32 FULL_ALPHA = 255;

void Batch_State(i32 state, u32 value) {
    if (Driver_Table.Drv_Set_Render_State) Driver_Table.Drv_Set_Render_State(state, value);
}

// Only x and y take the view's offset; pz goes into viewZ as it is. The fields not set here stay
// zero through v{}.
MeshVertex Screen_Point(i32 px, i32 py, i32 pz, u32 view) {
    MeshVertex v{};
    v.screenX = static_cast<float>(px + Packed_X(view));
    v.screenY = static_cast<float>(py + Packed_Y(view));
    v.viewZ = static_cast<float>(pz);
    return v;
}

MeshVertex Trail_Vertex(const i16* p, u32 view) {
    return Screen_Point(p[0], p[1], p[2], view);
}

// The share of the colour change a particle has come to; none on an empty
// path.
i32 Colour_Progress(const BatchParticle& q, i32 k) {
    if (q.stepsTotal == 0) return 0;
    // Multiplied before dividing, in 64 bits, so small changes are not lost: a channel going from
    // 200 to 100 is at 3 * -100 / 10 = -30 after step 3 of 10.
    return static_cast<i32>(
        i64{q.stepsDone} * (Particle_Channel(q.colourEnd, k) - Particle_Channel(q.colourStart, k)) /
        q.stepsTotal);
}

// The corners run round the outline, a and b at one end, c and d at the other, so that the sides
// do not cross.
void Fade_Quad(MeshVertex a, MeshVertex b, MeshVertex c, MeshVertex d, const float* colour,
               const BatchParticle& q, i32 alpha1, i32 alpha2) {
    if (!Driver_Table.Drv_Draw_Fade_Quad) return;
    Driver_Table.Drv_Draw_Fade_Quad(&a, &b, &c, &d,
                                    colour[0] + static_cast<float>(Colour_Progress(q, 0)),
                                    colour[1] + static_cast<float>(Colour_Progress(q, 1)),
                                    colour[2] + static_cast<float>(Colour_Progress(q, 2)),
                                    static_cast<float>(alpha1), static_cast<float>(alpha2));
}
}  // namespace

i32 BatchFXImg::Draw(u32 clipUL, u32 clipLR, u32 view) {
    // info.list is tested before info.Row() is used below.
    if (drawMode == FXIMG_DRAW_HIDDEN || !info.list || !particles) return 0;
    const u8 variety = info.Row().Class_Vt;
    if (variety == SFX_BATCH_LIGHT_FLARE) return 1;
    if (variety == SFX_TRAIL_BLUR) {
        Draw_Trails(view);
        return 1;
    }
    if (variety == SFX_BATCH_BLUR_EXPLOSION) {
        Draw_Blur_Explosions(view);
        return 1;
    }
    // Only the image path needs a shape and heeds the owner's dock state; the quad varieties have
    // returned by now.
    if (!shape) return 0;
    if (owner && owner->GetDockState() != 0) return 0;
    Draw_Images(clipUL, clipLR, view);
    return 1;
}

void BatchFXImg::Draw_Trails(u32 view) {
    Texture_Bind(nullptr);
    Batch_State(BATCH_STATE_A, 0);
    const i32 s = static_cast<i32>(info.Row().SizeY_S);
    // A single pair of points spans no quad, and an s of 0 must not reach the division.
    if (s > 1) {
        // The alpha lost per point. With s = 5 there are 10 points and d is 20: the first quad
        // gets 200 and 180, the last, at m = 6, gets 80 and 60.
        const i32 d = TRAIL_ALPHA_TOP / (2 * s);
        for (i32 p = 0; p < count; ++p) {
            const BatchParticle& q = particles[p];
            if (!q.trail) continue;
            // m counts points, two to a pair, and each point is three values. Neighbouring quads
            // share a pair, and the last one reads point m + 3 = 2 * s - 1, the end of the trail.
            for (i32 m = 0; m <= 2 * s - 4; m += 2)
                Fade_Quad(Trail_Vertex(&q.trail[m * 3], view),
                          Trail_Vertex(&q.trail[(m + 1) * 3], view),
                          Trail_Vertex(&q.trail[(m + 3) * 3], view),
                          Trail_Vertex(&q.trail[(m + 2) * 3], view), lightColor, q,
                          TRAIL_ALPHA_TOP - d * m, TRAIL_ALPHA_TOP - d * (m + 1));
        }
    }
    Batch_State(BATCH_STATE_B, 1);
    Batch_State(BATCH_STATE_A, 1);
}

// A quad from the origin to the particle, its half width added and taken
// across the way it went.
void BatchFXImg::Draw_Blur_Explosions(u32 view) {
    for (i32 p = 0; p < count; ++p) {
        const BatchParticle& q = particles[p];
        if (q.finished == PARTICLE_FINISHED) continue;
        Texture_Bind(nullptr);
        Batch_State(BATCH_STATE_A, 0);
        // Whole units per step, as in Step_Trail: from 10 to 40 over 10 steps is 3 a step, so step
        // 4 gives a size of 22 and a half width of 11.
        const i64 grown =
            q.stepsTotal == 0 ? 0 : (i64{q.sizeEnd} - q.sizeStart) / q.stepsTotal * q.stepsDone;
        const i32 w = static_cast<i32>(static_cast<float>(q.sizeStart + grown) * 0.5f);
        // The offset is a diagonal chosen by the quadrant of travel: wx takes the sign against the
        // y movement, wy the sign of the x movement. With both coordinates growing it is (-w, w),
        // which lies across (1, 1).
        const i32 wx = q.current[1] >= q.origin[1] ? -w : w;
        const i32 wy = q.current[0] >= q.origin[0] ? w : -w;
        const i32 alpha = EXPLOSION_ALPHA_TOP - q.fade;
        Fade_Quad(Screen_Point(q.origin[0] + wx, q.origin[1] + wy, q.origin[2], view),
                  Screen_Point(q.origin[0] - wx, q.origin[1] - wy, q.origin[2], view),
                  Screen_Point(q.current[0] - wx, q.current[1] - wy, q.current[2], view),
                  Screen_Point(q.current[0] + wx, q.current[1] + wy, q.current[2], view),
                  lightColor, q, alpha, alpha);
        Batch_State(BATCH_STATE_B, 1);
        Batch_State(BATCH_STATE_A, 1);
    }
}

void BatchFXImg::Draw_Images(u32 clipUL, u32 clipLR, u32 view) {
    const u8 variety = info.Row().Class_Vt;
    const ShapeBox b = shape->GetFrameBox();
    // The box edges are inclusive, so 0 to 31 is 32 wide. The floor of 1 keeps the scale divisions
    // below from dividing by zero.
    const float w = static_cast<float>(std::max(b.right - b.left + 1, 1));
    const float h = static_cast<float>(std::max(b.bottom - b.top + 1, 1));
    for (i32 p = 0; p < count; ++p) {
        const BatchParticle& q = particles[p];
        // In the first cycle stepsTaken is 0 until the start delay is over, which hides waiting
        // particles. A restart sets it to 1, so they show at their origin while they wait.
        if (q.finished == PARTICLE_FINISHED || q.stepsTaken < 1) continue;
        const i32 total = q.stepsTotal;
        // Sizes come from the row or a saved game: the products are wide.
        const i64 grow = total == 0 ? 0 : q.stepsDone * (i64{q.sizeEnd} - q.sizeStart) / total;
        const i64 grow2 = total == 0 ? 0 : q.stepsDone * (i64{q.size2End} - q.size2Start) / total;
        shape->SetLit(renderOption1);
        shape->SetReceiveShadows(renderOption2);
        shape->SetLightIndex(renderOption4);
        shape->SetOrientation(View_Heading(q.heading), q.pitch, q.roll);
        shape->SetFrame(q.frame);
        // Growth since the start size, as a share of the frame: 16 units on a frame 32 wide add
        // 0.5 to scaleX.
        shape->SetScaleXY(scaleX + static_cast<float>(grow) / w,
                          scaleY + static_cast<float>(grow2) / h);
        shape->SetColor(lightColor[0], lightColor[1], lightColor[2]);
        shape->SetDrawZ(q.current[2]);
        shape->blendMode = drawModeB;
        const i32 sx = Packed_X(view) + q.current[0] + Draw_Offset_X;
        const i32 sy = Packed_Y(view) + q.current[1] + Draw_Offset_Y;
        i32 fading = FULL_ALPHA;
        if (variety == SFX_BATCH_LIGHT_EXPLOSION) {
            // A particle without a lifetime does not fade.
            if (q.lifetime > 0) {
                // With a lifetime of 40 and 10 steps taken, 0.75 is left and the alpha is 191. The
                // clamp covers particles that outlast their lifetime.
                const float left =
                    1.0f - static_cast<float>(q.stepsTaken) / static_cast<float>(q.lifetime);
                fading = std::clamp(static_cast<i32>(left * FULL_ALPHA), 0, FULL_ALPHA);
            }
        }
        // A texture shape takes precedence over the variety and the draw mode.
        if (texture.shape) {
            texture.shape->SetFrame(texture.frame);
            shape->DrawWithTextureShape(clipUL, clipLR, fading, sx, sy, texture.shape);
        } else if (variety == SFX_BATCH_LIGHT_EXPLOSION) {
            // The flag is global, so it is raised for this one call and lowered at once.
            Shadow_Draw_Flag = 1;
            shape->DrawClippedAlpha(clipUL, clipLR, fading, sx, sy);
            Shadow_Draw_Flag = 0;
        } else if (drawMode != 0) {
            shape->DrawClipped(clipUL, clipLR, sx, sy);
        } else {
            Shadow_Draw_Flag = 1;
            shape->DrawClippedMirrored(clipUL, clipLR, sx, sy);
            Shadow_Draw_Flag = 0;
        }
        // The shape would otherwise carry this batch's blend mode into its next use.
        shape->blendMode = 0;
    }
}
