#include "screens/campaign/campaign_install.h"

#include "ai/buildorder/build_order.h"
#include "core/save/save_hooks.h"
#include "core/shell/game_reset.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_hooks.h"
#include "platform/user_folders.h"
#include "screens/campaign/campaign_screens.h"
#include "screens/campaign/campaign_state.h"
#include "screens/frame/front_frame.h"
#include "screens/profile/profile_install.h"
#include "ui/panel/panel_manager.h"

i32 Save_Campaign_Progress(i32) {
    if (missionWon <= 0 || !User_Profile) return 1;
    if (User_Profile->RaiseProgress(LastCampaign, LastMission) &&
        Make_Folders(User_Config_Folder()))
        User_Profile->Save(User_Profile_Name().c_str());
    return 1;
}

void Install_Campaign_State() {
    Save_Game_Hooks.SLGameCampaignVar = SLGameCampaignVar;
    Build_Order_Hooks.campaignPlayed = [](i32* campaign, i32* mission) {
        *campaign = LastCampaign;
        *mission = LastMission;
    };
}

void Install_Campaign() {
    Install_Campaign_State();
    Battle_Hooks.currentMapFile = Get_Current_Game_Settings;
    Front_Frame_Hooks.nextCampaignMission = Next_Campaign_Mission;
    Shell_Hooks.Save_Campaign_Progress = Save_Campaign_Progress;
    Register_Screen(SCREEN_CAMPAIGN, Create_Campaign_Select_Panel,
                    [] { Flush_Campaign_Select_Panel(); });
    Register_Screen(SCREEN_MISSION_LIST, Create_Mission_List_Panel,
                    [] { Flush_Mission_List_Panel(); });
}
