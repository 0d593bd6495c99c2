/*
 * Ties each load and save screen number to the function that builds its board and the one that
 * closes it and acts on the result.
 */
#include "screens/frame/front_frame.h"
#include "screens/saveload/saveload_screens.h"
#include "ui/panel/panel_manager.h"

void Install_SaveLoad_Screens() {
    // The lambda drops the flush function's return value.
    Register_Screen(SCREEN_LOAD_GAME, Create_Load_Game_Panel, [] { Flush_Load_Game_Panel(); });
    Register_Screen(SCREEN_LOAD_IN_GAME, Create_Load_Game_In_Game_Panel,
                    [] { Flush_Load_Game_In_Game_Panel(); });
    Register_Screen(SCREEN_SAVE_GAME, Create_Save_Game_Panel, [] { Flush_Save_Game_Panel(); });
}
