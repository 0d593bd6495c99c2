/*
 * Draws plain frames mirrored left to right, whole or cut by an inclusive rectangle. Both routines
 * need the frame width, which fixes where column 0 lands: x 100 and width 32 put it at page column
 * 131.
 */
#include "engine/sprites/blit_rle.h"
#include "engine/sprites/blit_rle_core.h"
#include "engine/sprites/blit_rle_modes.h"

i32 Blit_RLE_Flipped(i32 page, i32 x, i32 y, i32 width, const u8* pixels, const u8* header,
                     i32 height) {
    BlitArea a{x, y, y + height - 1, 0, 0, 0, 0, width};
    return Blit_Frame<BlitClip::None, PlainMode, true>(page, a, pixels, header, height,
                                                       PlainMode{});
}

i32 Blit_RLE_Flipped_Clip(i32 page, i32 x, i32 y, i32 width, i32 clipX0, i32 clipY0, i32 clipX1,
                          i32 clipY1, const u8* pixels, const u8* header, i32 height) {
    BlitArea a{x, y, y + height - 1, clipX0, clipY0, clipX1, clipY1, width};
    return Blit_Frame<BlitClip::All, PlainMode, true>(page, a, pixels, header, height, PlainMode{});
}
