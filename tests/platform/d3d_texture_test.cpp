// Textured, keyed, alpha-tested and blended pictures of the device against
// the plain rasteriser.
#include <algorithm>
#include <cmath>

#include "d3d_fixture.h"

namespace {
// What a texel holds once stored in the format, as ARGB.
u32 Stored(D3DFormat format, u32 t, const PALETTEENTRY* palette, bool paletteAlpha) {
    // Channels narrower than eight bits are widened by repeating their bits, so full intensity
    // stays 255. Multiplying a 4-bit value by 17 does that: 0x9c keeps 9 and becomes 0x99.
    u32 a = t >> 24, r = Ch(t, 16), g = Ch(t, 8), b = Ch(t, 0);
    switch (format) {
        case D3DFormat::ARGB4444:
            return (a >> 4) * 17 << 24 | (r >> 4) * 17 << 16 | (g >> 4) * 17 << 8 | (b >> 4) * 17;
        case D3DFormat::PAL8: {
            // The low byte of the texel is the palette index and its upper bits are ignored. Alpha
            // comes from peFlags when palette alpha is on and is 255 otherwise.
            const PALETTEENTRY& e = palette[t & 0xff];
            return u32(paletteAlpha ? e.peFlags : 255) << 24 | u32(e.peRed) << 16 |
                   u32(e.peGreen) << 8 | e.peBlue;
        }
        default: {
            // Five bits widen by copying their top three into the gap: 0xff gives 31, then 248 \|
            // 7 = 255, and 0x80 gives 16, then 128 \| 4 = 132. The single alpha bit is set from
            // 128 upwards.
            auto five = [](u32 c) { return (c >> 3) << 3 | (c >> 3) >> 2; };
            return (a >= 128 ? 0xffu : 0u) << 24 | five(r) << 16 | five(g) << 8 | five(b);
        }
    }
}

// The expected side of a texture: the ARGB texels a test also hands to Bind_Texture, plus the
// addressing mode and palette needed to predict a sample. Texels are stored row by row, and there
// must be w * h of them before anything is sampled.
struct Texture {
    D3DFormat format;
    int w, h;
    std::vector<u32> texels;
    PALETTEENTRY palette[256];
    bool paletteAlpha;
    bool wrap;

    // Fetches a texel as the format would hold it, for coordinates that may lie outside the
    // texture.
    u32 At(int i, int j) const {
        auto address = [this](int k, int size) {
            // C++ remainders keep the sign of the dividend, so size is added before the second
            // remainder: with size 8, k = -1 becomes 7. Clamping would give 0.
            if (wrap) return ((k % size) + size) % size;
            return std::clamp(k, 0, size - 1);
        };
        return Stored(format, texels[size_t(address(j, h)) * w + address(i, w)], palette,
                      paletteAlpha);
    }
    // Same addressing as At, but returns the texel before conversion to the format. The colour key
    // test uses it to recognise the texels it planted.
    u32 Raw_At(int i, int j) const {
        auto address = [this](int k, int size) {
            return wrap ? ((k % size) + size) % size : std::clamp(k, 0, size - 1);
        };
        return texels[size_t(address(j, h)) * w + address(i, w)];
    }
    u32 Point(double u, double v) const {
        // Floor matters for negative coordinates: u = -0.05 on a width of 8 gives -0.4, which is
        // texel -1, while a plain cast would give 0.
        return At(int(std::floor(u * w)), int(std::floor(v * h)));
    }
    u32 Linear(double u, double v) const {
        // Texel centres lie at half-integers, hence the shift by 0.5. With w = 4, u = 0.5 gives x
        // = 1.5, so texels 1 and 2 share the weight equally.
        double x = u * w - 0.5, y = v * h - 0.5;
        int i = int(std::floor(x)), j = int(std::floor(y));
        double fx = x - i, fy = y - j;
        double out[4] = {};
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of k selects the right column and bit 1 the lower row. The four weights add up
            // to 1, and At applies wrap or clamp to neighbours beyond the edge.
            double weight = (k & 1 ? fx : 1 - fx) * (k & 2 ? fy : 1 - fy);
            u32 t = At(i + (k & 1), j + (k >> 1));
            for (int c = 0; c < 4; ++c) out[c] += weight * Ch(t, c * 8);
        }
        return Argb(out[3], out[2], out[1], out[0]);
    }
};

// A 32 x 28 pixel quad whose texel borders miss every pixel centre.
std::vector<D3DTLVERTEX> Quad(u32 colour, float u0 = -0.5f, float u1 = 1.5f, float v0 = -0.25f,
                              float v1 = 1.5f) {
    // The default coordinates run past 0 and 1 on all sides, so wrap and clamp give different
    // pictures. On an 8 x 4 texture a pixel step is half a texel across and a quarter of a texel
    // down.
    D3DTLVERTEX a = TL(4, 2, 0.5f, colour, u0, v0), b = TL(36, 2, 0.5f, colour, u1, v0);
    D3DTLVERTEX c = TL(36, 30, 0.5f, colour, u1, v1), d = TL(4, 30, 0.5f, colour, u0, v1);
    return {a, b, c, a, c, d};
}

// Builds the expected picture of a triangle list. The shade callback gets u, v, the interpolated
// diffuse colour and the current pixel, and returns the new pixel, or an empty optional to leave
// the page as it is.
template <typename Shade>
RefImage Reference(const RefImage& background, const std::vector<D3DTLVERTEX>& list, Shade shade) {
    RefImage image = background;
    // Vertices left over after the last full triple are ignored.
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        RefVertex v[3] = {Ref(list[i]), Ref(list[i + 1]), Ref(list[i + 2])};
        Ref_Triangle(image.width, image.height, v[0], v[1], v[2], [&](const RefFragment& f) {
            double u = f.Mix(v[0].u, v[1].u, v[2].u), tv = f.Mix(v[0].v, v[1].v, v[2].v);
            auto mix = [&](int s) {
                return f.Mix(Ch(v[0].colour, s), Ch(v[1].colour, s), Ch(v[2].colour, s));
            };
            u32 diffuse = Argb(mix(24), mix(16), mix(8), mix(0));
            // The destination is read from the image being built, not from the background, so a
            // later triangle blends over what earlier ones left.
            if (auto c = shade(u, tv, diffuse, image.at(f.x, f.y))) image.at(f.x, f.y) = *c;
        });
    }
    return image;
}

// Multiplies all four channels as fractions of 255, so white leaves the other colour unchanged and
// 128 times 128 gives about 64.
u32 Modulate(u32 a, u32 b) {
    return Argb(Ch(a, 24) * Ch(b, 24) / 255.0, Ch(a, 16) * Ch(b, 16) / 255.0,
                Ch(a, 8) * Ch(b, 8) / 255.0, Ch(a, 0) * Ch(b, 0) / 255.0);
}

// Source over destination by alpha.
u32 Over(u32 src, u32 dst) {
    double a = Ch(src, 24) / 255.0;
    // Alpha 0 keeps the destination and 255 replaces it. The result itself is given full alpha,
    // since the page is treated as opaque.
    auto c = [&](int s) { return Ch(src, s) * a + Ch(dst, s) * (1 - a); };
    return Argb(255, c(16), c(8), c(0));
}

// A linear congruential sequence: the same seed gives the same texels on each run, so a failing
// picture can be reproduced. Unsigned overflow in the step is well defined and intended to wrap.
std::vector<u32> Texels(int n, u32 seed) {
    std::vector<u32> out;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        out.push_back(seed >> 8 ^ seed << 13);
    }
    return out;
}
}  // namespace

TEST_F(D3DDeviceTest, PointSampledTexturesUnderModulateAndAlphaBlend) {
    PALETTEENTRY entries[256];
    std::vector<u32> colours = Texels(256, 7);
    // The entry alpha i * 7 wraps at 256, so entry 37 gets 259 - 256 = 3. That spreads alpha over
    // the palette independently of the colours.
    for (int i = 0; i < 256; ++i)
        entries[i] = {u8(colours[i] >> 16), u8(colours[i] >> 8), u8(colours[i]), u8(i * 7)};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries, &palette,
                                nullptr),
              DD_OK);
    struct Row {
        D3DFormat format;
        bool wrap;
        bool alphaPaletteDevice;
    } rows[] = {{D3DFormat::ARGB1555, true, true}, {D3DFormat::ARGB1555, false, true},
                {D3DFormat::ARGB4444, true, true}, {D3DFormat::ARGB4444, false, true},
                {D3DFormat::PAL8, true, true},     {D3DFormat::PAL8, false, true},
                {D3DFormat::PAL8, true, false}};
    for (const Row& r : rows) {
        std::string what = "format " + std::to_string(int(r.format)) +
                           (r.wrap ? " wrap" : " clamp") +
                           (r.alphaPaletteDevice ? "" : " without alpha palettes");
        // The capability is cleared before Make_Target runs for this row. The loop does not put
        // the default configuration back, so keep this row last.
        if (!r.alphaPaletteDevice) {
            D3DConfig config = Platform_D3D_Default_Config();
            config.drivers[0].devices[0].caps.dpcTriCaps.dwTextureCaps &=
                ~D3DPTEXTURECAPS_ALPHAPALETTE;
            Platform_D3D_Configure(config);
        }
        Make_Target(DDLayout::RGB565);
        // The model takes paletteAlpha from the row: without the capability, palette entries are
        // expected to be opaque whatever their peFlags say.
        Texture t{r.format, 8, 4, Texels(32, 3 + int(r.format)), {}, r.alphaPaletteDevice, r.wrap};
        std::copy(entries, entries + 256, t.palette);
        Bind_Texture(r.format, 8, 4, t.texels, r.format == D3DFormat::PAL8 ? palette : nullptr);
        Stage(D3DTSS_ADDRESS, r.wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
        // Only the alpha operation is set here; the expected picture also modulates colour, so it
        // relies on the stage's initial colour operation doing so.
        Stage(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        Stage(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        State(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_TRUE);
        State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        Fill(0xff3060a0);
        // Reading the filled page back gives the model the colour as the 16-bit target returns it,
        // rather than the exact fill constant.
        RefImage background = Picture();
        std::vector<D3DTLVERTEX> quad = Quad(0xf0c0e080);
        Draw(D3DPT_TRIANGLELIST, quad);
        RefImage want = Reference(background, quad, [&](double u, double v, u32 diffuse, u32 dst) {
            return std::optional<u32>(Over(Modulate(t.Point(u, v), diffuse), dst));
        });
        Expect_Close(want, Picture(), what);
        // Each row binds a texture of its own, so this one is released and the pointers cleared
        // before the next pass. The palette is shared by the rows and outlives the loop.
        texture->Release(), texture = nullptr;
        textureSurface->Release(), textureSurface = nullptr;
    }
    palette->Release();
}

TEST_F(D3DDeviceTest, BilinearFilteringBlendsNeighbouringTexels) {
    Texture t{D3DFormat::ARGB4444, 4, 2, {}, {}, true, false};
    // Each channel is 0x00, 0x88 or 0xff, which 4-bit storage reproduces exactly, so differences
    // come from filtering and not from the format.
    t.texels = {0xff000000, 0xffffffff, 0xff00ff00, 0xff0000ff,
                0xffff0000, 0xff888888, 0xff00ffff, 0xffffff00};
    Bind_Texture(D3DFormat::ARGB4444, 4, 2, t.texels);
    Stage(D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    Stage(D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    Stage(D3DTSS_MINFILTER, D3DTFN_LINEAR);
    RefImage background = Picture();
    // The white diffuse colour leaves the filtered texel unchanged under modulation, and the 0 to
    // 1 range magnifies the 4 x 2 texture by 8 across and 14 down.
    std::vector<D3DTLVERTEX> quad = Quad(0xffffffff, 0, 1, 0, 1);
    Draw(D3DPT_TRIANGLELIST, quad);
    RefImage want = Reference(background, quad, [&](double u, double v, u32, u32) {
        return std::optional<u32>(t.Linear(u, v));
    });
    Expect_Close(want, Picture(), "bilinear");
}

TEST_F(D3DDeviceTest, ColourKeyAndAlphaTestLeaveTheBackground) {
    Texture t{D3DFormat::ARGB4444, 8, 4, Texels(32, 11), {}, true, true};
    for (size_t i = 0; i < t.texels.size(); i += 3) t.texels[i] = 0xff00ff00;  // the key colour
    IDirectDrawSurface4* surface = Bind_Texture(D3DFormat::ARGB4444, 8, 4, t.texels);
    // 0xff00ff00 packs to 0xf0f0 in ARGB4444: alpha 15, red 0, green 15, blue 0. Equal low and
    // high values make the key a single colour.
    DDCOLORKEY key{0xf0f0, 0xf0f0};
    ASSERT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // The planted texels have full alpha, so they pass the alpha test and must vanish through the
    // key alone; with the key off they must show as green.
    struct Row {
        bool colourKey, alphaTest;
    } rows[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Row& r : rows) {
        State(D3DRENDERSTATE_COLORKEYENABLE, r.colourKey ? D3D_TRUE : D3D_FALSE);
        State(D3DRENDERSTATE_ALPHATESTENABLE, r.alphaTest ? D3D_TRUE : D3D_FALSE);
        State(D3DRENDERSTATE_ALPHAREF, 0x80);
        State(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
        Fill(0xff402010);
        RefImage background = Picture();
        std::vector<D3DTLVERTEX> quad = Quad(0xffffffff);
        Draw(D3DPT_TRIANGLELIST, quad);
        RefImage want = Reference(background, quad, [&](double u, double v, u32, u32) {
            int i = int(std::floor(u * t.w)), j = int(std::floor(v * t.h));
            u32 texel = t.At(i, j);
            std::optional<u32> none;
            if (r.colourKey && (t.Raw_At(i, j) & 0xffffff) == 0x00ff00) return none;
            // Mirrors the GREATER comparison, where equality fails. Alphas stored in four bits are
            // multiples of 17, so 0x77 is dropped and 0x88 kept, and none equals 0x80.
            if (r.alphaTest && Ch(texel, 24) <= 0x80) return none;
            return std::optional<u32>(texel | 0xff000000);
        });
        Expect_Close(want, Picture(),
                     std::string("key ") + (r.colourKey ? "on" : "off") + ", alpha test " +
                         (r.alphaTest ? "on" : "off"));
    }
}

TEST_F(D3DDeviceTest, EveryBlendFactorAsSourceAndDestination) {
    const DWORD factors[] = {D3DBLEND_ZERO,     D3DBLEND_ONE,         D3DBLEND_SRCCOLOR,
                             D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLEND_DESTCOLOR};
    // Gives the factor for one channel, with s and d the source and destination values of that
    // channel and sa the source alpha, all from 0 to 1. The default case stands for DESTCOLOR, the
    // one remaining entry in the list.
    auto factor = [](DWORD f, double s, double sa, double d) {
        switch (f) {
            case D3DBLEND_ZERO:
                return 0.0;
            case D3DBLEND_ONE:
                return 1.0;
            case D3DBLEND_SRCCOLOR:
                return s;
            case D3DBLEND_SRCALPHA:
                return sa;
            case D3DBLEND_INVSRCALPHA:
                return 1 - sa;
            default:
                return d;
        }
    };
    // A Gouraud background, then a Gouraud source with varying alpha.
    std::vector<D3DTLVERTEX> back{TL(0, 0, 0, 0xff102040),   TL(40, 0, 0, 0xffe0a020),
                                  TL(40, 32, 0, 0xff40f0c0), TL(0, 0, 0, 0xff102040),
                                  TL(40, 32, 0, 0xff40f0c0), TL(0, 32, 0, 0xff806000)};
    std::vector<D3DTLVERTEX> front{TL(2, 1, 0, 0x20ff8000), TL(39, 4, 0, 0xc000c0ff),
                                   TL(10, 31, 0, 0x80ffffff)};
    // The same pixels are drawn again for each pair without a clear in between, so depth must not
    // decide what appears.
    State(D3DRENDERSTATE_ZENABLE, D3D_FALSE);
    Stage(D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);  // no texture: the alpha of the vertices
    for (DWORD src : factors) {
        for (DWORD dst : factors) {
            // The background has to replace the previous pair's result, which needs blending off;
            // otherwise errors and colours would build up across the 36 pairs.
            State(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_FALSE);
            Draw(D3DPT_TRIANGLELIST, back);
            RefImage background = Picture();
            State(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_TRUE);
            State(D3DRENDERSTATE_SRCBLEND, src);
            State(D3DRENDERSTATE_DESTBLEND, dst);
            Draw(D3DPT_TRIANGLELIST, front);
            RefImage want = Reference(background, front, [&](double, double, u32 s, u32 d) {
                double sa = Ch(s, 24) / 255.0;
                auto c = [&](int shift) {
                    double sc = Ch(s, shift) / 255.0, dc = Ch(d, shift) / 255.0;
                    // The sum can pass 255: ONE with ONE on 0.8 and 0.5 gives 331.5. Nothing
                    // limits it here, so the expected value depends on how Argb treats such input.
                    return 255 * (sc * factor(src, sc, sa, dc) + dc * factor(dst, sc, sa, dc));
                };
                return std::optional<u32>(Argb(255, c(16), c(8), c(0)));
            });
            Expect_Close(want, Picture(),
                         "blend " + std::to_string(src) + " / " + std::to_string(dst));
        }
    }
}

TEST_F(D3DDeviceTest, StageZeroOperations) {
    Texture t{D3DFormat::ARGB4444, 8, 4, Texels(32, 5), {}, true, true};
    Bind_Texture(D3DFormat::ARGB4444, 8, 4, t.texels);
    // Blending by source alpha makes the stage's alpha result visible as colour on the page, so a
    // wrong alpha operation fails the comparison too.
    State(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_TRUE);
    State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    auto pick = [](DWORD arg, u32 diffuse, u32 texel) {
        return arg == D3DTA_TEXTURE ? texel : diffuse;
    };
    // The 0 in alphaArg2 fills rows whose alpha operation takes just its first argument. The
    // colour operations differ from row to row, so the number in the failure message identifies
    // the row.
    struct Row {
        DWORD colourOp, colourArg1, colourArg2, alphaOp, alphaArg1, alphaArg2;
    } rows[] = {
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0},
        {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, 0},
        {D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_TEXTURE,
         D3DTA_DIFFUSE},
        {D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
         D3DTA_DIFFUSE},
        {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0},
    };
    for (const Row& r : rows) {
        Stage(D3DTSS_COLOROP, r.colourOp);
        Stage(D3DTSS_COLORARG1, r.colourArg1);
        Stage(D3DTSS_COLORARG2, r.colourArg2);
        Stage(D3DTSS_ALPHAOP, r.alphaOp);
        Stage(D3DTSS_ALPHAARG1, r.alphaArg1);
        if (r.alphaArg2) Stage(D3DTSS_ALPHAARG2, r.alphaArg2);
        Fill(0xff204080);
        RefImage background = Picture();
        std::vector<D3DTLVERTEX> quad = Quad(0x90f0a060);
        Draw(D3DPT_TRIANGLELIST, quad);
        RefImage want = Reference(background, quad, [&](double u, double v, u32 diffuse, u32 dst) {
            u32 texel = t.Point(u, v);
            u32 a1 = pick(r.colourArg1, diffuse, texel), a2 = pick(r.colourArg2, diffuse, texel);
            // Starting from diffuse covers DISABLE, which none of the branches below handles.
            u32 colour = diffuse;
            double ta = Ch(texel, 24) / 255.0;
            if (r.colourOp == D3DTOP_SELECTARG1) colour = a1;
            if (r.colourOp == D3DTOP_SELECTARG2) colour = a2;
            if (r.colourOp == D3DTOP_MODULATE) colour = Modulate(a1, a2);
            // Texture alpha weights the first argument and its complement the second: at 0x66,
            // which is 0.4, the mix is 0.4 * a1 + 0.6 * a2. The zero alpha passed to Argb is
            // masked off afterwards.
            if (r.colourOp == D3DTOP_BLENDTEXTUREALPHA)
                colour = Argb(0, Ch(a1, 16) * ta + Ch(a2, 16) * (1 - ta),
                              Ch(a1, 8) * ta + Ch(a2, 8) * (1 - ta),
                              Ch(a1, 0) * ta + Ch(a2, 0) * (1 - ta));
            u32 b1 = pick(r.alphaArg1, diffuse, texel), b2 = pick(r.alphaArg2, diffuse, texel);
            u32 alpha = Ch(diffuse, 24);
            // Disabling the colour operation ends the stage for alpha as well, so the last row
            // keeps the diffuse alpha 0x90 although its alpha operation selects the texture.
            if (r.colourOp != D3DTOP_DISABLE) {
                if (r.alphaOp == D3DTOP_SELECTARG1) alpha = Ch(b1, 24);
                if (r.alphaOp == D3DTOP_SELECTARG2) alpha = Ch(b2, 24);
                if (r.alphaOp == D3DTOP_MODULATE) alpha = Ch(b1, 24) * Ch(b2, 24) / 255;
            }
            return std::optional<u32>(Over((colour & 0xffffff) | alpha << 24, dst));
        });
        Expect_Close(want, Picture(), "colour op " + std::to_string(r.colourOp));
    }
}

TEST_F(D3DDeviceTest, BilinearFilteringLeavesKeyedTexelsOut) {
    // Two texels, the left one the key: pixels nearest to it keep the page,
    // the others show the right texel alone, with no key colour mixed in.
    IDirectDrawSurface4* surface =
        Bind_Texture(D3DFormat::ARGB1555, 2, 1, {0xff00ff00, 0xffff0000});
    // The key in ARGB1555: the alpha bit 0x8000 plus green 31 shifted left by 5, which is 0x3e0.
    DDCOLORKEY key{0x83e0, 0x83e0};
    ASSERT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    State(D3DRENDERSTATE_COLORKEYENABLE, D3D_TRUE);
    Stage(D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    Stage(D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    Fill(0xff0000ff);
    Draw(D3DPT_TRIANGLELIST, Quad(0xffffffff, 0, 1, 0, 1));
    for (int x = 4; x < 36; ++x) {
        // The two texels cover 16 pixels each from x = 4, so they meet at 20. Ordinary bilinear
        // filtering would show a ramp between the texel centres, from about 12 to 28; here the
        // change must be abrupt.
        u32 want = x < 20 ? 0xff0000ffu : 0xffff0000u;
        EXPECT_EQ(Pixel(x, 10), want) << x;
    }
}
