/*
 * Redraws the changed area of the open board and brings it to the display by one of two routes.
 * With a 3D driver the area is drawn inside a scene and presented, and the refresh lists are
 * swapped afterwards; otherwise backgrounds are restored, the panel is drawn on the draw page and
 * the changed box is copied. Repaint_Cursor_Area is a smaller pass for the cursor, run on a list
 * of its own. Hooks and driver entries that are not filled are skipped.
 */
#include "ui/panel/menu_screen.h"

#include <vector>

#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/ui_hooks.h"

MenuScreenHooks Menu_Screen_Hooks;

namespace {

i32 cursorRepaintDepth = 0;

// The box starts inverted, with min above max. If the hook leaves it so, the comparison before the
// copy in Update_Menu_Screen fails and nothing is copied.
void Repaint_Box(u32* min, u32* max) {
    *min = Pack_Point(0x7FFF, 0x7FFF);
    *max = 0;
    if (Ui_Hooks.repaintBox) Ui_Hooks.repaintBox(min, max);
}

void Empty_Pending() {
    if (Ui_Hooks.emptyPendingList) Ui_Hooks.emptyPendingList();
}

void Balloon_Draw(u32 min, u32 max) {
    if (Ui_Hooks.balloonDraw) Ui_Hooks.balloonDraw(min, max);
}

void Restore_Tree(Control* c) {
    if (c->type != CT_CONTAINER) {
        if (c->picture) c->picture->RestoreBackground();
        return;
    }
    std::vector<Control*> children;
    Control* child = c->FirstChild();
    for (i32 i = 0; i < c->ChildCount(); ++i, child = child->next) {
        if (child == nullptr) return;
        children.push_back(child);
    }
    // Children go last to first and the container's own picture comes after them, so overlapping
    // saved backgrounds unwind like a stack.
    for (auto it = children.rbegin(); it != children.rend(); ++it) Restore_Tree(*it);
    if (c->picture) c->picture->RestoreBackground();
}

}  // namespace

void Restore_Panel_Background() {
    if (Control* board = Main_Board()) Restore_Tree(board);
}

void Update_Menu_Screen() {
    // When the display cannot be restored, the return comes before Empty_Pending, so the pending
    // list is kept for a later call.
    if (Menu_Screen_Hooks.displayUsable && !Menu_Screen_Hooks.displayUsable() &&
        Menu_Screen_Hooks.restoreDisplay && !Menu_Screen_Hooks.restoreDisplay())
        return;
    u32 min, max;
    if (Is_3D_Driver()) {
        // The cursor's area has to be marked before the merge to be part of the box.
        if (Ui_Hooks.dirtyMouseRect) Ui_Hooks.dirtyMouseRect();
        if (Ui_Hooks.dragSelectRefresh) Ui_Hooks.dragSelectRefresh();
        if (Ui_Hooks.mergeRefreshLists) Ui_Hooks.mergeRefreshLists();
        Repaint_Box(&min, &max);
        if (Driver_Table.Drv_Clear_Z) Driver_Table.Drv_Clear_Z();
        if (Driver_Table.Drv_Set_Viewport)
            Driver_Table.Drv_Set_Viewport(Point_X(min), Point_Y(min), Point_X(max), Point_Y(max));
        if (Driver_Table.Drv_Begin_Scene) Driver_Table.Drv_Begin_Scene();
        Redraw_Panel(min, max);
        Balloon_Draw(min, max);
        if (Ui_Hooks.gameMousePreFlip) Ui_Hooks.gameMousePreFlip();
        if (Driver_Table.Drv_End_Scene) Driver_Table.Drv_End_Scene();
        if (Driver_Table.Drv_Present) Driver_Table.Drv_Present();
        if (Ui_Hooks.gameMousePostFlip) Ui_Hooks.gameMousePostFlip();
        if (Ui_Hooks.swapRefreshLists) Ui_Hooks.swapRefreshLists();
    } else {
        Repaint_Box(&min, &max);
        Restore_Panel_Background();
        Redraw_Panel(min, max);
        Balloon_Draw(min, max);
        // The cursor is off the screen only during the copy; it is shown again even when the box
        // was empty.
        if (Ui_Hooks.hideGameMouse) Ui_Hooks.hideGameMouse();
        if (Point_X(max) >= Point_X(min) && Point_Y(max) >= Point_Y(min) &&
            Driver_Table.Drv_Copy_Rect)
            Driver_Table.Drv_Copy_Rect(0, UI_Draw_Page, Point_X(min), Point_Y(min), Point_X(max),
                                       Point_Y(max));
        if (Ui_Hooks.showGameMouse) Ui_Hooks.showGameMouse();
    }
    Empty_Pending();
}

void Repaint_Cursor_Area() {
    // A nested call, for instance from a hook run below, returns at once instead of pushing a
    // second list.
    if (cursorRepaintDepth != 0) return;
    ++cursorRepaintDepth;
    // The cursor's own list, so that the lists of the frame being built
    // stay as they are.
    struct Saved {
        Saved() {
            if (Ui_Hooks.pushPrivateList) Ui_Hooks.pushPrivateList();
        }
        // Runs as the function ends, which keeps each push matched by a pop.
        ~Saved() {
            if (Ui_Hooks.popPrivateList) Ui_Hooks.popPrivateList();
        }
    } saved;
    if (Ui_Hooks.dirtyMouseRect) Ui_Hooks.dirtyMouseRect();
    if (UI_RefreshRectCount() > 0) {
        u32 min, max;
        Repaint_Box(&min, &max);
        if (Driver_Table.Drv_Set_Viewport)
            Driver_Table.Drv_Set_Viewport(Point_X(min), Point_Y(min), Point_X(max), Point_Y(max));
        if (Driver_Table.Drv_Clear_Z) Driver_Table.Drv_Clear_Z();
        if (Driver_Table.Drv_Begin_Scene) Driver_Table.Drv_Begin_Scene();
        Redraw_Panel(min, max);
        Balloon_Draw(min, max);
        if (Driver_Table.Drv_End_Scene) Driver_Table.Drv_End_Scene();
        // Only the box is copied; presenting here would show the frame still being built.
        if (Driver_Table.Drv_Copy_Rect)
            Driver_Table.Drv_Copy_Rect(0, UI_Draw_Page, Point_X(min), Point_Y(min), Point_X(max),
                                       Point_Y(max));
    }
    --cursorRepaintDepth;
}
