// The per-pixel operations of the device: texture stage 0, comparisons and
// blending, on 8-bit ARGB colours. Inline: they run for every pixel.
#pragma once

#include <algorithm>

#include "platform/d3d_raster.h"

// Whether stage 0 as set reads the texture.
bool D3D_Stage_Uses_Texture(const D3DStage& stage);

// Helpers of the operations below.
namespace d3d_shade {
inline u32 Channel(u32 argb, int ch) {
    return argb >> (ch * 8) & 0xff;
}

// Product of two components where 255 stands for one, rounded: 255 x 255 gives 255, 128 x 128
// gives 64.
inline u32 Mul(u32 a, u32 b) {
    return (a * b + 127) / 255;
}

// Stage 0 has no stage before it, so the current colour is the diffuse one, as is every argument
// but the texture.
inline u32 Argument(DWORD arg, u32 diffuse, u32 texel) {
    return arg == D3DTA_TEXTURE ? texel : diffuse;
}

// Works on one component, 0 for blue up to 3 for alpha. Operations not listed, a disabled alpha
// operation among them, pass the diffuse component on.
inline u32 Combine(DWORD op, u32 arg1, u32 arg2, u32 texAlpha, u32 diffuse, int ch) {
    u32 a = Channel(arg1, ch), b = Channel(arg2, ch);
    switch (op) {
        case D3DTOP_SELECTARG1:
            return a;
        case D3DTOP_SELECTARG2:
            return b;
        case D3DTOP_MODULATE:
            return Mul(a, b);
        case D3DTOP_BLENDTEXTUREALPHA:
            // The two weights add up to 255, so the result stays a byte: 200 over 100 with texture
            // alpha 51 gives 30600 / 255 = 120.
            return (a * texAlpha + b * (255 - texAlpha) + 127) / 255;
        default:
            return Channel(diffuse, ch);
    }
}

// Factors run from 0 to 255, with 255 as one. D3DBLEND_ONE and values not listed take the default.
inline u32 Factor(DWORD blend, u32 src, u32 srcAlpha, u32 dst) {
    switch (blend) {
        case D3DBLEND_ZERO:
            return 0;
        case D3DBLEND_SRCCOLOR:
            return src;
        case D3DBLEND_SRCALPHA:
            return srcAlpha;
        case D3DBLEND_INVSRCALPHA:
            return 255 - srcAlpha;
        case D3DBLEND_DESTCOLOR:
            return dst;
        default:
            return 255;
    }
}
}  // namespace d3d_shade

inline u32 D3D_Stage_Colour(const D3DStage& s, u32 diffuse, u32 texel) {
    // A disabled colour operation ends the stage, so the alpha operation is not looked at either.
    if (s.colorOp == D3DTOP_DISABLE) return diffuse;
    u32 ta = d3d_shade::Channel(texel, 3);
    u32 out = d3d_shade::Combine(s.alphaOp, d3d_shade::Argument(s.alphaArg1, diffuse, texel),
                                 d3d_shade::Argument(s.alphaArg2, diffuse, texel), ta, diffuse, 3)
              << 24;
    u32 c1 = d3d_shade::Argument(s.colorArg1, diffuse, texel),
        c2 = d3d_shade::Argument(s.colorArg2, diffuse, texel);
    for (int ch = 0; ch < 3; ++ch)
        out |= d3d_shade::Combine(s.colorOp, c1, c2, ta, diffuse, ch) << (ch * 8);
    return out;
}

// The settings of stage 0 that most drawing uses, found once a triangle.
enum class D3DStageKind {
    Diffuse,          // colour and alpha of the vertices
    TextureModulate,  // texture x diffuse colour, texture alpha
    General,
};

// The two short kinds must give exactly what the general path gives for the same settings, so a
// setting that differs in any way falls through to General.
inline D3DStageKind D3D_Stage_Kind(const D3DStage& s) {
    if (s.colorOp == D3DTOP_DISABLE) return D3DStageKind::Diffuse;
    bool alphaOfDiffuse = s.alphaOp == D3DTOP_SELECTARG1 && s.alphaArg1 != D3DTA_TEXTURE;
    if (s.colorOp == D3DTOP_SELECTARG1 && s.colorArg1 != D3DTA_TEXTURE && alphaOfDiffuse)
        return D3DStageKind::Diffuse;
    // Exactly one argument may be the texture; which one does not matter, as the product is the
    // same.
    bool textureTimesDiffuse = s.colorOp == D3DTOP_MODULATE &&
                               (s.colorArg1 == D3DTA_TEXTURE) != (s.colorArg2 == D3DTA_TEXTURE);
    if (textureTimesDiffuse && s.alphaOp == D3DTOP_SELECTARG1 && s.alphaArg1 == D3DTA_TEXTURE)
        return D3DStageKind::TextureModulate;
    return D3DStageKind::General;
}

inline u32 D3D_Stage_Colour(D3DStageKind kind, const D3DStage& s, u32 diffuse, u32 texel) {
    if (kind == D3DStageKind::Diffuse) return diffuse;
    if (kind == D3DStageKind::General) return D3D_Stage_Colour(s, diffuse, texel);
    u32 out = texel & 0xff000000;
    for (int ch = 0; ch < 3; ++ch)
        out |= d3d_shade::Mul(d3d_shade::Channel(texel, ch), d3d_shade::Channel(diffuse, ch))
               << (ch * 8);
    return out;
}

// The rasteriser's depth test passes the new depth as value and the stored one as reference, so
// LESS keeps the nearer pixel. D3DCMP_ALWAYS lands in the default.
inline bool D3D_Compare(DWORD func, u32 value, u32 reference) {
    switch (func) {
        case D3DCMP_NEVER:
            return false;
        case D3DCMP_LESS:
            return value < reference;
        case D3DCMP_EQUAL:
            return value == reference;
        case D3DCMP_LESSEQUAL:
            return value <= reference;
        case D3DCMP_GREATER:
            return value > reference;
        case D3DCMP_NOTEQUAL:
            return value != reference;
        case D3DCMP_GREATEREQUAL:
            return value >= reference;
        default:
            return true;
    }
}

// Source alpha feeds the factors, but the result is always opaque and the page's own alpha is not
// read.
inline u32 D3D_Blend(DWORD srcBlend, DWORD destBlend, u32 src, u32 dst) {
    u32 alpha = d3d_shade::Channel(src, 3);
    u32 out = 0xff000000;
    for (int ch = 0; ch < 3; ++ch) {
        u32 s = d3d_shade::Channel(src, ch), d = d3d_shade::Channel(dst, ch);
        u32 sum = s * d3d_shade::Factor(srcBlend, s, alpha, d) +
                  d * d3d_shade::Factor(destBlend, s, alpha, d);
        // Both factors can be one, so the sum may pass 255 and is cut: 200 + 100 gives 255.
        // Dividing once, after adding, rounds only once.
        out |= std::min<u32>((sum + 127) / 255, 255) << (ch * 8);
    }
    return out;
}
