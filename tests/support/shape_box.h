// Gives a test's shape stand-in the box its drawing reports, as a loaded
// shape file would.
#pragma once

#include "core/shape/shape.h"

inline void Set_Shape_Box(Shape& shape, ShapeBox box) {
    shape.boxLeft = box.left;
    shape.boxTop = box.top;
    shape.boxRight = box.right;
    shape.boxBottom = box.bottom;
}
