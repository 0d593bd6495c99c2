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

    // What a drawing object sets before it draws, poses or asks the shape.
    // The defaults are those of a shape class that does nothing for them.
    virtual void SetScale(float s) {}
    virtual void SetLit(u8 value) {}
    virtual void SetReceiveShadows(u8 value) {}
    virtual void SetAmbientFromColorScale(u8 value) {}
    virtual void SetLightIndex(u8 value) {}
    virtual void SetColorScale(float r, float g, float b, float factor) {}
    virtual void SetColor(float r, float g, float b) {}
    virtual i32 SetOrientation(float heading, float pitch, float roll) { return 0; }
    // The box for a heading and scale, as packed offsets; 1 when given.
    virtual i32 GetBox(float heading, float sx, float sy, u32* ul, u32* lr) { return 0; }
    virtual i32 SetBoneAngle(i32 bone, float angle) { return 0; }
    virtual i32 AttachKeyShape(Shape* key) { return 0; }
    virtual i32 SetFrame(i32 frame) { return 0; }
    virtual i32 DrawAt(i32 x, i32 y) { return 0; }
    virtual i32 DrawClippedAlpha(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) { return 0; }
    virtual i32 DrawClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) { return 0; }
    virtual i32 DrawClippedBlended(u32 clipUL, u32 clipLR, i32 x, i32 y) { return 1; }
    virtual i32 DrawWithTextureShape(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y,
                                     Shape* texture) {
        return 0;
    }
    virtual i32 GetFrameNodePoint(i32 index, i32* x, i32* y, i32* z) { return 0; }
    virtual i32 GetFramePoint(i32 index, i32* x, i32* y, i32* z) { return 0; }
    virtual i32 GetHeldOffset(i32* x, i32* y) { return 0; }
    virtual i32 GetBlurPoints(void* points, i32 max, i32* count) { return 0; }
    virtual i32 GetBlurSpan(i32* a, i32* b) { return 0; }
    virtual i32 GetBlurPointCount() { return 0; }
    virtual i32 HidePartGroup(i32 group) { return 0; }
    virtual i32 ShowPartGroup(i32 group) { return 0; }
    virtual void SetDrawZ(i32 z) {}

    // Set by the drawing object around each draw.
    u8 blendMode = 0;
    u8 highlight = 0;
};

// Loads the shape file NAME.SHP, the textured class when asked and one
// exists; a shape that cannot be loaded is the loader's fatal report. Set by
// the shape library; while empty there are no shapes.
extern Shape* (*LoadShape_Hook)(const char* name, i32 textured);

// While non-zero, tile kinds load their shapes in the textured class.
extern i32 Textured_Shapes;
