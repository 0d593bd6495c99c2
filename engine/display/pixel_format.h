// Pixel formats, colour packing into the screen layout and the shared
// lookup tables with which blitters, text and the software rasterizer shade,
// blend and convert pixels with one lookup each.
#pragma once

#include "platform/types.h"

// PixelFormat codes.
constexpr i32 PIXEL_SCREEN = 1;
constexpr i32 PIXEL_RGB565 = 2;
constexpr i32 PIXEL_RGB555 = 3;
constexpr i32 PIXEL_BGR565 = 4;
constexpr i32 PIXEL_ARGB4444 = 5;
constexpr i32 PIXEL_ARGB1555 = 6;
constexpr i32 PIXEL_RGB24 = 7;
constexpr i32 PIXEL_SHADE_RGB = 8;
constexpr i32 PIXEL_PALETTE8 = 9;

// Screen layout: where each 5-bit component sits in a screen pixel.
extern i32 Red_Mask;
extern i32 Green_Mask;
extern i32 Blue_Mask;
extern u8 Red_Shift;
extern u8 Green_Shift;
extern u8 Blue_Shift;

// The screen mask without each component's lowest bit.
extern u16 Half_Mask;
// [e][i][j]: i blended towards e in 31 steps of j.
extern u8 Mix_Table[32][32][32];
// [pixel][k]: the pixel darkened to level k of 15.
extern u16 Shade_Table[65536][16];
// [pixel]: brightness level 0..15.
extern u8 Luma_Table[65536];
// [i][k]: i plus one and a half times k, saturated at 31.
extern u8 Add_Table[32][32];
// [i][k]: i raised by k sixteenths of itself, saturated at 31.
extern u8 Brighten_Table[32][32];
// [pixel AND 0x0FFF]: the screen pixel of an ARGB 4444 colour.
extern u16 Pixel4444_Table[4096];

// Rebuilds the layout and every table for Screen_Format.
void Build_Pixel_Tables();
// Bytes per pixel of a PixelFormat code (1: the screen's); 0 for unknown codes.
i32 Get_Bytes_Per_Pixel(i32 format);
// Packs three 5-bit components into the screen layout.
i32 Pack_Pixel(i32 r, i32 g, i32 b);
u16 DD_Make_Color(i32 r, i32 g, i32 b);
i32 DD_Make_Pixel(i32 r, i32 g, i32 b);

// The display depth recorded by Select_Mono_Expanders (8 or 16).
extern i32 Display_Bits_Per_Pixel;
// width x bits per pixel x height / 8.
i32 Bitmap_Byte_Size(i32 width, i32 height);
// 8 or 16: records the depth and selects its routines (1); else 0.
i32 Select_Mono_Expanders(i32 bits);

// 1-bit rows (most significant bit first, rows padded to whole bytes) into
// consecutive pixels: set bits foreground, clear bits background.
using ExpandMonoRoutine = void (*)(void* dst, const u8* src, u32 foreground, u32 background,
                                   i32 width, i32 height);
// Writes value into every destination element whose mask element is not 0;
// returns the address past the last destination element.
using FillMaskedRoutine = void* (*)(void* dst, const void* mask, i32 count, u32 value);

extern ExpandMonoRoutine Expand_Mono_Bitmap;
extern FillMaskedRoutine Fill_Masked;

void Expand_Mono_16(void* dst, const u8* src, u32 foreground, u32 background, i32 width,
                    i32 height);
void Expand_Mono_8(void* dst, const u8* src, u32 foreground, u32 background, i32 width, i32 height);
void* Fill_Masked_16(void* dst, const void* mask, i32 count, u32 value);
void* Fill_Masked_8(void* dst, const void* mask, i32 count, u32 value);
