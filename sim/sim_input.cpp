/*
 * Runs the player's queued commands once a tick, live from the ring or again from a recorded tick.
 * The live call notes the clock, the pointer and the view first and then drains the ring, so the
 * commands run under what was noted. The replay puts that state back, empties the ring and runs
 * the recorded commands. Both go through ExecUserCommand, and the hooks installed here give the
 * executor its view of the map.
 */
#include "sim/sim_input.h"

#include "control/command/command_queue.h"
#include "control/command/user_cmd_exec.h"
#include "control/command/user_cmd_hooks.h"
#include "core/shell/shell_hooks.h"
#include "engine/input/keyboard_api.h"
#include "engine/input/mouse_status.h"
#include "platform/clock.h"
#include "world/map/map.h"
#include "world/map/map_scroll.h"

namespace {

void View_Top_Left(i32* x, i32* y) {
    *x = CurrentMap ? CurrentMap->viewLeft : 0;
    *y = CurrentMap ? CurrentMap->viewTop : 0;
}

void Check_Scroll_Start() {
    if (CurrentMap) CurrentMap->CheckScrollStart();
}

// The keys' scroll reads which arrow is held, whatever the direction.
void Key_Scroll(i32) {
    Map_Scroll.keyScroll = 1;
}

}  // namespace

void Install_Sim_Input_Hooks() {
    User_Cmd_Hooks.viewTopLeft = View_Top_Left;
    User_Cmd_Hooks.checkScrollStart = Check_Scroll_Start;
    User_Cmd_Hooks.keyScroll = Key_Scroll;
}

void Sim_Input_Start() {
    Run_Hook(Shell_Hooks.StartGameMouseTask);
    gCommandQueue.SetExecutor(RunUserCommands);
}

void Sim_Input_Live(InputTick* keep) {
    if (keep) {
        keep->clock = timeGetTime();
        keep->pointerX = static_cast<i16>(MouseStatus.x.load());
        keep->pointerY = static_cast<i16>(MouseStatus.y.load());
        keep->buttons = MouseStatus.buttons.load();
        keep->cursorShown = MouseStatus.shown.load();
        keep->modifiers = Keyboard_Get_Modifiers();
        i32 left = 0;
        i32 top = 0;
        View_Top_Left(&left, &top);
        keep->viewLeft = static_cast<u16>(left);
        keep->viewTop = static_cast<u16>(top);
    }
    // The input threads may go on pushing while the ring drains: a tick runs
    // at most what the ring holds, the rest waits for the next one.
    for (u32 n = 0; n < INPUT_RECORD_MAX_COMMANDS; ++n) {
        const UserCmd* cmd = gCommandQueue.Pop();
        if (!cmd) break;
        // Pop gives a pointer, and the input threads may push meanwhile: the copy keeps the
        // command that runs and the one recorded the same.
        const UserCmd ran = *cmd;
        if (keep) keep->commands.push_back(ran);
        ExecUserCommand(&ran);
    }
}

void Sim_Input_Replay(const InputTick& tick) {
    Platform_Clock_Set(tick.clock);
    MouseStatus.x.store(static_cast<u16>(tick.pointerX));
    MouseStatus.y.store(static_cast<u16>(tick.pointerY));
    MouseStatus.buttons.store(tick.buttons);
    MouseStatus.shown.store(tick.cursorShown);
    // The view moves by the difference to the recorded corner: from a left of 100 to a recorded
    // 160 it scrolls by 60.
    if (CurrentMap)
        CurrentMap->ScrollBy(static_cast<i32>(tick.viewLeft) - CurrentMap->viewLeft,
                             static_cast<i32>(tick.viewTop) - CurrentMap->viewTop);
    // Emptied before the recorded commands run: whatever those push themselves stays queued until
    // the next replayed tick drops it here.
    while (gCommandQueue.Pop()) {
    }
    for (const UserCmd& cmd : tick.commands) ExecUserCommand(&cmd);
}
