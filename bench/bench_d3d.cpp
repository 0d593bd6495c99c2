// The Direct3D stand-in filling a 256 x 256 square with two textured,
// depth-tested triangles, and a screen of map tiles, against memcpy of the
// same pixel bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "platform/d3d.h"

namespace {
constexpr int kSide = 256;
// Two bytes a pixel, as on a 16-bit page: 256 * 256 * 2 = 131,072 bytes, what the reference memcpy
// moves against one Draw.
constexpr size_t kBytes = size_t(kSide) * kSide * 2;

// The device and its surfaces, shared by the benchmarks here. Render and texture states stay on
// the device between draws, so a benchmark that changes one that Draw relies on must put it back.
// The from and to buffers serve only the reference copy.
struct Scene {
    IDirectDraw4* dd = nullptr;
    IDirect3D3* d3d = nullptr;
    IDirectDrawSurface4* target = nullptr;
    IDirectDrawSurface4* zbuffer = nullptr;
    IDirectDrawSurface4* textureSurface = nullptr;
    IDirect3DTexture2* texture = nullptr;
    IDirectDrawSurface4* tileSurface = nullptr;
    IDirect3DTexture2* tile = nullptr;
    IDirect3DDevice3* device = nullptr;
    IDirect3DViewport3* viewport = nullptr;
    std::vector<u8> from = std::vector<u8>(kBytes, 1), to = std::vector<u8>(kBytes);

    Scene() {
        // Set before the first DirectDraw call, and with overwrite on, so that it replaces a value
        // already in the environment.
        setenv("TORV_BACKEND", "headless", 1);
        IDirectDraw* first = nullptr;
        void* object = nullptr;
        if (FAILED(DirectDrawCreate(nullptr, &first, nullptr)) ||
            FAILED(first->QueryInterface(IID_IDirectDraw4, &object)))
            std::abort();
        // The queried interface holds its own reference, so dropping the first one leaves the
        // object alive.
        first->Release();
        dd = static_cast<IDirectDraw4*>(object);
        if (FAILED(dd->QueryInterface(IID_IDirect3D3, &object))) std::abort();
        d3d = static_cast<IDirect3D3*>(object);
        DDSURFACEDESC2 desc{};
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = 640;
        desc.dwHeight = 480;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        if (FAILED(dd->CreateSurface(&desc, &target, nullptr))) std::abort();
        // The descriptor is reused: the depth buffer keeps the target's 640 x 480, and the pixel
        // format flag stays on for the textures made later.
        desc.dwFlags |= DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
        desc.ddpfPixelFormat = Platform_D3D_Format(D3DFormat::Z16);
        if (FAILED(dd->CreateSurface(&desc, &zbuffer, nullptr)) ||
            FAILED(target->AddAttachedSurface(zbuffer)))
            std::abort();
        desc.dwWidth = desc.dwHeight = 64;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddpfPixelFormat = Platform_D3D_Format(D3DFormat::ARGB1555);
        if (FAILED(dd->CreateSurface(&desc, &textureSurface, nullptr))) std::abort();
        for (int i = 0; i < 64 * 64; ++i) {
            // The unsigned product wraps at 32 bits and its top 15 bits become the colour, under
            // an alpha bit that is always set. For i = 1, 0x9E3779B1 >> 17 is 0x4F1B, so the texel
            // is 0xCF1B.
            u16 texel = static_cast<u16>(0x8000 | (i * 2654435761u >> 17));
            std::memcpy(textureSurface->Bits() + (i / 64) * textureSurface->Pitch() + (i % 64) * 2,
                        &texel, 2);
        }
        if (FAILED(textureSurface->QueryInterface(IID_IDirect3DTexture2, &object))) std::abort();
        texture = static_cast<IDirect3DTexture2*>(object);
        // A map tile: a picture of a few dozen colours, its corners cut out.
        if (FAILED(dd->CreateSurface(&desc, &tileSurface, nullptr))) std::abort();
        for (int i = 0; i < 64 * 64; ++i) {
            const int x = i % 64, y = i / 64;
            // The distance is the sum of both offsets from the centre: texel (0, 0) gives 64 and
            // is cut, (32, 0) gives 32 and stays. A cut texel is 0, so its alpha is clear too.
            const bool corner = std::abs(x - 32) + std::abs(y - 32) > 40;
            // The top six bits give 0 to 63, and 0x0421 has the lowest bit of each 5-bit colour
            // field set. Up to 31 this makes a grey; above that the product carries into the next
            // field. The picture so has at most 64 opaque colours.
            u16 texel = corner ? 0 : static_cast<u16>(0x8000 | ((i * 2654435761u >> 26) * 0x0421));
            std::memcpy(tileSurface->Bits() + y * tileSurface->Pitch() + x * 2, &texel, 2);
        }
        if (FAILED(tileSurface->QueryInterface(IID_IDirect3DTexture2, &object))) std::abort();
        tile = static_cast<IDirect3DTexture2*>(object);
        D3DFINDDEVICESEARCH search{sizeof(search), D3DFDS_HARDWARE, 1, {}};
        D3DFINDDEVICERESULT found{};
        if (FAILED(d3d->FindDevice(&search, &found)) ||
            FAILED(d3d->CreateDevice(found.guid, target, &device, nullptr)) ||
            FAILED(d3d->CreateViewport(&viewport, nullptr)) ||
            FAILED(device->AddViewport(viewport)))
            std::abort();
        // A viewport takes its settings only once it belongs to a device, hence AddViewport first.
        D3DVIEWPORT2 vp{sizeof(vp), 0, 0, 640, 480, -1, 1, 2, 2, 0, 1};
        viewport->SetViewport2(&vp);
        device->SetCurrentViewport(viewport);
        D3DRECT all{0, 0, 640, 480};
        viewport->Clear(1, &all, D3DCLEAR_ZBUFFER);
        device->SetTexture(0, texture);
        // Every draw passes the depth test (equal depth) and writes.
        device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    }
    // Sets both filters. Draw stretches 128 texels over 256 pixels, so the magnifying one is what
    // it exercises.
    void Filter(DWORD linear) {
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, linear ? D3DTFG_LINEAR : D3DTFG_POINT);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, linear ? D3DTFN_LINEAR : D3DTFN_POINT);
    }
    void Draw() {
        auto v = [](float x, float y, float u, float t) {
            return D3DTLVERTEX{x, y, 0.5f, 1.0f, 0xffc0c0c0, 0, u, t};
        };
        // The corners run round the square, so the fan makes triangles 0-1-2 and 0-2-3.
        // Coordinates up to 2 repeat the texture twice each way, which needs wrap addressing.
        D3DTLVERTEX quad[4] = {v(100, 100, 0, 0), v(100 + kSide, 100, 2, 0),
                               v(100 + kSide, 100 + kSide, 2, 2), v(100, 100 + kSide, 0, 2)};
        device->BeginScene();
        device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, quad, 4, D3DDP_DONOTLIGHT);
        device->EndScene();
    }
};

// Built on first use, so the setup runs once and falls outside the timed loops.
Scene& The_Scene() {
    static Scene scene;
    return scene;
}

void Fill_Bench(benchmark::State& state, DWORD linear) {
    Scene& s = The_Scene();
    // Set on each run, because the filter left by the previous benchmark would otherwise still
    // hold.
    s.Filter(linear);
    Run_With_Ratio(
        state,
        [&] {
            s.Draw();
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(s.to.data(), s.from.data(), kBytes);
            benchmark::ClobberMemory();
        });
}

void BM_D3DTexturedDepthFillPoint(benchmark::State& state) {
    Fill_Bench(state, 0);
}
BENCHMARK(BM_D3DTexturedDepthFillPoint);

void BM_D3DTexturedDepthFillLinear(benchmark::State& state) {
    Fill_Bench(state, 1);
}
BENCHMARK(BM_D3DTexturedDepthFillLinear);

// A 640 x 480 screen of 64 x 48 map tiles as the game draws them: flat
// shaded, the texture point sampled and modulated by the vertex colour,
// clamped, over the page by its alpha, under a depth test that passes all
// and writes nothing; against memcpy of the page's bytes.
void BM_D3DScreenOfTiles(benchmark::State& state) {
    Scene& s = The_Scene();
    IDirect3DDevice3* d = s.device;
    // The scene's own buffers hold only the square's 131,072 bytes; a page is 640 * 480 * 2 =
    // 614,400.
    std::vector<u8> from(640 * 480 * 2, 1), to(from.size());
    s.Filter(0);
    d->SetTexture(0, s.tile);
    d->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
    d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_TRUE);
    // Texels with full alpha replace the page and the cut corners, with alpha 0, leave it as it
    // was.
    d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_ALWAYS);
    // The tiles lie at depth 0.1. Were that written, Draw's square at 0.5 would fail its
    // less-or-equal test in a later benchmark.
    d->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, D3D_FALSE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    Run_With_Ratio(
        state,
        [&] {
            d->BeginScene();
            // Ten rows of ten tiles, each its own call, so the figure includes the cost of 100
            // draw calls.
            for (int y = 0; y < 480; y += 48) {
                for (int x = 0; x < 640; x += 64) {
                    auto v = [](float px, float py, float u, float t) {
                        return D3DTLVERTEX{px, py, 0.1f, 1.0f, 0xffe0d0c0, 0, u, t};
                    };
                    // The quarter pixel puts the edges off whole pixels. The last column ends at
                    // 576.25 + 64 = 640.25, so the right and bottom tiles are also clipped.
                    const float x0 = x + 0.25f, y0 = y + 0.25f;
                    D3DTLVERTEX quad[4] = {v(x0, y0, 0, 0), v(x0 + 64, y0, 1, 0),
                                           v(x0 + 64, y0 + 48, 1, 1), v(x0, y0 + 48, 0, 1)};
                    d->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, quad, 4, D3DDP_DONOTLIGHT);
                }
            }
            d->EndScene();
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(to.data(), from.data(), from.size());
            benchmark::ClobberMemory();
        });
    // The other benchmarks' states.
    d->SetTexture(0, s.texture);
    d->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
    d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_FALSE);
    d->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    d->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, D3D_TRUE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    // Draw's coordinates reach 2, so under clamp it would smear the edge texels instead of
    // repeating. The filter needs no reset, as Fill_Bench sets it itself.
    d->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
}
BENCHMARK(BM_D3DScreenOfTiles);
}  // namespace
