// Every page and depth value the device draws against a plain reference
// that takes each pixel through the sampler, stage 0, the comparisons and
// the blend one by one. The drawing keeps what pixels come to and reads
// rows of texels at once; nothing of that may show in a single value.
//
// Vertex positions, colours, depths and texture coordinates are dyadic and
// each triangle's area a power of two, so that the interpolated values are
// exact and the reference finds them from barycentric weights.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "d3d_fixture.h"
#include "platform/d3d_sample.h"
#include "platform/d3d_shade.h"

namespace {
constexpr int kPageHeight = 32;

struct Random {
    u32 seed;
    u32 Next() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<u32>(n)); }
    bool Coin() { return Next() & 1; }
    // A multiple of 1/64 in [lo, hi).
    double Dyadic(double lo, double hi) {
        return lo + Below(static_cast<int>((hi - lo) * 64)) / 64.0;
    }
};

// The texture formats the device offers, and none.
const D3DFormat kFormats[] = {D3DFormat::ARGB1555, D3DFormat::ARGB4444, D3DFormat::RGB565,
                              D3DFormat::PAL8};
constexpr int kNoTexture = 4;
const char* const kFormatNames[] = {"ARGB1555", "ARGB4444", "RGB565", "PAL8", "none"};
const char* const kPageNames[] = {"RGB565", "RGB555", "BGR565"};

struct StageRow {
    const char* name;
    DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
};
const StageRow kStages[] = {
    {"texture x diffuse", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
     D3DTA_TEXTURE, D3DTA_CURRENT},
    {"texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
     D3DTA_CURRENT},
    {"diffuse", D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
     D3DTA_CURRENT},
    {"blend by texture alpha", D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE,
     D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE},
    {"modulate colour and alpha", D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_MODULATE,
     D3DTA_TEXTURE, D3DTA_DIFFUSE},
    {"disabled", D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE,
     D3DTA_CURRENT},
};

struct BlendRow {
    DWORD src, dst;  // 0: blending off
};
const BlendRow kBlends[] = {{0, 0},
                            {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                            {D3DBLEND_ONE, D3DBLEND_ONE},
                            {D3DBLEND_SRCCOLOR, D3DBLEND_DESTCOLOR},
                            {D3DBLEND_ZERO, D3DBLEND_SRCALPHA},
                            {D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA}};

struct AlphaTestRow {
    DWORD func, ref;  // func 0: off
};
const AlphaTestRow kAlphaTests[] = {{0, 0}, {D3DCMP_GREATER, 0x40}, {D3DCMP_LESSEQUAL, 0xa0}};

struct DepthRow {
    const char* name;
    DWORD func;  // 0: off
    bool write;
};
const DepthRow kDepths[] = {{"off", 0, false},
                            {"less, written", D3DCMP_LESS, true},
                            {"always, not written", D3DCMP_ALWAYS, false},
                            {"greater-equal, not written", D3DCMP_GREATEREQUAL, false},
                            {"always, written", D3DCMP_ALWAYS, true}};

struct Case {
    int page = 0;    // kPageNames
    int format = 0;  // kFormats or kNoTexture
    int texW = 16, texH = 8;
    bool keyed = false, wrap = false, linear = false, perspective = false, flatMode = false;
    bool gouraud = false, upright = true, wide = false;
    int stage = 0, blend = 0, alphaTest = 0, depth = 0;

    // The page leaves a margin of 4 pixels on the left and 8 on the right.
    int Page_Width() const { return wide ? 524 : 44; }

    std::string Describe() const {
        std::ostringstream o;
        o << "page " << kPageNames[page] << ", texture " << kFormatNames[format] << " " << texW
          << "x" << texH << (keyed ? " keyed" : "") << (wrap ? " wrapped" : " clamped")
          << (linear ? ", linear" : ", point") << (perspective ? ", perspective" : "")
          << (flatMode ? ", flat mode" : "") << (gouraud ? ", gouraud" : ", one colour")
          << (upright ? ", upright" : ", turned") << (wide ? ", wide" : "") << ", stage "
          << kStages[stage].name << ", blend " << kBlends[blend].src << "/" << kBlends[blend].dst
          << ", alpha test " << kAlphaTests[alphaTest].func << ", depth " << kDepths[depth].name;
        return o.str();
    }
};

Case Random_Case(Random& r) {
    Case c;
    c.page = r.Below(3);
    c.format = r.Below(kNoTexture + 1);
    if (r.Coin()) c.texW = 12, c.texH = 6;  // wrapped by division, not by a mask
    c.keyed = r.Coin();
    c.wrap = r.Coin();
    c.linear = r.Below(4) == 0;
    c.perspective = r.Below(4) == 0;
    c.flatMode = r.Below(4) == 0;
    c.gouraud = r.Coin();
    c.upright = r.Coin();
    c.wide = r.Below(4) == 0;
    c.stage = r.Below(6);
    c.blend = r.Below(6);
    c.alphaTest = r.Below(3);
    c.depth = r.Below(5);
    return c;
}

// What the game draws most: map tiles and sprites of 16-bit or palette
// textures, point sampled and modulated by one colour, over the page by
// alpha, under a depth test that passes all and writes nothing; and models,
// shaded, filtered or not, depth tested and written.
std::vector<Case> Common_Cases() {
    std::vector<Case> cases;
    for (int format : {0, 1, 3, kNoTexture}) {
        for (bool wide : {false, true}) {
            Case c;
            c.format = format;
            c.blend = 1;
            c.depth = 2;
            c.wide = wide;
            cases.push_back(c);
        }
        for (bool linear : {false, true}) {
            Case c;
            c.format = format;
            c.blend = 1;
            c.depth = 1;
            c.gouraud = true;
            c.linear = linear;
            cases.push_back(c);
        }
    }
    return cases;
}

class D3DPixelPathTest : public D3DDeviceTest {
  protected:
    // A texture of the case's format with random stored values, bound to
    // stage 0 (none for the format "none").
    void Make_Texture(const Case& c, Random& r) {
        if (texture) texture->Release(), texture = nullptr;
        if (textureSurface) textureSurface->Release(), textureSurface = nullptr;
        if (c.format == kNoTexture) {
            ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
            return;
        }
        DDSURFACEDESC2 desc{};
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = DWORD(c.texW);
        desc.dwHeight = DWORD(c.texH);
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
        desc.ddpfPixelFormat = Platform_D3D_Format(kFormats[c.format]);
        ASSERT_EQ(dd->CreateSurface(&desc, &textureSurface, nullptr), DD_OK);
        const bool palette = kFormats[c.format] == D3DFormat::PAL8;
        if (palette) {
            PALETTEENTRY entries[256];
            for (PALETTEENTRY& e : entries)
                e = {u8(r.Next()), u8(r.Next()), u8(r.Next()),
                     u8(r.Below(4) == 0 ? 255 : r.Next())};
            IDirectDrawPalette* p = nullptr;
            ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries,
                                        &p, nullptr),
                      DD_OK);
            ASSERT_EQ(textureSurface->SetPalette(p), DD_OK);
            p->Release();
        }
        // Few distinct values, as pictures have, with a wider spread now
        // and then.
        std::vector<u32> values(8);
        for (u32& v : values) v = palette ? r.Next() & 0xff : r.Next() & 0xffff;
        u32 first = 0;
        for (int y = 0; y < c.texH; ++y) {
            for (int x = 0; x < c.texW; ++x) {
                u32 v = r.Below(8) == 0 ? r.Next() : values[size_t(r.Below(8))];
                v &= palette ? 0xff : 0xffff;
                if (x == 0 && y == 0) first = v;
                u8* p = textureSurface->Bits() + y * textureSurface->Pitch();
                if (palette)
                    p[x] = u8(v);
                else
                    std::memcpy(p + x * 2, &v, 2);
            }
        }
        DDCOLORKEY key{first, first + (palette ? 2 : 0x300)};
        ASSERT_EQ(textureSurface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        void* object = nullptr;
        ASSERT_EQ(textureSurface->QueryInterface(IID_IDirect3DTexture2, &object), DD_OK);
        texture = static_cast<IDirect3DTexture2*>(object);
        ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    }

    void Set_States(const Case& c) {
        const StageRow& st = kStages[c.stage];
        Stage(D3DTSS_COLOROP, st.colorOp);
        Stage(D3DTSS_COLORARG1, st.colorArg1);
        Stage(D3DTSS_COLORARG2, st.colorArg2);
        Stage(D3DTSS_ALPHAOP, st.alphaOp);
        Stage(D3DTSS_ALPHAARG1, st.alphaArg1);
        Stage(D3DTSS_ALPHAARG2, st.alphaArg2);
        Stage(D3DTSS_ADDRESS, c.wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
        Stage(D3DTSS_MAGFILTER, c.linear ? D3DTFG_LINEAR : D3DTFG_POINT);
        Stage(D3DTSS_MINFILTER, c.linear ? D3DTFN_LINEAR : D3DTFN_POINT);
        State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        State(D3DRENDERSTATE_SHADEMODE, c.flatMode ? D3DSHADE_FLAT : D3DSHADE_GOURAUD);
        State(D3DRENDERSTATE_COLORKEYENABLE, c.keyed ? D3D_TRUE : D3D_FALSE);
        const BlendRow& b = kBlends[c.blend];
        State(D3DRENDERSTATE_ALPHABLENDENABLE, b.src ? D3D_TRUE : D3D_FALSE);
        if (b.src) {
            State(D3DRENDERSTATE_SRCBLEND, b.src);
            State(D3DRENDERSTATE_DESTBLEND, b.dst);
        }
        const AlphaTestRow& a = kAlphaTests[c.alphaTest];
        State(D3DRENDERSTATE_ALPHATESTENABLE, a.func ? D3D_TRUE : D3D_FALSE);
        if (a.func) {
            State(D3DRENDERSTATE_ALPHAFUNC, a.func);
            State(D3DRENDERSTATE_ALPHAREF, a.ref);
        }
        const DepthRow& d = kDepths[c.depth];
        State(D3DRENDERSTATE_ZENABLE, d.func ? D3D_TRUE : D3D_FALSE);
        if (d.func) {
            State(D3DRENDERSTATE_ZFUNC, d.func);
            State(D3DRENDERSTATE_ZWRITEENABLE, d.write ? D3D_TRUE : D3D_FALSE);
        }
    }

    // A quad of two triangles whose legs are powers of two, with random
    // dyadic colours, depths and texture coordinates.
    static std::vector<D3DTLVERTEX> Quad(const Case& c, Random& r) {
        const float x0 = 4, y0 = 8, x1 = x0 + (c.wide ? 512 : 32), y1 = y0 + 16;
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        const u32 one = r.Next() << 8 | (r.Next() & 0xff);
        D3DTLVERTEX v[4];
        for (int i = 0; i < 4; ++i) {
            const float rhw = c.perspective ? float(1 + r.Below(4)) / 4 : 1.0f;
            const u32 colour = c.gouraud ? (r.Next() << 8 | (r.Next() & 0xff)) : one;
            v[i] =
                D3DTLVERTEX{xs[i],  ys[i], float(r.Dyadic(0, 1)),      rhw,
                            colour, 0,     float(r.Dyadic(-1.5, 2.5)), float(r.Dyadic(-1.5, 2.5))};
        }
        if (c.upright) {
            // u along the rows, v down the columns: each row keeps to one
            // line of the texture.
            v[3].tu = v[0].tu, v[2].tu = v[1].tu, v[1].tv = v[0].tv, v[3].tv = v[2].tv;
        }
        return {v[0], v[1], v[2], v[0], v[2], v[3]};
    }
};

// The plain path: each covered pixel on its own, through the sampler's
// point and linear reads, stage 0's general form, the depth and alpha
// comparisons and the blend.
struct Reference {
    const Case& c;
    IDirectDrawSurface4* texture;
    D3DLayout layout;
    std::vector<u32> page, depth;  // stored values

    void Draw(const std::vector<D3DTLVERTEX>& list) {
        D3DStage stage;
        const StageRow& st = kStages[c.stage];
        stage.colorOp = texture ? st.colorOp : D3DTOP_DISABLE;
        stage.colorArg1 = st.colorArg1, stage.colorArg2 = st.colorArg2;
        stage.alphaOp = st.alphaOp, stage.alphaArg1 = st.alphaArg1, stage.alphaArg2 = st.alphaArg2;
        const bool textured =
            D3D_Stage_Uses_Texture(stage) || (c.keyed && stage.colorOp != D3DTOP_DISABLE);
        D3DSampler sampler(texture, c.keyed, true, c.wrap);
        auto fixed = [](double v) { return static_cast<i64>(std::llround(v * 65536.0)); };
        auto byte = [](i64 v) {
            return v <= 0 ? 0u : (v >= (255 << 16) ? 255u : static_cast<u32>((v + 0x8000) >> 16));
        };
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            const D3DTLVERTEX* v[3] = {&list[t], &list[t + 1], &list[t + 2]};
            RefVertex corners[3];
            for (int k = 0; k < 3; ++k) corners[k] = Ref(*v[k]);
            Ref_Triangle(
                c.Page_Width(), kPageHeight, corners[0], corners[1], corners[2],
                [&](const RefFragment& f) { Shade(f, v, stage, textured, sampler, fixed, byte); });
        }
    }

    template <typename Fixed, typename Byte>
    void Shade(const RefFragment& f, const D3DTLVERTEX* const* v, const D3DStage& stage,
               bool textured, const D3DSampler& sampler, Fixed fixed, Byte byte) {
        const size_t at = size_t(f.y) * c.Page_Width() + size_t(f.x);
        auto mix = [&](auto get) { return f.Mix(get(*v[0]), get(*v[1]), get(*v[2])); };
        const DepthRow& d = kDepths[c.depth];
        u32 z = 0;
        if (d.func) {
            const i64 zf = fixed(mix([](const D3DTLVERTEX& p) { return double(p.sz); }) * 65535.0);
            z = static_cast<u32>(std::clamp<i64>((zf + 0x8000) >> 16, 0, 65535));
            if (!D3D_Compare(d.func, z, depth[at])) return;
        }
        u32 diffuse = 0;
        for (int shift : {24, 16, 8, 0}) {
            const double value = mix([&](const D3DTLVERTEX& p) {
                return double(((c.flatMode ? v[0]->color : p.color) >> shift) & 0xff);
            });
            diffuse |= byte(fixed(value)) << shift;
        }
        u32 texel = 0xffffffff;
        if (textured) {
            const double w = mix([](const D3DTLVERTEX& p) { return double(p.rhw); });
            const double uw = mix([](const D3DTLVERTEX& p) { return double(p.tu) * p.rhw; });
            const double vw = mix([](const D3DTLVERTEX& p) { return double(p.tv) * p.rhw; });
            const i64 u = fixed(uw / w * sampler.Width()), tv = fixed(vw / w * sampler.Height());
            if (!(c.linear ? sampler.Linear(u, tv, &texel) : sampler.Point(u, tv, &texel))) return;
        }
        const u32 colour = D3D_Stage_Colour(stage, diffuse, texel), alpha = colour >> 24;
        const AlphaTestRow& a = kAlphaTests[c.alphaTest];
        if (a.func && !D3D_Compare(a.func, alpha, a.ref)) return;
        const BlendRow& b = kBlends[c.blend];
        const bool over = b.src == D3DBLEND_SRCALPHA && b.dst == D3DBLEND_INVSRCALPHA;
        // Over the page by alpha leaves the page's value alone at alpha 0
        // and writes the source at 255.
        if (!b.src || (over && alpha == 255))
            page[at] = layout.Pack(colour);
        else if (!(over && alpha == 0))
            page[at] = layout.Pack(D3D_Blend(b.src, b.dst, colour, layout.Unpack(page[at])));
        if (d.func && d.write) depth[at] = z;
    }
};

u32 Stored(const IDirectDrawSurface4* s, int x, int y) {
    u16 v;
    std::memcpy(&v, s->Pixels() + y * s->Pitch() + x * 2, 2);
    return v;
}
}  // namespace

TEST_F(D3DPixelPathTest, PagesAndDepthsMatchThePlainPerPixelPath) {
    Random r{20261218};
    std::vector<Case> cases = Common_Cases();
    for (int i = 0; i < 240; ++i) cases.push_back(Random_Case(r));
    int drawn = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Describe());
        const DDLayout layouts[] = {DDLayout::RGB565, DDLayout::RGB555, DDLayout::BGR565};
        Make_Target(layouts[c.page], c.Page_Width(), kPageHeight);
        Make_Texture(c, r);
        Set_States(c);
        // A page and a depth buffer of random values.
        Reference ref{c, textureSurface, D3DLayout::Of(target->Format()), {}, {}};
        for (int y = 0; y < kPageHeight; ++y) {
            for (int x = 0; x < c.Page_Width(); ++x) {
                const u16 p = u16(r.Next()), z = u16(r.Next());
                std::memcpy(target->Bits() + y * target->Pitch() + x * 2, &p, 2);
                std::memcpy(zbuffer->Bits() + y * zbuffer->Pitch() + x * 2, &z, 2);
                ref.page.push_back(p);
                ref.depth.push_back(z);
            }
        }
        const std::vector<u32> before = ref.page;
        std::vector<D3DTLVERTEX> quad = Quad(c, r);
        Draw(D3DPT_TRIANGLELIST, quad);
        ref.Draw(quad);
        int wrong = 0;
        for (int y = 0; y < kPageHeight; ++y) {
            for (int x = 0; x < c.Page_Width(); ++x) {
                const size_t at = size_t(y) * c.Page_Width() + size_t(x);
                const u32 got = Stored(target, x, y), gotZ = Stored(zbuffer, x, y);
                if ((got != ref.page[at] || gotZ != ref.depth[at]) && wrong++ < 3)
                    ADD_FAILURE() << "at " << x << "," << y << std::hex << ": page " << got
                                  << " depth " << gotZ << ", want page " << ref.page[at]
                                  << " depth " << ref.depth[at];
            }
        }
        EXPECT_EQ(wrong, 0);
        drawn += ref.page != before;
    }
    // Most cases change the page (the others are keyed, tested or
    // blended away).
    EXPECT_GT(drawn, int(cases.size()) * 3 / 4);
}
