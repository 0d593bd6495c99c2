// Scenes of the software driver, and what it draws at once: single
// triangles, fade quads and sprites. All drawing goes into the scratch page.
#include <algorithm>
#include <cmath>

#include "render3d/math/render_state.h"
#include "render3d/soft/soft3d_driver.h"

namespace {

// Span kinds of the rasterizer.
constexpr i32 SPAN_SHADED = 0;
constexpr i32 SPAN_TINTED = 2;
constexpr i32 SPAN_SHADED_BLEND = 3;
constexpr i32 SPAN_TINTED_BLEND = 4;
constexpr i32 SPAN_ALPHA_OR = 5;
constexpr i32 SPAN_FLAT_BLEND = 7;
constexpr i32 SPAN_FLAT_ADD = 8;

constexpr u8 BLEND_ALPHA_OR = 10;
// The shade of an unlit triangle: the texel's own colour.
constexpr u16 FULL_SHADE = 255;
constexpr u16 WHITE = 65535;

// Locks the scratch page and makes it the rasterizer's target.
bool Lock_Scratch(i32* pitch) {
    if (!Driver_Table.Drv_Lock_Page(SOFT3D_SCRATCH_PAGE, pitch)) return false;
    Raster_Set_Target(Page_Table[SOFT3D_SCRATCH_PAGE], Screen_Width, Screen_Height, *pitch);
    return true;
}

i32 Unlock_Scratch() {
    return Driver_Table.Drv_Unlock_Page(SOFT3D_SCRATCH_PAGE);
}

// Chooses the textured span for a face of the kind, then the texture. A
// size the rasterizer refuses, or a texture that is not square, draws
// nothing rather than with the previous texture.
bool Select_Texture(const SoftTexture& t, bool tinted, u16 shade) {
    const Soft3DState& s = Soft3D_State;
    if (s.blendMode == BLEND_ALPHA_OR) {
        Raster_Select_Span(t.format, SPAN_ALPHA_OR, 0);
    } else if (!s.translucent) {
        Raster_Select_Span(t.format, tinted ? SPAN_TINTED : SPAN_SHADED, shade);
    } else {
        Raster_Set_Translucency(static_cast<i32>(BlendFactor));
        Raster_Select_Span(t.format, tinted ? SPAN_TINTED_BLEND : SPAN_SHADED_BLEND, shade);
    }
    if (t.width != t.height) return false;
    return Raster_Set_Texture(t.pixels, t.width) != 0;
}

void Draw_Polygon(SoftPolygon& p) {
    if (p.texture) {
        if (Select_Texture(*p.texture, p.kind == SOFT3D_KIND_TINT, p.shade))
            Raster_Draw_Triangle(p.corners[0], p.corners[1], p.corners[2], p.u, p.v);
    } else if (p.kind == SOFT3D_KIND_GREY) {
        Raster_Flat_Triangle(p.corners[0], p.corners[1], p.corners[2], p.flatColour);
    } else if (p.kind == SOFT3D_KIND_CLEAR) {
        Raster_Set_Translucency(static_cast<i32>(BlendFactor));
        Raster_Select_Span(Screen_Format, SPAN_FLAT_BLEND, p.flatColour);
        Raster_Draw_Triangle(p.corners[0], p.corners[1], p.corners[2], p.u, p.v);
    }
}

void Empty_Scene() {
    Soft3D_Polygons.count = 0;
    Soft3D_Vertices.sceneTotal = 0;
    Soft3D_Vertices.batchStart = 0;
}

// The triangle's own records: queued faces keep the buffer's.
SoftVertex Triangle_Corners[3];

}  // namespace

i32 Soft3D_Begin_Scene() {
    Empty_Scene();
    return 0;
}

void Soft3D_Draw_Queue() {
    PolygonList& list = Soft3D_Polygons;
    // Far faces first, the near ones over them.
    std::sort(list.order, list.order + list.count,
              [](const SoftPolygon* a, const SoftPolygon* b) { return a->depthKey > b->depthKey; });
    for (i32 i = 0; i < list.count; ++i) Draw_Polygon(*list.order[i]);
    Empty_Scene();
}

i32 Soft3D_End_Scene() {
    i32 pitch = 0;
    if (!Lock_Scratch(&pitch)) return 0;
    Soft3D_Draw_Queue();
    Unlock_Scratch();
    return 1;
}

i32 Soft3D_Draw_Triangle(MeshVertex* a, MeshVertex* b, MeshVertex* c) {
    const MeshVertex* in[3] = {a, b, c};
    i32 u[3], v[3];
    for (int i = 0; i < 3; ++i) {
        SoftVertex& out = Triangle_Corners[i];
        out.x = Float_To_Int(std::nearbyint(in[i]->screenX));
        out.y = Float_To_Int(std::nearbyint(in[i]->screenY));
        out.depth = in[i]->viewZ;
        u[i] = Float_To_Int(in[i]->u * 65536.0f);
        v[i] = Float_To_Int(in[i]->v * 65536.0f);
    }
    i32 pitch = 0;
    if (!Lock_Scratch(&pitch)) return 0;
    const SoftTexture* t = Soft3D_State.bound;
    const SoftVertex* k = Triangle_Corners;
    if (!t)
        Raster_Flat_Triangle(&k[0], &k[1], &k[2], WHITE);
    else if (Select_Texture(*t, false, FULL_SHADE))
        Raster_Draw_Triangle(&k[0], &k[1], &k[2], u, v);
    return Unlock_Scratch();
}

// One colour and one level for the whole quad: the two alphas averaged.
void Soft3D_Draw_Fade_Quad(MeshVertex* p1, MeshVertex* p2, MeshVertex* p3, MeshVertex* p4,
                           float red, float green, float blue, float alpha1, float alpha2) {
    const u16 colour = static_cast<u16>(
        Driver_Table.Drv_Make_Color(Colour_Level(red), Colour_Level(green), Colour_Level(blue)));
    i32 pitch = 0;
    if (!Lock_Scratch(&pitch)) return;
    const i64 sum = i64{Float_To_Int(alpha1)} + Float_To_Int(alpha2);
    Raster_Set_Translucency(static_cast<i32>(std::clamp<i64>(sum / 2, 0, 255)));
    const MeshVertex* in[4] = {p1, p2, p3, p4};
    RasterCorner q[4];
    for (int i = 0; i < 4; ++i) q[i] = {Float_To_Int(in[i]->screenX), Float_To_Int(in[i]->screenY)};
    Raster_Select_Span(Screen_Format, SPAN_FLAT_ADD, colour);
    Raster_Set_Double_Sided(1);
    i32 u[3] = {}, v[3] = {};
    Raster_Draw_Triangle(&q[0], &q[2], &q[3], u, v);
    i32 u2[3] = {}, v2[3] = {};
    Raster_Draw_Triangle(&q[0], &q[1], &q[2], u2, v2);
    Raster_Set_Double_Sided(0);
    Unlock_Scratch();
}

i32 Soft3D_Draw_Sprite(DriverTexture* texture, i32 x, i32 y) {
    const auto* t = static_cast<const SoftTexture*>(texture);
    if (!t) return 0;
    i32 pitch = 0;
    if (!Lock_Scratch(&pitch)) return 0;
    // Rows of width texels, height of them.
    if (Raster_Set_Texture(t->pixels, t->width)) Raster_Draw_Sprite_Rows(x, y, t->width, t->height);
    Unlock_Scratch();
    return 1;
}
