/*
 * Implements the shape, animation, bone and colour state of drawable objects. SetMotion and
 * SetMotionReverse copy the frame and bone counts from the shape, and StepFrame, SetFrame and the
 * bone methods use those copies as their limits, so a shape must be set through them to keep the
 * counts in step.
 */
#include "core/object/k2objchild.h"

#include "core/shape/shape.h"
#include "engine/base/game_services.h"

K2ObjChild::K2ObjChild() = default;

// Shapes belong to their motion tables: nothing to release.
K2ObjChild::~K2ObjChild() = default;

// A sprite shape has no bones (its part count less one is -1) and this
// class holds three angles, so the count stays within 0..3.
static i8 Bone_Count_Of(Shape* s) {
    // A shape of 3 parts gives 2 bones; one of 6 gives 5, cut to 3.
    i32 bones = s->GetBoneCount() - 1;
    if (bones < 0) return 0;
    return static_cast<i8>(bones > K2OBJCHILD_MAX_BONES ? K2OBJCHILD_MAX_BONES : bones);
}

i32 K2ObjChild::SetMotion(Shape* s) {
    if (!s) return 0;
    // Setting the current shape again leaves the frame alone, so a repeated call does not restart
    // the animation.
    if (s != shape) {
        shape = s;
        frame = 0;
        frameCount = static_cast<i16>(s->GetFrameCount());
        boneCount = Bone_Count_Of(s);
    }
    return 1;
}

// Unlike SetMotion this jumps to the last frame even when the shape is unchanged. The step
// direction stays as it was; PlayBackward sets that.
i32 K2ObjChild::SetMotionReverse(Shape* s) {
    if (!s) return 0;
    shape = s;
    frameCount = static_cast<i16>(s->GetFrameCount());
    frame = static_cast<i16>(frameCount - 1);
    boneCount = Bone_Count_Of(s);
    return 1;
}

// Returns 1 while the animation runs and 0 on the step that wraps. With 10 frames, stepping
// forward from 9 gives 10, which becomes 0; stepping back from 0 gives -1, which becomes 9.
i32 K2ObjChild::StepFrame() {
    frame = static_cast<i16>(frame + frameStep);
    if (frameStep > 0) {
        if (frame < frameCount) return 1;
        frame = 0;
        return 0;
    }
    if (frame >= 0) return 1;
    if (frameCount < 0)
        Report_System_Error(2053360, "K2ObjChild::StepFrame frame count [%d] ID() = %d\n",
                            frameCount, ID());
    // With no frames the index rests at 0 instead of -1.
    frame = static_cast<i16>(frameCount > 0 ? frameCount - 1 : 0);
    return 0;
}

i32 K2ObjChild::SetFrame(i32 n) {
    // Before a shape is set the frame count is 0, so every number is refused.
    if (n < 0 || n >= frameCount) return 0;
    frame = static_cast<i16>(n);
    return 1;
}

// The next step shows the last frame.
void K2ObjChild::PlayBackward() {
    frame = frameCount;
    frameStep = -1;
}

float K2ObjChild::GetBoneAngle(i32 i) {
    return i >= 0 && i < boneCount ? boneAngles[i] : 0.0f;
}

i32 K2ObjChild::SetBoneAngle(i32 i, float angle) {
    if (i < 0 || i >= boneCount) return 0;
    boneAngles[i] = angle;
    return 1;
}

i32 K2ObjChild::AddBoneAngle(i32 i, float angle) {
    if (i < 0 || i >= boneCount) return 0;
    boneAngles[i] += angle;
    return 1;
}

i32 K2ObjChild::GetShapeWidth() {
    if (!shape) return 0;
    ShapeBox b = shape->GetFrameBox();
    // Both edges belong to the box: left 10 and right 19 make a width of 10.
    return b.right - b.left + 1;
}

i32 K2ObjChild::GetShapeHeight() {
    // With no shape the height is 1, though the width is 0.
    if (!shape) return 1;
    ShapeBox b = shape->GetFrameBox();
    return b.bottom - b.top + 1;
}

i32 K2ObjChild::SetScale(float sx, float sy) {
    scaleX = sx;
    scaleY = sy;
    return 1;
}

// This base has no tile link to update, so a call that reaches it is reported as an error.
i32 K2ObjChild::UpdateTileLink() {
    Report_System_Error(2053361, "K2ObjChild::UpdateTileLink InstanceIndex() = %d, ID() = %d,%d\n",
                        InstanceIndex(), ID(), GetMajorType());
}

void K2ObjChild::SetLightColor(float r, float g, float b) {
    lightColor[0] = r;
    lightColor[1] = g;
    lightColor[2] = b;
}

void K2ObjChild::GetLightColor(float* r, float* g, float* b) {
    *r = lightColor[0];
    *g = lightColor[1];
    *b = lightColor[2];
}

void K2ObjChild::SetTint(i32 r, i32 g, i32 b) {
    // The casts keep the low 8 bits: 255 stays 255, but 256 becomes 0.
    tint[0] = static_cast<u8>(r);
    tint[1] = static_cast<u8>(g);
    tint[2] = static_cast<u8>(b);
}

void K2ObjChild::GetTint(i32* r, i32* g, i32* b) {
    *r = tint[0];
    *g = tint[1];
    *b = tint[2];
}

// The first three values are stored as a group and the fourth as a separate factor.
void K2ObjChild::SetColorScale(float a, float b, float c, float d) {
    colorScale[0] = a;
    colorScale[1] = b;
    colorScale[2] = c;
    colorScaleFactor = d;
}

void K2ObjChild::GetColorScale(float* a, float* b, float* c, float* d) {
    *a = colorScale[0];
    *b = colorScale[1];
    *c = colorScale[2];
    *d = colorScaleFactor;
}

i32 K2ObjChild::SetDrawValue(i32 v) {
    drawValue = v;
    return 1;
}
