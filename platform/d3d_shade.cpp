#include "platform/d3d_shade.h"

#include <algorithm>

namespace {
u32 Channel(u32 argb, int ch) {
    return argb >> (ch * 8) & 0xff;
}

u32 Mul(u32 a, u32 b) {
    return (a * b + 127) / 255;
}

u32 Argument(DWORD arg, u32 diffuse, u32 texel) {
    return arg == D3DTA_TEXTURE ? texel : diffuse;
}

u32 Combine(DWORD op, u32 arg1, u32 arg2, u32 texAlpha, u32 diffuse, int ch) {
    u32 a = Channel(arg1, ch), b = Channel(arg2, ch);
    switch (op) {
        case D3DTOP_SELECTARG1:
            return a;
        case D3DTOP_SELECTARG2:
            return b;
        case D3DTOP_MODULATE:
            return Mul(a, b);
        case D3DTOP_BLENDTEXTUREALPHA:
            return (a * texAlpha + b * (255 - texAlpha) + 127) / 255;
        default:
            return Channel(diffuse, ch);
    }
}

u32 Factor(DWORD blend, u32 src, u32 srcAlpha, u32 dst) {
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
}  // namespace

bool D3D_Stage_Uses_Texture(const D3DStage& s) {
    if (s.colorOp == D3DTOP_DISABLE) return false;
    bool colour = s.colorArg1 == D3DTA_TEXTURE || s.colorArg2 == D3DTA_TEXTURE ||
                  s.colorOp == D3DTOP_BLENDTEXTUREALPHA;
    bool alpha = s.alphaOp != D3DTOP_DISABLE &&
                 (s.alphaArg1 == D3DTA_TEXTURE || s.alphaArg2 == D3DTA_TEXTURE ||
                  s.alphaOp == D3DTOP_BLENDTEXTUREALPHA);
    return colour || alpha;
}

u32 D3D_Stage_Colour(const D3DStage& s, u32 diffuse, u32 texel) {
    if (s.colorOp == D3DTOP_DISABLE) return diffuse;
    u32 ta = Channel(texel, 3);
    u32 out = Combine(s.alphaOp, Argument(s.alphaArg1, diffuse, texel),
                      Argument(s.alphaArg2, diffuse, texel), ta, diffuse, 3)
              << 24;
    u32 c1 = Argument(s.colorArg1, diffuse, texel), c2 = Argument(s.colorArg2, diffuse, texel);
    for (int ch = 0; ch < 3; ++ch) out |= Combine(s.colorOp, c1, c2, ta, diffuse, ch) << (ch * 8);
    return out;
}

bool D3D_Compare(DWORD func, u32 value, u32 reference) {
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

u32 D3D_Blend(DWORD srcBlend, DWORD destBlend, u32 src, u32 dst) {
    u32 alpha = Channel(src, 3);
    u32 out = 0xff000000;
    for (int ch = 0; ch < 3; ++ch) {
        u32 s = Channel(src, ch), d = Channel(dst, ch);
        u32 sum = s * Factor(srcBlend, s, alpha, d) + d * Factor(destBlend, s, alpha, d);
        out |= std::min<u32>((sum + 127) / 255, 255) << (ch * 8);
    }
    return out;
}
