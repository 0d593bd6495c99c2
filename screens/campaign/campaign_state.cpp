/*
 * Holds the campaign words and decides which screen follows a campaign battle. A started mission
 * is remembered in LastCampaign and LastMission; when a result arrives in missionWon,
 * Next_Campaign_Mission combines the two, moves on or repeats, and writes the next map path
 * through Set_Campaign_Map. Get_Current_Game_Settings later hands that path out while the game
 * type is campaign. SLGameCampaignVar carries the same words through a saved game.
 */
#include "screens/campaign/campaign_state.h"

#include <cstdio>
#include <cstring>

#include "core/save/save_load_manager.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "screens/profile/profile_install.h"

i32 CampaignContinueFlag = 0;
i32 CurrentCampaign = NO_CAMPAIGN;
i32 CurrentMission = NO_MISSION;
i32 LastCampaign = NO_CAMPAIGN;
i32 LastMission = NO_MISSION;
CampaignGameSettings Campaign_Game_Settings{};
GameSettingsHooks Game_Settings_Hooks;
CampaignHooks Campaign_Hooks;

namespace {

// The result is dropped together with the mission it belongs to, so it cannot be applied to a
// mission chosen later.
void Forget_Last() {
    LastCampaign = NO_CAMPAIGN;
    LastMission = NO_MISSION;
    missionWon = NO_RESULT;
}

void Set_Campaign_Game() {
    if (GameInfoManager* gim = GetGameInfoManager()) {
        gim->gameType = GAME_CAMPAIGN;
        gim->subType = 1;
    }
}

bool In_Range(i32 v, i32 low, i32 high) {
    return v >= low && v <= high;
}

}  // namespace

const char* Get_Mission_Name(i32 campaign, i32 mission) {
    const CampaignStage* stage = Campaign_GetStage(campaign, mission);
    return stage ? stage->name : nullptr;
}

const char* Get_Mission_File_Name(i32 campaign, i32 mission) {
    const CampaignStage* stage = Campaign_GetStage(campaign, mission);
    return stage ? stage->mapFile : nullptr;
}

void Set_Campaign_Map(i32 campaign, i32 mission, i32 code) {
    const char* file = Get_Mission_File_Name(campaign, mission);
    char path[2 * SETUP_TEXT_BYTES];
    const int n = std::snprintf(path, sizeof path, "%s%s", CAMPAIGN_MAP_PREFIX, file ? file : "");
    // snprintf returns the length the whole path needs even when it had to cut the text, so this
    // test also catches a path longer than the buffer. The count leaves out the terminator, hence
    // n + 1 in the copy.
    if (n < 0 || static_cast<std::size_t>(n) > SETUP_PATH_MAX) System_Error(code);
    std::memcpy(Campaign_Game_Settings.mapPath, path, static_cast<std::size_t>(n) + 1);
    Set_Campaign_Game();
}

const char* Get_Current_Game_Settings() {
    const GameInfoManager* gim = GetGameInfoManager();
    switch (gim ? gim->gameType : GAME_NONE) {
        case GAME_CAMPAIGN:
            // Returns the path itself, not the start of the record, because briefingText comes
            // before it. An empty path counts as no settings.
            return Campaign_Game_Settings.mapPath[0] ? Campaign_Game_Settings.mapPath : nullptr;
        case GAME_NETWORK:
            return Game_Settings_Hooks.networkSettings ? Game_Settings_Hooks.networkSettings()
                                                       : nullptr;
        case GAME_SKIRMISH:
            return Game_Settings_Hooks.localSettings ? Game_Settings_Hooks.localSettings()
                                                     : nullptr;
        default:
            return nullptr;
    }
}

i32 Next_Campaign_Mission() {
    // Stays 0 while there is no mission to play; otherwise it is also the fatal code passed to
    // Set_Campaign_Map.
    i32 code = 0;
    if (missionWon == 1) {
        // With 8 stages the last index is 7: a win at 6 goes on to 7, a win at 7 ends the
        // campaign.
        if (LastMission >= Campaign_StageCount(LastCampaign) - 1) {
            if (LastCampaign < FINAL_CAMPAIGN) {
                CurrentCampaign = NO_CAMPAIGN;
                CurrentMission = NO_MISSION;
                Forget_Last();
                return SCREEN_MAIN_MENU;
            }
            const bool more = CurrentMission < CAMPAIGN_COMPLETE;
            Forget_Last();
            return more ? SCREEN_CAMPAIGN : SCREEN_MAIN_MENU;
        }
        CurrentCampaign = LastCampaign;
        // LastMission moves along too, so the next result is counted from the new mission.
        LastMission = LastMission + 1;
        CurrentMission = LastMission;
        code = 6984349;
    } else if (missionWon == 0) {
        CurrentCampaign = LastCampaign;
        CurrentMission = LastMission;
        code = 547398275;
    }
    // A result with no campaign mission behind it (none pending, or words
    // that name no mission) opens the campaign choice.
    if (code == 0 || !Get_Mission_File_Name(CurrentCampaign, CurrentMission)) {
        Forget_Last();
        return SCREEN_CAMPAIGN;
    }
    Set_Campaign_Map(CurrentCampaign, CurrentMission, code);
    // The result is used up here, or a second call would advance again. The last words stay for
    // the coming battle.
    missionWon = NO_RESULT;
    return SCREEN_BRIEFING;
}

i32 SLGameCampaignVar(SaveLoadManager* s) {
    // Loading fills these copies, and the globals change only once all six words have passed the
    // range checks. The array order is the order in the save.
    i32 words[6] = {CampaignContinueFlag, CurrentCampaign, CurrentMission,
                    LastCampaign,         LastMission,     missionWon};
    for (i32& word : words)
        if (!s->SL4(&word)) return 0;
    if (!s->IsLoading()) return 1;
    const bool valid =
        In_Range(words[0], 0, 1) && In_Range(words[1], NO_CAMPAIGN, FINAL_CAMPAIGN) &&
        In_Range(words[2], NO_MISSION, CAMPAIGN_COMPLETE) &&
        In_Range(words[3], NO_CAMPAIGN, FINAL_CAMPAIGN) &&
        In_Range(words[4], NO_MISSION, CAMPAIGN_COMPLETE) && In_Range(words[5], NO_RESULT, 1);
    if (!valid) return 0;
    CampaignContinueFlag = words[0];
    CurrentCampaign = words[1];
    CurrentMission = words[2];
    LastCampaign = words[3];
    LastMission = words[4];
    missionWon = words[5];
    return 1;
}

void Campaign_Reset() {
    CampaignContinueFlag = 0;
    CurrentCampaign = NO_CAMPAIGN;
    CurrentMission = NO_MISSION;
    Forget_Last();
    Campaign_Game_Settings = {};
}

i32 Campaign_Progress(i32 campaign) {
    if (!User_Profile || campaign < 0 || campaign >= CAMPAIGN_COUNT) return -1;
    return User_Profile->Progress(campaign);
}
