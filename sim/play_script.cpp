#include "sim/play_script.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/shell/game_state.h"
#include "core/shell/shell_hooks.h"
#include "engine/input/mouse_status.h"
#include "platform/input_feed.h"
#include "platform/seam.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<KeyScriptStep> g_steps;
std::size_t g_next = 0;
i32 g_seenScreen = KEY_SCRIPT_NO_SCREEN - 1;
Clock::time_point g_since;
ShellHookFn g_runCommands = nullptr;

// The mouse takes relative motion and speeds up steps of more than three
// pixels (more than seven count twice): the pointer goes from where it is
// to the point, along x, then along y, in steps it moves exactly, each
// handled before the next so that none is lost. (Through the corner it
// would close an open drop-down list, which any move outside it closes.)
constexpr u32 HANDLED_WAIT_MS = 2000;

void Move_By(i32 dx, i32 dy) {
    Input_Feed_Mouse_Motion(0, 0, dx, dy);
    Platform_Input_Wait_Handled(HANDLED_WAIT_MS);
}

void Move_Along(i32 distance, bool horizontal) {
    const i32 sign = distance < 0 ? -1 : 1;
    i32 left = distance * sign;
    while (left > 0) {
        const i32 step = left >= 16 ? left / 2 : left >= 3 ? 3 : left;
        horizontal ? Move_By(sign * step, 0) : Move_By(0, sign * step);
        left -= step > 7 ? 2 * step : step;
    }
}

void Click_At(i32 x, i32 y) {
    Platform_Input_Wait_Handled(HANDLED_WAIT_MS);
    Move_Along(x - MouseStatus.x.load(), true);
    Move_Along(y - MouseStatus.y.load(), false);
    Input_Feed_Mouse_Button(0, true);
    Platform_Input_Wait_Handled(HANDLED_WAIT_MS);
    Input_Feed_Mouse_Button(0, false);
    Platform_Input_Wait_Handled(HANDLED_WAIT_MS);
}

// The control or drop-down entry a step clicks; null while it is not there.
const Control* Target(const KeyScriptStep& step) {
    if (step.action == SCRIPT_ENTRY) {
        // A closed list stays allocated, without its anchor.
        Control* open = PanelManager.openDropDown;
        Control* list = open && open->value ? open->FirstChild() : nullptr;
        return list ? list->FindChildById(static_cast<u16>(step.key + 1)) : nullptr;
    }
    Control* c = FindCtrl(Main_Board(), step.key);
    for (u16 n = 1; c && n <= step.x; ++n) c = n == 1 ? c->FirstChild() : c->next;
    return c;
}

void Script_Step() {
    if (g_next >= g_steps.size()) return;
    const i32 screen = Panel_Open() ? PanelManager.currentId : KEY_SCRIPT_NO_SCREEN;
    const Clock::time_point now = Clock::now();
    if (screen != g_seenScreen) {
        g_seenScreen = screen;
        g_since = now;
    }
    const KeyScriptStep& step = g_steps[g_next];
    if (screen != step.screen || now - g_since < std::chrono::milliseconds(step.waitMs)) return;
    {
        const SeamHold hold;
        switch (step.action) {
            case SCRIPT_KEY:
                Input_Feed_Key(step.key, true);
                Input_Feed_Key(step.key, false);
                break;
            case SCRIPT_CLICK:
                Click_At(step.x, step.y);
                break;
            default: {
                const Control* target = Target(step);
                if (!target) return;
                Click_At((target->Left() + target->Right()) / 2,
                         (target->Top() + target->Bottom()) / 2);
                break;
            }
        }
    }
    ++g_next;
    g_since = now;
}

i32 Run_Commands(i32 arg) {
    Script_Step();
    return Run_Hook(g_runCommands, arg);
}

}  // namespace

void Play_Script_Begin(std::vector<KeyScriptStep> steps) {
    g_steps = std::move(steps);
    g_next = 0;
    g_seenScreen = KEY_SCRIPT_NO_SCREEN - 1;
    if (Shell_Hooks.RunUserCommands != Run_Commands) {
        g_runCommands = Shell_Hooks.RunUserCommands;
        Shell_Hooks.RunUserCommands = Run_Commands;
    }
}

std::size_t Play_Script_Left() {
    return g_steps.size() - g_next;
}

bool Play_Script_Start(std::FILE* err) {
    const char* path = std::getenv("TORV_SCRIPT");
    if (!path || !*path) return true;
    std::vector<KeyScriptStep> steps;
    std::string error;
    if (!Load_Key_Script(path, &steps, &error)) {
        std::fprintf(err, "torv: %s\n", error.c_str());
        return false;
    }
    Play_Script_Begin(std::move(steps));
    return true;
}
