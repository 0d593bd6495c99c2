// The run-length blitters: for every draw mode one routine for an unclipped
// frame and four for a frame cut by an inclusive clip rectangle (right edge,
// left edge, top and bottom only, all edges); the right and left routines
// also clip the top and bottom. They draw into a locked page (Page_Table,
// Page_Pitch), trust the frame data (the loader checked it) and return 1.
#pragma once

#include "platform/types.h"

// Only the low 16 bits of a page argument select the page.
constexpr i32 Page_Number(i32 page) {
    return page & 0xFFFF;
}

// plain: the colour word
i32 Blit_RLE(i32 page, i32 x, i32 y, const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Clip_Right(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipX1, i32 clipY1,
                        const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Clip_Left(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0, i32 clipY1,
                       const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Clip_Vertical(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipY1,
                           const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Clip_All(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0, i32 clipX1,
                      i32 clipY1, const u8* pixels, const u8* header, i32 height);

// half: the mean of source and page
i32 Blit_RLE_Half(i32 page, i32 x, i32 y, const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Half_Clip_Right(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipX1,
                             i32 clipY1, const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Half_Clip_Left(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0, i32 clipY1,
                            const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Half_Clip_Vertical(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipY1,
                                const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Half_Clip_All(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0, i32 clipX1,
                           i32 clipY1, const u8* pixels, const u8* header, i32 height);

// blend: source and page weighted by the shade byte
i32 Blit_RLE_Blend(i32 page, i32 x, i32 y, const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Blend_Clip_Right(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipX1,
                              i32 clipY1, const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Blend_Clip_Left(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0,
                             i32 clipY1, const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Blend_Clip_Vertical(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipY1,
                                 const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Blend_Clip_All(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0, i32 clipX1,
                            i32 clipY1, const u8* pixels, const u8* header, i32 height);

// light: the page brightened by the source
i32 Blit_RLE_Light(i32 page, i32 x, i32 y, const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Light_Clip_Right(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipX1,
                              i32 clipY1, const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Light_Clip_Left(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0,
                             i32 clipY1, const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Light_Clip_Vertical(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipY1,
                                 const u8* pixels, const u8* header, i32 height);
i32 Blit_RLE_Light_Clip_All(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0, i32 clipX1,
                            i32 clipY1, const u8* pixels, const u8* header, i32 height);

// paletted: the palette table's pixel
i32 Blit_RLE_Pal(i32 page, i32 x, i32 y, const u8* pixels, const u8* header, i32 height,
                 const u16* table);
i32 Blit_RLE_Pal_Clip_Right(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipX1, i32 clipY1,
                            const u8* pixels, const u8* header, i32 height, const u16* table);
i32 Blit_RLE_Pal_Clip_Left(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0, i32 clipY1,
                           const u8* pixels, const u8* header, i32 height, const u16* table);
i32 Blit_RLE_Pal_Clip_Vertical(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipY1,
                               const u8* pixels, const u8* header, i32 height, const u16* table);
i32 Blit_RLE_Pal_Clip_All(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0, i32 clipX1,
                          i32 clipY1, const u8* pixels, const u8* header, i32 height,
                          const u16* table);

// paletted half: the mean of the table's pixel and the page
i32 Blit_RLE_Pal_Half(i32 page, i32 x, i32 y, const u8* pixels, const u8* header, i32 height,
                      const u16* table);
i32 Blit_RLE_Pal_Half_Clip_Right(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipX1,
                                 i32 clipY1, const u8* pixels, const u8* header, i32 height,
                                 const u16* table);
i32 Blit_RLE_Pal_Half_Clip_Left(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0,
                                i32 clipY1, const u8* pixels, const u8* header, i32 height,
                                const u16* table);
i32 Blit_RLE_Pal_Half_Clip_Vertical(i32 page, i32 x, i32 y, i32 yBottom, i32 clipY0, i32 clipY1,
                                    const u8* pixels, const u8* header, i32 height,
                                    const u16* table);
i32 Blit_RLE_Pal_Half_Clip_All(i32 page, i32 x, i32 y, i32 yBottom, i32 clipX0, i32 clipY0,
                               i32 clipX1, i32 clipY1, const u8* pixels, const u8* header,
                               i32 height, const u16* table);

// mirrored plain: the colour word, the frame's columns from right to left;
// the clipped routine cuts every edge of the rectangle
i32 Blit_RLE_Flipped(i32 page, i32 x, i32 y, i32 width, const u8* pixels, const u8* header,
                     i32 height);
i32 Blit_RLE_Flipped_Clip(i32 page, i32 x, i32 y, i32 width, i32 clipX0, i32 clipY0, i32 clipX1,
                          i32 clipY1, const u8* pixels, const u8* header, i32 height);
