// Textures in the board's texture memory, and the palette of paletted
// textures.
#include <bit>

#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "render3d/glide/glide_driver.h"

namespace {

constexpr i32 MAX_SIDE = 256;
// Sides may differ by up to this factor: the aspect ratios end at 8:1.
constexpr i32 MAX_ASPECT_STEPS = 3;

struct Shape {
    GrLOD_t lod;  // of the larger side
    GrAspectRatio_t aspect;
};

// The board's form of a width and height: both sides powers of two up to
// 256, at most 8:1 apart. Anything else it cannot hold, and a download
// would read past the pixels.
bool Shape_Of(i32 width, i32 height, Shape* out) {
    auto side_ok = [](i32 n) {
        return n > 0 && n <= MAX_SIDE && std::has_single_bit(static_cast<u32>(n));
    };
    if (!side_ok(width) || !side_ok(height)) return false;
    const i32 iw = std::bit_width(static_cast<u32>(width)) - 1;
    const i32 ih = std::bit_width(static_cast<u32>(height)) - 1;
    const i32 steps = iw - ih;
    if (steps > MAX_ASPECT_STEPS || steps < -MAX_ASPECT_STEPS) return false;
    out->lod = GR_LOD_1 - (iw > ih ? iw : ih);
    out->aspect = GR_ASPECT_1x1 - steps;
    return true;
}

// 0 for formats the board has no texture form of.
GrTextureFormat_t Board_Format(i32 format) {
    switch (format) {
        case PIXEL_ARGB4444:
            return GR_TEXFMT_ARGB_4444;
        case PIXEL_ARGB1555:
            return GR_TEXFMT_ARGB_1555;
        case PIXEL_PALETTE8:
            return GR_TEXFMT_P_8;
        default:
            return 0;
    }
}

}  // namespace

i32 Glide_Texture_Size(i32 width, i32 height, i32 format) {
    const GrTextureFormat_t board = Board_Format(format);
    Shape shape{};
    if (!board || !Shape_Of(width, height, &shape)) return 0;
    return static_cast<i32>(Glide.grTexCalcMemRequired(shape.lod, shape.lod, shape.aspect, board));
}

DriverTexture* Glide_Create_Texture(i32 size, i32 height, i32 format, std::uintptr_t address, i32,
                                    i32) {
    const GrTextureFormat_t board = Board_Format(format);
    Shape shape{};
    if (!board || !Shape_Of(size, height, &shape)) return nullptr;
    auto* t = static_cast<GlideTexture*>(New_Mem(sizeof(GlideTexture)));
    if (!t) return nullptr;
    t->info = GrTexInfo{shape.lod, shape.lod, shape.aspect, board, nullptr};
    t->start = static_cast<i32>(address);
    t->evenOdd = static_cast<i32>(GR_MIPMAPLEVELMASK_BOTH);
    t->size = size;
    t->height = height;
    return t;
}

// The table's third argument is a flag; palettes reach the board through
// the palette entries.
i32 Glide_Upload_Texture(DriverTexture* texture, const void* pixels, i32) {
    auto* t = static_cast<GlideTexture*>(texture);
    if (!t || !pixels) return 1;
    t->info.data = const_cast<void*>(pixels);
    Glide.grTexDownloadMipMap(GR_TMU0, static_cast<FxU32>(t->start), static_cast<FxU32>(t->evenOdd),
                              &t->info);
    return 1;
}

void Glide_Free_Texture(DriverTexture* texture) {
    if (texture) Free_Mem(texture);
}

i32 Glide_Reset_Texture_State() {
    return 1;
}

void Glide_Set_Palette(const u32* palette) {
    Glide.grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, const_cast<u32*>(palette));
}

void Glide_Set_Palette_Range(const u32* palette, i32 first, i32 last) {
    Glide.grTexDownloadTablePartial(GR_TMU0, GR_TEXTABLE_PALETTE, const_cast<u32*>(palette), first,
                                    last);
}
