/*
 * Connects the cursor, key binding and drag selection functions to the hook tables through which
 * the shell, the repaint code, the map view, the command executor and the save code reach them.
 * Install_Game_Mouse fills the tables and registers the cursor job; it creates no cursor and
 * starts no task. That work happens later, when the installed hooks are called. Small lambdas
 * adapt the signatures where a hook passes an argument or expects a result that the target lacks.
 */
#include "control/mouse/mouse_install.h"

#include "control/command/user_cmd_hooks.h"
#include "control/mouse/drag_select.h"
#include "control/mouse/game_mouse.h"
#include "control/mouse/key_bindings.h"
#include "control/repaint/repaint_layers.h"
#include "core/save/save_hooks.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/startup.h"
#include "world/map/map_view_hooks.h"

namespace {

// Every shell hook takes an i32 that is ignored here and returns an i32. Targets with a result of
// their own pass it on, and the others report 1.
void Install_Shell() {
    ShellHooks& h = Shell_Hooks;
    h.RegisterKeyBindings = [](i32) { return RegisterKeyBindings(); };
    // Game_Window is read when the hook runs, not when it is installed, so installation may come
    // before the window exists.
    h.InitGameMouse = [](i32) { return InitGameMouse(Game_Window, nullptr); };
    h.CloseGameMouse = [](i32) {
        CloseGameMouse();
        return 1;
    };
    h.AllocMouseBuffer = [](i32) {
        AllocMouseBuffer();
        return 1;
    };
    h.FreeMouseBuffer = [](i32) {
        FreeMouseBuffer();
        return 1;
    };
    // Passes on the 0 that StartGameMouseTask gives when a task is already running or could not be
    // added.
    h.StartGameMouseTask = [](i32) { return StartGameMouseTask(); };
    // Reports 1 even when no task was running, although StopGameMouseTask itself returns 0 then.
    h.StopGameMouseTask = [](i32) {
        StopGameMouseTask();
        return 1;
    };
    h.DragSelect_Reset = [](i32) {
        DragSelect_Reset();
        return 1;
    };
    h.DragSelect_Abort = [](i32) {
        DragSelect_Abort();
        return 1;
    };
    h.DragSelect_Clear = [](i32) {
        DragSelect_Clear();
        return 1;
    };
}

void Install_Repaint() {
    RepaintLayers& l = Repaint_Layers;
    l.GetCursorRect = GetCursorRect;
    l.ShowGameMouse = [] { ShowGameMouse(); };
    l.HideGameMouse = [] { HideGameMouse(); };
    l.Dirty_Mouse_Rect = Dirty_Mouse_Rect;
    l.GameMouse_PreFlip = GameMouse_PreFlip;
    l.GameMouse_PostFlip = GameMouse_PostFlip;
    l.DragSelect_Refresh = DragSelect_Refresh;
    // Reads the flag on each call, so the repaint code sees the current state of the drag.
    l.DragSelect_InProgress = [] { return Drag_Select.active; };
    l.DragSelect_Redraw = DragSelect_Redraw;
}

// The ring's drag hooks receive the user command but ignore it.
void Install_View_And_Ring() {
    Map_View_Hooks.SetMouseShape = [](i32 slot) { Game_Mouse.SetMouseShape(slot); };
    Map_View_Hooks.HideGameMouse = [] { HideGameMouse(); };
    Map_View_Hooks.ShowGameMouse = [] { ShowGameMouse(); };
    UserCmdHooks& u = User_Cmd_Hooks;
    u.hideGameCursor = [] { HideGameMouse(); };
    u.showGameCursor = [] { ShowGameMouse(); };
    u.clearDragSelection = [] { DragSelect_Clear(); };
    u.dragDisarm = DragSelect_Disarm;
    u.dragActive = [] { return Drag_Select.active; };
    u.dragExtend = [](const UserCmd*) { DragSelect_Drag(); };
    // A drag begins only after DragSelect_CheckStart agrees; otherwise this hook does nothing
    // more.
    u.dragTryStart = [](const UserCmd*) {
        if (DragSelect_CheckStart()) DragSelect_Begin();
    };
    u.dragEnd = [](const UserCmd*) { DragSelect_End(); };
}

}  // namespace

void Install_Game_Mouse() {
    Install_Shell();
    Install_Repaint();
    Install_View_And_Ring();
    Save_Game_Hooks.SLGameGmMouseVar = SLGameGmMouseVar;
    Save_Game_Hooks.SLDragSelectVar = SLDragSelectVar;
    // This must be the same function that StartGameMouseTask gives to AddTask.
    Register_Job(JOB_GAME_MOUSE, GameMouseJob);
    // A loaded game's cursor task is found again through its saved index.
    Register_Global_Task(GLOBAL_TASK_CURSOR, &Game_Mouse.task, GameMouseJob);
}
