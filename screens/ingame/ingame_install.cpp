#include "core/shell/shell_hooks.h"
#include "screens/ingame/game_over_panel.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/ingame/message_boxes.h"
#include "ui/panel/panel_manager.h"

void Install_Ingame_Screens() {
    Register_Screen(PANEL_GAME_OVER, Create_Game_Over_Panel, [] { Flush_Game_Over_Panel(); });
    Register_Screen(SCREEN_ERROR_BOX, Create_Error_Message_Panel,
                    [] { Flush_Message_Box_Panel(); });
    Register_Screen(SCREEN_NOTICE_BOX, Create_Notice_Message_Panel,
                    [] { Flush_Message_Box_Panel(); });
    Shell_Hooks.Reset_Game_Menu_State = [](i32) { return Reset_Game_Menu_State(); };
}
