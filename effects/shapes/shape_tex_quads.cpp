// Quad mode of textured shapes: each tile of the frame becomes a quad in
// the ground plane, scaled, turned by roll, pitch and heading and projected
// through the renderer's world matrix.
#include <algorithm>

#include "effects/shapes/shape_tex.h"
#include "engine/display/display_state.h"
#include "render3d/images/tiled_states.h"
#include "render3d/math/render_state.h"
#include "render3d/math/view.h"

namespace {

constexpr float QUAD_STAND_UP = -1.5707964f;
constexpr i32 QUAD_MODE_LAST_REBUILT = 4;
constexpr float DEPTH_PER_ROW = 1.7173f;
constexpr i32 STATE_TEXTURED = 2;
constexpr u32 BLEND_QUADS = 9;
constexpr u32 DEPTH_SHADOW = 5;

i32 Mode_Screen_Height() {
    i32 w = 0, h = Screen_Height, bits = 0, full = 0;
    Get_Mode_Info(Current_Mode, &w, &h, &bits, &full);
    return h;
}

// Tests the bounding box of the four projected corners, so a turned quad may pass although it
// misses the clip. Corners must already be in screen position; touching an edge counts as inside.
bool Outside(const MeshVertex* c, const TileClip& clip) {
    float x0 = c[0].screenX, x1 = x0, y0 = c[0].screenY, y1 = y0;
    for (i32 k = 1; k < 4; ++k) {
        x0 = std::min(x0, c[k].screenX);
        x1 = std::max(x1, c[k].screenX);
        y0 = std::min(y0, c[k].screenY);
        y1 = std::max(y1, c[k].screenY);
    }
    return x1 < float(clip.x0) || x0 > float(clip.x1) || y1 < float(clip.y0) || y0 > float(clip.y1);
}

}  // namespace

// Lays out four vertices per tile, in the order of the tile list. Transform_Quads and Draw_Quads
// walk list and array in step, so tileCount must match the list's length.
void ShapeTex::Build_Quads() {
    quadRecords.assign(frameImages.size(), {});
    for (std::size_t f = 0; f < frameImages.size(); ++f)
        quadRecords[f].assign(std::size_t(frameImages[f]->image.tileCount) * 4, MeshVertex{});
}

void ShapeTex::Transform_Quads(i32 y) {
    std::vector<MeshVertex>& quads = quadRecords[std::size_t(currentFrame)];
    // In other modes the quads keep the corners they already have.
    if (quadMode >= 0 && quadMode <= QUAD_MODE_LAST_REBUILT) {
        const float sx = drawScaleX * baseScaleX, sy = drawScaleY * baseScaleY;
        MeshVertex* c = quads.data();
        for (TileTexture* t = Current()->image.firstTile; t; t = t->nextTile, c += 4) {
            // Corners are measured from the shape's origin, and image rows, which grow downwards,
            // become falling z. With originY 40 and sy 1, a tile at y 32 of height 16 runs from z
            // 8 to z -8.
            const float left = float(t->x - originX) * sx;
            const float right = float(t->x + t->tileWidth - originX) * sx;
            const float top = float(originY - t->y) * sy;
            const float bottom = float(originY - t->y - t->tileHeight) * sy;
            const float xs[4] = {left, right, right, left};
            const float zs[4] = {top, top, bottom, bottom};
            for (i32 k = 0; k < 4; ++k) {
                c[k].x = xs[k];
                c[k].y = 0.0f;
                c[k].z = zs[k];
            }
        }
    }
    // Roll, pitch and heading are multiplied in on the right in that order; another order gives
    // another orientation.
    Matrix34 r{}, step{};
    Matrix_From_Rotate_Z(&r, roll);
    Matrix_From_Rotate_X(&step, pitch);
    Matrix34_Multiply(&r, &r, &step);
    Matrix_From_Rotate_Y(&step, heading);
    Matrix34_Multiply(&r, &r, &step);
    // This quarter turn goes in on the left, at the roll's end of the chain, unlike the turns
    // above.
    if (quadMode == 0 || quadMode == 1) {
        Matrix_From_Rotate_X(&step, QUAD_STAND_UP);
        Matrix34_Multiply(&r, &step, &r);
    }
    // The key matrix serves one transform: clearing the flag means it must be attached again for
    // the next draw.
    if (keyAttached) {
        Matrix34_Multiply(&r, &r, &keyMatrix);
        keyAttached = 0;
        keyOffsetX = keyOffsetY = 0;
    }
    // World matrix and screen centre are shared renderer state, so both are put back once the
    // vertices are projected.
    Matrix34 saved{};
    GetWorldMatrix(&saved);
    const ScreenCentre3 savedCentre = ScreenCentre;
    SetWorldMatrix(&r);
    // A centre of 0, 0 leaves the projected corners relative to the shape's origin; Draw_Quads
    // adds x and y later. Depth shrinks further down the screen: height 480, y 380 and drawZ 10
    // give 171.73 - 20 + 1000 = 1151.73.
    SetScreenCentre(
        0, 0, float(Mode_Screen_Height() - y) * DEPTH_PER_ROW - 2.0f * float(drawZ) + 1000.0f);
    ProjectVertices(i32(quads.size()), quads.data());
    SetWorldMatrix(&saved);
    ScreenCentre = savedCentre;
}

i32 ShapeTex::Draw_Quads(const TileClip* clip, i32 x, i32 y, bool blended) {
    Transform_Quads(y);
    const std::vector<MeshVertex>& quads = quadRecords[std::size_t(currentFrame)];
    const bool software = Get_Driver_Type() == DRIVER_SOFTWARE;
    Driver_Table.Drv_Set_Color(LightColor.red, LightColor.green, LightColor.blue,
                               blended ? 0 : lit);
    if (software) Driver_Table.Drv_Begin_Scene();
    // Only an unblended draw in mode 0 goes without depth and filtering.
    const bool depth = blended || quadMode != 0;
    Set_Tile_State(TILE_STATE_DEPTH, depth ? (Shadow_Draw_Flag ? DEPTH_SHADOW : 1) : 0);
    Set_Tile_State(TILE_STATE_FILTER, depth ? 1 : 0);
    if (blended) Set_Tile_State(TILE_STATE_BLEND, BLEND_QUADS);
    Set_Tile_State(STATE_TEXTURED, 0);
    const MeshVertex* q = quads.data();
    for (TileTexture* t = Current()->image.firstTile; t; t = t->nextTile, q += 4) {
        MeshVertex c[4];
        // A tile cut by the frame's edge fills only part of its texture, so the coordinates stop
        // at uMax and vMax: 64 visible columns of 256 give 0.25.
        const float us[4] = {0.0f, t->uMax, t->uMax, 0.0f};
        const float vs[4] = {0.0f, 0.0f, t->vMax, t->vMax};
        for (i32 k = 0; k < 4; ++k) {
            c[k] = q[k];
            c[k].screenX += float(x);
            c[k].screenY += float(y);
            c[k].u = us[k];
            c[k].v = vs[k];
        }
        // The loop header advances q, so a skipped tile does not put the corners out of step.
        if (clip && Outside(c, *clip)) continue;
        Texture_Bind(t);
        if (!blended && Get_Driver_Type() == DRIVER_DIRECT3D) {
            Driver_Table.Drv_Draw_Quad(&c[0], &c[1], &c[2], &c[3]);
        } else {
            // The two triangles share the diagonal from corner 0 to corner 2, which relies on the
            // corners running round the quad.
            Driver_Table.Drv_Draw_Triangle(&c[0], &c[1], &c[2]);
            Driver_Table.Drv_Draw_Triangle(&c[0], &c[2], &c[3]);
        }
    }
    Set_Tile_State(STATE_TEXTURED, 1);
    if (blended) Set_Tile_State(TILE_STATE_BLEND, 0);
    if (software) Driver_Table.Drv_End_Scene();
    return 1;
}
