/*
 * Gives the panel manager the create and flush functions of the options and font chooser screens.
 */
#include "screens/frame/front_frame.h"
#include "screens/options/options_screens.h"
#include "ui/panel/panel_manager.h"

void Install_OptionsScreens() {
    Register_Screen(SCREEN_OPTIONS, Create_Options_Menu_Panel, Flush_Options_Menu_Panel);
    Register_Screen(SCREEN_FONT_CHOOSER, Create_Options_More_Panel, Flush_Options_More_Panel);
}
