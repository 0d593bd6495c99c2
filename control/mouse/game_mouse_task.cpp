// The cursor task: re-chooses the cursor from the game state and animates a
// cursor of several frames.
#include "control/command/user_cmd_hooks.h"
#include "control/mouse/game_mouse.h"
#include "control/orders/map_clicks.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shape/shape.h"
#include "core/shell/startup.h"
#include "engine/display/display_state.h"
#include "engine/input/mouse_api.h"
#include "engine/input/mouse_status.h"

namespace {

constexpr u32 GAME_MOUSE_FIRST_DELAY = 2;
constexpr u32 GAME_MOUSE_PERIOD = 4;

bool On_Screen_Edge(i32 x, i32 y) {
    return x == 0 || y == 0 || x >= Screen_Width - 1 || y >= Screen_Height - 1;
}

bool Over_Panel(i32 x, i32 y) {
    return User_Cmd_Hooks.panelContainsPoint && User_Cmd_Hooks.panelContainsPoint(x, y);
}

}  // namespace

void GameMouse_Animate() {
    const GameMouse& m = Game_Mouse;
    if (!m.setUp) return;
    const Shape* shape = m.slots[m.current].shape;
    if (!shape || shape->GetFrameCount() <= 1) return;
    // A sprite cursor over the battle view is drawn with every frame anyway.
    const bool redraw = !(Game_3D_Active && Battle_View_Active());
    if (redraw) HideGameMouse();
    Mouse_Animate();
    if (redraw) ShowGameMouse();
}

i32 GameMouseJob(Task* task) {
    const i32 x = MouseStatus.x;
    const i32 y = MouseStatus.y;
    // Over the battle panel the panel chooses the cursor itself.
    if (Battle_View_Active() && !On_Screen_Edge(x, y) && !Over_Panel(x, y)) RefreshCommandCursor();
    GameMouse_Animate();
    task->due += GAME_MOUSE_PERIOD;
    return 1;
}

i32 StartGameMouseTask() {
    if (Game_Mouse.task) return 0;
    Game_Mouse.task = AddTask(GameMouseJob, nullptr, nullptr, GAME_MOUSE_FIRST_DELAY);
    return Game_Mouse.task ? 1 : 0;
}

i32 StopGameMouseTask() {
    if (!Game_Mouse.task) return 0;
    RemoveTask(Game_Mouse.task);
    Game_Mouse.task = nullptr;
    return 1;
}
