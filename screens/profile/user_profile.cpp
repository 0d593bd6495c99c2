/*
 * Edits the profile in memory: resets it to its defaults and changes its lists, campaign progress
 * and selected name. Each list is a fixed array with a count, and the list setters go through two
 * shared templates, which stop the count at 255 and answer 0 when an entry is refused. Init and
 * the clearing of lists reset only the counts, so just the entries below a count are valid.
 */
#include "screens/profile/user_profile.h"

#include <cstring>

namespace {

template <typename Entry>
i32 Append(Entry* list, i32& count, const Entry& entry) {
    if (count >= PROFILE_LIST_MAX) return 0;
    list[count++] = entry;
    return 1;
}

// Entries at or past the count are appended; an index outside 0..255 is
// refused.
template <typename Entry>
i32 Set(Entry* list, i32& count, const Entry& entry, i32 index) {
    // Index 255 passes, yet it can never be below the count, so it ends in Append, which refuses a
    // full list. An append ignores the index: with 3 entries, index 9 fills entry 3.
    if (index < 0 || index > PROFILE_LIST_MAX) return 0;
    if (index >= count) return Append(list, count, entry);
    list[index] = entry;
    return 1;
}

ProfileText Text_Entry(const char* text) {
    ProfileText entry{};
    Copy_Profile_Text(entry.text, text);
    return entry;
}

}  // namespace

void Copy_Profile_Text(char* field, const char* text) {
    // At most 256 bytes are taken, so the closing zero fits in the field's last byte; null gives
    // an empty text.
    const std::size_t n = text ? strnlen(text, PROFILE_TEXT_BYTES - 1) : 0;
    if (n) std::memcpy(field, text, n);
    field[n] = 0;
}

std::string Profile_File_Name(const char* name) {
    std::string path = name ? name : "";
    const std::size_t base = path.find_last_of('/');
    // The search starts after the last slash, so a.b/TORV still becomes a.b/TORV.usr.
    const std::size_t dot = path.find('.', base == std::string::npos ? 0 : base + 1);
    if (dot == std::string::npos) path += ".usr";
    return path;
}

i32 UserProfile::Init() {
    version = PROFILE_VERSION;
    headerWordCount = PROFILE_HEADER_WORDS;
    std::memset(headerWords, 0, sizeof headerWords);
    extraCount = addressCount = sparePairCount = phoneCount = spareNameCount = nameCount = 0;
    // -1 lies below mission 0, so RaiseProgress can still record mission 0.
    for (i32& progress : campaignProgress) progress = -1;
    std::memcpy(options, PROFILE_DEFAULT_OPTIONS, sizeof options);
    return 1;
}

i32 UserProfile::SetAddressEntry(const ProfileAddressEntry& entry, i32 index) {
    return Set(addressList, addressCount, entry, index);
}

i32 UserProfile::SetPhoneEntry(const ProfilePhoneEntry& entry, i32 index) {
    return Set(phoneList, phoneCount, entry, index);
}

i32 UserProfile::SetNameEntry(const char* text, i32 index) {
    return Set(nameList, nameCount, Text_Entry(text), index);
}

i32 UserProfile::AppendAddressEntry(const ProfileAddressEntry& entry) {
    return Append(addressList, addressCount, entry);
}

i32 UserProfile::AppendPhoneEntry(const ProfilePhoneEntry& entry) {
    return Append(phoneList, phoneCount, entry);
}

i32 UserProfile::AppendNameEntry(const char* text) {
    return Append(nameList, nameCount, Text_Entry(text));
}

i32 UserProfile::RaiseProgress(i32 campaign, i32 mission) {
    if (campaign < 0 || campaign >= PROFILE_CAMPAIGNS || mission < 0 || mission > 5) return 0;
    if (mission > campaignProgress[campaign]) campaignProgress[campaign] = mission;
    return 1;
}

i32 UserProfile::GetSelectedName() const {
    const i32 selected = options[OPTION_SELECTED_NAME];
    // A stored choice can outlast a shortened list, so it falls back to 0, which an empty list
    // gives too.
    return selected >= 0 && selected < nameCount ? selected : 0;
}

i32 UserProfile::SetSelectedName(i32 index) {
    if (index >= 0 && index < nameCount) options[OPTION_SELECTED_NAME] = index;
    return 1;
}
