#include "screens/campaign/campaign_continue.h"

#include "core/shell/game_state.h"
#include "core/shell/outer_loop.h"
#include "engine/base/game_services.h"
#include "engine/text/font.h"
#include "platform/user_folders.h"
#include "screens/campaign/campaign_movies.h"
#include "screens/campaign/campaign_state.h"
#include "screens/campaign/movie_retry.h"
#include "screens/profile/profile_install.h"

i32 EndingMovieCampaign = NO_CAMPAIGN;
i32 EndingMovieMission = NO_MISSION;

namespace {

bool Objectives_Page_Due() {
    return Get_Code_Page() == CODE_PAGE_KOREAN && missionWon != 0 &&
           MissionTextExists(LastCampaign, LastMission);
}

}  // namespace

i32 Continue_Campaign() {
    if (!CampaignContinueFlag) return 0;
    if (Objectives_Page_Due() && !RunPanels(SCREEN_MISSION_OBJECTIVES, 0))
        Report_System_Error(43628174, "Error in Menu( %d )\n", SCREEN_MISSION_OBJECTIVES);
    EndingMovieCampaign = LastCampaign;
    EndingMovieMission = LastMission;
    i32 next = Next_Campaign_Mission();
    // Only the last mission of campaigns 1, 3 and 5 has an ending movie;
    // every other mission plays nothing and gives 1.
    if (next == SCREEN_MAIN_MENU &&
        PlayCampaignEndMovie(EndingMovieCampaign, EndingMovieMission) == MOVIE_NOT_FOUND &&
        Get_Code_Page() == CODE_PAGE_KOREAN)
        next = SCREEN_MOVIE_RETRY_END;
    CampaignContinueFlag = 0;
    return next;
}

i32 Save_Campaign_Progress(i32) {
    // The result stays 1 until the front end after the battle has moved
    // the campaign on, and the continue flag until it has acted on it:
    // both together mean a campaign battle just won, raised once.
    if (!User_Profile || missionWon != 1 || !CampaignContinueFlag) return 1;
    if (User_Profile->RaiseProgress(LastCampaign, LastMission) &&
        Make_Folders(User_Config_Folder()))
        User_Profile->Save(User_Profile_Name().c_str());
    return 1;
}
