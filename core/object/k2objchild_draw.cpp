// Drawing and posing the drawable object's shape.
#include <cmath>

#include "core/instance/instance_table.h"
#include "core/object/draw_state.h"
#include "core/object/k2objchild.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "render3d/math/render_state.h"

namespace {
// A quarter turn in radians; View_Heading adds it before the stretch and takes it off again
// afterwards.
constexpr double HALF_PI = 1.57079632675;
constexpr i16 HIGHLIGHT_LIFT = 20;
constexpr i16 RIDER_HIGHLIGHT_LIFT = 10;
constexpr i32 TEXTURED_ALPHA = 255;
constexpr i32 DRAW_AT_ALPHA = 150;
// The unit kind whose two part groups can be hidden.
constexpr u16 PART_GROUP_KIND = 1104;
}  // namespace

// Turns the heading a quarter forward, doubles the sine part and turns it back, so headings along
// the axes keep their direction and those between are bent. Heading 0 gives atan2(2, 0) less a
// quarter turn, which is 0; heading 0.785 gives about 2.034 - 1.571 = 0.464.
float K2ObjChild::View_Heading(float h) {
    return static_cast<float>(std::atan2(2.0 * std::sin(h + HALF_PI), std::cos(h + HALF_PI)) -
                              HALF_PI);
}

// Bones are numbered 1..3 on the shape and 0..2 in the angle table.
void K2ObjChild::Set_Bones() {
    for (i32 bone = 1; bone <= boneCount; ++bone) shape->SetBoneAngle(bone, boneAngles[bone - 1]);
}

void K2ObjChild::Attach_Key() {
    if (!key.shape) return;
    key.shape->SetFrame(key.frame);
    shape->AttachKeyShape(key.shape);
}

// Puts the object's stored pose on the shape before a query, since the shape holds whatever was
// set on it last. Callers check shape for null first; without withZ the shape's draw z stays as it
// was.
void K2ObjChild::Pose(bool withZ, bool withKey) {
    Set_Bones();
    if (withZ) shape->SetDrawZ(z);
    shape->SetScale(scaleX);
    shape->SetOrientation(heading, pitch, roll);
    shape->SetFrame(frame);
    if (withKey) Attach_Key();
}

// Both reports are fatal, so the carrier is a real object by the time it is asked. The index is
// checked before the lookup because -1 stands for no carrier. The callers pass room for x, y and
// z.
void K2ObjChild::Ride_Point(i16* out) {
    i32 index = GetCarrierIndex();
    if (index == -1)
        Report_System_Error(3918725, "K2ObjChild carrier index [%d], ID() = %d\n", index, ID());
    K2Object* carrier = Index2Ptr(index);
    if (!carrier)
        Report_System_Error(43262436, "K2ObjChild carrier gone [%d], ID() = %d\n", index, ID());
    carrier->GetRidePoint2(out);
}

void K2ObjChild::Set_Render_State() {
    shape->SetReceiveShadows(renderOption2);
    shape->SetAmbientFromColorScale(colorScaleOn);
    if (colorScaleOn)
        shape->SetColorScale(colorScale[0], colorScale[1], colorScale[2], colorScaleFactor);
    shape->SetLit(renderOption1);
    shape->SetLightIndex(renderOption4);
    // Highlight wins over tint, and a tint of 255, 255, 255 counts as none and lets the light
    // colour through; 255, 255, 254 is already a tint of its own.
    if (highlight)
        shape->SetColor(255.0f, 255.0f, 255.0f);
    else if (tint[0] == 255 && tint[1] == 255 && tint[2] == 255)
        shape->SetColor(lightColor[0], lightColor[1], lightColor[2]);
    else
        shape->SetColor(tint[0], tint[1], tint[2]);
}

i32 K2ObjChild::Draw(u32 clipUL, u32 clipLR, u32 view) {
    if (!shape) return 0;
    float h = IsUnit() ? View_Heading(heading) : heading;
    shape->blendMode = drawModeB;
    Set_Render_State();
    // Holds only for an object that is not riding; the riding branch below replaces it with the z
    // of the ride point. A highlighted object at z 100 gets 80 here.
    shape->SetDrawZ(highlight ? z - HIGHLIGHT_LIFT : z);
    Set_Bones();
    shape->SetOrientation(h, pitch, roll);
    shape->SetScale(scaleX);
    shape->SetFrame(frame);
    Attach_Key();
    ShadingSwitch = highlight ? 0 : 1;
    shape->highlight = highlight ? 1 : 0;

    i32 px = x;
    i32 py = y;
    const bool riding = IsRiding() == 1;
    if (riding) {
        i16 ride[3] = {0, 0, 0};
        Ride_Point(ride);
        px = ride[0];
        py = ride[1];
        shape->SetDrawZ(highlight ? ride[2] - RIDER_HIGHLIGHT_LIFT : ride[2]);
    }
    // The view is a packed pair of signed 16-bit offsets; x 100 with a view x of -30 gives 70
    // before the draw offset is added.
    i32 sx = px + Packed_X(view) + Draw_Offset_X;
    i32 sy = py + Packed_Y(view) + Draw_Offset_Y;
    if (drawModeA) {
        shape->DrawClippedBlended(clipUL, clipLR, sx, sy);
    } else if (texture.shape) {
        if (!riding) texture.shape->SetFrame(texture.frame);
        shape->DrawWithTextureShape(clipUL, clipLR, TEXTURED_ALPHA, sx, sy, texture.shape);
    } else {
        shape->DrawClipped(clipUL, clipLR, sx, sy);
    }
    // Reset because DrawSimple and DrawAt set no blend mode and would otherwise draw with this
    // one.
    shape->blendMode = 0;
    return 1;
}

i32 K2ObjChild::DrawSimple() {
    if (!shape) return 0;
    Set_Bones();
    shape->SetOrientation(heading, pitch, roll);
    shape->SetFrame(frame);
    shape->SetScale(scaleX);
    if (IsRiding() == 1) {
        i16 ride[3] = {0, 0, 0};
        Ride_Point(ride);
        shape->SetDrawZ(ride[2]);
        return shape->DrawAt(ride[0], ride[1]);
    }
    shape->SetDrawZ(z);
    return shape->DrawAt(x, y);
}

// Draws at a given point instead of the object's own position, which stays unchanged. The heading
// goes through View_Heading for every kind here, not just for units as in Draw.
i32 K2ObjChild::DrawAt(u32 clipUL, u32 clipLR, u32 view, const i16* point) {
    if (!shape) return 0;
    shape->SetLit(renderOption1);
    shape->SetLightIndex(renderOption4);
    shape->SetDrawZ(point[2]);
    Set_Bones();
    shape->SetOrientation(View_Heading(heading), pitch, roll);
    shape->SetScale(scaleX);
    shape->SetFrame(frame);
    Attach_Key();
    // Remembers which groups this call hid, so that exactly those are shown again after the draw
    // and the shape does not stay without them.
    bool hidden[2] = {false, false};
    if (ID() == PART_GROUP_KIND) {
        for (i32 part = 0; part < 2; ++part) {
            hidden[part] = IsPartVisible(part) == 0;
            if (hidden[part]) shape->HidePartGroup(part);
        }
    }
    shape->DrawClippedAlpha(clipUL, clipLR, DRAW_AT_ALPHA, point[0] + Packed_X(view),
                            point[1] + Packed_Y(view));
    for (i32 part = 0; part < 2; ++part)
        if (hidden[part]) shape->ShowPartGroup(part);
    return 1;
}

i32 K2ObjChild::ShapeTest(i32 a, i32* b, i32* c, i32* d) {
    if (!shape) return 0;
    Pose(true, false);
    return shape->GetFrameNodePoint(a, b, c, d);
}

i32 K2ObjChild::FindShapePoint(i32 a, i32* ox, i32* oy, i32* oz) {
    if (!shape) return 0;
    Pose(true, false);
    return Find_Frame_Point(a, ox, oy, oz);
}

// Walks the frames for the first one where point a is not at the origin.
i32 K2ObjChild::Find_Frame_Point(i32 a, i32* ox, i32* oy, i32* oz) {
    // Returned as it is when the shape has no frames.
    i32 answer = a;
    for (i32 f = 0; f < shape->GetFrameCount(); ++f) {
        shape->SetFrame(f);
        i32 px = 0;
        i32 py = 0;
        i32 pz = 0;
        answer = shape->GetFramePoint(a, &px, &py, &pz);
        if (px || py || pz) {
            *ox = px;
            *oy = py;
            *oz = pz;
            // The outputs are written only on a match, so the caller's values survive when every
            // frame gives the origin. The shape stays on the last frame tried, while the object's
            // own frame field is untouched.
            break;
        }
    }
    return answer;
}

i32 K2ObjChild::BlurShape(void* a, i32 b, i32* c) {
    if (!shape) return 0;
    Pose(true, true);
    return shape->GetBlurPoints(a, b, c);
}

i32 K2ObjChild::ShapeQueryA() {
    if (!shape) return 0;
    Pose(false, false);
    return shape->GetBlurPointCount();
}

i32 K2ObjChild::ShapeQueryB(i32* a, i32* b) {
    if (!shape) return 0;
    Pose(true, true);
    return shape->GetBlurSpan(a, b);
}

i32 K2ObjChild::ShapeQueryC(i32* a, i32* b) {
    return shape ? shape->GetHeldOffset(a, b) : 0;
}
