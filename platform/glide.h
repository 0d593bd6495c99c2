// Our own declarations of the Glide 2 interface of 3dfx boards, as far as the
// Glide driver uses it: the types, the constants and the shapes of the
// entries it binds by name from the library at run time. The numbers are
// ours; the driver and any library it loads agree on them through this file.
#pragma once

#include "platform/types.h"

using FxBool = i32;
using FxU8 = u8;
using FxU16 = u16;
using FxU32 = u32;
using FxI16 = i16;
using FxI32 = i32;
using GrColor_t = u32;
using GrAlpha_t = u8;
using GrChipID_t = FxI32;
using GrBuffer_t = FxI32;
using GrCmpFnc_t = FxI32;
using GrCombineFunction_t = FxI32;
using GrCombineFactor_t = FxI32;
using GrCombineLocal_t = FxI32;
using GrCombineOther_t = FxI32;
using GrAlphaBlendFnc_t = FxI32;
using GrCullMode_t = FxI32;
using GrDepthBufferMode_t = FxI32;
using GrDitherMode_t = FxI32;
using GrChromakeyMode_t = FxI32;
using GrTextureFilterMode_t = FxI32;
using GrTextureClampMode_t = FxI32;
using GrMipMapMode_t = FxI32;
using GrLOD_t = FxI32;
using GrAspectRatio_t = FxI32;
using GrTextureFormat_t = FxI32;
using GrTexTable_t = FxI32;
using GrScreenResolution_t = FxI32;
using GrScreenRefresh_t = FxI32;
using GrColorFormat_t = FxI32;
using GrOriginLocation_t = FxI32;
using GrLock_t = FxI32;
using GrLfbWriteMode_t = FxI32;
using GrLfbSrcFmt_t = FxI32;
using GrSstType = FxI32;

// FxBool is a 32-bit integer, not a C++ bool, so it has a fixed width in the calls and structures
// shared with the library.
constexpr FxBool FXFALSE = 0;
constexpr FxBool FXTRUE = 1;

// The only texture unit named here, although GrVertex has room for the coordinates of two.
constexpr GrChipID_t GR_TMU0 = 0;

// Values of GrSstConfig::type, which tell the boards found by the hardware query apart.
constexpr GrSstType GR_SSTTYPE_VOODOO = 0;
constexpr GrSstType GR_SSTTYPE_SST96 = 1;
constexpr GrSstType GR_SSTTYPE_AT3D = 2;
constexpr GrSstType GR_SSTTYPE_Voodoo2 = 3;

// These are identifiers, not sizes, so a width or height can't be computed from them.
constexpr GrScreenResolution_t GR_RESOLUTION_640x480 = 7;
constexpr GrScreenResolution_t GR_RESOLUTION_800x600 = 8;
constexpr GrScreenResolution_t GR_RESOLUTION_NONE = 0xff;
constexpr GrScreenRefresh_t GR_REFRESH_60Hz = 0;
// Alpha is in the top byte of a GrColor_t, then red, green and blue: 0xFFFF0000 is opaque red.
constexpr GrColorFormat_t GR_COLORFORMAT_ARGB = 0;
// Row 0 is the top one and y grows downwards.
constexpr GrOriginLocation_t GR_ORIGIN_UPPER_LEFT = 0;

// The function says how a combine unit joins its local and other inputs with a factor. SCALE_OTHER
// gives factor * other; BLEND gives factor * other + (1 - factor) * local, so factor 0.25, other
// 200 and local 100 give 125.
constexpr GrCombineFunction_t GR_COMBINE_FUNCTION_ZERO = 0;
constexpr GrCombineFunction_t GR_COMBINE_FUNCTION_LOCAL = 1;
constexpr GrCombineFunction_t GR_COMBINE_FUNCTION_SCALE_OTHER = 3;
// Scales other like SCALE_OTHER, then adds the local alpha instead of the local colour.
constexpr GrCombineFunction_t GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL_ALPHA = 8;
constexpr GrCombineFunction_t GR_COMBINE_FUNCTION_BLEND = 9;

constexpr GrCombineFactor_t GR_COMBINE_FACTOR_ZERO = 0;
// The same value as ZERO, so a switch can't have a case for both.
constexpr GrCombineFactor_t GR_COMBINE_FACTOR_NONE = GR_COMBINE_FACTOR_ZERO;
constexpr GrCombineFactor_t GR_COMBINE_FACTOR_LOCAL = 1;
constexpr GrCombineFactor_t GR_COMBINE_FACTOR_TEXTURE_ALPHA = 4;
// With SCALE_OTHER this passes the other input through unchanged.
constexpr GrCombineFactor_t GR_COMBINE_FACTOR_ONE = 8;

// ITERATED is the value interpolated from the vertices, CONSTANT the one colour set for the whole
// primitive.
constexpr GrCombineLocal_t GR_COMBINE_LOCAL_ITERATED = 0;
constexpr GrCombineLocal_t GR_COMBINE_LOCAL_CONSTANT = 1;
// Numbered apart from the local inputs: CONSTANT is 2 here but 1 there. Both types are aliases of
// FxI32, so the compiler doesn't notice when one is passed for the other.
constexpr GrCombineOther_t GR_COMBINE_OTHER_ITERATED = 0;
constexpr GrCombineOther_t GR_COMBINE_OTHER_TEXTURE = 1;
constexpr GrCombineOther_t GR_COMBINE_OTHER_CONSTANT = 2;

// The result is source * source factor + destination * destination factor. SRC_ALPHA with
// ONE_MINUS_SRC_ALPHA is ordinary transparency: alpha 0.5 over source 200 and destination 100
// gives 150.
constexpr GrAlphaBlendFnc_t GR_BLEND_ZERO = 0;
constexpr GrAlphaBlendFnc_t GR_BLEND_SRC_ALPHA = 1;
constexpr GrAlphaBlendFnc_t GR_BLEND_SRC_COLOR = 2;
constexpr GrAlphaBlendFnc_t GR_BLEND_DST_COLOR = 3;
constexpr GrAlphaBlendFnc_t GR_BLEND_ONE = 4;
constexpr GrAlphaBlendFnc_t GR_BLEND_ONE_MINUS_SRC_ALPHA = 5;

// The sign is that of the triangle's signed area on the screen, so swapping two vertices changes
// which mode drops it.
constexpr GrCullMode_t GR_CULL_DISABLE = 0;
constexpr GrCullMode_t GR_CULL_NEGATIVE = 1;
constexpr GrCullMode_t GR_CULL_POSITIVE = 2;

// The z-buffer compares depths taken from the vertex's ooz, the w-buffer depths taken from its
// oow; the field for the chosen mode must be filled.
constexpr GrDepthBufferMode_t GR_DEPTHBUFFER_DISABLE = 0;
constexpr GrDepthBufferMode_t GR_DEPTHBUFFER_ZBUFFER = 1;
constexpr GrDepthBufferMode_t GR_DEPTHBUFFER_WBUFFER = 2;

// The new value is compared with the stored or reference one. At equal values LEQUAL passes and
// GREATER fails, which matters when a surface is drawn twice at one depth.
constexpr GrCmpFnc_t GR_CMP_NEVER = 0;
constexpr GrCmpFnc_t GR_CMP_LEQUAL = 3;
constexpr GrCmpFnc_t GR_CMP_GREATER = 4;
constexpr GrCmpFnc_t GR_CMP_ALWAYS = 7;

constexpr GrDitherMode_t GR_DITHER_DISABLE = 0;
constexpr GrDitherMode_t GR_DITHER_4x4 = 2;
constexpr GrChromakeyMode_t GR_CHROMAKEY_DISABLE = 0;
constexpr GrChromakeyMode_t GR_CHROMAKEY_ENABLE = 1;

// Chosen separately for shrinking and enlarging: GrTexFilterModeFn takes one filter for each.
constexpr GrTextureFilterMode_t GR_TEXTUREFILTER_POINT_SAMPLED = 0;
constexpr GrTextureFilterMode_t GR_TEXTUREFILTER_BILINEAR = 1;
// WRAP repeats the texture outside its range and CLAMP holds the edge texel; s and t are set
// independently.
constexpr GrTextureClampMode_t GR_TEXTURECLAMP_WRAP = 0;
constexpr GrTextureClampMode_t GR_TEXTURECLAMP_CLAMP = 1;

constexpr GrBuffer_t GR_BUFFER_FRONTBUFFER = 0;
constexpr GrBuffer_t GR_BUFFER_BACKBUFFER = 1;

// The unlock call takes the lock type and buffer again, and they must be those of the lock it
// ends.
constexpr GrLock_t GR_LFB_READ_ONLY = 0;
constexpr GrLock_t GR_LFB_WRITE_ONLY = 1;
// 16 bits a pixel, so a row of 640 pixels holds 1280 bytes of data; the distance between rows may
// be larger.
constexpr GrLfbWriteMode_t GR_LFBWRITEMODE_565 = 0;
constexpr GrLfbSrcFmt_t GR_LFB_SRC_FMT_565 = 0;

// The table that GR_TEXFMT_P_8 texels index.
constexpr GrTexTable_t GR_TEXTABLE_PALETTE = 2;

// Levels of detail: the larger side of a texture, 256 down to 1.
constexpr GrLOD_t GR_LOD_256 = 0;
// The number grows as the texture shrinks: the larger side is 256 >> lod, so 8 gives 1. A smallLod
// is therefore numerically greater than or equal to its largeLod.
constexpr GrLOD_t GR_LOD_1 = 8;
// Aspect ratios, width to height.
constexpr GrAspectRatio_t GR_ASPECT_8x1 = 0;
// With GR_LOD_256 this is 256 by 64 texels. The distance from GR_ASPECT_1x1 is the power of two
// between the sides: 3 - 1 = 2, and 1 << 2 = 4.
constexpr GrAspectRatio_t GR_ASPECT_4x1 = 1;
constexpr GrAspectRatio_t GR_ASPECT_2x1 = 2;
constexpr GrAspectRatio_t GR_ASPECT_1x1 = 3;
// From here on the height is the larger side: 128 by 256 texels at GR_LOD_256.
constexpr GrAspectRatio_t GR_ASPECT_1x2 = 4;
constexpr GrAspectRatio_t GR_ASPECT_1x4 = 5;
constexpr GrAspectRatio_t GR_ASPECT_1x8 = 6;

// One byte a texel, where the two ARGB formats take two: a 256 by 256 level needs 65536 bytes
// against 131072.
constexpr GrTextureFormat_t GR_TEXFMT_P_8 = 5;
constexpr GrTextureFormat_t GR_TEXFMT_ARGB_1555 = 11;
constexpr GrTextureFormat_t GR_TEXFMT_ARGB_4444 = 12;

// Both bits set, for the even and the odd mipmap levels; this is the evenOdd argument of the
// download and source calls.
constexpr FxU32 GR_MIPMAPLEVELMASK_BOTH = 3;

// The screen vertex: position, depth, iterated colour 0..255, and the
// texture coordinates (in texels, over w) of two texture units.
struct GrTmuVertex {
    // Already divided by w, because only such values interpolate linearly across the screen. With
    // s = 128 and w = 4, sow is 32 and oow 0.25, and 32 / 0.25 gives back 128.
    float sow;
    float tow;
    float oow;
};

// The library reads this record through a pointer, so the order and type of the fields are part of
// the interface.
struct GrVertex {
    float x, y, z;
    float r, g, b;
    float ooz;
    float a;
    float oow;
    GrTmuVertex tmuvtx[2];
};
// Nine floats make 36 bytes and two texture units of three floats 24; padding or a new field would
// break the layout the library expects.
static_assert(sizeof(GrVertex) == 60);

// Describes a mipmap chain from largeLod down to smallLod. The first four fields are also what
// GrTexCalcMemRequiredFn needs to size it.
struct GrTexInfo {
    GrLOD_t smallLod;
    GrLOD_t largeLod;
    GrAspectRatio_t aspectRatio;
    GrTextureFormat_t format;
    void* data;
};

// What a hardware query reports of each board.
struct GrSstConfig {
    GrSstType type;
    FxI32 fbRam;  // frame-buffer memory in megabytes
    FxI32 textureUnits;
};

// Bounds the SSTs array; a loop over num_sst must not go beyond it.
constexpr int GR_MAX_BOARDS = 4;

struct GrHwConfiguration {
    FxI32 num_sst;
    GrSstConfig SSTs[GR_MAX_BOARDS];
};

// Filled by a lock, and lfbPtr is good only until the unlock. A 565 pixel lies at y *
// strideInBytes + 2 * x: with stride 2048, x = 3 and y = 10 are at byte 20486.
struct GrLfbInfo_t {
    FxI32 size;
    void* lfbPtr;
    FxU32 strideInBytes;
    GrLfbWriteMode_t writeMode;
    GrOriginLocation_t origin;
};

// The shapes of the entries the driver calls.
extern "C" {
using GrGlideInitFn = void (*)();
using GrSstQueryFn = FxBool (*)(GrHwConfiguration* config);
using GrVoidFn = void (*)();
using GrSstSelectFn = void (*)(FxI32 board);
using GrSstWinOpenFn = FxBool (*)(FxU32 window, GrScreenResolution_t resolution,
                                  GrScreenRefresh_t refresh, GrColorFormat_t format,
                                  GrOriginLocation_t origin, FxI32 colourBuffers, FxI32 auxBuffers);
using GrColorFn = void (*)(GrColor_t colour);
using GrAlphaFn = void (*)(GrAlpha_t alpha);
using GrTexDownloadTableFn = void (*)(GrChipID_t tmu, GrTexTable_t type, void* table);
using GrTexDownloadTablePartialFn = void (*)(GrChipID_t tmu, GrTexTable_t type, void* table,
                                             FxI32 start, FxI32 end);
using GrBufferFn = void (*)(GrBuffer_t buffer);
using GrBufferClearFn = void (*)(GrColor_t colour, GrAlpha_t alpha, FxU16 depth);
using GrBufferSwapFn = void (*)(FxI32 interval);
using GrClipWindowFn = void (*)(FxU32 minX, FxU32 minY, FxU32 maxX, FxU32 maxY);
using GrCombineFn = void (*)(GrCombineFunction_t function, GrCombineFactor_t factor,
                             GrCombineLocal_t local, GrCombineOther_t other, FxBool invert);
using GrAlphaBlendFunctionFn = void (*)(GrAlphaBlendFnc_t rgbSource, GrAlphaBlendFnc_t rgbDest,
                                        GrAlphaBlendFnc_t alphaSource, GrAlphaBlendFnc_t alphaDest);
using GrModeFn = void (*)(FxI32 mode);
using GrTexFilterModeFn = void (*)(GrChipID_t tmu, GrTextureFilterMode_t minify,
                                   GrTextureFilterMode_t magnify);
using GrDepthMaskFn = void (*)(FxBool on);
using GrLfbLockFn = FxBool (*)(GrLock_t type, GrBuffer_t buffer, GrLfbWriteMode_t mode,
                               GrOriginLocation_t origin, FxBool pixelPipeline, GrLfbInfo_t* info);
using GrLfbUnlockFn = FxBool (*)(GrLock_t type, GrBuffer_t buffer);
using GrLfbWriteRegionFn = FxBool (*)(GrBuffer_t buffer, FxU32 x, FxU32 y, GrLfbSrcFmt_t format,
                                      FxU32 w, FxU32 h, FxI32 stride, void* data);
using GrLfbReadRegionFn = FxBool (*)(GrBuffer_t buffer, FxU32 x, FxU32 y, FxU32 w, FxU32 h,
                                     FxU32 stride, void* data);
using GrDrawTriangleFn = void (*)(const GrVertex* a, const GrVertex* b, const GrVertex* c);
using GrAADrawTriangleFn = void (*)(const GrVertex* a, const GrVertex* b, const GrVertex* c,
                                    FxBool ab, FxBool bc, FxBool ca);
using GrFloatFn = void (*)(float value);
using GrDepthBiasLevelFn = void (*)(FxI16 level);
using GrTexMipMapModeFn = void (*)(GrChipID_t tmu, GrMipMapMode_t mode, FxBool lodBlend);
using GrTexCombineFn = void (*)(GrChipID_t tmu, GrCombineFunction_t rgbFunction,
                                GrCombineFactor_t rgbFactor, GrCombineFunction_t alphaFunction,
                                GrCombineFactor_t alphaFactor, FxBool rgbInvert,
                                FxBool alphaInvert);
using GrTexCalcMemRequiredFn = FxU32 (*)(GrLOD_t smallLod, GrLOD_t largeLod, GrAspectRatio_t aspect,
                                         GrTextureFormat_t format);
using GrTexDownloadMipMapFn = void (*)(GrChipID_t tmu, FxU32 start, FxU32 evenOdd, GrTexInfo* info);
using GrTexAddressFn = FxU32 (*)(GrChipID_t tmu);
using GrTexSourceFn = void (*)(GrChipID_t tmu, FxU32 start, FxU32 evenOdd, GrTexInfo* info);
using GrTexClampModeFn = void (*)(GrChipID_t tmu, GrTextureClampMode_t s, GrTextureClampMode_t t);
using GrGlideGetVersionFn = void (*)(char* version);
using GrTexLodBiasValueFn = void (*)(GrChipID_t tmu, float bias);
using GrColorMaskFn = void (*)(FxBool rgb, FxBool alpha);
}
