#include "ai/teamai/team_ai_install.h"

#include "ai/teamai/team_ai.h"
#include "core/shell/shell_hooks.h"

namespace {

// What the hook did before: the first tick event, which must follow the
// computer players' first orders.
ShellHookFn Start_After = nullptr;

i32 Start_New_Game(i32 arg) {
    AI_StartNewGame();
    return Run_Hook(Start_After, arg);
}

}  // namespace

void Install_TeamAI() {
    if (Shell_Hooks.AI_StartNewGame != Start_New_Game) Start_After = Shell_Hooks.AI_StartNewGame;
    Shell_Hooks.AI_StartNewGame = Start_New_Game;
    Shell_Hooks.AI_Init = [](i32) {
        AI_Init();
        return 1;
    };
    Shell_Hooks.TeamAI_ResetTable = [](i32) {
        AI_Reset();
        return 1;
    };
}
