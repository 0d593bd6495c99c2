/*
 * Moves the player's settings between the profile file and the live game, and installs the hooks
 * through which the shell does so. Loading creates a fresh profile, reads the file into it, then
 * passes the lists and the options on to the game. Saving collects them in the same order, writes
 * the file and frees the profile. The functions share the one User_Profile object, so the intro
 * check works only between a load and the next save.
 */
#include "screens/profile/profile_install.h"

#include "audio/movie/play_movie.h"
#include "control/command/user_cmd_hooks.h"
#include "core/shell/shell_hooks.h"
#include "platform/user_folders.h"
#include "screens/options/option_records.h"
#include "screens/start/start_teams.h"

// Owned here: a load replaces it, and a save deletes it and sets it back to null.
UserProfile* User_Profile = nullptr;
ProfileListHooks Profile_List_Hooks;

namespace {

void Apply_Options(const UserProfile& profile) {
    Set_Selected_Name(profile.GetSelectedName());
    const DeviceOptions devices = {profile.Option(OPTION_RENDERER),
                                   profile.Option(OPTION_RESOLUTION),
                                   profile.Option(OPTION_SOUND_PROVIDER)};
    Options_SetDevices(&devices);
    // Flags the profile does not keep stay as they are.
    GameOptions game{};
    // The record is filled from the current options first, and then only the fields the profile
    // holds are overwritten.
    Options_ToProfile(&game);
    game.gameSpeed = static_cast<u8>(profile.Option(OPTION_GAME_SPEED));
    game.scrollSpeed = static_cast<u8>(profile.Option(OPTION_SCROLL_SPEED));
    game.soundVolume = static_cast<u8>(profile.Option(OPTION_SOUND_VOLUME));
    game.musicVolume = static_cast<u8>(profile.Option(OPTION_MUSIC_VOLUME));
    game.lightEffects = profile.Option(OPTION_LIGHTING) ? FLAG_ON : FLAG_OFF;
    Options_FromProfile(&game);
}

// The reverse of Apply_Options, with the net delay in addition. That one value comes from the live
// options, while the other game options come from the record Options_ToProfile fills.
void Take_Options(UserProfile& profile) {
    profile.SetSelectedName(Get_Selected_Name());
    DeviceOptions devices{};
    Options_GetDevices(&devices);
    profile.SetRendererChoice(devices.renderer);
    profile.SetResolutionChoice(devices.resolution);
    profile.SetSoundProviderChoice(devices.soundOutput);
    GameOptions live{};
    Options_GetGame(&live);
    GameOptions game{};
    Options_ToProfile(&game);
    profile.SetGameSpeed(game.gameSpeed);
    profile.SetNetDelay(live.netDelay);
    profile.SetScrollSpeed(game.scrollSpeed);
    profile.SetSoundVolume(game.soundVolume);
    profile.SetMusicVolume(game.musicVolume);
    profile.SetLightingFlag(game.lightEffects ? 1 : 0);
}

}  // namespace

std::string User_Profile_Name() {
    return User_Config_Folder() + "/TORV";
}

i32 Load_User_Profile(i32) {
    delete User_Profile;
    User_Profile = new UserProfile;
    User_Profile->Init();
    // The result is not needed: a missing or refused file leaves the values from Init, and these
    // are then applied like loaded ones.
    User_Profile->Load(User_Profile_Name().c_str());
    if (Profile_List_Hooks.toSetupLists) Profile_List_Hooks.toSetupLists(*User_Profile);
    Apply_Options(*User_Profile);
    return 1;
}

i32 Save_User_Profile(i32) {
    // Without a profile there is nothing to write, and this still answers 1, so a second save in a
    // row does no harm.
    if (!User_Profile) return 1;
    if (Profile_List_Hooks.fromSetupLists) Profile_List_Hooks.fromSetupLists(*User_Profile);
    Take_Options(*User_Profile);
    // The folder must exist before Save puts its file there.
    Make_Folders(User_Config_Folder());
    User_Profile->Save(User_Profile_Name().c_str());
    delete User_Profile;
    User_Profile = nullptr;
    return 1;
}

// Without a profile the answer is -1, which differs from both seen and unseen.
i32 Profile_Intro_Seen() {
    return User_Profile ? User_Profile->Option(OPTION_INTRO_SEEN) : -1;
}

i32 Play_Profile_Intro(i32) {
    // Anything but 0 skips the movie, so past this line User_Profile is not null. The intro is
    // marked as seen only when playing it returns 1, and the mark reaches the file with the next
    // save.
    if (Profile_Intro_Seen() != 0) return 1;
    if (Play_Intro_Movie() == 1) User_Profile->SetIntroSeen(1);
    return 1;
}

void Install_Profile() {
    Shell_Hooks.Load_User_Profile = Load_User_Profile;
    Shell_Hooks.Save_User_Profile = Save_User_Profile;
    Shell_Hooks.Play_Intro_Movie = Play_Profile_Intro;
    Shell_Hooks.Options_InitDeviceFlags = [](i32) { return Options_InitDeviceFlags(); };
    // The battle runs at the player's remembered speed, a new skirmish at
    // its set-up's.
    Shell_Hooks.Options_SetGameSpeed = Start_SetGameSpeed;
    // The movie code gets the three-way answer itself, including -1 for no profile.
    Movie_Hooks.introSeen = Profile_Intro_Seen;
    User_Cmd_Hooks.toggleOptionSwitch = [] { Option_Flag_A = !Option_Flag_A; };
}
