/*
 * Implements the Glide calls as a recorder over one shared State, with just enough behaviour for a
 * driver to run against. Each gr function writes its line to the log before it changes or refuses
 * anything, so refused calls show up as well. Most settings end there, while opens, clears, swaps,
 * clips, region copies and texture downloads also act on plain memory in State. grSstWinOpen has
 * to succeed first, since it sizes the buffers and sets the clip window that the clear and
 * frame-buffer calls rely on. Tests configure State and read it back through glide_standin().
 */
#include "glide_standin.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The single instance behind every call; it lives as long as the library is loaded, so whatever
// one test leaves here is seen by the next unless it is reset.
GlideStandin State;

// Formats one call into one log entry, cutting it at 511 characters. Tests compare these strings
// exactly, so changing a format string changes what they must expect.
void Log(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    State.log.emplace_back(line);
}

// Keeps the top five, six and five bits of red, green and blue and drops alpha. The shifts bind
// tighter than the masks: 0x00804020 gives 0x8000 | 0x0200 | 0x0004 = 0x8204.
FxU16 Pixel_565(GrColor_t argb) {
    return static_cast<FxU16>((argb >> 8 & 0xf800) | (argb >> 5 & 0x07e0) | (argb >> 3 & 0x001f));
}

// Checks the corner before subtracting, because the arithmetic is unsigned and width - x would
// wrap for a corner outside. At width 640 and x 600, a w of 40 fits and 41 does not. An empty
// region on the far edge counts as inside.
bool Region_Inside(FxU32 x, FxU32 y, FxU32 w, FxU32 h) {
    return State.open && x <= static_cast<FxU32>(State.width) &&
           y <= static_cast<FxU32>(State.height) && w <= State.width - x && h <= State.height - y;
}

int Texel_Bytes(GrTextureFormat_t format) {
    return format == GR_TEXFMT_P_8 ? 1 : 2;
}

// Width and height of one level of detail at an aspect ratio.
void Level_Size(GrLOD_t lod, GrAspectRatio_t aspect, FxU32* w, FxU32* h) {
    // Level 0 has a longer side of 256 texels and level 8 a side of 1.
    const FxU32 side = 256u >> lod;
    // Positive steps shrink the height, negative ones the width: level 2 at 8x1 gives 64 by 64 >>
    // 3 = 8.
    const int steps = GR_ASPECT_1x1 - aspect;  // log2 of width over height
    *w = steps >= 0 ? side : side >> -steps;
    *h = steps >= 0 ? side >> steps : side;
    // The shorter side of a narrow small level shifts down to 0; without this floor the level
    // would count as no bytes.
    if (*w == 0) *w = 1;
    if (*h == 0) *h = 1;
}

// Adds up the bytes of each level in the range. Level numbers grow as textures shrink, so the loop
// runs upwards from the largest level to the smallest, both included. One 64x32 level of 16-bit
// texels gives 4096.
FxU32 Memory_Required(GrLOD_t smallLod, GrLOD_t largeLod, GrAspectRatio_t aspect,
                      GrTextureFormat_t format) {
    FxU32 total = 0;
    for (GrLOD_t lod = largeLod; lod <= smallLod; ++lod) {
        FxU32 w = 0, h = 0;
        Level_Size(lod, aspect, &w, &h);
        total += w * h * static_cast<FxU32>(Texel_Bytes(format));
    }
    return total;
}

void Fill_Config(GrHwConfiguration* config) {
    *config = GrHwConfiguration{};
    config->num_sst = State.boards;
    // The reported count may exceed GR_MAX_BOARDS, but the array is filled only up to its size.
    for (int i = 0; i < State.boards && i < GR_MAX_BOARDS; ++i)
        config->SSTs[i] = GrSstConfig{State.type, State.fbRam, 1};
}

// Any resolution other than 800x600 becomes 640x480, including GR_RESOLUTION_NONE, the window's
// own size.
void Size_Of(GrScreenResolution_t resolution, int* w, int* h) {
    if (resolution == GR_RESOLUTION_800x600) {
        *w = 800, *h = 600;
    } else {
        *w = 640, *h = 480;
    }
}

}  // namespace

extern "C" {

// Hands out the live state, not a copy, so settings written through it apply to the next call.
GlideStandin* glide_standin() {
    return &State;
}

void grGlideInit() {
    Log("grGlideInit");
    State.initialised = true;
}

// Reports only the number of boards and succeeds even when there are none; the board details come
// from grSstQueryHardware.
FxBool grSstQueryBoards(GrHwConfiguration* config) {
    Log("grSstQueryBoards");
    *config = GrHwConfiguration{};
    config->num_sst = State.boards;
    return FXTRUE;
}

FxBool grSstQueryHardware(GrHwConfiguration* config) {
    Log("grSstQueryHardware");
    Fill_Config(config);
    // The configuration is filled in even when the answer is FXFALSE.
    return State.boards > 0 && !State.hardwareQueryFails ? FXTRUE : FXFALSE;
}

void grGlideShutdown() {
    Log("grGlideShutdown");
    State.initialised = false;
}

void grSstSelect(FxI32 board) {
    Log("grSstSelect %d", board);
}

// Only the flag changes. The buffers, size and log stay readable, while clears, locks and region
// copies do nothing or are refused until the next open.
void grSstWinClose() {
    Log("grSstWinClose");
    State.open = false;
}

FxBool grSstWinOpen(FxU32, GrScreenResolution_t resolution, GrScreenRefresh_t refresh,
                    GrColorFormat_t format, GrOriginLocation_t origin, FxI32 colourBuffers,
                    FxI32 auxBuffers) {
    Log("grSstWinOpen %d %d %d %d %d %d", resolution, refresh, format, origin, colourBuffers,
        auxBuffers);
    // Counts down once per refused open: with 2, the first two opens fail and the third goes on. A
    // failed open returns before touching the size or the buffers, so an earlier window's state
    // survives it.
    if (State.failOpens > 0) {
        --State.failOpens;
        return FXFALSE;
    }
    if (resolution == GR_RESOLUTION_NONE && State.refuseWindowSize) return FXFALSE;
    Size_Of(resolution, &State.width, &State.height);
    const size_t pixels = static_cast<size_t>(State.width) * State.height;
    State.front.assign(pixels, 0);
    State.back.assign(pixels, 0);
    // Without auxiliary buffers the depth buffer is left empty, which is how grBufferClear knows
    // to skip it.
    State.depth.assign(auxBuffers > 0 ? pixels : 0, 0);
    State.colourBuffers = colourBuffers;
    State.auxBuffers = auxBuffers;
    // Entries 0 and 1 are the left and top edges, 2 and 3 the right and bottom ones, which are
    // exclusive. A new window starts unclipped.
    State.clip[0] = State.clip[1] = 0;
    State.clip[2] = static_cast<FxU32>(State.width);
    State.clip[3] = static_cast<FxU32>(State.height);
    State.open = true;
    return FXTRUE;
}

FxBool grSstControl(FxU32 code) {
    Log("grSstControl %u", code);
    return FXTRUE;
}

void grTexCombineFunction(GrChipID_t tmu, FxI32 function) {
    Log("grTexCombineFunction %d %d", tmu, function);
}

void grChromakeyValue(GrColor_t colour) {
    Log("grChromakeyValue 0x%x", colour);
}

void grAlphaTestReferenceValue(GrAlpha_t alpha) {
    Log("grAlphaTestReferenceValue %d", alpha);
}

void grTexDownloadTable(GrChipID_t tmu, GrTexTable_t type, void* table) {
    const FxU32* entries = static_cast<const FxU32*>(table);
    // Logs the first and last entries as evidence of what was passed, so the table must hold 256
    // of them.
    Log("grTexDownloadTable %d %d 0x%x 0x%x", tmu, type, entries[0], entries[255]);
}

void grTexDownloadTablePartial(GrChipID_t tmu, GrTexTable_t type, void* table, FxI32 start,
                               FxI32 end) {
    const FxU32* entries = static_cast<const FxU32*>(table);
    // The end is inclusive and counts from the start of the table, not from the first entry sent.
    Log("grTexDownloadTablePartial %d %d %d %d 0x%x", tmu, type, start, end, entries[end]);
}

void grRenderBuffer(GrBuffer_t buffer) {
    Log("grRenderBuffer %d", buffer);
    // Chooses the buffer for later clears; the region and lock calls name their own.
    State.renderBuffer = buffer;
}

void grBufferClear(GrColor_t colour, GrAlpha_t alpha, FxU16 depth) {
    Log("grBufferClear 0x%x %d 0x%x", colour, alpha, depth);
    if (!State.open) return;
    // Fills the clip rectangle of the current render buffer. The colour mask holds back only the
    // colour, so a depth buffer is still cleared with colour writes off. Alpha is logged and
    // otherwise ignored.
    std::vector<FxU16>& target = State.Buffer(State.renderBuffer);
    for (FxU32 y = State.clip[1]; y < State.clip[3]; ++y)
        for (FxU32 x = State.clip[0]; x < State.clip[2]; ++x) {
            const size_t at = static_cast<size_t>(y) * State.width + x;
            if (State.colourWrites) target[at] = Pixel_565(colour);
            if (!State.depth.empty()) State.depth[at] = depth;
        }
}

void grBufferSwap(FxI32 interval) {
    Log("grBufferSwap %d", interval);
    // Exchanges the storage of the two vectors without copying pixels. A pointer obtained from
    // grLfbLock stays with its pixels, so one taken for the back buffer refers to the front buffer
    // after a swap.
    std::swap(State.front, State.back);
}

FxU32 grSstStatus() {
    Log("grSstStatus");
    return 0;
}

void grSstIdle() {
    Log("grSstIdle");
}

// Never busy, so a caller polling for idle stops after one call.
FxBool grSstIsBusy() {
    Log("grSstIsBusy");
    return FXFALSE;
}

void grClipWindow(FxU32 minX, FxU32 minY, FxU32 maxX, FxU32 maxY) {
    Log("grClipWindow %u %u %u %u", minX, minY, maxX, maxY);
    const FxU32 w = static_cast<FxU32>(State.width), h = static_cast<FxU32>(State.height);
    // Trims each edge to the window: a right edge of 1000 becomes 640 in a 640-wide window.
    // grBufferClear indexes the buffers with these bounds unchecked, so they must never exceed the
    // size. A minimum at or beyond its maximum leaves nothing to clear.
    State.clip[0] = minX < w ? minX : w;
    State.clip[1] = minY < h ? minY : h;
    State.clip[2] = maxX < w ? maxX : w;
    State.clip[3] = maxY < h ? maxY : h;
}

// Logged only: combine, blend and test settings have no effect on the triangles recorded later.
void grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                    GrCombineOther_t other, FxBool invert) {
    Log("grColorCombine %d %d %d %d %d", function, factor, local, other, invert);
}

void grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                    GrCombineOther_t other, FxBool invert) {
    Log("grAlphaCombine %d %d %d %d %d", function, factor, local, other, invert);
}

void grAlphaBlendFunction(GrAlphaBlendFnc_t rgbSource, GrAlphaBlendFnc_t rgbDest,
                          GrAlphaBlendFnc_t alphaSource, GrAlphaBlendFnc_t alphaDest) {
    Log("grAlphaBlendFunction %d %d %d %d", rgbSource, rgbDest, alphaSource, alphaDest);
}

void grCullMode(GrCullMode_t mode) {
    Log("grCullMode %d", mode);
}

void grTexFilterMode(GrChipID_t tmu, GrTextureFilterMode_t minify, GrTextureFilterMode_t magnify) {
    Log("grTexFilterMode %d %d %d", tmu, minify, magnify);
}

void grDitherMode(GrDitherMode_t mode) {
    Log("grDitherMode %d", mode);
}

void grChromakeyMode(GrChromakeyMode_t mode) {
    Log("grChromakeyMode %d", mode);
}

void grAlphaTestFunction(GrCmpFnc_t function) {
    Log("grAlphaTestFunction %d", function);
}

void grDepthBufferMode(GrDepthBufferMode_t mode) {
    Log("grDepthBufferMode %d", mode);
}

void grDepthBufferFunction(GrCmpFnc_t function) {
    Log("grDepthBufferFunction %d", function);
}

void grDepthMask(FxBool on) {
    Log("grDepthMask %d", on);
}

void grFogColorValue(GrColor_t colour) {
    Log("grFogColorValue 0x%x", colour);
}

void grFogMode(FxI32 mode) {
    Log("grFogMode %d", mode);
}

// The table's contents are not logged, so a test can see only that one was sent.
void grFogTable(const FxU8*) {
    Log("grFogTable");
}

FxBool grLfbLock(GrLock_t type, GrBuffer_t buffer, GrLfbWriteMode_t mode, GrOriginLocation_t origin,
                 FxBool pixelPipeline, GrLfbInfo_t* info) {
    Log("grLfbLock %d %d %d %d %d", type, buffer, mode, origin, pixelPipeline);
    if (!State.open) return FXFALSE;
    // Points straight into the buffer, so writes through it are visible at once. The pointer holds
    // until the next successful grSstWinOpen, which refills the vectors.
    info->lfbPtr = State.Buffer(buffer).data();
    // Rows are packed with no padding: 640 pixels of two bytes make 1280.
    info->strideInBytes = static_cast<FxU32>(State.width) * 2;
    info->writeMode = mode;
    info->origin = origin;
    // Counts only locks that were granted. Every unlock takes one off, so 0 means they balanced
    // and a surplus unlock leaves the count negative.
    ++State.locks;
    return FXTRUE;
}

FxBool grLfbUnlock(GrLock_t type, GrBuffer_t buffer) {
    Log("grLfbUnlock %d %d", type, buffer);
    --State.locks;
    return FXTRUE;
}

// Regions reaching outside the buffer are refused whole.
FxBool grLfbWriteRegion(GrBuffer_t buffer, FxU32 x, FxU32 y, GrLfbSrcFmt_t format, FxU32 w, FxU32 h,
                        FxI32 stride, void* data) {
    Log("grLfbWriteRegion %d %u %u %d %u %u %d", buffer, x, y, format, w, h, stride);
    if (!Region_Inside(x, y, w, h)) return FXFALSE;
    std::vector<FxU16>& target = State.Buffer(buffer);
    const FxU8* row = static_cast<const FxU8*>(data);
    // The stride is in bytes and moves only the source; the target advances by the window's width.
    // Two bytes per pixel are copied whatever the format says, with no conversion.
    for (FxU32 r = 0; r < h; ++r, row += stride)
        std::memcpy(&target[static_cast<size_t>(y + r) * State.width + x], row, w * 2);
    return FXTRUE;
}

FxBool grLfbReadRegion(GrBuffer_t buffer, FxU32 x, FxU32 y, FxU32 w, FxU32 h, FxU32 stride,
                       void* data) {
    Log("grLfbReadRegion %d %u %u %u %u %u", buffer, x, y, w, h, stride);
    // A refused read leaves the caller's memory untouched.
    if (!Region_Inside(x, y, w, h)) return FXFALSE;
    const std::vector<FxU16>& source = State.Buffer(buffer);
    FxU8* row = static_cast<FxU8*>(data);
    for (FxU32 r = 0; r < h; ++r, row += stride)
        std::memcpy(row, &source[static_cast<size_t>(y + r) * State.width + x], w * 2);
    return FXTRUE;
}

void grDrawTriangle(const GrVertex* a, const GrVertex* b, const GrVertex* c) {
    Log("grDrawTriangle");
    // Copies the vertices and the constant colour as they are now, so the caller may reuse its
    // vertices and a later colour change does not alter the record.
    State.triangles.push_back(StandinTriangle{{*a, *b, *c}, false, State.constant});
}

// Lines and points leave only a log entry; their vertices are not kept.
void grDrawLine(const GrVertex*, const GrVertex*) {
    Log("grDrawLine");
}

void grDrawPoint(const GrVertex*) {
    Log("grDrawPoint");
}

void grGammaCorrectionValue(float value) {
    Log("grGammaCorrectionValue %g", value);
}

void grDepthBiasLevel(FxI16 level) {
    Log("grDepthBiasLevel %d", level);
}

void grTexMipMapMode(GrChipID_t tmu, GrMipMapMode_t mode, FxBool lodBlend) {
    Log("grTexMipMapMode %d %d %d", tmu, mode, lodBlend);
}

void grTexCombine(GrChipID_t tmu, GrCombineFunction_t rgbFunction, GrCombineFactor_t rgbFactor,
                  GrCombineFunction_t alphaFunction, GrCombineFactor_t alphaFactor,
                  FxBool rgbInvert, FxBool alphaInvert) {
    Log("grTexCombine %d %d %d %d %d %d %d", tmu, rgbFunction, rgbFactor, alphaFunction,
        alphaFactor, rgbInvert, alphaInvert);
}

FxU32 grTexCalcMemRequired(GrLOD_t smallLod, GrLOD_t largeLod, GrAspectRatio_t aspect,
                           GrTextureFormat_t format) {
    Log("grTexCalcMemRequired %d %d %d %d", smallLod, largeLod, aspect, format);
    // Uses the same sum as grTexDownloadMipMap, so the size a driver is told matches the bytes a
    // download copies.
    return Memory_Required(smallLod, largeLod, aspect, format);
}

// Copies the texels of the level into texture memory; a texture that does
// not lie inside the memory is refused.
void grTexDownloadMipMap(GrChipID_t tmu, FxU32 start, FxU32 evenOdd, GrTexInfo* info) {
    Log("grTexDownloadMipMap %d %u %u %d %d %d %d", tmu, start, evenOdd, info->smallLod,
        info->largeLod, info->aspectRatio, info->format);
    const FxU32 bytes =
        Memory_Required(info->smallLod, info->largeLod, info->aspectRatio, info->format);
    // Allocates on the first download, and again if a test has changed textureBytes since. Either
    // way the whole memory is zeroed and earlier textures are lost.
    if (State.textureMemory.size() != static_cast<size_t>(State.textureBytes))
        State.textureMemory.assign(static_cast<size_t>(State.textureBytes), 0);
    // The start is checked first so that the subtraction cannot wrap. With 4194304 bytes, a
    // 4096-byte texture fits at 4190208 but not one byte later.
    if (start > State.textureMemory.size() || bytes > State.textureMemory.size() - start) return;
    std::memcpy(&State.textureMemory[start], info->data, bytes);
}

FxU32 grTexMinAddress(GrChipID_t tmu) {
    Log("grTexMinAddress %d", tmu);
    return 0;
}

FxU32 grTexMaxAddress(GrChipID_t tmu) {
    Log("grTexMaxAddress %d", tmu);
    // One past the last byte, which agrees with the limit grTexDownloadMipMap enforces.
    return static_cast<FxU32>(State.textureBytes);
}

void grTexSource(GrChipID_t tmu, FxU32 start, FxU32 evenOdd, GrTexInfo* info) {
    Log("grTexSource %d %u %u %d %d %d %d", tmu, start, evenOdd, info->smallLod, info->largeLod,
        info->aspectRatio, info->format);
}

void grTexClampMode(GrChipID_t tmu, GrTextureClampMode_t s, GrTextureClampMode_t t) {
    Log("grTexClampMode %d %d %d", tmu, s, t);
}

void grGlideGetVersion(char* version) {
    Log("grGlideGetVersion");
    // The caller's buffer must have room for 11 bytes, the terminator included.
    std::strcpy(version, "stand-in 2");
}

void grAADrawTriangle(const GrVertex* a, const GrVertex* b, const GrVertex* c, FxBool ab, FxBool bc,
                      FxBool ca) {
    Log("grAADrawTriangle %d %d %d", ab, bc, ca);
    // Recorded like a plain triangle but marked as antialiased; the edge flags appear only in the
    // log.
    State.triangles.push_back(StandinTriangle{{*a, *b, *c}, true, State.constant});
}

void grAADrawLine(const GrVertex*, const GrVertex*) {
    Log("grAADrawLine");
}

void grHints(FxU32 type, FxU32 hints) {
    Log("grHints %u %u", type, hints);
}

void grTexLodBiasValue(GrChipID_t tmu, float bias) {
    Log("grTexLodBiasValue %d %g", tmu, bias);
}

void grConstantColorValue(GrColor_t colour) {
    Log("grConstantColorValue 0x%x", colour);
    // Kept so that each triangle drawn from now on carries it.
    State.constant = colour;
}

void grColorMask(FxBool rgb, FxBool alpha) {
    Log("grColorMask %d %d", rgb, alpha);
    // Only the colour flag matters to clears; the alpha flag is just logged.
    State.colourWrites = rgb;
}

}  // extern "C"
