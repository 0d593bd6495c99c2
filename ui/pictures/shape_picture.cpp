/*
 * Draws pictures from a Shape, whole or clipped, normal or disabled. Init gets the shape by name
 * or from the descriptor and takes the frame count and size from it. The draw methods select the
 * frame on the shape before drawing, so that selection is state kept in the shape. A param of 0 to
 * 3 switches to alpha drawing, and also changes how the disabled look is made.
 */
#include "core/shape/shape.h"
#include "effects/shapes/hinfo.h"
#include "effects/shapes/load_shape.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "ui/pictures/picture.h"

namespace {

bool Alpha_Param(i32 param) {
    return param >= 0 && param <= 3;
}

void Set_Viewport(i32 x0, i32 y0, i32 x1, i32 y1) {
    if (Is_3D_Driver() && Driver_Table.Drv_Set_Viewport)
        Driver_Table.Drv_Set_Viewport(x0, y0, x1, y1);
}

}  // namespace

ShapePicture::~ShapePicture() {
    if (owned) delete shape;
}

i32 ShapePicture::Init(i32 tag, const ControlDesc* desc) {
    Picture::Init(tag, desc);
    type = desc->picType == PT_SHAPE_B ? PT_SHAPE_B : PT_SHAPE;
    param = desc->param;
    if (desc->fNameToLoad) {
        // Interface shapes keep all their tiles.
        const u8 tiling = Frame_Texture_Mode;
        // The mode is a global, so it is cleared for this one load and put back right after it;
        // other shapes would otherwise load with the wrong setting.
        Frame_Texture_Mode = 0;
        shape = LoadShape(desc->fNameToLoad, UI_Shape_Request);
        Frame_Texture_Mode = tiling;
        owned = 1;
    } else {
        // The descriptor holds the address of a shape pointer, not the shape itself. Such a shape
        // is borrowed: owned stays 0 and the destructor leaves it alone.
        shape = desc->loaded ? *static_cast<Shape* const*>(desc->loaded) : nullptr;
        if (shape == nullptr) return 0;
    }
    frameCount = shape->GetFrameCount();
    Size_By_Split_Mode(this, shape->GetWidth(), shape->GetHeight());
    return 1;
}

i32 ShapePicture::Draw(i32 frame) {
    if (shape == nullptr || !FrameOk(frame)) return 0;
    shape->SetFrame(frame);
    if (Alpha_Param(param))
        shape->DrawAtAlpha(param * 64, x, y);
    else
        shape->DrawAt(x, y);
    if (numberLabel[0]) DrawNumberLabel();
    return 1;
}

i32 ShapePicture::DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) {
    if (shape == nullptr) return 0;
    i32 cx0, cy0, cx1, cy1;
    if (!Clip(x0, y0, x1, y1, &cx0, &cy0, &cx1, &cy1)) return 0;
    if (!FrameOk(frame)) return 0;
    shape->SetFrame(frame);
    SplitPart parts[4];
    const i32 n =
        Split_Parts(this, shape->GetWidth(), shape->GetHeight(), cx0, cy0, cx1, cy1, parts);
    for (i32 i = 0; i < n; ++i) {
        const SplitPart& p = parts[i];
        // With several parts the viewport of a 3D driver is narrowed to each part in turn, and set
        // to the caller's rectangle after the loop.
        if (n > 1) Set_Viewport(p.x0, p.y0, p.x1, p.y1);
        shape->DrawClipped(Pack_Point(p.x0, p.y0), Pack_Point(p.x1, p.y1), p.x, p.y);
    }
    if (n > 1) Set_Viewport(x0, y0, x1, y1);
    if (numberLabel[0]) DrawNumberLabel();
    return 1;
}

i32 ShapePicture::DrawDisabled(i32 frame) {
    if (shape == nullptr || !FrameOk(frame)) return 0;
    shape->SetFrame(frame);
    if (Alpha_Param(param)) {
        Draw(frame);
        // The grey veil must come after the normal drawing, since it is blended over it.
        UI_Fill_Half(x, y, x + width - 1, y + height - 1, UI_Color(80, 80, 80));
    } else {
        shape->DrawGreyAt(x, y);
    }
    return 1;
}

i32 ShapePicture::DrawDisabledClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) {
    if (shape == nullptr || !FrameOk(frame)) return 0;
    shape->SetFrame(frame);
    if (Alpha_Param(param)) {
        i32 cx0, cy0, cx1, cy1;
        // The veil covers only the visible part of the picture, so it cannot spill over its
        // neighbours.
        if (Clip(x0, y0, x1, y1, &cx0, &cy0, &cx1, &cy1)) {
            DrawClipped(frame, x0, y0, x1, y1);
            UI_Fill_Half(cx0, cy0, cx1, cy1, UI_Color(80, 80, 80));
        }
    } else {
        shape->DrawGreyClipped(Pack_Point(x0, y0), Pack_Point(x1, y1), x, y);
    }
    return 1;
}
