/*
 * Keeps the remembered password as one fixed entry of the profile's name list, where an empty text
 * counts as nothing remembered.
 */
#include "screens/profile/remembered_password.h"

i32 RememberedPassword::Set(const char* text) {
    // A list of one name gets one empty entry, so the append within SetNameEntry lands on entry 2.
    while (profile.NameCount() < NAME_ENTRY_PASSWORD)
        if (!profile.AppendNameEntry("")) return 0;
    return profile.SetNameEntry(text, NAME_ENTRY_PASSWORD);
}

const char* RememberedPassword::Get() const {
    if (profile.NameCount() <= NAME_ENTRY_PASSWORD) return nullptr;
    const char* text = profile.Name(NAME_ENTRY_PASSWORD);
    return text[0] ? text : nullptr;
}

void RememberedPassword::Forget() {
    if (profile.NameCount() > NAME_ENTRY_PASSWORD) profile.SetNameEntry("", NAME_ENTRY_PASSWORD);
}
