/*
 * Provides a plain software rasteriser as a reference and a Direct3D device on an offscreen target
 * that can be read back. Ref_Triangle hands each covered pixel with its weights to a callback, and
 * Expect_Close compares two images, such as one shaded that way and one from Picture. SetUp
 * obtains the interfaces and ends in Make_Target, which may be called again for another layout or
 * size. Draw, Fill, State, Stage and Bind_Texture work on the objects it left, and TearDown
 * releases them and checks that none remain.
 */
#include "d3d_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Twice the signed area of the triangle a, b, p. With y pointing down it is positive when the
// three run clockwise on screen: (0,0), (4,0), (0,4) gives 16. Zero means that p lies on the line.
double Edge(const RefVertex& a, const RefVertex& b, double px, double py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}
}  // namespace

// Calls shade once for each pixel whose centre the triangle covers, row by row. The vertices may
// come in either winding, and a triangle without area draws nothing. Pixels outside width and
// height are not visited.
void Ref_Triangle(int width, int height, const RefVertex& a0, const RefVertex& b0,
                  const RefVertex& c0, const std::function<void(const RefFragment&)>& shade) {
    RefVertex v[3] = {a0, b0, c0};
    int order[3] = {0, 1, 2};
    double area = Edge(v[0], v[1], v[2].x, v[2].y);
    if (area == 0) return;
    // Swapping two vertices turns an anticlockwise triangle clockwise, so one set of inside tests
    // serves both. The order array remembers where each vertex came from.
    if (area < 0) std::swap(order[1], order[2]), area = -area;
    const RefVertex& a = v[order[0]];
    const RefVertex& b = v[order[1]];
    const RefVertex& c = v[order[2]];
    // Clockwise on screen: a top edge goes right, a left edge goes up.
    auto owns = [](const RefVertex& from, const RefVertex& to) {
        // Two triangles side by side run their shared edge in opposite directions, so exactly one
        // of them owns it. Pixels centred on the edge are then drawn once, neither twice nor left
        // out.
        return (from.y == to.y && to.x > from.x) || to.y < from.y;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double px = x + 0.5, py = y + 0.5;
            // Each value belongs to the vertex opposite its edge: e0 is zero along b-c and equals
            // the whole area at a. The three add up to the area, so the weights below add up to 1.
            double e0 = Edge(b, c, px, py), e1 = Edge(c, a, px, py), e2 = Edge(a, b, px, py);
            bool in0 = e0 > 0 || (e0 == 0 && owns(b, c));
            bool in1 = e1 > 0 || (e1 == 0 && owns(c, a));
            bool in2 = e2 > 0 || (e2 == 0 && owns(a, b));
            if (!(in0 && in1 && in2)) continue;
            RefFragment f{x, y, {}};
            double w[3] = {e0 / area, e1 / area, e2 / area};
            // Puts the weights back in the caller's vertex order. After a swap order is {0, 2, 1},
            // so w[1] goes to f.w[2].
            for (int k = 0; k < 3; ++k) f.w[order[k]] = w[k];
            shade(f);
        }
    }
}

u32 Argb(double a, double r, double g, double b) {
    auto c = [](double v) { return u32(std::clamp(std::lround(v), 0L, 255L)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Keeps position, depth, colour and texture coordinates; the reciprocal w and the specular colour
// are dropped.
RefVertex Ref(const D3DTLVERTEX& v) {
    return RefVertex{v.sx, v.sy, v.sz, v.color, v.tu, v.tv};
}

// Compares red, green and blue after Ref_Step5 and accepts a difference of one step; alpha is
// ignored. The loop runs over the pixels of want, so got must have at least as many.
void Expect_Close(const RefImage& want, const RefImage& got, const std::string& what) {
    int bad = 0;
    for (size_t i = 0; i < want.pixels.size(); ++i) {
        for (int shift : {16, 8, 0}) {
            int a = Ref_Step5(Ch(want.pixels[i], shift)), b = Ref_Step5(Ch(got.pixels[i], shift));
            // The counter moves only on a mismatch, so all of them are counted but just the first
            // four are printed.
            if (std::abs(a - b) > 1 && bad++ < 4)
                ADD_FAILURE() << what << ": pixel " << i % want.width << "," << i / want.width
                              << std::hex << " want " << want.pixels[i] << " got " << got.pixels[i];
        }
    }
    EXPECT_EQ(bad, 0) << what;
}

// A vertex already in screen space, with a reciprocal w of 1, so textures are not bent by
// perspective, and no specular colour.
D3DTLVERTEX TL(float x, float y, float z, u32 colour, float u, float v) {
    return D3DTLVERTEX{x, y, z, 1.0f, colour, 0, u, v};
}

void D3DDeviceTest::SetUp() {
    Platform_D3D_Reset();
    IDirectDraw* first = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
    void* object = nullptr;
    ASSERT_EQ(first->QueryInterface(IID_IDirectDraw4, &object), DD_OK);
    first->Release();
    dd = static_cast<IDirectDraw4*>(object);
    ASSERT_EQ(dd->QueryInterface(IID_IDirect3D3, &object), DD_OK);
    d3d = static_cast<IDirect3D3*>(object);
    D3DFINDDEVICESEARCH search{sizeof(search), D3DFDS_HARDWARE, 1, {}};
    D3DFINDDEVICERESULT found{};
    ASSERT_EQ(d3d->FindDevice(&search, &found), D3D_OK);
    // Kept because Make_Target creates a new device each time it is called.
    deviceGuid = found.guid;
    Make_Target(DDLayout::RGB565);
}

// Replaces target, depth buffer, device and viewport as a set, since the device is bound to the
// surface it was created on. The old device goes first, before the objects it uses.
void D3DDeviceTest::Make_Target(DDLayout layout, int width, int height) {
    if (device) device->Release();
    if (viewport) viewport->Release();
    if (zbuffer) zbuffer->Release();
    if (target) target->Release();
    // The target's description below names no pixel format, so the layout has to be set before the
    // surface is created.
    Platform_DD_Set_Layout(layout);
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY;
    ASSERT_EQ(dd->CreateSurface(&desc, &target, nullptr), DD_OK);
    desc.dwFlags |= DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = Platform_D3D_Format(D3DFormat::Z16);
    ASSERT_EQ(dd->CreateSurface(&desc, &zbuffer, nullptr), DD_OK);
    // The depth buffer has to hang on the target before the device is created on it.
    ASSERT_EQ(target->AddAttachedSurface(zbuffer), DD_OK);
    ASSERT_EQ(d3d->CreateDevice(deviceGuid, target, &device, nullptr), D3D_OK);
    ASSERT_EQ(d3d->CreateViewport(&viewport, nullptr), D3D_OK);
    ASSERT_EQ(device->AddViewport(viewport), D3D_OK);
    // The clip volume is the usual one: x from -1 to 1, y from 1 down to -1, depth from 0 to 1.
    D3DVIEWPORT2 vp{sizeof(vp), 0, 0, DWORD(width), DWORD(height), -1, 1, 2, 2, 0, 1};
    ASSERT_EQ(viewport->SetViewport2(&vp), D3D_OK);
    ASSERT_EQ(device->SetCurrentViewport(viewport), D3D_OK);
    D3DRECT all{0, 0, width, height};
    // Starts from black with the depth at 1, the far end of the range.
    ASSERT_EQ(viewport->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
}

void D3DDeviceTest::TearDown() {
    if (texture) texture->Release();
    if (textureSurface) textureSurface->Release();
    if (device) {
        EXPECT_EQ(device->Release(), 0u);
    }
    if (viewport) {
        EXPECT_EQ(viewport->Release(), 0u);
    }
    // The target may still hold a reference to its attached depth buffer, so no count is checked
    // here; the count of live surfaces below covers it.
    if (zbuffer) zbuffer->Release();
    if (target) {
        EXPECT_EQ(target->Release(), 0u);
    }
    if (d3d) {
        EXPECT_EQ(d3d->Release(), 0u);
    }
    if (dd) {
        EXPECT_EQ(dd->Release(), 0u);
    }
    EXPECT_EQ(Platform_D3D_Live_Objects(), 0);
    EXPECT_EQ(Platform_DD_Live_Surfaces(), 0);
    // The layout is set apart from the Direct3D configuration, so it is put back to what SetUp
    // uses.
    Platform_DD_Set_Layout(DDLayout::RGB565);
    Platform_D3D_Reset();
}

// Draws in a scene of its own, so it must not be called inside an open one. The draw is checked
// with EXPECT so that EndScene still runs if it fails.
void D3DDeviceTest::Draw(D3DPRIMITIVETYPE type, std::vector<D3DTLVERTEX> vertices) {
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(type, D3DFVF_TLVERTEX, vertices.data(),
                                    static_cast<DWORD>(vertices.size()), D3DDP_DONOTLIGHT),
              D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
}

// Changes the colour alone; the depth values stay, and the 1.0 passed here has no effect.
void D3DDeviceTest::Fill(u32 argb) {
    D3DRECT all{0, 0, kWidth, kHeight};
    ASSERT_EQ(viewport->Clear2(1, &all, D3DCLEAR_TARGET, argb, 1.0f, 0), D3D_OK);
}

// Reads one 16-bit pixel straight from the target's memory and widens it to opaque 8-bit channels.
// The masks of the surface say where each channel lies, so 565 and 555 layouts both work. The
// coordinates are not checked.
u32 D3DDeviceTest::Pixel(int x, int y) {
    u16 raw = 0;
    std::memcpy(&raw, target->Pixels() + y * target->Pitch() + x * 2, 2);
    const DDPIXELFORMAT& f = target->Format();
    // Fills the low bits with a copy of the high ones, so that full intensity stays full: 5-bit 31
    // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. A mask that is not 5 bits wide is
    // treated as 6, and a zero mask would never leave the first loop.
    auto widen = [raw](DWORD mask) {
        int shift = 0, bits = 0;
        while (!(mask >> shift & 1)) ++shift;
        while (mask >> (shift + bits) & 1) ++bits;
        u32 v = (raw & mask) >> shift;
        return bits == 5 ? (v << 3 | v >> 2) : (v << 2 | v >> 4);
    };
    return 0xff000000 | widen(f.dwRBitMask) << 16 | widen(f.dwGBitMask) << 8 | widen(f.dwBBitMask);
}

// Reads kWidth by kHeight pixels whatever size Make_Target was given, so the target must be at
// least that large.
RefImage D3DDeviceTest::Picture() {
    RefImage image(kWidth, kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) image.at(x, y) = Pixel(x, y);
    return image;
}

// Creates a texture, fills it and binds it to stage 0. The texels come row by row, w * h of them,
// as ARGB values or, for PAL8, as palette indices. The fixture owns the surface and the texture
// and releases them in TearDown; the returned pointer is borrowed. A second call overwrites both
// members, so the first pair must be released beforehand.
IDirectDrawSurface4* D3DDeviceTest::Bind_Texture(D3DFormat format, int w, int h,
                                                 const std::vector<u32>& texels,
                                                 IDirectDrawPalette* palette) {
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(w);
    desc.dwHeight = static_cast<DWORD>(h);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY;
    desc.ddpfPixelFormat = Platform_D3D_Format(format);
    EXPECT_EQ(dd->CreateSurface(&desc, &textureSurface, nullptr), DD_OK);
    if (palette) {
        EXPECT_EQ(textureSurface->SetPalette(palette), DD_OK);
    }
    DDSURFACEDESC2 locked{};
    EXPECT_EQ(textureSurface->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr),
              DD_OK);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            u32 t = texels[size_t(y) * w + x];
            // Rows are found by the pitch, which may be larger than the width in bytes.
            u8* p = static_cast<u8*>(locked.lpSurface) + y * locked.lPitch;
            if (format == D3DFormat::PAL8) {
                p[x] = static_cast<u8>(t);
                continue;
            }
            u32 a = t >> 24, r = t >> 16 & 0xff, g = t >> 8 & 0xff, b = t & 0xff;
            // Any format but PAL8 and ARGB4444 is packed as 1555, with alpha set from 128 up.
            // 0xFF804020 becomes 0xF842 in 4444 and 0xC104 in 1555.
            u16 v = format == D3DFormat::ARGB4444
                        ? u16((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4))
                        : u16((a >= 128 ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
            std::memcpy(p + x * 2, &v, 2);
        }
    }
    textureSurface->Unlock(nullptr);
    void* object = nullptr;
    EXPECT_EQ(textureSurface->QueryInterface(IID_IDirect3DTexture2, &object), DD_OK);
    texture = static_cast<IDirect3DTexture2*>(object);
    EXPECT_EQ(device->SetTexture(0, texture), D3D_OK);
    return textureSurface;
}

// A failed ASSERT leaves just this helper: the test is marked as failed but goes on after the
// call.
void D3DDeviceTest::State(D3DRENDERSTATETYPE state, DWORD value) {
    ASSERT_EQ(device->SetRenderState(state, value), D3D_OK);
}

// Works on stage 0, the one to which Bind_Texture binds its texture.
void D3DDeviceTest::Stage(D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    ASSERT_EQ(device->SetTextureStageState(0, state, value), D3D_OK);
}
