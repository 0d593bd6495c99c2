// What the game's lower layers know of a shape: the picture set of one
// motion frame, owned by a motion table and destroyed with it. The shape
// classes and their file loader live with the visual effects.
#pragma once

#include "platform/types.h"

struct ShapeBox {
    i16 left, top, right, bottom;
};

class Shape {
  public:
    virtual ~Shape() = default;
    virtual i32 GetFrameCount() const = 0;
    virtual i32 GetPartCount() const = 0;
    // The scale the shape is drawn at, set once from its kind's definition.
    virtual void SetBaseScale(float factor) = 0;
    // The box of the current frame, as offsets from the object's position.
    virtual ShapeBox GetFrameBox() const = 0;
};

// Loads the shape file NAME.SHP, the textured class when asked and one
// exists; a shape that cannot be loaded is the loader's fatal report. Set by
// the shape library; while empty there are no shapes.
extern Shape* (*LoadShape_Hook)(const char* name, i32 textured);

// While non-zero, tile kinds load their shapes in the textured class.
extern i32 Textured_Shapes;
