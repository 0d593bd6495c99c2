// Screen 87: the objectives page of the mission just won, its text file
// read aloud; either button lets the front-end entry go on to the next
// mission.
#include "audio/speech/briefing_speech.h"
#include "screens/briefing/briefing_board.h"
#include "screens/briefing/briefing_screens.h"
#include "screens/campaign/campaign_movies.h"
#include "screens/campaign/campaign_state.h"
#include "screens/frame/front_frame.h"
#include "ui/panel/panel_manager.h"
#include "world/map/msg_table.h"

namespace {

constexpr BriefingPage OBJECTIVES_PAGE = {OBJECTIVES_HEADING, 202, 103, 163, 141, 163, 300};

}  // namespace

Control* Create_Mission_Objectives2_Panel(i32) {
    Reset_Panel_Layout();
    MsgTable_Free();
    Campaign_Game_Settings.briefingText = LoadMissionText(LastCampaign, LastMission);
    return Open_Briefing_Board(OBJECTIVES_PAGE, ObjectivesPage2SampleId(LastCampaign));
}

i32 Flush_Mission_Objectives2_Panel() {
    const i32 result = Close_Briefing_Board();
    // Back and continue request nothing: the front-end entry goes on.
    if (result != ID_BRIEFING_START && result != ID_BRIEFING_BACK && !MainMenu_Command(result))
        SetNextPanel(SCREEN_MAIN_MENU, 0);
    return 1;
}
