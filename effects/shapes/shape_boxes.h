// The two screen boxes of the textured sprite shapes: the box turned by a
// heading, and the box projected through heading, pitch and roll. Both give
// packed offsets from the object's position (x low 16 bits, y high).
#pragma once

#include "platform/types.h"

class Shape;

// The bounds of the shape's box scaled by (sx, sy) and turned by heading,
// lower-right inclusive. Returns 1.
i32 Rotated_Box(const Shape& shape, float heading, float sx, float sy, u32* ul, u32* lr);

// The bounds of the box's corners turned by the heading about Y, then by
// pitch + pi/2 about X, then by the roll about Z, and projected by the
// renderer's view; the world matrix is the identity again afterwards.
// Returns 1.
i32 Projected_Box(const Shape& shape, float heading, float pitch, float roll, float sx, float sy,
                  u32* ul, u32* lr);
