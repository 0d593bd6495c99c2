// The smallest drawing operations on pages: clipped image puts, lines and
// rectangle outlines, opaque and half-translucent, all through the 2D
// entries of the driver table. Coordinates and sizes are 16-bit; rectangle
// corners are inclusive.
#pragma once

#include "platform/types.h"

// Puts the part of the image at (x, y) inside the clip rectangle, which must
// lie on the screen; 1 when something may have been drawn.
i32 Put_Image_Clipped(i32 page, i16 cx0, i16 cy0, i16 cx1, i16 cy1, i16 x, i16 y, const u16* pixels,
                      u16 width, u16 height);
// The same through Put_Image_Keyed (for the mouse cursor).
i32 Put_Image_Clipped_Soft(i32 page, i16 cx0, i16 cy0, i16 cx1, i16 cy1, i16 x, i16 y,
                           const u16* pixels, u16 width, u16 height);
// Transparent 16-bit put into the locked page, cut to the page.
void Put_Image_Keyed(i32 page, i16 x, i16 y, const u16* pixels, u16 width, u16 height);

i32 Draw_HLine(i32 page, i16 x, i16 y, i16 length, u32 colour);
i32 Draw_HLine_Half(i32 page, i16 x, i16 y, i16 length, u32 colour);
i32 Draw_VLine(i32 page, i16 x, i16 y, i16 length, u32 colour);
i32 Draw_VLine_Half(i32 page, i16 x, i16 y, i16 length, u32 colour);
i32 Draw_Rect_Outline(i32 page, i16 x0, i16 y0, i16 x1, i16 y1, u32 colour);
i32 Draw_Rect_Outline_Half(i32 page, i16 x0, i16 y0, i16 x1, i16 y1, u32 colour);
