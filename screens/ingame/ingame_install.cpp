/*
 * Fills the screen table for the in-battle panels: each screen number is paired with the function
 * that builds its board and a small wrapper around the function that closes it and picks what
 * follows. It then sets function pointers in the shell, user command and panel command hooks,
 * through which those parts open the game menu, reset its state and toggle the network pause.
 * Until it has run, none of these pairs or pointers is set from here.
 */
#include "control/command/user_cmd_hooks.h"
#include "control/panel/panel_cmd_hooks.h"
#include "core/shell/shell_hooks.h"
#include "netgame/lockstep/net_pause.h"
#include "screens/ingame/game_menus.h"
#include "screens/ingame/game_over_panel.h"
#include "screens/ingame/ingame_options.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/ingame/message_boxes.h"
#include "ui/panel/panel_manager.h"

void Install_Ingame_Screens() {
    Register_Screen(SCREEN_NET_GAME_MENU, Create_Net_Game_Menu_Panel,
                    [] { Flush_Net_Game_Menu_Panel(); });
    Register_Screen(SCREEN_LEAVE_NET_GAME, Create_Leave_Net_Game_Panel,
                    [] { Flush_Leave_Net_Game_Panel(); });
    Register_Screen(SCREEN_NET_GAME_OPTIONS, Create_Net_Game_Options_Panel,
                    [] { Flush_Net_Game_Options_Panel(); });
    Register_Screen(SCREEN_MORE_GAME_OPTIONS, Create_Options_Detail_Panel,
                    [] { Flush_Options_Detail_Panel(); });
    Register_Screen(SCREEN_BRIEFING_TEXT, Create_Briefing_Panel, [] { Flush_Briefing_Panel(); });
    Register_Screen(SCREEN_SINGLE_GAME_MENU, Create_Single_Game_Menu_Panel,
                    [] { Flush_Single_Game_Menu_Panel(); });
    Register_Screen(SCREEN_SINGLE_GAME_OPTIONS, Create_Game_Options_Panel,
                    [] { Flush_Game_Options_Panel(); });
    Register_Screen(SCREEN_LEAVE_SINGLE_GAME, Create_Leave_Single_Game_Panel,
                    [] { Flush_Leave_Single_Game_Panel(); });
    Register_Screen(PANEL_GAME_OVER, Create_Game_Over_Panel, [] { Flush_Game_Over_Panel(); });
    // The error and notice boxes are built differently but share one flush, since both only go
    // back to the screen that asked.
    Register_Screen(SCREEN_ERROR_BOX, Create_Error_Message_Panel,
                    [] { Flush_Message_Box_Panel(); });
    Register_Screen(SCREEN_NOTICE_BOX, Create_Notice_Message_Panel,
                    [] { Flush_Message_Box_Panel(); });
    // The hook passes an argument that the reset does not need, so the wrapper drops it.
    Shell_Hooks.Reset_Game_Menu_State = [](i32) { return Reset_Game_Menu_State(); };
    // The user command and the panel command get the same function, so both routes open the menu
    // the same way.
    User_Cmd_Hooks.openGameMenu = Open_Game_Menu;
    Panel_Cmd_Hooks.openGameMenu = Open_Game_Menu;
    // The battle's pause key pauses a network game as the menu's button does.
    User_Cmd_Hooks.netTogglePause = NetTogglePause;
}
