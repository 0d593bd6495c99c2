/*
 * Connects typed commands and the chat bar to the game by placing handlers in shared hooks. Each
 * replaced handler is kept in a Next_ pointer and called from the new one, so earlier
 * installations go on working.
 */
#include "control/command/user_cmd_hooks.h"
#include "core/shell/game_players.h"
#include "core/shell/shell_hooks.h"
#include "netgame/machine/machine_hooks.h"
#include "screens/chat/chat_bar.h"
#include "screens/chat/typed_commands.h"
#include "ui/panel/panel_manager.h"

namespace {

void (*Next_Net_Command)(i32, const Cmd*) = nullptr;
ShellHookFn Next_Reset_Unit_Control = nullptr;

void Run_Net_Command(i32 machine, const Cmd* cmd) {
    // A command that Run_Typed_Command accepts stops here; others go to the earlier handler, if
    // there was one.
    if (!Run_Typed_Command(cmd) && Next_Net_Command) Next_Net_Command(machine, cmd);
}

i32 Reset_Unit_Control(i32 arg) {
    Reset_Test_Aid_Flags();
    return Next_Reset_Unit_Control ? Next_Reset_Unit_Control(arg) : 1;
}

}  // namespace

void Install_Typed_Commands() {
    Game_Info_Hooks.showAllTeams = [] { return ShowAllTeamInfoFlag; };
    // Without this test a second installation would save Run_Net_Command as its own successor, and
    // an unaccepted command would call it endlessly.
    if (Machine_Hooks.runNetCommand != Run_Net_Command) {
        Next_Net_Command = Machine_Hooks.runNetCommand;
        Machine_Hooks.runNetCommand = Run_Net_Command;
    }
    if (Shell_Hooks.ResetUnitControl != Reset_Unit_Control) {
        Next_Reset_Unit_Control = Shell_Hooks.ResetUnitControl;
        Shell_Hooks.ResetUnitControl = Reset_Unit_Control;
    }
}

void Install_Chat_Line() {
    Install_Typed_Commands();
    Register_Screen(SCREEN_CHAT_BAR, Create_Chat_Bar_Panel, [] { Flush_Chat_Bar_Panel(); });
    User_Cmd_Hooks.openScreen = [](i32 screen) { SetNextPanel(screen, 0); };
}
