// The device's rules: scenes, states and their counts, viewports and
// clears, lost surfaces, texture loads, and the DirectDraw additions it
// relies on (depth buffers, colour keys, keyed fast blits).
#include <cmath>
#include <cstring>

#include "d3d_fixture.h"

namespace {
// Returns the stored 16 bits as they are, without the widening Pixel does, so it serves colour,
// texture and depth surfaces alike. Pitch counts bytes, hence x * 2; the coordinates are not
// checked, and the surface must have 2 bytes a pixel.
u16 Raw(IDirectDrawSurface4* s, int x, int y) {
    u16 v = 0;
    std::memcpy(&v, s->Pixels() + y * s->Pitch() + x * 2, 2);
    return v;
}

void Put(IDirectDrawSurface4* s, int x, int y, u16 v) {
    std::memcpy(s->Bits() + y * s->Pitch() + x * 2, &v, 2);
}
}  // namespace

// The calls follow the life of a scene: drawing and ending outside one, then a second begin and
// bad arguments inside one. The scene stays open through the refused calls, as the indexed draw
// that succeeds in it shows.
TEST_F(D3DDeviceTest, ScenesAndDrawCallsAreChecked) {
    D3DTLVERTEX tri[3] = {TL(2, 2, 0, 0xffffffff), TL(30, 2, 0, 0xffffffff),
                          TL(2, 30, 0, 0xffffffff)};
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tri, 3, 0),
              D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZRHW, tri, 3, 0),
              D3DERR_INVALIDVERTEXFORMAT);
    EXPECT_EQ(device->DrawPrimitive(D3DPRIMITIVETYPE(5), D3DFVF_TLVERTEX, tri, 3, 0),
              D3DERR_INVALIDPRIMITIVETYPE);
    WORD beyond[3] = {0, 1, 3};
    EXPECT_EQ(
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tri, 3, beyond, 3, 0),
        DDERR_INVALIDPARAMS);
    EXPECT_EQ(Pixel(5, 5), 0xff000000u);
    // The indices 2, 0, 1 only rotate the triangle, so it stays clockwise and the default culling
    // lets it through.
    WORD order[3] = {2, 0, 1};
    EXPECT_EQ(
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tri, 3, order, 3, 0),
        D3D_OK);
    EXPECT_EQ(Pixel(5, 5), 0xffffffffu);
    EXPECT_EQ(device->EndScene(), D3D_OK);

    // A lost target refuses scenes until it is restored.
    Platform_DD_Lose_Surfaces();
    EXPECT_EQ(device->BeginScene(), DDERR_SURFACELOST);
    ASSERT_EQ(target->Restore(), DD_OK);
    ASSERT_EQ(zbuffer->Restore(), DD_OK);
    // Pixel (5, 5) was white before the loss, so the page is cleared first and only the new draw
    // can make it white again.
    Fill(0);
    Draw(D3DPT_TRIANGLELIST, {tri[0], tri[1], tri[2]});
    EXPECT_EQ(Pixel(5, 5), 0xffffffffu);
}

TEST_F(D3DDeviceTest, StatesStartAsDocumentedAndRefuseUnknownValues) {
    struct Row {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } defaults[] = {
        {D3DRENDERSTATE_ZENABLE, D3D_TRUE},  // a depth buffer is attached
        {D3DRENDERSTATE_ZWRITEENABLE, D3D_TRUE},      {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD}, {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW},
        {D3DRENDERSTATE_ALPHABLENDENABLE, D3D_FALSE}, {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE},
        {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO},    {D3DRENDERSTATE_ALPHATESTENABLE, D3D_FALSE},
        {D3DRENDERSTATE_ALPHAFUNC, D3DCMP_ALWAYS},    {D3DRENDERSTATE_COLORKEYENABLE, D3D_FALSE}};
    for (const Row& r : defaults) {
        // Starts from a value that no row expects, so a call that reports success without writing
        // its result fails the comparison.
        DWORD v = 99;
        ASSERT_EQ(device->GetRenderState(r.state, &v), D3D_OK);
        EXPECT_EQ(v, r.value) << r.state;
    }
    DWORD v = 0;
    ASSERT_EQ(device->GetTextureStageState(0, D3DTSS_COLOROP, &v), D3D_OK);
    EXPECT_EQ(v, D3DTOP_MODULATE);
    ASSERT_EQ(device->GetTextureStageState(1, D3DTSS_COLOROP, &v), D3D_OK);
    EXPECT_EQ(v, D3DTOP_DISABLE);
    ASSERT_EQ(device->GetTextureStageState(0, D3DTSS_ADDRESS, &v), D3D_OK);
    EXPECT_EQ(v, D3DTADDRESS_WRAP);

    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATE_SRCBLEND, 4), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATETYPE(3), 1), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_ADDRESS, 2), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_ADDRESS, D3DTADDRESS_WRAP),
              DDERR_INVALIDPARAMS);
    ASSERT_EQ(device->GetRenderState(D3DRENDERSTATE_SRCBLEND, &v), D3D_OK);
    EXPECT_EQ(v, D3DBLEND_ONE);

    // Every call counts, on the device and in the total.
    Platform_D3D_Reset_Counts();
    // The device's counts are taken as differences from this copy, while the totals are read
    // directly after the reset. Setting ZENABLE twice to the same value counts as 2, so repeats
    // are counted, not skipped.
    D3DCallCounts before = device->Counts();
    State(D3DRENDERSTATE_ZENABLE, D3D_FALSE);
    State(D3DRENDERSTATE_ZENABLE, D3D_FALSE);
    Stage(D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    EXPECT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(device->Counts().renderStates - before.renderStates, 2);
    EXPECT_EQ(device->Counts().stageStates - before.stageStates, 1);
    EXPECT_EQ(Platform_D3D_Counts().renderStates, 2);
    EXPECT_EQ(Platform_D3D_Counts().stageStates, 1);
    EXPECT_EQ(Platform_D3D_Counts().textures, 1);
}

TEST_F(D3DDeviceTest, ViewportsAndClears) {
    IDirect3DViewport3* loose = nullptr;
    // This viewport is never added to the device, so setting it, clearing through it and making it
    // current must all be refused.
    ASSERT_EQ(d3d->CreateViewport(&loose, nullptr), D3D_OK);
    D3DVIEWPORT2 vp{sizeof(vp), 4, 6, 10, 8, -1, 1, 2, 2, 0, 1};
    EXPECT_EQ(loose->SetViewport2(&vp), D3DERR_VIEWPORTHASNODEVICE);
    EXPECT_EQ(device->SetCurrentViewport(loose), DDERR_INVALIDPARAMS);
    D3DRECT all{0, 0, kWidth, kHeight};
    EXPECT_EQ(loose->Clear(1, &all, D3DCLEAR_ZBUFFER), D3DERR_VIEWPORTHASNODEVICE);
    loose->Release();

    // A clear stays inside the viewport's rectangle.
    ASSERT_EQ(viewport->SetViewport2(&vp), D3D_OK);
    ASSERT_EQ(viewport->Clear2(1, &all, D3DCLEAR_TARGET, 0xffffffff, 1, 0), D3D_OK);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool inside = x >= 4 && x < 14 && y >= 6 && y < 14;
            EXPECT_EQ(Pixel(x, y), inside ? 0xffffffffu : 0xff000000u) << x << "," << y;
        }

    // Depth clears: to 1.0 by Clear, to the value given by Clear2; without a
    // depth buffer the clear is refused.
    D3DRECT part{0, 0, 8, 8};
    // The viewport set above still applies, so the 8 by 8 rectangle reaches only columns 4 to 7
    // and rows 6 and 7; both probes lie in row 7 inside the viewport. Depth 0.25 is stored as 0.25
    // * 65535 = 16383.75, rounded to 16384.
    ASSERT_EQ(viewport->Clear2(1, &part, D3DCLEAR_ZBUFFER, 0, 0.25f, 0), D3D_OK);
    EXPECT_EQ(Raw(zbuffer, 5, 7), 16384);
    EXPECT_EQ(Raw(zbuffer, 8, 7), 65535);  // outside the rectangle
    ASSERT_EQ(viewport->Clear(1, &part, D3DCLEAR_ZBUFFER), D3D_OK);
    EXPECT_EQ(Raw(zbuffer, 5, 7), 65535);
    ASSERT_EQ(target->DeleteAttachedSurface(0, zbuffer), DD_OK);
    EXPECT_EQ(viewport->Clear(1, &part, D3DCLEAR_ZBUFFER), D3DERR_ZBUFFER_NOTPRESENT);
}

TEST_F(D3DDeviceTest, DepthWritesAndTheZFunctionFollowTheirStates) {
    State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    // As a fan, these corners cover the whole 40 by 32 target at one depth, so the single pixel
    // probed at (10, 10) stands for all.
    auto quad = [](float z, u32 colour) {
        return std::vector<D3DTLVERTEX>{TL(0, 0, z, colour), TL(40, 0, z, colour),
                                        TL(40, 32, z, colour), TL(0, 32, z, colour)};
    };
    // Without depth writes a far quad drawn first does not hide a nearer
    // one... and with ZFUNC ALWAYS the farther one drawn last wins.
    State(D3DRENDERSTATE_ZWRITEENABLE, D3D_FALSE);
    // This draw passes the test but leaves 65535 in the buffer, which is why the farther quad at
    // 0.6 can still draw over it.
    Draw(D3DPT_TRIANGLEFAN, quad(0.3f, 0xffff0000));
    EXPECT_EQ(Raw(zbuffer, 10, 10), 65535);
    Draw(D3DPT_TRIANGLEFAN, quad(0.6f, 0xff00ff00));
    EXPECT_EQ(Pixel(10, 10), 0xff00ff00u);
    State(D3DRENDERSTATE_ZWRITEENABLE, D3D_TRUE);
    Draw(D3DPT_TRIANGLEFAN, quad(0.3f, 0xffff0000));
    // 0.3 * 65535 is 19660.5, so 19661 is stored. The blue quad at 0.6 comes to 39321, fails
    // less-or-equal against that and leaves the red in place.
    EXPECT_EQ(Raw(zbuffer, 10, 10), u16(0.3 * 65535 + 0.5));
    Draw(D3DPT_TRIANGLEFAN, quad(0.6f, 0xff0000ff));
    EXPECT_EQ(Pixel(10, 10), 0xffff0000u);
    State(D3DRENDERSTATE_ZFUNC, D3DCMP_ALWAYS);
    Draw(D3DPT_TRIANGLEFAN, quad(0.6f, 0xff0000ff));
    EXPECT_EQ(Pixel(10, 10), 0xff0000ffu);
    // ZENABLE FALSE: no test, no write.
    State(D3DRENDERSTATE_ZFUNC, D3DCMP_NEVER);
    // NEVER is set first, so a test that still ran would drop the quad. ZWRITEENABLE stays on from
    // before, so the unchanged depth of 0.6 shows that turning ZENABLE off stops writes as well.
    State(D3DRENDERSTATE_ZENABLE, D3D_FALSE);
    Draw(D3DPT_TRIANGLEFAN, quad(0.9f, 0xffffffff));
    EXPECT_EQ(Pixel(10, 10), 0xffffffffu);
    EXPECT_EQ(Raw(zbuffer, 10, 10), u16(0.6 * 65535 + 0.5));
}

TEST_F(D3DDeviceTest, TexturesLoadFromAStagingCopy) {
    // Returns the result of CreateSurface instead of asserting it, so the same helper serves the
    // surfaces that must be made and those that must be refused.
    auto make = [&](DWORD caps, D3DFormat format, int w, int h, IDirectDrawSurface4** out) {
        DDSURFACEDESC2 desc{};
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = DWORD(w);
        desc.dwHeight = DWORD(h);
        desc.ddsCaps.dwCaps = caps;
        desc.ddpfPixelFormat = Platform_D3D_Format(format);
        return dd->CreateSurface(&desc, out, nullptr);
    };
    auto query = [](IDirectDrawSurface4* s) {
        void* object = nullptr;
        EXPECT_EQ(s->QueryInterface(IID_IDirect3DTexture2, &object), DD_OK);
        return static_cast<IDirect3DTexture2*>(object);
    };
    IDirectDrawSurface4 *video = nullptr, *staging = nullptr, *odd = nullptr;
    ASSERT_EQ(make(DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, D3DFormat::ARGB4444, 4, 2, &video),
              DD_OK);
    ASSERT_EQ(make(DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, D3DFormat::ARGB4444, 4, 2, &staging),
              DD_OK);
    ASSERT_EQ(make(DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, D3DFormat::ARGB4444, 2, 4, &odd), DD_OK);
    // Texel i holds i + 1 in each of its four 4-bit parts, 0x1111 to 0x8888, so a texel copied to
    // the wrong place is noticed: i = 4 lands at (0, 1) as 0x5555.
    for (int i = 0; i < 8; ++i) Put(staging, i % 4, i / 4, u16(0x1111 * (i + 1)));
    DDCOLORKEY key{0x3333, 0x3333};
    ASSERT_EQ(staging->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    IDirect3DTexture2 *to = query(video), *from = query(staging), *wrong = query(odd);
    ASSERT_EQ(to->Load(from), D3D_OK);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Raw(video, i % 4, i / 4), u16(0x1111 * (i + 1)));
    DDCOLORKEY got{};
    ASSERT_EQ(video->GetColorKey(DDCKEY_SRCBLT, &got), DD_OK);
    EXPECT_EQ(got.dwColorSpaceLowValue, 0x3333u);
    // The odd surface has the same format and the same eight texels in all, but as 2 by 4 instead
    // of 4 by 2, so it is the shape that is refused.
    EXPECT_EQ(to->Load(wrong), D3DERR_TEXTURE_LOAD_FAILED);
    Platform_DD_Lose_Surfaces();
    // Losing surfaces takes no argument and reaches the target and the depth buffer too, so those
    // are restored along with the two textures before going on.
    EXPECT_EQ(to->Load(from), DDERR_SURFACELOST);
    ASSERT_EQ(video->Restore(), DD_OK);
    ASSERT_EQ(staging->Restore(), DD_OK);
    ASSERT_EQ(target->Restore(), DD_OK);
    ASSERT_EQ(zbuffer->Restore(), DD_OK);
    EXPECT_EQ(to->Load(from), D3D_OK);
    // The texture keeps its surface alive while a device holds it.
    ASSERT_EQ(device->SetTexture(0, to), D3D_OK);
    // Once this and the next release are done, the test holds no reference to the video texture or
    // its surface, and the binding at stage 0 keeps them. GetTexture adds a reference, which held
    // has to give back.
    to->Release();
    video->Release();
    IDirect3DTexture2* held = nullptr;
    ASSERT_EQ(device->GetTexture(0, &held), D3D_OK);
    EXPECT_EQ(held->Surface()->Width(), 4);
    held->Release();
    EXPECT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    from->Release();
    wrong->Release();
    staging->Release();
    odd->Release();

    // Formats no device offers, surfaces that are no texture, and a full
    // video memory are refused.
    IDirectDrawSurface4* none = nullptr;
    EXPECT_EQ(make(DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, D3DFormat::RGB555, 4, 4, &none),
              DDERR_INVALIDPIXELFORMAT);
    void* object = nullptr;
    EXPECT_EQ(target->QueryInterface(IID_IDirect3DTexture2, &object), DDERR_NOINTERFACE);
    // An 8 by 8 texture of 16-bit texels takes 128 bytes, which the limit set here has no room
    // for. The limit is changed again at the end of the test so that it does not stay in force.
    Platform_DD_Video_Memory(16);
    EXPECT_EQ(make(DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, D3DFormat::ARGB1555, 8, 8, &none),
              DDERR_OUTOFVIDEOMEMORY);
    Platform_DD_Video_Memory(-1);
}

TEST_F(D3DDeviceTest, DepthBuffersAttachToOneSurfaceOfTheirSize) {
    DDSCAPS2 caps{DDSCAPS_ZBUFFER};
    IDirectDrawSurface4* found = nullptr;
    ASSERT_EQ(target->GetAttachedSurface(&caps, &found), DD_OK);
    EXPECT_EQ(found, zbuffer);
    found->Release();
    EXPECT_EQ(target->AddAttachedSurface(zbuffer), DDERR_SURFACEALREADYATTACHED);

    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = 8;
    desc.dwHeight = 8;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
    desc.ddpfPixelFormat = Platform_D3D_Format(D3DFormat::Z32);
    IDirectDrawSurface4* small = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &small, nullptr), DD_OK);
    EXPECT_EQ(small->Format().dwRGBBitCount, 32u);
    // The full-sized buffer is detached first; otherwise the place would be taken, and the refusal
    // of the small one would not show that 8 by 8 does not fit 40 by 32.
    ASSERT_EQ(target->DeleteAttachedSurface(0, zbuffer), DD_OK);
    EXPECT_EQ(target->GetAttachedSurface(&caps, &found), DDERR_NOTFOUND);
    EXPECT_EQ(target->AddAttachedSurface(small), DDERR_CANNOTATTACHSURFACE);
    desc.ddpfPixelFormat = Platform_D3D_Format(D3DFormat::RGB565);
    IDirectDrawSurface4* bad = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &bad, nullptr), DDERR_INVALIDPIXELFORMAT);
    small->Release();
}

TEST_F(D3DDeviceTest, KeyedFastBlitSkipsTheKeyRange) {
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_CKSRCBLT;
    desc.dwWidth = 6;
    desc.dwHeight = 5;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    // The key is a range with both ends included, so 0x0100, 0x0101 and 0x0102 are skipped. Sprite
    // values are 0x00FE + x + y, which makes the keyed pixels those where x + y is 2, 3 or 4.
    desc.ddckCKSrcBlt = {0x0100, 0x0102};
    IDirectDrawSurface4* sprite = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &sprite, nullptr), DD_OK);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) Put(sprite, x, y, u16(0x00FE + x + y));  // 0x100..0x102 keyed
    // Every target pixel gets a value of its own, from 0x8000 up and so never equal to a sprite
    // value; a pixel that is moved, skipped or wrongly written shows up.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) Put(target, x, y, u16(0x8000 + y * kWidth + x));
    std::vector<u16> want(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            u16 v = Raw(target, x, y);
            // The expected picture is worked out before the blit. Source column 1 lands on target
            // column 8, hence x - 7. Target (8, 3) takes source (1, 0), 0x00FF, while (9, 3) would
            // take 0x0100 and keeps its old value.
            int sx = x - 7, sy = y - 3;
            if (sx >= 1 && sx < 5 && sy >= 0 && sy < 4) {
                u16 s = u16(0x00FE + (sx) + sy);
                if (s < 0x100 || s > 0x102) v = s;
            }
            want[size_t(y) * kWidth + x] = v;
        }
    RECT from{1, 0, 5, 4};
    ASSERT_EQ(target->BltFast(8, 3, sprite, &from, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(Raw(target, x, y), want[size_t(y) * kWidth + x]) << x << "," << y;

    ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
    DDCOLORKEY key{};
    EXPECT_EQ(sprite->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
    EXPECT_EQ(target->BltFast(0, 0, sprite, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
    sprite->Release();
}

TEST_F(D3DDeviceTest, WithoutATextureTheVertexColourAndAlphaPassThrough) {
    // Whatever stage 0 says (here texture alpha alone, and diffuse squared),
    // an untextured triangle takes its vertices' colour and alpha.
    Stage(D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // With both arguments diffuse, MODULATE would square the colour: green 0x80 would become about
    // 0x40 and, at half alpha, 0x20. The check below wants 0x40 within 8, so a squared colour
    // fails.
    Stage(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Stage(D3DTSS_COLOROP, D3DTOP_MODULATE);
    State(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_TRUE);
    State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Fill(0xff0000f8);
    Draw(D3DPT_TRIANGLELIST,
         {TL(0, 0, 0, 0x80f88000), TL(40, 0, 0, 0x80f88000), TL(0, 32, 0, 0x80f88000)});
    u32 p = Pixel(2, 2);
    EXPECT_NEAR(int(p >> 16 & 0xff), 0xf8 / 2, 8);
    EXPECT_NEAR(int(p >> 8 & 0xff), 0x80 / 2, 8);
    EXPECT_NEAR(int(p & 0xff), 0xf8 / 2, 8);
}

TEST_F(D3DDeviceTest, WildVerticesStayInsideTheViewport) {
    // Huge, infinite and not-a-number values, every state mix: nothing is
    // written outside the viewport, and nothing reads or writes out of
    // bounds (the sanitizer watches).
    D3DVIEWPORT2 vp{sizeof(vp), 3, 2, 30, 25, -1, 1, 2, 2, 0, 1};
    ASSERT_EQ(viewport->SetViewport2(&vp), D3D_OK);
    // Neither side of the 3 by 5 texture is a power of two, so wrapping the far coordinates cannot
    // be done with a bit mask.
    Bind_Texture(D3DFormat::ARGB4444, 3, 5, std::vector<u32>(15, 0xffffffff));
    State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    State(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_TRUE);
    const float wild[] = {-1e30f, -70000.5f, -3.5f, 0,        0.5f,      17.25f,
                          39.99f, 1e9f,      1e30f, INFINITY, -INFINITY, NAN};
    u32 seed = 1;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<D3DTLVERTEX> list;
    for (int i = 0; i < 3000; ++i) {
        auto pick = [&] { return wild[next() % (sizeof(wild) / sizeof(wild[0]))]; };
        // Inside braces the calls are evaluated from left to right, so the generator gives every
        // field the same value whichever compiler is used.
        list.push_back(D3DTLVERTEX{pick(), pick(), pick(), pick(), next(), 0, pick(), pick()});
    }
    for (DWORD linear : {0, 1}) {
        Stage(D3DTSS_MAGFILTER, linear ? D3DTFG_LINEAR : D3DTFG_POINT);
        Stage(D3DTSS_MINFILTER, linear ? D3DTFN_LINEAR : D3DTFN_POINT);
        for (DWORD address : {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP}) {
            Stage(D3DTSS_ADDRESS, address);
            // The same 3000 vertices make 1000 triangles as a list and 2998 as a fan, under each
            // pairing of filter and address mode. Nothing is cleared between the draws, so the
            // check below covers them all.
            Draw(D3DPT_TRIANGLELIST, list);
            Draw(D3DPT_TRIANGLEFAN, list);
        }
    }
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool outside = x < 3 || x >= 33 || y < 2 || y >= 27;
            if (outside) {
                EXPECT_EQ(Pixel(x, y), 0xff000000u) << x << "," << y;
            }
            drawn += !outside && Pixel(x, y) != 0xff000000u;
        }
    // Without this, a device that dropped every wild triangle would pass.
    EXPECT_GT(drawn, 100);
}

TEST_F(D3DDeviceTest, FlatShadingTakesEachTrianglesFirstVertex) {
    // A list takes the first vertex of each triangle; triangle i of a fan,
    // (0, i + 1, i + 2), takes vertex i + 1.
    State(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
    State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    State(D3DRENDERSTATE_ZENABLE, D3D_FALSE);
    Draw(D3DPT_TRIANGLELIST,
         {TL(0, 0, 0, 0xffff0000), TL(20, 0, 0, 0xff00ff00), TL(0, 20, 0, 0xff0000ff),
          TL(40, 32, 0, 0xff00ff00), TL(20, 32, 0, 0xffff0000), TL(40, 12, 0, 0xff0000ff)});
    EXPECT_EQ(Pixel(3, 3), 0xffff0000u);
    EXPECT_EQ(Pixel(37, 29), 0xff00ff00u);
    Fill(0);
    // Vertex 0 is white, so a fan that took its colour from the shared first vertex would show
    // white at both probes.
    Draw(D3DPT_TRIANGLEFAN, {TL(0, 0, 0, 0xffffffff), TL(40, 0, 0, 0xffff0000),
                             TL(40, 32, 0, 0xff00ff00), TL(0, 32, 0, 0xff0000ff)});
    EXPECT_EQ(Pixel(30, 5), 0xffff0000u);  // triangle (0, 1, 2)
    EXPECT_EQ(Pixel(5, 25), 0xff00ff00u);  // triangle (0, 2, 3)
}

TEST_F(D3DDeviceTest, BlendingByAlphaAtItsEnds) {
    // Source over the page by alpha: alpha 0 leaves every bit of the page,
    // alpha 255 writes the source, alpha 128 mixes the two.
    State(D3DRENDERSTATE_ZENABLE, D3D_FALSE);
    State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    Stage(D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    Draw(D3DPT_TRIANGLEFAN, {TL(0, 0, 0, 0xff1080f0), TL(40, 0, 0, 0xfff08010),
                             TL(40, 32, 0, 0xff30c050), TL(0, 32, 0, 0xff000000)});
    RefImage page = Picture();
    State(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_TRUE);
    State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    auto quad = [](u32 colour) {
        return std::vector<D3DTLVERTEX>{TL(0, 0, 0, colour), TL(40, 0, 0, colour),
                                        TL(40, 32, 0, colour), TL(0, 32, 0, colour)};
    };
    Draw(D3DPT_TRIANGLEFAN, quad(0x00ffffff));
    EXPECT_EQ(Picture().pixels, page.pixels);
    Draw(D3DPT_TRIANGLEFAN, quad(0x80f8f8f8));
    RefImage mixed = Picture();
    // The source's 0xf8 is step 31 at 5 bits, so a page at step 10 should come to (10 + 31) / 2 =
    // 20.5, and the margin accepts 20 or 21.
    for (size_t i = 0; i < page.pixels.size(); ++i)
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(Ref_Step5(Ch(mixed.pixels[i], shift)),
                        (Ref_Step5(Ch(page.pixels[i], shift)) + 31) / 2.0, 1.01);
    Draw(D3DPT_TRIANGLEFAN, quad(0xff804020));
    // Widening repeats the top bits below: red 0x80 is kept as 16 of 31 and comes back as 16 * 8 +
    // 4 = 0x84, green as 16 of 63 to 0x41, blue as 4 of 31 to 0x21.
    EXPECT_EQ(Pixel(7, 9), 0xff844121u);  // 0x80, 0x40, 0x20 kept at 5 and 6 bits
}

TEST_F(D3DDeviceTest, FarTextureCoordinatesAcrossAWideRow) {
    // Coordinates that change by billions of texels a pixel, along a row
    // of 8000 pixels: the stepping must not overflow (the sanitizer
    // watches), and every pixel of the row is drawn.
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 8000;
    desc.dwHeight = 2;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    IDirectDrawSurface4* wide = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &wide, nullptr), DD_OK);
    IDirect3DDevice3* wideDevice = nullptr;
    IDirect3DViewport3* wideViewport = nullptr;
    ASSERT_EQ(d3d->CreateDevice(deviceGuid, wide, &wideDevice, nullptr), D3D_OK);
    ASSERT_EQ(d3d->CreateViewport(&wideViewport, nullptr), D3D_OK);
    ASSERT_EQ(wideDevice->AddViewport(wideViewport), D3D_OK);
    D3DVIEWPORT2 vp{sizeof(vp), 0, 0, 8000, 2, -1, 1, 2, 2, 0, 1};
    ASSERT_EQ(wideViewport->SetViewport2(&vp), D3D_OK);
    ASSERT_EQ(wideDevice->SetCurrentViewport(wideViewport), D3D_OK);
    Bind_Texture(D3DFormat::ARGB4444, 4, 4, std::vector<u32>(16, 0xffffffff));
    // Bind_Texture sets the fixture's device, so the texture is set again on the wide one. All its
    // texels are white, so whichever texel a coordinate reaches, the pixel must come out as
    // 0xffff.
    ASSERT_EQ(wideDevice->SetTexture(0, texture), D3D_OK);
    for (DWORD filter : {D3DTFG_POINT, D3DTFG_LINEAR}) {
        wideDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
        wideDevice->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
        // Along the row u runs from -1e20 to 1e20 over 8000 pixels, which is 2.5e16 a pixel, or
        // 1e17 texels of this texture four texels wide.
        D3DTLVERTEX quad[4] = {
            TL(0, 0, 0, 0xffffffff, -1e20f, 0), TL(8000, 0, 0, 0xffffffff, 1e20f, 0),
            TL(8000, 2, 0, 0xffffffff, 1e20f, 1e20f), TL(0, 2, 0, 0xffffffff, -1e20f, 1e20f)};
        ASSERT_EQ(wideDevice->BeginScene(), D3D_OK);
        EXPECT_EQ(wideDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, quad, 4, 0),
                  D3D_OK);
        ASSERT_EQ(wideDevice->EndScene(), D3D_OK);
    }
    for (int x = 0; x < 8000; x += 7) EXPECT_EQ(Raw(wide, x, 1), 0xffff) << x;
    wideDevice->Release();
    wideViewport->Release();
    wide->Release();
}

TEST_F(D3DDeviceTest, AlphaTestOfAnUntexturedFillWithoutDepth) {
    // One colour over the whole triangle and no depth: the test passes or
    // fails every pixel of it alike, from the vertices' alpha.
    State(D3DRENDERSTATE_ZENABLE, D3D_FALSE);
    State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    Stage(D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    State(D3DRENDERSTATE_ALPHATESTENABLE, D3D_TRUE);
    // GREATER against 0x80 drops the quad with alpha 0x40 and lets 0xc0 through. Blending is off,
    // so the one that passes is written at full strength.
    State(D3DRENDERSTATE_ALPHAREF, 0x80);
    State(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
    auto quad = [](u32 colour) {
        return std::vector<D3DTLVERTEX>{TL(4, 2, 0, colour), TL(36, 2, 0, colour),
                                        TL(36, 30, 0, colour), TL(4, 30, 0, colour)};
    };
    Fill(0xff0000f8);
    const RefImage page = Picture();
    Draw(D3DPT_TRIANGLEFAN, quad(0x40f8f8f8));
    EXPECT_EQ(Picture().pixels, page.pixels);
    Draw(D3DPT_TRIANGLEFAN, quad(0xc0f80000));
    // The quad runs from 4, 2 to 36, 30, so its outermost pixels are (4, 2) and (35, 29); the two
    // probes after them lie one column outside and keep the page's blue.
    EXPECT_EQ(Pixel(4, 2), 0xffff0000u);  // widened from 5 bits
    EXPECT_EQ(Pixel(35, 29), 0xffff0000u);
    EXPECT_EQ(Pixel(3, 2), 0xff0000ffu);
    EXPECT_EQ(Pixel(36, 29), 0xff0000ffu);
}
