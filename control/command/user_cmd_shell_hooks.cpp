/*
 * Connects the shell and the save code to the command ring.
 */
#include "control/command/user_cmd_shell_hooks.h"

#include "control/command/command_queue.h"
#include "control/command/user_cmd_exec.h"
#include "core/save/save_hooks.h"
#include "core/shell/shell_hooks.h"

namespace {

i32 Start_Ring(i32) {
    gCommandQueue.Reset(1);
    gCommandQueue.SetExecutor(RunUserCommands);
    // Opened last: Reset leaves the ring closed, so nothing is pushed before the executor is in
    // place.
    gCommandQueue.Open();
    return 1;
}

i32 Close_Ring(i32) {
    // No Open follows, so pushes are refused from here on.
    gCommandQueue.Reset(0);
    return 1;
}

i32 Drain_Ring(i32) {
    return gCommandQueue.Run();
}

}  // namespace

void Install_User_Command_Hooks() {
    Shell_Hooks.CommandQueue_Start = Start_Ring;
    Shell_Hooks.CommandQueue_Disable = Close_Ring;
    Shell_Hooks.RunUserCommands = Drain_Ring;
    Save_Game_Hooks.SLCommandQueue = SLCommandQueue;
}
