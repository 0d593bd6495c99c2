// The minimap's mouse: a left press orders or scrolls and holds the mouse in
// the box, a drag scrolls through a one-shot task, a release lets go; a
// right press orders at the map point. The view frame follows the view.
#include "control/command/user_cmd.h"
#include "control/minimap/minimap.h"
#include "control/orders/map_clicks.h"
#include "control/repaint/refresh_regions.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "engine/input/mouse_api.h"
#include "world/map/map.h"

namespace {

// The lower bound is tested last and wins if the bounds cross.
i32 Clamp(i32 v, i32 lo, i32 hi) {
    if (v > hi) v = hi;
    return v < lo ? lo : v;
}

// A point of the box as a point of the image.
void Into_Image(i32* x, i32* y) {
    *x = Clamp(*x, MiniMap_OriginX, MiniMap_EndX);
    *y = Clamp(*y, MiniMap_OriginY, MiniMap_EndY);
}

void Refresh_Frame(const MiniMap& m) {
    AddRefreshRect(Pack_XY(m.frameLeft, m.frameTop), Pack_XY(m.frameRight, m.frameBottom));
}

}  // namespace

void MiniMap::UpdateViewFrame() {
    if (!CurrentMap) return;
    const i32 k = halfScale ? 1 : 2;
    // The frame is refreshed at its old place here and at its new place at the end; without this
    // first request the old outline could stay on the screen.
    Refresh_Frame(*this);
    const u32 cell = static_cast<u32>(CurrentMap->viewTopLeftCell);
    frameWidth = Packed_X(CurrentMap->viewSizeCells) * k;
    frameHeight = Packed_Y(CurrentMap->viewSizeCells) * k;
    // At full scale a cell is two pixels each way here: a view starting at cell 10 and 12 cells
    // wide gives a frame from origin + 20 to origin + 43.
    frameLeft = static_cast<i16>(MiniMap_OriginX + Packed_X(cell) * k);
    frameTop = static_cast<i16>(MiniMap_OriginY + Packed_Y(cell) * k);
    frameRight = static_cast<i16>(frameLeft + frameWidth - 1);
    frameBottom = static_cast<i16>(frameTop + frameHeight - 1);
    Refresh_Frame(*this);
}

// Relies on the frame size from UpdateViewFrame. At full scale, with an image 128 wide and a frame
// 24 wide, image point 100 gives 100 - 12 = 88, within the limit of 104, so the view starts at
// cell 44. Point 5 gives -7, which becomes 0.
void MiniMap::ScrollTo(i32 sx, i32 sy) {
    if (!CurrentMap) return;
    i32 left = sx - MiniMap_OriginX - frameWidth / 2;
    i32 top = sy - MiniMap_OriginY - frameHeight / 2;
    // A frame larger than the image makes the limit 0, which pins the view to the map's start.
    left = Clamp(left, 0, width - frameWidth > 0 ? width - frameWidth : 0);
    top = Clamp(top, 0, height - frameHeight > 0 ? height - frameHeight : 0);
    if (!halfScale) {
        left /= 2;
        top /= 2;
    }
    const u32 cell = Pack_XY(left, top);
    // Small drags often stay within the same cell; the view is then left alone.
    if (cell == static_cast<u32>(CurrentMap->viewTopLeftCell)) return;
    const u32 size = CurrentMap->viewSizeCells;
    CurrentMap->SetViewCell(cell, Pack_XY(left + Packed_X(size) - 1, top + Packed_Y(size) - 1));
}

void MiniMap::RunPendingScroll() {
    if (!scrollPending) return;
    // Cleared before scrolling, so the mark does not stay set when there is no map, and the next
    // drag can queue a new task.
    scrollPending = 0;
    ScrollTo(Packed_X(pendingPoint), Packed_Y(pendingPoint));
}

void MiniMap::ProcessInput(const UserCmd* cmd) {
    i32 x = cmd->mouseX;
    i32 y = cmd->mouseY;
    switch (cmd->code) {
        case UC_LEFT_DOWN: {
            Into_Image(&x, &y);
            // A targeted order uses up the press: the view does not scroll and the mouse is not
            // captured.
            if (IssueTargetedOrderAt(ToMapPoint(x, y))) return;
            ScrollTo(x, y);
            captured = 1;
            Mouse_Set_Range(MiniMap_BoxLeft, MiniMap_BoxTop, MiniMap_BoxRight, MiniMap_BoxBottom);
            return;
        }
        case UC_MOUSE_MOVE:
            // A move counts just after a press that captured the mouse, and while bit 0 of the
            // buttons is still set.
            if (!captured || !(cmd->buttons & 1)) return;
            // The latest point wins; one task runs it.
            pendingPoint = Pack_XY(x, y);
            if (!scrollPending) {
                scrollPending = 1;
                AddTask(MiniMap_ScrollJob, nullptr, nullptr, 0);
            }
            return;
        case UC_LEFT_UP:
            MiniMap_ReleaseMouse();
            return;
        case UC_RIGHT_DOWN: {
            // A click in the margin around a small image acts on the nearest image pixel.
            Into_Image(&x, &y);
            const u32 point = ToMapPoint(x, y);
            if (!IssueTargetedOrderAt(point)) MoveSelectionTo(point);
            return;
        }
        default:
            return;
    }
}

i32 MiniMap_ScrollJob(Task*) {
    // The minimap may have been deleted between the queuing of the task and this run.
    if (gMiniMap) gMiniMap->RunPendingScroll();
    return 0;
}
