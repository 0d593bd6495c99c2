// Drawing the minimap inside a clip box, and its blinking indicators: where
// the local team's units are created, lost or hit.
#include "control/minimap/minimap.h"
#include "control/repaint/refresh_regions.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "core/shape/shape.h"
#include "core/shell/shell_globals.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/display/primitives.h"
#include "ui/pictures/picture.h"
#include "world/events/map_events.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 EVENT_CREATED = 2;
constexpr i32 EVENT_DESTROYED = 3;
constexpr i32 EVENT_OTHER = 4;
constexpr i32 EVENT_LEFT = 18;
// An indicator of length 1 lives 30 ticks, one of length 2 lives 60.
constexpr i32 INDICATOR_TICKS_PER_LENGTH = 30;
constexpr i32 INDICATOR_FRAME_TICKS = 3;

// Red sits in the low byte: (50, 180, 80) packs to 0x50B432.
u32 Bgr(i32 r, i32 g, i32 b) {
    return static_cast<u32>(r) | static_cast<u32>(g) << 8 | static_cast<u32>(b) << 16;
}

// Gives 0 while the driver has no colour function.
u32 Colour(i32 r, i32 g, i32 b) {
    return Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(r, g, b) : 0;
}

u32 Box_UL() {
    return Pack_XY(MiniMap_BoxLeft, MiniMap_BoxTop);
}
u32 Box_LR() {
    return Pack_XY(MiniMap_BoxRight, MiniMap_BoxBottom);
}

// Both rectangles have inclusive corners, so touching edges count as meeting.
bool Meets(i16 x0, i16 y0, i16 x1, i16 y1, i32 l, i32 t, i32 r, i32 b) {
    return x0 <= r && x1 >= l && y0 <= b && y1 >= t;
}

// The request is cut to the minimap's box; an indicator wholly outside it asks for nothing.
void Refresh(const MiniMapIndicator& d) {
    u32 ul = 0, lr = 0;
    if (Rect_Intersect(d.boxUL, d.boxLR, Box_UL(), Box_LR(), &ul, &lr)) AddRefreshRect(ul, lr);
}

void Draw_Indicator(const MiniMapIndicator& d) {
    Shape* s = d.shape;
    if (!s || s->GetFrameCount() <= 0) return;
    const i32 left = d.endTick - static_cast<i32>(GameTick);
    // The frame comes from the ticks left, so the animation runs backwards, one frame every 3
    // ticks. With 4 frames, 30 ticks left shows frame 2 and 27 left shows frame 1. An overdue
    // indicator would give a negative remainder, which becomes frame 0.
    const i32 frame = (left / INDICATOR_FRAME_TICKS) % s->GetFrameCount();
    // Indicators share one shape, so frame and tint must be set again before each draw.
    s->SetFrame(frame < 0 ? 0 : frame);
    s->SetTint(d.colour);
    s->DrawClipped(Box_UL(), Box_LR(), Packed_X(d.position), Packed_Y(d.position));
}

}  // namespace

void MiniMap::ProcessGmEvent(const GmEvent* e) {
    u32 colour = 0;
    i32 length = 1;
    i32 index = e->unit;
    switch (e->kind) {
        case EVENT_CREATED:
            colour = Bgr(50, 180, 80);
            break;
        case EVENT_DESTROYED:
        case EVENT_LEFT:
            colour = Bgr(0, 0, 200);
            break;
        case EVENT_OTHER:
            colour = Bgr(90, 100, 0);
            length = 2;
            // The indicator moves to the other object when that one exists; otherwise it stays at
            // the event's unit.
            if (e->other >= 0 && e->other < _gMaxInstances && Index2Ptr(e->other)) index = e->other;
            break;
        default:
            return;
    }
    K2Object* unit = e->unit >= 0 && e->unit < _gMaxInstances ? Index2Ptr(e->unit) : nullptr;
    K2Object* at = index >= 0 && index < _gMaxInstances ? Index2Ptr(index) : nullptr;
    // The team test looks at the event's unit, even when the indicator is placed at the other
    // object.
    if (!unit || !at || unit->GetTeam() != Local_Team()) return;
    for (MiniMapIndicator& d : indicators) {
        // The first free slot is taken. With all five in use the loop runs out and the event
        // leaves no mark.
        if (d.endTick != 0) continue;
        i16 pos[3] = {0, 0, 0};
        at->GetPosition(pos);
        d.shape = MiniMap_IndicatorShapes[0];
        d.frame = 0;
        // A nonzero end tick is also what marks the slot as used. A unit created at tick 1000
        // blinks until tick 1030.
        d.endTick = static_cast<i32>(GameTick) + INDICATOR_TICKS_PER_LENGTH * length;
        d.position = ToMiniPoint(pos[0], pos[1]);
        d.colour = colour;
        // Without a shape the box is the single point; with one, the frame's box is shifted to the
        // position.
        d.boxUL = d.boxLR = d.position;
        if (d.shape) {
            const ShapeBox box = d.shape->GetFrameBox();
            d.boxUL = Pack_XY(Packed_X(d.position) + box.left, Packed_Y(d.position) + box.top);
            d.boxLR = Pack_XY(Packed_X(d.position) + box.right, Packed_Y(d.position) + box.bottom);
        }
        Refresh(d);
        return;
    }
}

void MiniMap::ProcessIndicators() {
    for (MiniMapIndicator& d : indicators) {
        if (d.endTick == 0) continue;
        // Must come before the slot is cleared, since clearing wipes the box. This last request
        // lets the screen be redrawn without the expired indicator.
        Refresh(d);
        if (d.endTick <= static_cast<i32>(GameTick)) d = MiniMapIndicator{};
    }
}

void MiniMap::Draw(i16 x0, i16 y0, i16 x1, i16 y1) {
    const i32 page = UI_Draw_Page;
    // The grey outline lies one pixel outside the image on every side, so the image does not cover
    // it.
    const i32 fl = MiniMap_OriginX - 1, ft = MiniMap_OriginY - 1;
    const i32 fr = MiniMap_OriginX + width, fb = MiniMap_OriginY + height;
    if (Meets(x0, y0, x1, y1, fl, ft, fr, fb) && Driver_Table.Drv_Fill_Rect)
        Draw_Rect_Outline(page, static_cast<i16>(fl), static_cast<i16>(ft), static_cast<i16>(fr),
                          static_cast<i16>(fb), Colour(128, 128, 128));
    u32 ul = 0, lr = 0;
    if (Rect_Intersect(Pack_XY(x0, y0), Pack_XY(x1, y1), Pack_XY(MiniMap_OriginX, MiniMap_OriginY),
                       Pack_XY(MiniMap_EndX, MiniMap_EndY), &ul, &lr) &&
        Driver_Table.Drv_Put_Image)
        Put_Image_Clipped(page, Packed_X(ul), Packed_Y(ul), Packed_X(lr), Packed_Y(lr),
                          MiniMap_OriginX, MiniMap_OriginY, image, static_cast<u16>(width),
                          static_cast<u16>(height));
    // The viewport is opened to the whole screen before the view frame and the indicators, which
    // go on top of the image in that order. The frame's outline is passed with its full
    // coordinates, not cut to the clip box here.
    if (Driver_Table.Drv_Set_Viewport)
        Driver_Table.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
    if (Meets(x0, y0, x1, y1, frameLeft, frameTop, frameRight, frameBottom) &&
        Driver_Table.Drv_Fill_Rect)
        Draw_Rect_Outline(page, frameLeft, frameTop, frameRight, frameBottom,
                          Colour(255, 255, 255));
    // Indicators are not tested against the clip box; their drawing is clipped to the minimap's
    // box instead.
    for (const MiniMapIndicator& d : indicators)
        if (d.endTick != 0) Draw_Indicator(d);
}

i32 MiniMap_IndicatorJob(Task* task) {
    if (!gMiniMap) return 0;
    // The first run paints the new battle's image and frame.
    if (task->word0 == 0) {
        // The task's own word remembers that the first painting is done, so later runs just handle
        // the indicators.
        task->word0 = 1;
        gMiniMap->UpdateViewFrame();
        gMiniMap->Update();
    }
    gMiniMap->ProcessIndicators();
    // Counts from the due tick rather than the current one, so a late run does not shift the
    // rhythm.
    task->due += MINIMAP_INDICATOR_TICKS;
    return 1;
}
