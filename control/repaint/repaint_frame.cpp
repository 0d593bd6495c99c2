/*
 * Draws one frame by one of two paths: with a 3D driver the layers go to a back page that is
 * flipped, otherwise to a work page whose changed box is copied to the screen. Both add the battle
 * view first and then draw the layers inside the bounding box of the list. RepaintFrame() picks
 * the path, then empties the add list and clears the request count, in that order.
 */
#include "control/repaint/refresh_regions.h"
#include "control/repaint/repaint.h"
#include "control/repaint/repaint_steps.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/startup.h"
#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"
#include "engine/input/mouse_api.h"

i32 CursorOnWorkPage = 0;

namespace {

enum class CursorPlace { Outside, Inside, Across };

// Inside means the intersection equals the whole cursor rectangle; a cursor partly covered by the
// box is Across.
CursorPlace Cursor_Place(u32 min, u32 max) {
    u32 cursorMin = 0, cursorMax = 0;
    Call_Layer(Repaint_Layers.GetCursorRect, &cursorMin, &cursorMax);
    u32 inMin = 0, inMax = 0;
    if (!Rect_Intersect(cursorMin, cursorMax, min, max, &inMin, &inMax))
        return CursorPlace::Outside;
    return inMin == cursorMin && inMax == cursorMax ? CursorPlace::Inside : CursorPlace::Across;
}

void Add_Battle_View() {
    AddRefreshRect(Pack_Point(0, 0), Pack_Point(ViewRight, ViewBottom));
}

// Page flipping: the back page needs the changes of this frame and of the
// one before, so the repaint list takes in the add list and the two swap
// roles after the flip.
void Repaint_Flipped() {
    const RepaintLayers& l = Repaint_Layers;
    Add_Battle_View();
    Call_Layer(l.DragSelect_Refresh);
    Call_Layer(l.MiniMap_ProcessIndicators);
    // The repaint list still holds the rectangles of the frame before, left there by the last
    // swap.
    MergeRefreshLists(RepaintList, AddList);
    const u32 min = RepaintList->boxMin, max = RepaintList->boxMax;
    Draw_Scene_Layers(min, max);
    Call_Layer(l.MiniMap_Draw, Point_X(min), Point_Y(min), Point_X(max), Point_Y(max));
    Driver_Table.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
    Call_Layer(l.Balloon_Draw, min, max);
    Draw_Drag_Frame();
    Call_Layer(l.Redraw_Panel, min, max);
    if (!battleRunning) Draw_Start_Notice(true);
    Call_Layer(l.GameMouse_PreFlip);
    // Closes the scene that Draw_Scene_Layers() opened; everything from the team status to the
    // start notice is drawn within it.
    Driver_Table.Drv_End_Scene();
    Driver_Table.Drv_Present();
    Call_Layer(l.GameMouse_PostFlip);
    // If list 0 collected this frame, list 1 collects the next, and list 0 keeps this frame's
    // changes to be merged then.
    RefreshPage ^= 1;
    AddList = &RefreshLists[RefreshPage];
    RepaintList = &RefreshLists[RefreshPage ^ 1];
}

// Work page: everything is drawn into page 1 and the box copied to page 0.
// True when the cursor went to the screen with the copy.
bool Repaint_Work_Page() {
    const RepaintLayers& l = Repaint_Layers;
    Add_Battle_View();
    // The box is copied here, so a rectangle added by a later layer does not widen this frame's
    // drawing.
    const u32 min = AddList->boxMin, max = AddList->boxMax;
    Call_Layer(l.Restore_Panel_Background);
    Draw_Map_View(min, max);
    DrawTeamStatusAndClock(static_cast<i32>(min), static_cast<i32>(max));
    Call_Layer(l.Panel_DrawMiniInfo, min, max);
    Call_Layer(l.DrawMessageLines, min, max);
    Call_Layer(l.MiniMap_Draw, Point_X(min), Point_Y(min), Point_X(max), Point_Y(max));
    Call_Layer(l.Redraw_Panel, min, max);
    Call_Layer(l.Balloon_Draw, min, max);
    // A cursor wholly inside is drawn into page 1 and travels with the copy. One across the edge
    // is hidden until the copy is done, since the copy would replace only part of it.
    const CursorPlace cursor = Cursor_Place(min, max);
    if (cursor == CursorPlace::Inside) {
        Mouse_Set_Page(1);
        CursorOnWorkPage = 1;
        Call_Layer(l.ShowGameMouse);
    } else if (cursor == CursorPlace::Across) {
        Call_Layer(l.HideGameMouse);
    }
    if (!battleRunning) Draw_Start_Notice(false);
    Driver_Table.Drv_Copy_Rect(0, 1, Point_X(min), Point_Y(min), Point_X(max), Point_Y(max));
    if (cursor == CursorPlace::Inside) {
        Mouse_Set_Page(0);
        CursorOnWorkPage = 0;
    } else if (cursor == CursorPlace::Across) {
        Call_Layer(l.ShowGameMouse);
    }
    Draw_Drag_Frame();
    return cursor == CursorPlace::Inside;
}

}  // namespace

void RepaintFrame() {
    if (!Check_Display_Restore()) return;
    RepaintInProgress = 1;
    bool cursorOnWorkPage = false;
    if (Game_3D_Active)
        Repaint_Flipped();
    else
        cursorOnWorkPage = Repaint_Work_Page();
    // After a flip AddList is already the other list, whose old changes have just been drawn, so
    // this does not lose the ones kept for the next frame.
    AddList->Empty();
    // The cursor's rectangle must come after Empty(), so that it waits in the list for the next
    // frame.
    if (Game_3D_Active || cursorOnWorkPage) Call_Layer(Repaint_Layers.Dirty_Mouse_Rect);
    // Cleared last, because adding the cursor's rectangle raises the count and would itself ask
    // for another frame.
    TicksSinceDraw = 0;
    RepaintInProgress = 0;
}
