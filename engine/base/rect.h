// Points packed into one 32-bit value (x in the low 16 bits, y in the high 16
// bits, both signed; screen or map pixels) and the box arithmetic of
// rectangles given as a pair of such points, the smaller corner first, both
// corners inclusive. Edges count as inside: rectangles that share only an
// edge or a corner overlap. Every library from the engine up uses them.
#pragma once

#include <algorithm>

#include "platform/types.h"

constexpr u32 Pack_Point(i32 x, i32 y) {
    return static_cast<u32>(static_cast<u16>(x)) | static_cast<u32>(static_cast<u16>(y)) << 16;
}
constexpr i16 Point_X(u32 p) {
    return static_cast<i16>(static_cast<u16>(p));
}
constexpr i16 Point_Y(u32 p) {
    return static_cast<i16>(static_cast<u16>(p >> 16));
}

// 1 when the point lies in the rectangle, edges included.
constexpr i32 Rect_HasPoint(u32 c1, u32 c2, u32 p) {
    return Point_X(c1) <= Point_X(p) && Point_X(p) <= Point_X(c2) && Point_Y(c1) <= Point_Y(p) &&
                   Point_Y(p) <= Point_Y(c2)
               ? 1
               : 0;
}

// 1 when the rectangles overlap, edges and corners included.
constexpr i32 Rect_Overlap(u32 aMin, u32 aMax, u32 bMin, u32 bMax) {
    return Point_X(aMin) <= Point_X(bMax) && Point_X(aMax) >= Point_X(bMin) &&
                   Point_Y(aMin) <= Point_Y(bMax) && Point_Y(aMax) >= Point_Y(bMin)
               ? 1
               : 0;
}

// The bounding box of both rectangles.
inline void Rect_Union(u32 aMin, u32 aMax, u32 bMin, u32 bMax, u32* outMin, u32* outMax) {
    *outMin =
        Pack_Point(std::min(Point_X(aMin), Point_X(bMin)), std::min(Point_Y(aMin), Point_Y(bMin)));
    *outMax =
        Pack_Point(std::max(Point_X(aMax), Point_X(bMax)), std::max(Point_Y(aMax), Point_Y(bMax)));
}

// 0 when the rectangles do not overlap (the outputs untouched); else 1 with
// the intersection written.
inline i32 Rect_Intersect(u32 aMin, u32 aMax, u32 bMin, u32 bMax, u32* outMin, u32* outMax) {
    if (!Rect_Overlap(aMin, aMax, bMin, bMax)) return 0;
    *outMin =
        Pack_Point(std::max(Point_X(aMin), Point_X(bMin)), std::max(Point_Y(aMin), Point_Y(bMin)));
    *outMax =
        Pack_Point(std::min(Point_X(aMax), Point_X(bMax)), std::min(Point_Y(aMax), Point_Y(bMax)));
    return 1;
}
