// What the game's lower layers know of a shape: the picture set of one
// motion frame, owned by a motion table and destroyed with it. The shape
// classes and their file loader live with the visual effects.
#pragma once

#include "platform/types.h"

struct ShapeBox {
    i16 left, top, right, bottom;
};

struct Palette;

// Every shape class answers every operation, in this order; the defaults are
// what a shape does that has no use for one. Clip rectangles are packed
// corners, points packed with x in the low 16 bits and y in the high ones.
class Shape {
  public:
    virtual i32 DrawReceivedShadows(u32 clipUL, u32 clipLR, i32 x, i32 y) { return 0; }
    // Makes the shape's colour the renderer's current light colour.
    virtual void ApplyColor();
    virtual ~Shape() = default;
    // Reads the shape's own file; 0 when it cannot.
    virtual i32 Load(const char* name) { return 0; }
    virtual i32 LoadFromFile(i32 file) { return 0; }
    virtual const u8* GetFrameMap() { return nullptr; }
    virtual i32 IsQuadMode() { return 0; }
    virtual i32 EnableQuadMode() { return 0; }
    virtual i32 GetFrameCount() const { return frameCount; }
    // Box width and height; the sprite classes answer with their set's size.
    virtual i32 GetWidth() const { return boxRight - boxLeft + 1; }
    virtual i32 GetHeight() const { return boxBottom - boxTop + 1; }
    virtual void GetNegLowerRight(u32* out) const { *out = Pack_Point(-boxRight, -boxBottom); }
    virtual void GetLowerRight(u32* out) const { *out = Pack_Point(boxRight, boxBottom); }
    // Scales the box by the kind's factor and makes it the base scale.
    virtual void ScaleBox(float s) {}
    virtual float GetScale() const { return 1.0f; }
    virtual void SetScaleXY(float sx, float sy) {}
    virtual void SetScale(float s) {}
    virtual void SetLit(u8 value) { lit = value; }
    virtual void SetReceiveShadows(u8 value) { receiveShadows = value; }
    virtual void SetAcceptAllShadows(u8 value) { acceptAllShadows = value; }
    virtual void SetAmbientFromColorScale(u8 value) { ambientFromColorScale = value; }
    virtual void SetLightIndex(u8 value) { lightIndex = value; }
    // Written to the renderer for the ambient term; the shape keeps nothing.
    virtual void SetColorScale(float r, float g, float b, float factor);
    virtual void SetColor(float r, float g, float b) {
        colorR = r;
        colorG = g;
        colorB = b;
    }
    // A model's parts; a drawing object has one bone less.
    virtual i32 GetBoneCount() { return 0; }
    virtual i32 SetOrientation(float heading, float pitch, float roll) { return 0; }
    virtual i32 GetProjectedBox(float heading, float pitch, float roll, float sx, float sy, u32* ul,
                                u32* lr) {
        return 0;
    }
    // The box for a heading and scale, as packed offsets; 1 when given.
    virtual i32 GetBox(float heading, float sx, float sy, u32* ul, u32* lr) { return 0; }
    virtual void Unused29(i32, i32) {}
    virtual i32 SetBoneAngle(i32 bone, float angle) { return 0; }
    // A packed colour 0x00BBGGRR.
    virtual void SetTint(u32 colour) {}
    virtual i32 SetActiveFrameList(i32 list) { return 0; }
    virtual i32 ShowFrameList(i32 list) { return 0; }
    virtual i32 HideFrameList(i32 list) { return 0; }
    virtual i32 GetLastFrameList() { return 0; }
    virtual i32 AttachKeyShape(Shape* key) { return 0; }
    virtual i32 DetachKeyShape() { return 0; }
    virtual i32 Unused38(i32) { return 0; }
    virtual void Unused39() {}
    // A frame outside 0..count-1 is refused and the current one kept.
    virtual i32 SetFrame(i32 frame) {
        if (frame < 0 || frame >= GetFrameCount()) return 0;
        currentFrame = frame;
        return 1;
    }
    virtual i32 SetFrameIndex(i32 frame) { return SetFrame(frame); }
    virtual i32 DrawAt(i32 x, i32 y) { return 0; }
    virtual i32 DrawAtMirrored(i32 x, i32 y) { return DrawAt(x, y); }
    virtual i32 DrawAtAlpha(i32 alpha, i32 x, i32 y) { return 0; }
    virtual i32 DrawClippedAlpha(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) { return 0; }
    virtual i32 DrawSilhouette(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) { return 0; }
    virtual i32 DrawClippedMirrored(u32 clipUL, u32 clipLR, i32 x, i32 y) { return 0; }
    virtual i32 DrawClippedHalf(u32 clipUL, u32 clipLR, i32 x, i32 y) { return 0; }
    virtual i32 DrawClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) { return 0; }
    virtual i32 DrawClippedBlended(u32 clipUL, u32 clipLR, i32 x, i32 y) { return 1; }
    virtual i32 DrawWithTextureShape(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y,
                                     Shape* texture) {
        return 0;
    }
    virtual i32 Unused52(i32, i32, i32, i32, i32) { return 0; }
    virtual i32 Unused53(i32, i32, i32, i32, i32, i32, i32) { return 0; }
    virtual i32 DrawGreyAt(i32 x, i32 y) { return 0; }
    virtual i32 DrawGreyClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) { return 0; }
    virtual Palette* GetPalette() { return nullptr; }
    virtual void SetPalette(Palette* palette) {}
    virtual i32 SetPointTable(void* points, i32 count) { return 0; }
    virtual i32 GetNodeCount(i32 kind) { return 0; }
    virtual i32 GetPointNodeCount() { return 0; }
    virtual i32 GetFrameNodePoint(i32 index, i32* x, i32* y, i32* z) { return 0; }
    virtual i32 GetFramePoint(i32 index, i32* x, i32* y, i32* z) { return 0; }
    virtual i32 ProjectPointOffset(i32 point, u32 xy, i32 z, i32* ox, i32* oy, i32* oz) {
        return 0;
    }
    virtual i32 Unused64(i32, i32, i32) { return 0; }
    virtual i32 GetHeldOffset(i32* x, i32* y) { return 0; }
    virtual i32 GetBlurPoints(void* points, i32 max, i32* count) { return 0; }
    virtual i32 GetBlurSpan(i32* a, i32* b) { return 0; }
    virtual i32 GetBlurPointCount() { return 0; }
    virtual i32 GetPartPoint(i32 group, i32* x, i32* y, i32* z) { return 0; }
    virtual i32 GetMergePoint(i32 index, i32* x, i32* y, i32* z) { return 0; }
    virtual i32 GetMergePointCount() { return 0; }
    virtual i32 GetRidePoint(i32 index, i32* x, i32* y, i32* z) { return 0; }
    virtual i32 GetRidePointCount() { return 0; }
    virtual i32 HidePartGroup(i32 group) { return 0; }
    virtual i32 ShowPartGroup(i32 group) { return 0; }
    virtual i32 GetTextureFrameCount() { return 0; }
    virtual i32 SetTextureFrame(i32 frame) { return 0; }
    virtual void* GetFrameTexture() { return nullptr; }
    virtual void* GetMotion() { return nullptr; }
    virtual void* GetModelData() { return nullptr; }
    virtual void SetDrawZ(i32 z) { drawZ = z; }
    // The next frame of a model's node animation, -1 or -2.
    virtual i32 NextNodeFrame(i32 frame) { return -1; }
    virtual i32 AttachToNode(i32 kind, i32 index, Shape* shape) { return 0; }
    virtual void DetachFromNode(i32 kind, i32 index) {}
    virtual i32 GetNodeMatrix(i32 index, float* matrix3x4) { return 0; }
    virtual i32 GetNodePoint(i32 kind, i32 index, i32* x, i32* y, i32* z) { return 0; }

    // The box as offsets from the object's position.
    ShapeBox GetFrameBox() const { return {boxLeft, boxTop, boxRight, boxBottom}; }

    static u32 Pack_Point(i32 x, i32 y) { return u32(u16(x)) | u32(u16(y)) << 16; }

    i32 frameCount = 0;
    i32 currentFrame = 0;
    i16 originX = 0, originY = 0;
    // Relative to the origin, lower-right inclusive.
    i16 boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    u8 acceptAllShadows = 0;
    i32 lit = 0;
    i32 ambientFromColorScale = 0;
    i32 receiveShadows = 0;
    u8 lightIndex = 0;
    float colorR = 255.0f, colorG = 255.0f, colorB = 255.0f;
    float baseScaleX = 1.0f, baseScaleY = 1.0f;
    float drawScaleX = 1.0f, drawScaleY = 1.0f;
    i32 drawZ = 0;
    i32 hasPointTable = 0;
    // Set by the drawing object around each draw.
    u8 blendMode = 0;
    u8 highlight = 0;
    // A terrain tile's minimap colour: red, green, blue.
    u8 mapColor[3] = {0, 0, 0};
};

// Loads the shape file NAME.SHP, the textured class when asked and one
// exists; a shape that cannot be loaded is the loader's fatal report. Set by
// the shape library; while empty there are no shapes.
extern Shape* (*LoadShape_Hook)(const char* name, i32 textured);

// While non-zero, tile kinds load their shapes in the textured class.
extern i32 Textured_Shapes;
