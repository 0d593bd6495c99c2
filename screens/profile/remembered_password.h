// The login screen's remembered online password: the profile's name entry 2,
// which the profile file never holds in the clear (the credential store
// keeps it between runs).
#pragma once

#include "screens/profile/user_profile.h"

class RememberedPassword {
  public:
    explicit RememberedPassword(UserProfile& profile) : profile(profile) {}
    // Empty entries are added before it when the name list is shorter. 0
    // when the list cannot hold it.
    i32 Set(const char* text);
    // Null when none is remembered.
    const char* Get() const;
    void Forget();

  private:
    UserProfile& profile;
};
