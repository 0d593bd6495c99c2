// The placement cursor's drawing on the battle view's page: tinted cells,
// outlines of edge counts and rectangles, each cut to a clip box.
#pragma once

#include "platform/types.h"

struct PlaceClip {
    i32 left, top, right, bottom;  // screen pixels, inclusive
};

// 0 when the driver makes no colours.
u32 Place_Colour(i32 r, i32 g, i32 b);
// A w x h rectangle at (x, y) at alpha (0..255), or opaque with alpha -1.
void Place_Fill(const PlaceClip& clip, i32 x, i32 y, i32 w, i32 h, i32 alpha, u32 colour);
// The edges counted once of a columns x rows footprint whose upper-left
// cell starts at screen (x, y): 16-pixel lines, each after the first of its
// row or column one pixel earlier so that neighbours meet.
void Place_Outline(const PlaceClip& clip, const u8* horizontal, const u8* vertical, i32 columns,
                   i32 rows, i32 x, i32 y, u32 colour);
