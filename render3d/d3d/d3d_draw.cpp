// The Direct3D drawing entries in screen space: colours, triangles, quads,
// rectangle fills, sprites and the fade quad.
#include <algorithm>
#include <cmath>

#include "engine/display/dd_pages.h"
#include "render3d/d3d/d3d_device_states.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/math/lighting.h"
#include "render3d/math/render_state.h"
#include "render3d/math/render_state_ids.h"

namespace {

// The components of a colour, each rounded; outside 0..255 they spill into
// the neighbouring byte.
u32 Component(float value) {
    return static_cast<u32>(Float_To_Int(std::round(value)));
}

// The vertex is already projected, so only its depth is scaled: a viewZ of 300 gives 300 x
// 0.000333 + 0.1 = 0.2. The reciprocal w of 1 makes texture coordinates run linearly across the
// screen, and the 0 is the specular colour.
D3DTLVERTEX Screen_Vertex(const MeshVertex& v, u32 colour) {
    return {v.screenX, v.screenY, v.viewZ * D3D_DEPTH_SCALE + 0.1f, 1.0f, colour, 0, v.u, v.v};
}

// The depth is stored as given, without the scale of Screen_Vertex, so it must already lie in
// 0..1.
D3DTLVERTEX Flat_Vertex(float x, float y, float depth, u32 colour, float u = 0, float v = 0) {
    return {x, y, depth, 1.0f, colour, 0, u, v};
}

// Draws in the open scene, or in a scene of its own when none is open.
// Returns the draw's result, DDERR_GENERIC when no scene could be begun.
template <class Draw>
HRESULT In_Scene(Draw draw) {
    IDirect3DDevice3* d = D3D_State.device;
    if (!d) return DDERR_GENERIC;
    // A scene the caller has open stays open; only a scene begun here is ended here.
    const bool own = !D3D_In_Scene;
    if (own && FAILED(d->BeginScene())) {
        d->EndScene();
        return DDERR_GENERIC;
    }
    // D3D_Set_Viewport only records its rectangle, so it has to reach the device before the draw.
    D3D_Apply_Viewport();
    HRESULT r = draw(d);
    if (own) d->EndScene();
    return r;
}

// The far edges are exclusive: x = 10 with w = 5 spans 10 to 15. The result is an HRESULT, where 0
// means success.
HRESULT Fill(i16 x, i16 y, u32 colour, u16 w, u16 h) {
    D3D_Bind_Texture(nullptr);
    D3D_Set_Render_State(STATE_DEPTH, 0);
    if (!D3D_State.device) return DDERR_GENERIC;
    // With no texture bound, stage 0 must take both colour and alpha from the vertices, or the
    // alpha byte of the fill colour would have no effect.
    Stage0(D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    Stage0(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    Stage0(D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    const float x0 = x, y0 = y, x1 = x0 + w, y1 = y0 + h;
    D3DTLVERTEX quad[4] = {Flat_Vertex(x0, y0, 0, colour), Flat_Vertex(x1, y0, 0, colour),
                           Flat_Vertex(x1, y1, 0, colour), Flat_Vertex(x0, y1, 0, colour)};
    // Two triangles share the diagonal from the top left to the bottom right corner.
    WORD indices[6] = {0, 1, 2, 0, 2, 3};
    HRESULT r = In_Scene([&](IDirect3DDevice3* d) {
        return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, quad, 4, indices, 6,
                                       D3D_DRAW_FLAGS);
    });
    // Default_States sets texture alpha for this argument, so it is put back for the textured
    // draws that follow.
    Stage0(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    return r;
}

// Blits the sprite surface's rectangle to (x, y) of the page being drawn
// on (the back page unless the shown one was chosen); lost surfaces are
// restored and the blit tried again.
i32 Blit(D3DTexture* t, i32 x, i32 y, RECT from) {
    IDirectDrawSurface4* page = D3D_State.onShowPage ? DD_Pages[0] : D3D_State.backPage;
    if (!page) return 0;
    // BltFast takes no clipper, so the rectangle must already be cut to the page, as
    // D3D_Draw_Sprite_Part does.
    const DWORD flags = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
    HRESULT r =
        page->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), t->surface, &from, flags);
    // There is a single retry, and only after both surfaces were restored; a second failure is
    // returned as 0.
    if (r == DDERR_SURFACELOST) {
        if (FAILED(page->Restore()) || FAILED(t->surface->Restore())) return 0;
        r = page->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), t->surface, &from, flags);
    }
    return SUCCEEDED(r) ? 1 : 0;
}

// Draws a 3D texture as a screen quad at its own size, tinted with the current colour. It opens no
// scene of its own, so the caller must have begun one. The result is 1 whenever a device exists,
// whatever the draw call returned.
i32 Draw_Texture_Whole(D3DTexture* t, i32 x, i32 y) {
    D3D_Bind_Texture(t);
    IDirect3DDevice3* d = D3D_State.device;
    if (!d) return 0;
    const u32 c = D3D_State.colour;
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const float x1 = x0 + static_cast<float>(t->width), y1 = y0 + static_cast<float>(t->height);
    D3DTLVERTEX quad[4] = {Flat_Vertex(x0, y0, 0.1f, c, 0, 0), Flat_Vertex(x1, y0, 0.1f, c, 1, 0),
                           Flat_Vertex(x1, y1, 0.1f, c, 1, 1), Flat_Vertex(x0, y1, 0.1f, c, 0, 1)};
    D3D_Apply_Viewport();
    d->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, quad, 4, D3D_DRAW_FLAGS);
    return 1;
}

}  // namespace

// BlendFactor supplies the alpha byte by being ORed in; (255, 128, 0) adds 0x00ff8000 to it.
u32 D3D_Compose(float r, float g, float b) {
    return BlendFactor | Component(r) << 16 | Component(g) << 8 | Component(b);
}

// Each component is cut to its low byte, so 256 wraps to 0 and cannot touch its neighbour, unlike
// in D3D_Compose.
u32 D3D_Make_Color(i32 r, i32 g, i32 b) {
    return BlendFactor | static_cast<u32>(r & 0xff) << 16 | static_cast<u32>(g & 0xff) << 8 |
           static_cast<u32>(b & 0xff);
}

u32 D3D_Color_Of(float r, float g, float b, i32 lit) {
    if (!lit || !TextureSwitch) return D3D_Compose(r, g, b);
    // The lighting call leaves its result in the shared LitColor, which must be read before
    // anything else is lit.
    Light_Ambient_Color(r, g, b);
    return BlendFactor | static_cast<u32>(LitColor.red) << 16 |
           static_cast<u32>(LitColor.green) << 8 | static_cast<u32>(LitColor.blue);
}

// Both forms are kept: the packed colour serves triangles, quads and unlit faces, while the floats
// are the input from which the mesh code lights each vertex or face.
void D3D_Set_Color(float r, float g, float b, i32 lit) {
    D3DDriverState& s = D3D_State;
    s.red = r;
    s.green = g;
    s.blue = b;
    s.colour = D3D_Color_Of(r, g, b, lit);
}

// All three corners get the one current colour. Returns 1 on success and 0 on failure, which
// includes having no device.
i32 D3D_Draw_Triangle(MeshVertex* a, MeshVertex* b, MeshVertex* c) {
    const u32 colour = D3D_State.colour;
    D3DTLVERTEX v[3] = {Screen_Vertex(*a, colour), Screen_Vertex(*b, colour),
                        Screen_Vertex(*c, colour)};
    HRESULT r = In_Scene([&](IDirect3DDevice3* d) {
        return d->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, D3D_DRAW_FLAGS);
    });
    return SUCCEEDED(r) ? 1 : 0;
}

// The fan draws a-b-c and a-c-d, so the corners must be given in order around the outline.
i32 D3D_Draw_Quad(MeshVertex* a, MeshVertex* b, MeshVertex* c, MeshVertex* d) {
    const u32 colour = D3D_State.colour;
    D3DTLVERTEX v[4] = {Screen_Vertex(*a, colour), Screen_Vertex(*b, colour),
                        Screen_Vertex(*c, colour), Screen_Vertex(*d, colour)};
    HRESULT r = In_Scene([&](IDirect3DDevice3* device) {
        return device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, v, 4, D3D_DRAW_FLAGS);
    });
    return SUCCEEDED(r) ? 1 : 0;
}

// The page argument is ignored; the fill goes to the current device. The result is the HRESULT of
// Fill, not the 1 or 0 of the triangle and quad entries.
i32 D3D_Fill_Rect(i32, i16 x, i16 y, u32 colour, u16 w, u16 h) {
    return Fill(x, y, colour, w, h);
}

// The alpha byte is replaced by 0x7f, 127 of 255: 0xff102030 becomes 0x7f102030.
void D3D_Fill_Rect_Half(i32, i16 x, i16 y, u32 colour, u16 w, u16 h) {
    Fill(x, y, (colour & 0xffffffu) | 0x7f000000u, w, h);
}

void D3D_Fill_Rect_Alpha(i32, i16 x, i16 y, i32 alpha, u32 colour, u16 w, u16 h) {
    // The alpha is limited before the shift, so 300 becomes 255 and a negative value 0.
    Fill(x, y, static_cast<u32>(std::clamp(alpha, 0, 255)) << 24 | (colour & 0xffffffu), w, h);
}

i32 D3D_Draw_Sprite(DriverTexture* texture, i32 x, i32 y) {
    auto* t = static_cast<D3DTexture*>(texture);
    if (!t) return 0;
    if (!t->spriteSurface) return Draw_Texture_Whole(t, x, y);
    // The clip window is inclusive, hence the last column and row of the page.
    return D3D_Draw_Sprite_Part(t, 0, 0, D3D_State.width - 1, D3D_State.height - 1, x, y);
}

// For a sprite surface, x0..y1 is an inclusive clip window and (x, y) the sprite's place. A sprite
// 64 wide at x = -10 on a 640 page with window 0..639 gets left = 0 and right = 54, so columns 10
// to 63 are copied to the page's left edge.
i32 D3D_Draw_Sprite_Part(DriverTexture* texture, i32 x0, i32 y0, i32 x1, i32 y1, i32 x, i32 y) {
    auto* t = static_cast<D3DTexture*>(texture);
    if (!t) return 0;
    if (!t->spriteSurface) return Draw_Texture_Whole(t, x, y);
    // The sprite's screen rectangle cut to the clip window and to the page.
    const i64 left = std::max<i64>({x, x0, 0});
    const i64 top = std::max<i64>({y, y0, 0});
    // The 64-bit sums cannot overflow for a far-off position; the + 1 turns the inclusive window
    // end into an exclusive one.
    const i64 right = std::min<i64>({i64{x} + t->width, i64{x1} + 1, D3D_State.width});
    const i64 bottom = std::min<i64>({i64{y} + t->height, i64{y1} + 1, D3D_State.height});
    // A sprite wholly outside returns 0, the same as a failed blit.
    if (left >= right || top >= bottom) return 0;
    RECT from{static_cast<i32>(left - x), static_cast<i32>(top - y), static_cast<i32>(right - x),
              static_cast<i32>(bottom - y)};
    return Blit(t, static_cast<i32>(left), static_cast<i32>(top), from);
}

// Draws a glow strip: the four corners have alpha 0, and the line joining the middles of sides a-d
// and b-c carries the two given alphas, so the light fades out towards a-b and d-c. It opens no
// scene, so one must already be open.
void D3D_Draw_Fade_Quad(MeshVertex* a, MeshVertex* b, MeshVertex* c, MeshVertex* d, float red,
                        float green, float blue, float alphaOne, float alphaTwo) {
    IDirect3DDevice3* device = D3D_State.device;
    if (!device) return;
    const u32 rgb = static_cast<u32>(Float_To_Int(red)) << 16 |
                    static_cast<u32>(Float_To_Int(green)) << 8 |
                    static_cast<u32>(Float_To_Int(blue));
    // The mask clears the alpha byte, which must be 0 at the corners and free for the two middle
    // alphas.
    const u32 edge = rgb & 0xffffffu;
    auto mid = [](const MeshVertex* p, const MeshVertex* q, float& x, float& y) {
        x = (p->screenX + q->screenX) * 0.5f;
        y = (p->screenY + q->screenY) * 0.5f;
    };
    float x4, y4, x5, y5;
    mid(a, d, x4, y4);
    mid(b, c, x5, y5);
    D3DTLVERTEX v[6] = {Flat_Vertex(a->screenX, a->screenY, 0.1f, edge),
                        Flat_Vertex(b->screenX, b->screenY, 0.1f, edge),
                        Flat_Vertex(c->screenX, c->screenY, 0.1f, edge),
                        Flat_Vertex(d->screenX, d->screenY, 0.1f, edge),
                        Flat_Vertex(x4, y4, 0.1f, Alpha_Bits(alphaOne) | edge),
                        Flat_Vertex(x5, y5, 0.1f, Alpha_Bits(alphaTwo) | edge)};
    // The first two triangles cover the half between a-b and the middle line, the last two the
    // half between it and d-c.
    WORD indices[12] = {0, 4, 5, 0, 5, 1, 4, 3, 5, 3, 2, 5};
    // Flat shading would give each triangle a single vertex's colour and lose the fade.
    State(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
    Stage0(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Stage0(D3DTSS_COLOROP, D3DTOP_MODULATE);
    Stage0(D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    // A destination factor of one adds light to the page, so an alpha of 0 leaves the page as it
    // was.
    State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    D3D_Set_Render_State(STATE_DEPTH, 0);
    D3D_Apply_Viewport();
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 6, indices, 12,
                                 D3D_DRAW_FLAGS);
    Stage0(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    Stage0(D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    Stage0(D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Flat shading and ordinary alpha blending return here; otherwise later draws would go on
    // adding to the page.
    State(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
    State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
