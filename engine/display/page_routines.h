// The copy loops between pixel rectangles in memory and a locked page. The
// page must be locked (Page_Table, Page_Pitch); they check nothing else.
#pragma once

#include "platform/types.h"

// The 16-bit transparent value (red 31, blue 31 in the 5-5-5 layout),
// compared as it is in every screen format.
constexpr u16 TRANSPARENT_PIXEL_16 = 0x7C1F;

void Page_Put_16(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height);
void Page_Get_16(i32 page, i16 x, i16 y, void* buffer, u16 width, u16 height);
void Page_Put_Transparent_16(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height);
void Page_Put_8(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height);
void Page_Get_8(i32 page, i16 x, i16 y, void* buffer, u16 width, u16 height);
void Page_Put_Transparent_8(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height);
// The routines of a depth without pages: they do nothing.
void Page_Put_Nothing(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height);
void Page_Get_Nothing(i32 page, i16 x, i16 y, void* buffer, u16 width, u16 height);
