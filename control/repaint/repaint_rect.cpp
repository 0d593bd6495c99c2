/*
 * Repaints the small area under the cursor at once, outside the frame's rhythm. RepaintRect()
 * points both list pointers at a private list, lets the cursor layer add its rectangle, draws the
 * layers in that box and copies it to the screen, then puts pointers and count back.
 */
#include "control/repaint/refresh_regions.h"
#include "control/repaint/repaint.h"
#include "control/repaint/repaint_steps.h"
#include "core/shell/game_state.h"
#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"

namespace {

// The cursor's own list, so that the repaint under it leaves the lists of
// the frame being built alone.
RefreshList cursorList;
// Guards cursorList: a layer that calls RepaintRect() again would otherwise empty it in the middle
// of drawing.
i32 reentry = 0;

void Draw_Box(u32 min, u32 max) {
    const RepaintLayers& l = Repaint_Layers;
    const i32 x0 = Point_X(min), y0 = Point_Y(min), x1 = Point_X(max), y1 = Point_Y(max);
    Driver_Table.Drv_Set_Viewport(x0, y0, x1, y1);
    Draw_Scene_Layers(min, max);
    Driver_Table.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
    Call_Layer(l.MiniMap_Draw, Point_X(min), Point_Y(min), Point_X(max), Point_Y(max));
    Call_Layer(l.Balloon_Draw, min, max);
    Draw_Drag_Frame();
    Call_Layer(l.Redraw_Panel, min, max);
    Driver_Table.Drv_End_Scene();
    Driver_Table.Drv_Copy_Rect(0, 1, static_cast<i16>(x0), static_cast<i16>(y0),
                               static_cast<i16>(x1), static_cast<i16>(y1));
}

}  // namespace

void RepaintRect() {
    if (reentry) return;
    RefreshList* const savedAdd = AddList;
    RefreshList* const savedRepaint = RepaintList;
    const i32 savedCount = TicksSinceDraw;
    ++reentry;
    cursorList.Empty();
    AddList = RepaintList = &cursorList;
    Call_Layer(Repaint_Layers.Dirty_Mouse_Rect);
    // The list stays empty when the cursor adds nothing or lies off the screen.
    if (cursorList.count) Draw_Box(cursorList.boxMin, cursorList.boxMax);
    AddList = savedAdd;
    RepaintList = savedRepaint;
    // Adding the cursor's rectangle raised the count; the old value keeps this repaint from asking
    // for a frame.
    TicksSinceDraw = savedCount;
    --reentry;
}
