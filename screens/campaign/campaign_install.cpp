/*
 * Connects the campaign to the rest of the program through hook structures and the screen table,
 * so its callers need no direct call into it. Install_Campaign_State sets the saved-game and
 * build-order hooks alone; Install_Campaign runs it first and adds the front-end hooks, the movies
 * and the screens, so a program calls one or the other.
 */
#include "screens/campaign/campaign_install.h"

#include "ai/buildorder/build_order.h"
#include "core/save/save_hooks.h"
#include "core/shell/game_reset.h"
#include "core/shell/game_state.h"
#include "core/shell/outer_loop.h"
#include "core/shell/shell_hooks.h"
#include "screens/campaign/campaign_continue.h"
#include "screens/campaign/campaign_movies.h"
#include "screens/campaign/campaign_screens.h"
#include "screens/campaign/campaign_state.h"
#include "screens/campaign/movie_retry.h"
#include "screens/frame/front_frame.h"
#include "screens/profile/profile_install.h"
#include "ui/panel/panel_manager.h"

void Install_Campaign_State() {
    Save_Game_Hooks.SLGameCampaignVar = SLGameCampaignVar;
    // The pair is read when the hook is called, not when it is installed, so it follows later
    // changes of mission.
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
    Front_End_Hooks.continueCampaign = Continue_Campaign;
    // Flush_Campaign_Select_Panel tests this hook for null and then carries on as if the movie had
    // played.
    Campaign_Hooks.playIntroMovie = PlayIntroMovie;
    Front_Frame_Hooks.playCreditsMovie = PlayCreditsMovie;
    Front_Frame_Hooks.playEarnedMovies = PlayAllEarnedMovies;
    Register_Screen(SCREEN_CAMPAIGN, Create_Campaign_Select_Panel,
                    [] { Flush_Campaign_Select_Panel(); });
    Register_Screen(SCREEN_MISSION_LIST, Create_Mission_List_Panel,
                    [] { Flush_Mission_List_Panel(); });
    Register_Screen(SCREEN_MOVIE_RETRY, Create_Movie_Retry_Panel,
                    [] { Flush_Movie_Retry_Panel(); });
    Register_Screen(SCREEN_MOVIE_RETRY_END, Create_Movie_Retry2_Panel,
                    [] { Flush_Movie_Retry2_Panel(); });
}
