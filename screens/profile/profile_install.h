// The user profile's life in the program: made and loaded at start-up, its
// lists and options applied; written back and saved at the end.
#pragma once

#include <string>

#include "screens/profile/user_profile.h"

// The one profile; null before start-up loads it and after exit saves it.
extern UserProfile* User_Profile;

// "TORV" in the user's configuration folder (".usr" is added on use).
std::string User_Profile_Name();

// The network set-up lists take the profile's phone, address and name lists
// at start-up and give them back at exit. Left empty, the lists stay in the
// profile as loaded.
struct ProfileListHooks {
    void (*toSetupLists)(const UserProfile& profile) = nullptr;
    void (*fromSetupLists)(UserProfile& profile) = nullptr;
};
extern ProfileListHooks Profile_List_Hooks;

// Start-up: Init, load (a missing or refused file keeps Init's values),
// apply. Always 1.
i32 Load_User_Profile(i32 unused);
// Exit: write back, save, free. Always 1.
i32 Save_User_Profile(i32 unused);
// The intro-seen option; -1 while there is no profile.
i32 Profile_Intro_Seen();
// Plays the intro while the profile has not seen it, and marks it seen.
i32 Play_Profile_Intro(i32 unused);

// Fills the shell's profile and option hooks, the movie loop's profile
// answer and the battle's option switch (flag A).
void Install_Profile();
