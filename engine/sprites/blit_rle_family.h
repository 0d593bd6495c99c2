// Defines the five routines of one blitter family from its pixel mode. The
// paletted families take the palette's 16-bit table as their last argument.
#pragma once

#include "engine/sprites/blit_rle.h"
#include "engine/sprites/blit_rle_core.h"
#include "engine/sprites/blit_rle_modes.h"

// NAME becomes the unclipped routine and the prefix of the other four. MODE is pasted into each
// body as an expression, so it can use the extra parameter: with const u16* table as the last
// argument, PalMode{table} works. __VA_OPT__ adds the comma only when there is such a parameter.
// The unclipped form derives yBottom, so y 10 and height 20 give 29; the others take it from the
// caller. An edge that a variant does not cut is stored as 0 and has no effect in that walk, and
// neither has the width. The functions are not inline, so expand each family in one source file
// only.
#define BLIT_RLE_FAMILY(NAME, MODE, ...)                                                           \
    i32 NAME(i32 page, i32 x, i32 y, const u8* pixels, const u8* header,                           \
             i32 height __VA_OPT__(, ) __VA_ARGS__) {                                              \
        BlitArea a{x, y, y + height - 1, 0, 0, 0, 0, 0};                                           \
        return Blit_Frame<BlitClip::None>(page, a, pixels, header, height, MODE);                  \
    }                                                                                              \
    i32 NAME##_Clip_Right(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipX1, i32 clipY1, \
                          const u8* pixels, const u8* header,                                      \
                          i32 height __VA_OPT__(, ) __VA_ARGS__) {                                 \
        BlitArea a{x, y, yBottom, 0, clipY0, clipX1, clipY1, 0};                                   \
        return Blit_Frame<BlitClip::Right>(page, a, pixels, header, height, MODE);                 \
    }                                                                                              \
    i32 NAME##_Clip_Left(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0, i32 clipY1,  \
                         const u8* pixels, const u8* header,                                       \
                         i32 height __VA_OPT__(, ) __VA_ARGS__) {                                  \
        BlitArea a{x, y, yBottom, clipX0, clipY0, 0, clipY1, 0};                                   \
        return Blit_Frame<BlitClip::Left>(page, a, pixels, header, height, MODE);                  \
    }                                                                                              \
    i32 NAME##_Clip_Vertical(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipY1,          \
                             const u8* pixels, const u8* header,                                   \
                             i32 height __VA_OPT__(, ) __VA_ARGS__) {                              \
        BlitArea a{x, y, yBottom, 0, clipY0, 0, clipY1, 0};                                        \
        return Blit_Frame<BlitClip::Vertical>(page, a, pixels, header, height, MODE);              \
    }                                                                                              \
    i32 NAME##_Clip_All(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0, i32 clipX1,   \
                        i32 clipY1, const u8* pixels, const u8* header,                            \
                        i32 height __VA_OPT__(, ) __VA_ARGS__) {                                   \
        BlitArea a{x, y, yBottom, clipX0, clipY0, clipX1, clipY1, 0};                              \
        return Blit_Frame<BlitClip::All>(page, a, pixels, header, height, MODE);                   \
    }
