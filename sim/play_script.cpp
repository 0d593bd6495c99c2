#include "sim/play_script.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "core/shell/game_state.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/startup.h"
#include "engine/input/mouse_status.h"
#include "platform/input_feed.h"
#include "platform/message.h"
#include "platform/seam.h"
#include "sim/sim_net.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<KeyScriptStep> g_steps;
std::size_t g_next = 0;
u32 g_repeats = 0;  // of the step g_next
i32 g_seenScreen = KEY_SCRIPT_NO_SCREEN - 1;
Clock::time_point g_since;
ShellHookFn g_runCommands = nullptr;

std::vector<Cmd> g_orders;
std::size_t g_nextOrder = 0;
ShellHookFn g_orderTickDone = nullptr;

// While this file exists the steps wait (TORV_SCRIPT_HOLD): a test of
// several processes holds one until the others are where it needs them.
std::string g_holdFile;
bool (*g_ready)() = nullptr;

u32 g_desyncAt = 0;
bool g_desynced = false;
void (*g_processCommands)() = nullptr;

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
    Play_Script_Move_Pointer(x, y);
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

bool Script_Held() {
    std::error_code ignored;
    return !g_holdFile.empty() && std::filesystem::exists(g_holdFile, ignored);
}

void Script_Step() {
    if (g_next >= g_steps.size()) return;
    if (Script_Held()) {
        g_seenScreen = KEY_SCRIPT_NO_SCREEN - 1;
        return;
    }
    const i32 screen = Panel_Open() ? PanelManager.currentId : KEY_SCRIPT_NO_SCREEN;
    const Clock::time_point now = Clock::now();
    if (screen != g_seenScreen) {
        g_seenScreen = screen;
        g_since = now;
    }
    if (g_ready && !g_ready()) return;
    const KeyScriptStep& step = g_steps[g_next];
    const bool repeating = (step.action & SCRIPT_REPEAT) != 0;
    // A repeating step whose screen never came (the drop already voted
    // elsewhere) is passed over once the next step's screen is open.
    const bool nextOpen = g_next + 1 < g_steps.size() && screen != step.screen &&
                          screen == g_steps[g_next + 1].screen;
    if (repeating && (g_repeats || nextOpen) && screen != step.screen) {
        ++g_next;
        g_repeats = 0;
        return;
    }
    const u16 wait = g_repeats ? KEY_SCRIPT_REPEAT_MS : step.waitMs;
    if (screen != step.screen || now - g_since < std::chrono::milliseconds(wait)) return;
    {
        const SeamHold hold;
        switch (step.action & ~SCRIPT_REPEAT) {
            case SCRIPT_KEY:
                Input_Feed_Key(step.key, true);
                Input_Feed_Key(step.key, false);
                break;
            case SCRIPT_CLICK:
                Click_At(step.x, step.y);
                break;
            case SCRIPT_CLOSE:
                PostMessageA(Game_Window, WM_CLOSE, 0, 0);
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
    if (repeating)
        ++g_repeats;
    else
        ++g_next;
    g_since = now;
}

// The orders of the tick just run, to execute at the lockstep's frame.
i32 Order_Tick_Done(i32 arg) {
    const i32 r = Run_Hook(g_orderTickDone, arg);
    Issue_Net_Orders(g_orders, &g_nextOrder, GameTick);
    return r;
}

// After the machines ran the lists due and before the tick's pass.
void Process_Commands() {
    if (g_processCommands) g_processCommands();
    if (g_desynced || GameTick != g_desyncAt || GameTick == SchedulerLastTick || !battleRunning)
        return;
    g_desynced = true;
    Desync_Now("torv", stderr);
}

i32 Run_Commands(i32 arg) {
    Script_Step();
    return Run_Hook(g_runCommands, arg);
}

}  // namespace

void Play_Script_Begin(std::vector<KeyScriptStep> steps) {
    g_steps.clear();
    g_orders.clear();
    g_desyncAt = 0;
    for (const KeyScriptStep& s : steps) {
        if (s.action == SCRIPT_ORDER)
            g_orders.push_back(s.order);
        else if (s.action == SCRIPT_DESYNC)
            g_desyncAt = s.tick;
        else
            g_steps.push_back(s);
    }
    g_next = 0;
    g_repeats = 0;
    g_nextOrder = 0;
    g_desynced = false;
    g_seenScreen = KEY_SCRIPT_NO_SCREEN - 1;
    if (Shell_Hooks.RunUserCommands != Run_Commands) {
        g_runCommands = Shell_Hooks.RunUserCommands;
        Shell_Hooks.RunUserCommands = Run_Commands;
    }
    if (Shell_Hooks.Battle_Tick_Done != Order_Tick_Done) {
        g_orderTickDone = Shell_Hooks.Battle_Tick_Done;
        Shell_Hooks.Battle_Tick_Done = Order_Tick_Done;
    }
    if (g_desyncAt && Network_Hooks.machinesProcessCommands != Process_Commands) {
        g_processCommands = Network_Hooks.machinesProcessCommands;
        Network_Hooks.machinesProcessCommands = Process_Commands;
    }
}

void Play_Script_Move_Pointer(i32 x, i32 y) {
    Platform_Input_Wait_Handled(HANDLED_WAIT_MS);
    Move_Along(x - MouseStatus.x.load(), true);
    Move_Along(y - MouseStatus.y.load(), false);
}

void Play_Script_Wait_For(bool (*ready)()) {
    g_ready = ready;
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
    const char* hold = std::getenv("TORV_SCRIPT_HOLD");
    g_holdFile = hold ? hold : "";
    return true;
}
