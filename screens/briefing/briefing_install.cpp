/*
 * Enters the briefing and objectives pages in the screen table, each with its create function and
 * a lambda that drops the flush function's result.
 */
#include "screens/briefing/briefing_screens.h"
#include "screens/campaign/campaign_continue.h"
#include "screens/frame/front_frame.h"
#include "ui/panel/panel_manager.h"

void Install_Briefing() {
    Register_Screen(SCREEN_BRIEFING, Create_Mission_Objectives_Panel,
                    [] { Flush_Mission_Objectives_Panel(); });
    Register_Screen(SCREEN_MISSION_OBJECTIVES, Create_Mission_Objectives2_Panel,
                    [] { Flush_Mission_Objectives2_Panel(); });
}
