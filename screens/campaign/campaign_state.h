// The single-player campaigns: which mission was chosen and last started,
// the pending result of a finished campaign battle, what follows it, and
// the settings record of the game about to start.
#pragma once

#include "platform/types.h"
#include "screens/frame/front_frame.h"
#include "screens/lists/setup_lists.h"

class SaveLoadManager;

constexpr i32 NO_CAMPAIGN = -1;
constexpr i32 NO_MISSION = -1;
constexpr i32 NO_RESULT = -1;
// A campaign whose progress reaches this mission index is completed.
constexpr i32 CAMPAIGN_COMPLETE = CAMPAIGN_STAGES - 1;
constexpr i32 FINAL_CAMPAIGN = CAMPAIGN_COUNT - 1;
constexpr char CAMPAIGN_MAP_PREFIX[] = ".\\MAP\\SINGLE\\";

// Screens the campaign road leads to besides those of the frame.
constexpr i32 SCREEN_MISSION_LIST = 49;
constexpr i32 SCREEN_MOVIE_RETRY = 93;

// The campaign words, saved with a game in this order. The mission result
// is the shell's missionWon (1 won, 0 not won, -1 none pending).
extern i32 CampaignContinueFlag;
extern i32 CurrentCampaign;
extern i32 CurrentMission;
extern i32 LastCampaign;
extern i32 LastMission;

struct CampaignGameSettings {
    const char* briefingText;
    char mapPath[SETUP_TEXT_BYTES];
};
extern CampaignGameSettings Campaign_Game_Settings;

// The records of the other game types live with their screens; each begins
// with its map path. Left empty, those game types have no settings.
struct GameSettingsHooks {
    const char* (*networkSettings)() = nullptr;
    const char* (*localSettings)() = nullptr;
};
extern GameSettingsHooks Game_Settings_Hooks;

// The campaign's opening movies: 1 played (or none for that mission), -1
// the movie file cannot be found. Left empty, every mission has none.
struct CampaignHooks {
    i32 (*playIntroMovie)(i32 campaign, i32 mission) = nullptr;
};
extern CampaignHooks Campaign_Hooks;

const char* Get_Mission_Name(i32 campaign, i32 mission);
const char* Get_Mission_File_Name(i32 campaign, i32 mission);

// The settings record of the game type being started (it begins with the
// map path), or null.
const char* Get_Current_Game_Settings();
// The screen to show after a campaign battle or the campaign button: 10,
// 2 or 1.
i32 Next_Campaign_Mission();
// Writes the chosen mission's map path and makes the next game a campaign
// game; `code` is the fatal report of a path that does not fit.
void Set_Campaign_Map(i32 campaign, i32 mission, i32 code);

// 0 on the first failing field; a load that meets a word out of its range
// fails and leaves the words as they were.
i32 SLGameCampaignVar(SaveLoadManager* s);

// The words and the settings record as at program start (tests).
void Campaign_Reset();

// The highest mission won in a campaign (-1 none), from the user profile;
// -1 while there is no profile.
i32 Campaign_Progress(i32 campaign);
