// Drawing frames of a loaded sprite set straight into a 16-bit page. Each
// function returns 1 when the frame was drawn and 0 when the call was refused
// or the page could not be locked. Clip rectangles are inclusive.
#pragma once

#include "engine/sprites/hmx.h"

i32 HMX_Draw(HMXSprite* set, i32 page, i32 x, i32 y, i32 frame);
i32 HMX_Draw_Grey(HMXSprite* set, i32 page, i32 x, i32 y, i32 frame);
// Mirrored left to right in the frame box; paletted sets are refused.
i32 HMX_Draw_Flipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 frame);
i32 HMX_Draw_Flipped_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                             i32 clipX1, i32 clipY1, i32 frame, float red, float green, float blue);
i32 HMX_Draw_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0, i32 clipX1,
                     i32 clipY1, i32 frame, float red, float green, float blue);
i32 HMX_Draw_Grey_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                          i32 clipX1, i32 clipY1, i32 frame);
i32 HMX_Draw_Half_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                          i32 clipX1, i32 clipY1, i32 frame);
i32 HMX_Draw_Blend(HMXSprite* set, i32 page, i32 x, i32 y, i32 frame);
i32 HMX_Draw_Blend_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                           i32 clipX1, i32 clipY1, i32 frame, float red, float green, float blue);
i32 HMX_Draw_Pal_Half_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                              i32 clipX1, i32 clipY1, i32 frame, i32 spare, float red, float green,
                              float blue);
i32 HMX_Draw_Light_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                           i32 clipX1, i32 clipY1, i32 frame, float red, float green, float blue);
