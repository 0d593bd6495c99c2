/*
 * Fills the hooks through which the UI reaches the refresh lists, the command ring and the cursor
 * layers, and gives the repaint layers the panel's drawing functions in return. New rectangles
 * gather in AddList while RepaintList holds those being drawn; a swap exchanges the two. The
 * cursor can replace both for a while with a private list.
 */
#include "control/menu/ui_install.h"

#include "control/command/command_queue.h"
#include "control/repaint/refresh_regions.h"
#include "control/repaint/repaint_layers.h"
#include "control/repaint/repaint_steps.h"
#include "core/shell/game_state.h"
#include "ui/controls/control_desc.h"
#include "ui/panel/menu_screen.h"
#include "ui/panel/panel_manager.h"
#include "ui/ui_hooks.h"

namespace {

// The cursor's repaint works on a list of its own.
RefreshList uiCursorList;
// Room for one level only: a second push before the pop would overwrite these with the private
// list, and the real lists would be lost.
RefreshList* savedAdd = nullptr;
RefreshList* savedRepaint = nullptr;
i32 savedCount = 0;

// Copies the record, so the event outlives the next Pop. The buttons and cursorShown fields are
// not passed on.
i32 Pop_Input(InputEvent* out) {
    const UserCmd* cmd = gCommandQueue.Pop();
    if (cmd == nullptr) return 0;
    out->kind = cmd->code;
    out->x = cmd->mouseX;
    out->y = cmd->mouseY;
    out->key = cmd->keyCode;
    out->modifiers = cmd->modifiers;
    out->param = cmd->param;
    return 1;
}

}  // namespace

void Install_Ui_Hooks() {
    Install_Edit_Hooks();
    UiHooks& h = Ui_Hooks;
    h.addRefreshRect = AddRefreshRect;
    h.refreshRectCount = GetRefreshRectCount;
    h.refreshRect = [](i32 i, u32* a, u32* b) {
        const RefreshRect* r = GetRefreshRect(i);
        *a = r->topLeft;
        *b = r->bottomRight;
    };
    h.repaintBox = [](u32* min, u32* max) {
        *min = RepaintList->boxMin;
        *max = RepaintList->boxMax;
    };
    h.pendingCount = [] { return AddList->count; };
    h.mergeRefreshLists = [] {
        // Both names point to one list while the private list is in use, and there is nothing to
        // merge then.
        if (RepaintList != AddList) MergeRefreshLists(RepaintList, AddList);
    };
    h.swapRefreshLists = [] {
        // Swapping now would put the shared lists back in the middle of a cursor repaint.
        if (RepaintList == AddList) return;
        // The XOR flips between the two pages: from page 0, AddList becomes list 1 and RepaintList
        // list 0.
        RefreshPage ^= 1;
        AddList = &RefreshLists[RefreshPage];
        RepaintList = &RefreshLists[RefreshPage ^ 1];
    };
    h.emptyPendingList = [] {
        AddList->Empty();
        TicksSinceDraw = 0;
    };
    h.pushPrivateList = [] {
        uiCursorList.Empty();
        savedAdd = AddList;
        savedRepaint = RepaintList;
        // Saved as well because emptying the pending list sets this counter to zero.
        savedCount = TicksSinceDraw;
        AddList = RepaintList = &uiCursorList;
    };
    h.popPrivateList = [] {
        AddList = savedAdd;
        RepaintList = savedRepaint;
        TicksSinceDraw = savedCount;
    };
    h.popInput = Pop_Input;
    h.executor = [] { return gCommandQueue.Executor(); };
    h.setExecutor = [](InputExecutor fn) { gCommandQueue.SetExecutor(fn); };
    h.disableRing = [] { gCommandQueue.Close(); };
    h.enableRing = [] { gCommandQueue.Open(); };
    // This also closes the ring, so enableRing has to follow before input arrives again.
    h.resetRing = [] { gCommandQueue.Reset(1); };
    h.clearPendingMoves = [] { PendingMoveCount.store(0); };
    h.mousePosition = [](i32* x, i32* y) {
        *x = LastPointerX;
        *y = LastPointerY;
    };
    h.setCursorPosition = [](i32 x, i32 y) {
        // Changes only the stored position; the next pointer move the battle executor handles
        // overwrites it.
        LastPointerX = static_cast<i16>(x);
        LastPointerY = static_cast<i16>(y);
    };
    h.showGameMouse = [] { Call_Layer(Repaint_Layers.ShowGameMouse); };
    h.hideGameMouse = [] { Call_Layer(Repaint_Layers.HideGameMouse); };
    h.dirtyMouseRect = [] { Call_Layer(Repaint_Layers.Dirty_Mouse_Rect); };
    h.gameMousePreFlip = [] { Call_Layer(Repaint_Layers.GameMouse_PreFlip); };
    h.gameMousePostFlip = [] { Call_Layer(Repaint_Layers.GameMouse_PostFlip); };
    h.dragSelectRefresh = [] { Call_Layer(Repaint_Layers.DragSelect_Refresh); };
    h.balloonDraw = [](u32 min, u32 max) {
        if (Repaint_Layers.Balloon_Draw) Repaint_Layers.Balloon_Draw(min, max);
    };
    Repaint_Layers.Redraw_Panel = Redraw_Panel;
    Repaint_Layers.Restore_Panel_Background = Restore_Panel_Background;
    Install_Panel_Manager();
}
