// The triangle rasteriser. Vertices are snapped to 1/256 pixel so that the
// edge functions are exact integers: triangles sharing an edge agree on
// every pixel centre, and the top-left rule gives each such pixel to one.
#include "platform/d3d_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/d3d_fragment.h"

namespace {
constexpr i64 kSub = 256;            // sub-pixel steps per pixel
constexpr float kLargest = 1 << 21;  // farthest vertex drawn, in pixels

struct Point {
    i64 x, y;
};

i64 Edge(const Point& from, const Point& to, i64 px, i64 py) {
    return (to.x - from.x) * (py - from.y) - (to.y - from.y) * (px - from.x);
}

// On screen (y down) clockwise triangles have a positive area; along them a
// top edge runs right and a left edge runs up.
bool Top_Left(const Point& from, const Point& to) {
    return (to.y == from.y && to.x > from.x) || to.y < from.y;
}

u32 Channel(u32 argb, int ch) {
    return argb >> (ch * 8) & 0xff;
}

// A 16.16 colour component as a byte, rounded and kept to 0..255.
u32 To_Byte(i64 v) {
    return v <= 0 ? 0 : (v >= (255 << 16) ? 255 : static_cast<u32>((v + 0x8000) >> 16));
}

// The diffuse colour of 16.16 red, green, blue and alpha as ARGB.
u32 Diffuse(const i64 colour4[4]) {
    return To_Byte(colour4[3]) << 24 | To_Byte(colour4[0]) << 16 | To_Byte(colour4[1]) << 8 |
           To_Byte(colour4[2]);
}

// The interpolated values, each a plane over the screen: its value at the
// first pixel centre of the box and its change per pixel and per row.
enum { kZ, kR, kG, kB, kA, kU, kV, kW, kValues };

struct Plane {
    double origin = 0, dx = 0, dy = 0;
};

// The first and last pixel whose centre lies in [lo, hi] (sub-pixel units).
i64 First_Pixel(i64 lo) {
    return static_cast<i64>(std::ceil(static_cast<double>(lo - kSub / 2) / kSub));
}
i64 Last_Pixel(i64 hi) {
    return static_cast<i64>(std::floor(static_cast<double>(hi - kSub / 2) / kSub));
}
}  // namespace

void D3D_Raster_Triangle(const D3DDrawContext& context, const D3DTLVERTEX& va,
                         const D3DTLVERTEX& vb, const D3DTLVERTEX& vc, const D3DTLVERTEX& flat) {
    const D3DTLVERTEX* v[3] = {&va, &vb, &vc};
    // Vertices far away or not numbers draw nothing.
    for (const D3DTLVERTEX* p : v) {
        if (!(std::fabs(p->sx) < kLargest) || !(std::fabs(p->sy) < kLargest)) return;
        if (!std::isfinite(p->sz) || !std::isfinite(p->tu) || !std::isfinite(p->tv)) return;
    }
    Point p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = {std::llround(static_cast<double>(v[i]->sx) * kSub),
                std::llround(static_cast<double>(v[i]->sy) * kSub)};
    i64 area = Edge(p[0], p[1], p[2].x, p[2].y);
    if (area == 0) return;
    const D3DDeviceState& s = *context.state;
    if ((s.cull == D3DCULL_CCW && area < 0) || (s.cull == D3DCULL_CW && area > 0)) return;
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }

    i64 x0 = std::max<i64>(First_Pixel(std::min({p[0].x, p[1].x, p[2].x})), context.clip.left);
    i64 x1 = std::min<i64>(Last_Pixel(std::max({p[0].x, p[1].x, p[2].x})), context.clip.right - 1);
    i64 y0 = std::max<i64>(First_Pixel(std::min({p[0].y, p[1].y, p[2].y})), context.clip.top);
    i64 y1 = std::min<i64>(Last_Pixel(std::max({p[0].y, p[1].y, p[2].y})), context.clip.bottom - 1);
    if (x0 > x1 || y0 > y1) return;

    // Edge k lies opposite vertex k; its function, divided by the area, is
    // vertex k's weight.
    const Point* from[3] = {&p[1], &p[2], &p[0]};
    const Point* to[3] = {&p[2], &p[0], &p[1]};
    i64 bias[3], stepX[3];
    for (int k = 0; k < 3; ++k) {
        bias[k] = Top_Left(*from[k], *to[k]) ? 0 : -1;
        stepX[k] = -(to[k]->y - from[k]->y) * kSub;
    }

    bool gouraud = s.shadeMode != D3DSHADE_FLAT;
    double values[3][kValues];
    for (int i = 0; i < 3; ++i) {
        const D3DTLVERTEX& src = *v[i];
        D3DCOLOR colour = gouraud ? src.color : flat.color;
        double w = std::isfinite(src.rhw) && src.rhw > 0 ? src.rhw : 1.0;
        values[i][kZ] = src.sz;
        values[i][kR] = Channel(colour, 2);
        values[i][kG] = Channel(colour, 1);
        values[i][kB] = Channel(colour, 0);
        values[i][kA] = Channel(colour, 3);
        values[i][kU] = static_cast<double>(src.tu) * w;
        values[i][kV] = static_cast<double>(src.tv) * w;
        values[i][kW] = w;
    }
    Plane planes[kValues];
    i64 cx = x0 * kSub + kSub / 2, cy = y0 * kSub + kSub / 2;
    double inv = 1.0 / static_cast<double>(area);
    for (int k = 0; k < 3; ++k) {
        double e = static_cast<double>(Edge(*from[k], *to[k], cx, cy));
        double dx = static_cast<double>(stepX[k]);
        double dy = static_cast<double>((to[k]->x - from[k]->x) * kSub);
        for (int a = 0; a < kValues; ++a) {
            planes[a].origin += values[k][a] * e * inv;
            planes[a].dx += values[k][a] * dx * inv;
            planes[a].dy += values[k][a] * dy * inv;
        }
    }
    bool perspective = !(values[0][kW] == values[1][kW] && values[1][kW] == values[2][kW]);

    // Without a texture stage 0 passes the diffuse colour and alpha on.
    D3DStage stage = s.stages[0];
    if (!context.texture) stage.colorOp = D3DTOP_DISABLE;
    bool keyed = s.colorKey == D3D_TRUE;
    bool textured = D3D_Stage_Uses_Texture(stage) || (keyed && stage.colorOp != D3DTOP_DISABLE);
    D3DSampler sampler(context.texture, keyed, s.alphaPalette, stage.address != D3DTADDRESS_CLAMP);
    // Minification when the triangle spans more texels than pixels.
    double w0 = values[0][kW];
    double texels = std::fabs((values[1][kU] - values[0][kU]) * (values[2][kV] - values[0][kV]) -
                              (values[2][kU] - values[0][kU]) * (values[1][kV] - values[0][kV])) *
                    sampler.Width() * sampler.Height() / (w0 * w0);
    double pixels = static_cast<double>(area) / (kSub * kSub);
    bool linear =
        texels > pixels ? stage.minFilter == D3DTFN_LINEAR : stage.magFilter == D3DTFG_LINEAR;

    IDirectDrawSurface4* target = context.target;
    D3DLayout layout = D3DLayout::Of(target->Format());
    IDirectDrawSurface4* depth = context.depth;
    bool zWrite = s.zWrite == D3D_TRUE;
    // A depth test that passes everything and writes nothing changes
    // nothing: the buffer is left alone.
    if (depth && s.zFunc == D3DCMP_ALWAYS && !zWrite) depth = nullptr;
    int depthBytes = depth ? static_cast<int>(depth->Format().dwRGBBitCount) / 8 : 0;
    double depthTop = depthBytes == 2 ? 65535.0 : 4294967295.0;
    // Colours and depth step in 16.16 fixed point (depth in steps of the
    // buffer), texture coordinates (without perspective) in texels with 16
    // fraction bits.
    // Values are kept within 2^33 (2^49 once fixed) so that a row of 8192
    // steps cannot overflow.
    auto fixed = [](double v) {
        return static_cast<i64>(std::llround(std::clamp(v, -8e9, 8e9) * 65536.0));
    };
    double texW = sampler.Width() / w0, texH = sampler.Height() / w0;
    i64 colourStep[4], uStep = fixed(planes[kU].dx * texW), vStep = fixed(planes[kV].dx * texH);
    i64 zStep = fixed(planes[kZ].dx * depthTop), zTop = static_cast<i64>(depthTop);
    for (int c = 0; c < 4; ++c) colourStep[c] = fixed(planes[kR + c].dx);
    const bool oneDiffuse =
        colourStep[0] == 0 && colourStep[1] == 0 && colourStep[2] == 0 && colourStep[3] == 0;

    // Point sampling reads stored texel values; what a value and a diffuse
    // colour come to is remembered within the triangle.
    const bool storedTexels = textured && !linear && sampler.Bound();
    D3DFragments fragments(s, stage, sampler, textured, storedTexels, layout);
    // Rows of one diffuse colour, of stored texels without perspective or
    // of no texture, and without a depth test: a row's texels are read in
    // one pass and shaded in another.
    const bool plainRows = (!textured || (storedTexels && !perspective)) && !depth && oneDiffuse;
    constexpr int kChunk = 256;
    u32 rowTexels[kChunk];
    if (!textured) std::fill(rowTexels, rowTexels + kChunk, 0xffffffffu);

    for (i64 y = y0; y <= y1; ++y) {
        // The row's span: where all three edge functions, with their bias,
        // are not negative.
        i64 py = y * kSub + kSub / 2;
        i64 left = x0, right = x1;
        for (int k = 0; k < 3 && left <= right; ++k) {
            i64 e = Edge(*from[k], *to[k], cx, py) + bias[k];
            i64 step = stepX[k];
            if (e < 0 && step <= 0) {
                right = left - 1;
            } else if (e < 0) {
                left = std::max(left, x0 + (-e + step - 1) / step);
            } else if (step < 0) {
                right = std::min(right, x0 + e / -step);
            }
        }
        if (left > right) continue;
        double a[kValues];
        double fx = static_cast<double>(left - x0), fy = static_cast<double>(y - y0);
        for (int k = 0; k < kValues; ++k)
            a[k] = planes[k].origin + planes[k].dx * fx + planes[k].dy * fy;
        i64 colour4[4];
        for (int c = 0; c < 4; ++c) colour4[c] = fixed(a[kR + c]);
        i64 u = fixed(a[kU] * texW), v = fixed(a[kV] * texH), zf = fixed(a[kZ] * depthTop);
        u8* row = target->Bits() + static_cast<size_t>(y) * target->Pitch();
        u8* zrow = depth ? depth->Bits() + static_cast<size_t>(y) * depth->Pitch() : nullptr;
        if (plainRows) {
            const u32 diffuse = Diffuse(colour4);
            if (!textured) {
                // Every pixel of the row comes out the same: unless it
                // blends with the page it is one value (fills, flat panels).
                const D3DShaded& shaded = fragments.Shade(diffuse, 0xffffffff);
                if (shaded.outcome == D3DShaded::Drop || shaded.outcome == D3DShaded::Depth_Only)
                    continue;
                if (shaded.outcome == D3DShaded::Write) {
                    for (i64 x = left; x <= right; ++x)
                        D3D_Write_Pixel(row + static_cast<size_t>(x) * layout.bytes, layout.bytes,
                                        shaded.packed);
                    continue;
                }
            }
            for (i64 x = left; x <= right;) {
                const int count = static_cast<int>(std::min<i64>(kChunk, right - x + 1));
                if (textured) sampler.Texel_Row(u, v, uStep, vStep, count, rowTexels);
                fragments.Row(row + static_cast<size_t>(x) * layout.bytes, rowTexels, count,
                              diffuse);
                x += count;
            }
            continue;
        }
        for (i64 x = left; x <= right; ++x) {
            if (x > left) {
                zf += zStep;
                for (int c = 0; c < 4; ++c) colour4[c] += colourStep[c];
                if (perspective) {
                    a[kU] += planes[kU].dx, a[kV] += planes[kV].dx, a[kW] += planes[kW].dx;
                } else {
                    u += uStep, v += vStep;
                }
            }
            u32 z = 0;
            u8* zp = nullptr;
            if (depth) {
                z = static_cast<u32>(std::clamp<i64>((zf + 0x8000) >> 16, 0, zTop));
                zp = zrow + static_cast<size_t>(x) * depthBytes;
                if (!D3D_Compare(s.zFunc, z, D3D_Read_Pixel(zp, depthBytes))) continue;
            }
            u32 texel = 0xffffffff;
            if (textured) {
                if (perspective) {
                    u = fixed(a[kU] / a[kW] * sampler.Width());
                    v = fixed(a[kV] / a[kW] * sampler.Height());
                }
                if (storedTexels)
                    texel = sampler.Texel(u, v);
                else if (!(linear ? sampler.Linear(u, v, &texel) : sampler.Point(u, v, &texel)))
                    continue;
            }
            const D3DShaded shaded = linear && textured
                                         ? fragments.Shade_Once(Diffuse(colour4), texel)
                                         : fragments.Shade(Diffuse(colour4), texel);
            if (shaded.outcome == D3DShaded::Drop) continue;
            fragments.Put(row + static_cast<size_t>(x) * layout.bytes, shaded);
            if (depth && zWrite) D3D_Write_Pixel(zp, depthBytes, z);
        }
    }
}
