/*
 * Derives the screen's colour layout and its lookup tables from Screen_Format, packs colours into
 * that layout, and expands or fills pixels at 8 or 16 bits. Build_Pixel_Tables must run again
 * whenever Screen_Format changes, because packing, shading and blending all rest on the masks and
 * shifts it sets. Depth is a separate choice: Select_Mono_Expanders records it for
 * Bitmap_Byte_Size and points the two routine pointers at matching versions.
 */
#include "engine/display/pixel_format.h"

#include <algorithm>

#include "engine/display/display_state.h"

i32 Red_Mask = 0;
i32 Green_Mask = 0;
i32 Blue_Mask = 0;
u8 Red_Shift = 0;
u8 Green_Shift = 0;
u8 Blue_Shift = 0;
u16 Half_Mask = 0;
u8 Mix_Table[32][32][32];
u16 Shade_Table[65536][16];
u8 Luma_Table[65536];
u8 Add_Table[32][32];
u8 Brighten_Table[32][32];
u16 Pixel4444_Table[4096];

i32 Display_Bits_Per_Pixel = 0;
// The 16-bit routines are usable before any selection, although the recorded depth is still 0
// then.
ExpandMonoRoutine Expand_Mono_Bitmap = Expand_Mono_16;
FillMaskedRoutine Fill_Masked = Fill_Masked_16;

namespace {
void Set_Layout() {
    switch (Screen_Format) {
        case PIXEL_RGB565:
            Red_Mask = 0xF800, Green_Mask = 0x07E0, Blue_Mask = 0x001F;
            // Green has six bits here, but shift 6 drops the lowest, so all three components run
            // 0..31. Packing leaves that bit clear: full white packs to 0xFFDF.
            Red_Shift = 11, Green_Shift = 6, Blue_Shift = 0;
            break;
        case PIXEL_RGB555:
            Red_Mask = 0x7C00, Green_Mask = 0x03E0, Blue_Mask = 0x001F;
            Red_Shift = 10, Green_Shift = 5, Blue_Shift = 0;
            break;
        case PIXEL_BGR565:
            Red_Mask = 0x001F, Green_Mask = 0x07E0, Blue_Mask = 0xF800;
            Red_Shift = 0, Green_Shift = 6, Blue_Shift = 11;
            break;
        default:
            // With a full mask and no shift, each component is the whole pixel value.
            Red_Mask = Green_Mask = Blue_Mask = -1;
            Red_Shift = Green_Shift = Blue_Shift = 0;
            break;
    }
}

// Component of a pixel: 0..31 in the three screen layouts.
i32 Component(u32 p, i32 mask, u8 shift) {
    return static_cast<i32>((p & static_cast<u32>(mask)) >> shift);
}
}  // namespace

void Build_Pixel_Tables() {
    Set_Layout();
    const u32 r = static_cast<u32>(Red_Mask), g = static_cast<u32>(Green_Mask),
              b = static_cast<u32>(Blue_Mask);
    // Each mask loses its lowest bit; 5-6-5 gives 0xF7DE. A pixel masked this way can be shifted
    // right by one without a bit falling into the neighbouring component.
    Half_Mask = static_cast<u16>(((r << 1) & r) | ((g << 1) & g) | ((b << 1) & b));
    // Step 0 gives i and step 31 gives e. For i 10, e 20, j 15: (160 + 300) / 31 = 14, rounded
    // down.
    for (i32 e = 0; e < 32; ++e)
        for (i32 i = 0; i < 32; ++i)
            for (i32 j = 0; j < 32; ++j)
                Mix_Table[e][i][j] = static_cast<u8>((i * (31 - j) + e * j) / 31);
    // The counter must be wider than 16 bits, or it would wrap before reaching 65536.
    for (u32 p = 0; p < 65536; ++p) {
        i32 pr = Component(p, Red_Mask, Red_Shift), pg = Component(p, Green_Mask, Green_Shift),
            pb = Component(p, Blue_Mask, Blue_Shift);
        // Level 15 keeps the component and level 0 is black; component 20 at level 7 becomes 140 /
        // 15 = 9.
        for (i32 k = 0; k < 16; ++k)
            Shade_Table[p][k] =
                static_cast<u16>(((pr * k / 15) << Red_Shift) | ((pg * k / 15) << Green_Shift) |
                                 ((pb * k / 15) << Blue_Shift));
        // Three full components give 93 / 6 = 15; the cap matters for the default layout, where
        // components can be far larger than 31.
        Luma_Table[p] = static_cast<u8>(std::min(15, (pr + pg + pb) / 6));
    }
    for (i32 i = 0; i < 32; ++i)
        for (i32 k = 0; k < 32; ++k) {
            // The product is formed before halving, so k 5 adds 7, not 5 or 6.
            Add_Table[i][k] = static_cast<u8>(std::min(31, i + 3 * k / 2));
            // The gain is proportional: 16 with k 8 becomes 24, while 0 stays 0.
            Brighten_Table[i][k] = static_cast<u8>(std::min(31, i + k * i / 16));
        }
    // Doubling turns 4 bits into 5, so the brightest component is 30. Index 0xF80 gives 30, 16, 0,
    // which is 0xF400 in 5-6-5.
    for (i32 idx = 0; idx < 4096; ++idx)
        Pixel4444_Table[idx] = static_cast<u16>(((((idx >> 8) & 15) * 2) << Red_Shift) |
                                                ((((idx >> 4) & 15) * 2) << Green_Shift) |
                                                (((idx & 15) * 2) << Blue_Shift));
}

i32 Get_Bytes_Per_Pixel(i32 format) {
    switch (format) {
        case PIXEL_SCREEN:
            // Screen_Format must hold a concrete code, since PIXEL_SCREEN would lead back to this
            // case.
            return Screen_Format == 0 ? 0 : Get_Bytes_Per_Pixel(Screen_Format);
        case PIXEL_RGB565:
        case PIXEL_RGB555:
        case PIXEL_BGR565:
        case PIXEL_ARGB4444:
        case PIXEL_ARGB1555:
            return 2;
        case PIXEL_RGB24:
        case PIXEL_SHADE_RGB:
            return 3;
        case PIXEL_PALETTE8:
            return 1;
        default:
            return 0;
    }
}

// Nothing is masked: a component above 31 spills into its neighbour's bits.
i32 Pack_Pixel(i32 r, i32 g, i32 b) {
    return (r << Red_Shift) | (g << Green_Shift) | (b << Blue_Shift);
}

// Takes 8-bit components and drops their low three bits: 255, 128, 0 becomes 31, 16, 0, or 0xFC00
// in 5-6-5.
u16 DD_Make_Color(i32 r, i32 g, i32 b) {
    return static_cast<u16>(Pack_Pixel(r >> 3, g >> 3, b >> 3));
}

i32 DD_Make_Pixel(i32 r, i32 g, i32 b) {
    return Pack_Pixel(r >> 3, g >> 3, b >> 3);
}

// Gives 0 until a depth has been recorded. 640 by 480 at 16 bits is 614400 bytes; the product
// before the division must fit 32 bits.
i32 Bitmap_Byte_Size(i32 width, i32 height) {
    return width * Display_Bits_Per_Pixel * height / 8;
}

i32 Select_Mono_Expanders(i32 bits) {
    if (bits == 8) {
        Expand_Mono_Bitmap = Expand_Mono_8;
        Fill_Masked = Fill_Masked_8;
    } else if (bits == 16) {
        Expand_Mono_Bitmap = Expand_Mono_16;
        Fill_Masked = Fill_Masked_16;
    } else {
        // An unsupported depth leaves the earlier routines and depth in force.
        return 0;
    }
    Display_Bits_Per_Pixel = bits;
    return 1;
}

namespace {
template <typename Pixel>
void Expand_Mono(Pixel* dst, const u8* src, Pixel foreground, Pixel background, i32 width,
                 i32 height) {
    for (i32 y = 0; y < height; ++y) {
        for (i32 x = 0; x < width; ++x) {
            // The leftmost pixel is bit 7: x 10 reads bit 5 of the second byte.
            bool set = (src[x >> 3] >> (7 - (x & 7))) & 1;
            *dst++ = set ? foreground : background;
        }
        // Each row starts on a fresh byte, so a width of 10 advances by 2. The destination has no
        // such padding.
        src += (width + 7) / 8;
    }
}

template <typename Pixel>
void* Fill_Masked_Of(Pixel* dst, const Pixel* mask, i32 count, Pixel value) {
    for (i32 n = 0; n < count; ++n)
        if (mask[n] != 0) dst[n] = value;
    // A negative count writes nothing and returns dst itself instead of an address before it.
    return dst + std::max(count, 0);
}
}  // namespace

void Expand_Mono_16(void* dst, const u8* src, u32 foreground, u32 background, i32 width,
                    i32 height) {
    Expand_Mono(static_cast<u16*>(dst), src, static_cast<u16>(foreground),
                static_cast<u16>(background), width, height);
}

void Expand_Mono_8(void* dst, const u8* src, u32 foreground, u32 background, i32 width,
                   i32 height) {
    Expand_Mono(static_cast<u8*>(dst), src, static_cast<u8>(foreground),
                static_cast<u8>(background), width, height);
}

// Mask and destination elements have the same size, and only the low 16 bits of value are used.
void* Fill_Masked_16(void* dst, const void* mask, i32 count, u32 value) {
    return Fill_Masked_Of(static_cast<u16*>(dst), static_cast<const u16*>(mask), count,
                          static_cast<u16>(value));
}

void* Fill_Masked_8(void* dst, const void* mask, i32 count, u32 value) {
    return Fill_Masked_Of(static_cast<u8*>(dst), static_cast<const u8*>(mask), count,
                          static_cast<u8>(value));
}
