// The Glide drawing entries in screen space: the current colour, triangles,
// sprites, the fade quad and the rectangle fills.
#include "render3d/d3d/d3d_driver.h"
#include "render3d/glide/glide_driver.h"
#include "render3d/math/render_state_ids.h"

namespace {

// 3 x 2^18: adding it leaves four fraction bits in a float.
constexpr float SNAP = 786432.0f;
constexpr float TEXELS = 255.0f;

// These arrays persist between calls: a field that a drawing function does not set keeps its
// former value.
GrVertex Triangle_Vertices[3];
GrVertex Sprite_Vertices[4];
GrVertex Fill_Vertices[4];

// Every triangle in this file passes through this pointer, which starts out null and must be set
// before anything is drawn.
void Draw(const GrVertex& a, const GrVertex& b, const GrVertex& c) {
    Glide_State.triangle(&a, &b, &c);
}

// Two triangles over (x, y, w, h); only the positions are set, so the fill
// shows the constant colour.
void Fill(i16 x, i16 y, u32 colour, u16 w, u16 h) {
    // The texture is unbound before the colour is set, so the rectangle is not textured. The
    // constant colour and depth state 0 remain in force afterwards.
    Glide_Bind_Texture(nullptr);
    Glide.grConstantColorValue(colour);
    Glide_Set_Render_State(STATE_DEPTH, 0);
    // The far edges are added in float, so x + w cannot overflow 16 bits. An x of 10 with a width
    // of 20 spans 10 to 30.
    const float x0 = x, y0 = y, x1 = x0 + w, y1 = y0 + h;
    GrVertex* v = Fill_Vertices;
    v[0].x = x0, v[0].y = y0;
    v[1].x = x1, v[1].y = y0;
    v[2].x = x0, v[2].y = y1;
    v[3].x = x1, v[3].y = y1;
    Draw(v[0], v[1], v[2]);
    Draw(v[2], v[1], v[3]);
}

GrVertex Fade_Vertex(const MeshVertex& at, float depthZ, float red, float green, float blue,
                     float alpha) {
    GrVertex v{};
    v.x = at.screenX;
    v.y = at.screenY;
    v.ooz = depthZ + DEPTH_BASE;
    v.r = red;
    v.g = green;
    v.b = blue;
    v.a = alpha;
    // With 1/w fixed at 1 the board applies no perspective correction.
    v.oow = 1.0f;
    return v;
}

}  // namespace

float Glide_Snap(float x) {
    // From 2^19 up to 2^20 neighbouring floats are 1/16 apart, so the addition itself rounds: 10.3
    // comes back as 10.3125. This holds while x stays within about ±262144, and only if the sum is
    // really rounded to float and the two operations are not folded away.
    const float sum = x + SNAP;
    return sum - SNAP;
}

void Glide_Set_Color(float r, float g, float b, i32 lit) {
    GlideDriverState& s = Glide_State;
    s.red = r;
    s.green = g;
    s.blue = b;
    // The components are kept beside the packed colour, which is also sent to the board as its
    // constant colour.
    s.colour = D3D_Color_Of(r, g, b, lit);
    Glide.grConstantColorValue(s.colour);
}

i32 Glide_Draw_Triangle(MeshVertex* a, MeshVertex* b, MeshVertex* c) {
    const MeshVertex* corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        GrVertex& v = Triangle_Vertices[k];
        const MeshVertex& p = *corners[k];
        v.x = Glide_Snap(p.screenX);
        v.y = Glide_Snap(p.screenY);
        v.ooz = p.viewZ + DEPTH_BASE;
        // The board expects s/w and t/w; as oow is 1 here, the plain texel coordinates serve.
        v.tmuvtx[0].sow = p.u * TEXELS;
        v.tmuvtx[0].tow = p.v * TEXELS;
        v.oow = 1.0f;
    }
    Draw(Triangle_Vertices[0], Triangle_Vertices[1], Triangle_Vertices[2]);
    return 1;
}

i32 Glide_Draw_Sprite(DriverTexture* texture, i32 x, i32 y) {
    if (!texture) return 0;
    auto* t = static_cast<GlideTexture*>(texture);
    Glide_Bind_Texture(texture);
    const float x0 = Glide_Snap(static_cast<float>(x));
    const float y0 = Glide_Snap(static_cast<float>(y));
    // The far corner is the position plus the texture's own size, so the sprite is drawn unscaled:
    // x 100 with size 64 ends at 164.
    const float x1 = Glide_Snap(static_cast<float>(x + t->size));
    const float y1 = Glide_Snap(static_cast<float>(y + t->height));
    const float corners[4][4] = {
        {x0, y0, 0, 0}, {x1, y0, TEXELS, 0}, {x1, y1, TEXELS, TEXELS}, {x0, y1, 0, TEXELS}};
    for (int k = 0; k < 4; ++k) {
        GrVertex& v = Sprite_Vertices[k];
        v.x = corners[k][0];
        v.y = corners[k][1];
        v.tmuvtx[0].sow = corners[k][2];
        v.tmuvtx[0].tow = corners[k][3];
        v.ooz = DEPTH_BASE;
        v.oow = 1.0f;
    }
    const GrVertex* v = Sprite_Vertices;
    // Both triangles share the diagonal from corner 0 to corner 2.
    Draw(v[0], v[1], v[2]);
    Draw(v[0], v[2], v[3]);
    return 1;
}

void Glide_Draw_Fade_Quad(MeshVertex* a, MeshVertex* b, MeshVertex* c, MeshVertex* d, float red,
                          float green, float blue, float alphaOne, float alphaTwo) {
    // The midpoints of edges a-d and b-c form a centre line that splits the quad. Alpha is 0 at
    // the four corners and alphaOne and alphaTwo at the ends of the line, so the effect fades out
    // towards edges a-b and d-c.
    MeshVertex ad{}, bc{};
    ad.screenX = (a->screenX + d->screenX) * 0.5f;
    ad.screenY = (a->screenY + d->screenY) * 0.5f;
    bc.screenX = (b->screenX + c->screenX) * 0.5f;
    bc.screenY = (b->screenY + c->screenY) * 0.5f;
    const GrVertex va = Fade_Vertex(*a, a->z, red, green, blue, 0);
    const GrVertex vb = Fade_Vertex(*b, b->z, red, green, blue, 0);
    const GrVertex vc = Fade_Vertex(*c, c->z, red, green, blue, 0);
    const GrVertex vd = Fade_Vertex(*d, d->z, red, green, blue, 0);
    const GrVertex m1 = Fade_Vertex(ad, b->z, red, green, blue, alphaOne);
    const GrVertex m2 = Fade_Vertex(bc, d->z, red, green, blue, alphaTwo);
    // The combines set directly below no longer take the texture, and this flag has to agree with
    // them.
    Glide_State.textureCombine = 0;
    // Colour becomes constant × vertex colour + vertex alpha, so the centre line is lifted towards
    // white as its alpha rises.
    Glide.grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL_ALPHA, GR_COMBINE_FACTOR_LOCAL,
                         GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    // Alpha comes from the vertices alone. The blend below scales the added colour by it, so the
    // corners add nothing.
    Glide.grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ONE,
                         GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    // Additive until the next blend-mode change or bind.
    Glide.grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ZERO);
    Glide_Set_Render_State(STATE_DEPTH, 0);
    Draw(va, m1, m2);
    Draw(va, m2, vb);
    Draw(m1, vd, m2);
    Draw(vd, vc, m2);
    // Depth state 1 is set whatever was in force before the call.
    Glide_Set_Render_State(STATE_DEPTH, 1);
    Glide_Combine_Local(GR_COMBINE_FACTOR_ZERO);
    Glide.grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, Glide_Colour_Local(),
                         GR_COMBINE_OTHER_CONSTANT, FXFALSE);
}

// The page argument is ignored and the result is always 0.
i32 Glide_Fill_Rect(i32, i16 x, i16 y, u32 colour, u16 w, u16 h) {
    Fill(x, y, colour, w, h);
    return 0;
}

void Glide_Fill_Rect_Half(i32, i16 x, i16 y, u32 colour, u16 w, u16 h) {
    Glide.grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, Glide_Colour_Local(),
                         GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    // The caller's top byte is replaced by 0x7f, about half opacity: 0xffff8040 becomes
    // 0x7fff8040.
    Fill(x, y, (colour & 0xffffff) | 0x7f000000u, w, h);
    // Fill leaves depth state 0 behind; this variant puts state 1 back, while the other two
    // rectangle fills do not.
    Glide_Set_Render_State(STATE_DEPTH, 1);
}

void Glide_Fill_Rect_Alpha(i32 page, i16 x, i16 y, i32 alpha, u32 colour, u16 w, u16 h) {
    if (page == 0) return;
    // Alpha 0x80 with colour 0x123456 packs to 0x80123456. Only the low eight bits of alpha
    // survive the shift.
    Fill(x, y, static_cast<u32>(alpha) << 24 | (colour & 0xffffff), w, h);
}
