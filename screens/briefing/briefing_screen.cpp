// Screen 10: the chosen mission's briefing, the map's own text read aloud;
// start ends the front end so the battle is built from the campaign
// settings.
#include "audio/speech/briefing_speech.h"
#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "engine/files/file_layer.h"
#include "screens/briefing/briefing_board.h"
#include "screens/briefing/briefing_screens.h"
#include "screens/campaign/campaign_state.h"
#include "screens/frame/front_frame.h"
#include "screens/rows/player_rows.h"
#include "ui/panel/panel_manager.h"
#include "world/map/msg_table.h"

namespace {

constexpr BriefingPage MISSION_BRIEFING_PAGE = {nullptr, 79, 163, 183, 121, 181, 302};
constexpr i32 BRIEFING_SUB_TYPE_MAP_SETTINGS = 1;

}  // namespace

Control* Create_Mission_Objectives_Panel(i32) {
    Reset_Panel_Layout();
    const char* map = Campaign_Game_Settings.mapPath;
    if (!File_Exist(map, "MAP"))
        Report_System_Error(FATAL_NO_MAP_FILE, "THERE IS NO MAP FILE = %s\n", map);
    // The message table may still hold another map's records.
    MsgTable_Free();
    Campaign_Game_Settings.briefingText = Get_Briefing_Text();
    BriefingPage page = MISSION_BRIEFING_PAGE;
    page.heading = GetErrorMsg(TEXT_BRIEFING_HEADING);
    return Open_Briefing_Board(page, BriefingSampleId(CurrentCampaign, CurrentMission));
}

i32 Flush_Mission_Objectives_Panel() {
    const i32 result = Close_Briefing_Board();
    if (result == ID_BRIEFING_START) {
        // No next screen: the front end ends and the battle is built.
        if (GameInfoManager* gim = GetGameInfoManager()) {
            gim->gameType = GAME_CAMPAIGN;
            gim->subType = BRIEFING_SUB_TYPE_MAP_SETTINGS;
        }
    } else if (result == ID_BRIEFING_BACK || !MainMenu_Command(result)) {
        SetNextPanel(SCREEN_CAMPAIGN, 0);
    }
    return 1;
}
