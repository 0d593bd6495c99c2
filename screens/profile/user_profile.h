// What the game remembers about its player between runs: campaign progress,
// stored names and the remembered login, the TCP/IP address and modem phone
// lists, and the display, sound and game options. One fixed-capacity object;
// on disk one fixed-size image (profile_layout.h).
#pragma once

#include <string>

#include "platform/types.h"
#include "screens/profile/profile_layout.h"

struct ProfileExtraEntry {
    char a[PROFILE_TEXT_BYTES];
    char b[PROFILE_TEXT_BYTES];
    char c[PROFILE_TEXT_BYTES];
    u8 x;
    u8 y;
    char d[PROFILE_TEXT_BYTES];
};

struct ProfileAddressEntry {
    char address[PROFILE_TEXT_BYTES];
    char name[PROFILE_TEXT_BYTES];
};

struct ProfilePairEntry {
    char first[PROFILE_TEXT_BYTES];
    char second[PROFILE_TEXT_BYTES];
};

struct ProfilePhoneEntry {
    char name[PROFILE_TEXT_BYTES];
    char number[PROFILE_TEXT_BYTES];
};

struct ProfileText {
    char text[PROFILE_TEXT_BYTES];
};

class UserProfile {
  public:
    i32 Init();
    // The file of that name, ".usr" added when it has no extension. 0 when
    // it is missing, of another version, or not a whole, consistent image;
    // the object is then unchanged.
    i32 Load(const char* name);
    // Replaces the file only once the whole image is written; 0 (and no
    // file written) when the lists do not fit the image or the write fails.
    i32 Save(const char* name);

    i32 SetAddressEntry(const ProfileAddressEntry& entry, i32 index);
    i32 SetPhoneEntry(const ProfilePhoneEntry& entry, i32 index);
    i32 SetNameEntry(const char* text, i32 index);
    i32 AppendAddressEntry(const ProfileAddressEntry& entry);
    i32 AppendPhoneEntry(const ProfilePhoneEntry& entry);
    i32 AppendNameEntry(const char* text);
    // Empties the address, phone and name lists before the set-up lists
    // are written back whole.
    void ClearSetupLists() { addressCount = phoneCount = nameCount = 0; }

    i32 RaiseProgress(i32 campaign, i32 mission);

    i32 GetSelectedName() const;
    i32 SetSelectedName(i32 index);
    i32 SetRendererChoice(i32 v) { return SetOption(OPTION_RENDERER, v); }
    i32 SetResolutionChoice(i32 v) { return SetOption(OPTION_RESOLUTION, v); }
    i32 SetSoundProviderChoice(i32 v) { return SetOption(OPTION_SOUND_PROVIDER, v); }
    i32 SetGameSpeed(i32 v) { return SetOption(OPTION_GAME_SPEED, v); }
    i32 SetNetDelay(i32 v) { return SetOption(OPTION_NET_DELAY, v); }
    i32 SetScrollSpeed(i32 v) { return SetOption(OPTION_SCROLL_SPEED, v); }
    i32 SetSoundVolume(i32 v) { return SetOption(OPTION_SOUND_VOLUME, v); }
    i32 SetMusicVolume(i32 v) { return SetOption(OPTION_MUSIC_VOLUME, v); }
    i32 SetLightingFlag(i32 v) { return SetOption(OPTION_LIGHTING, v); }
    i32 SetIntroSeen(i32 v) { return SetOption(OPTION_INTRO_SEEN, v); }

    u8 Version() const { return version; }
    i32 ImageSize() const { return imageSize; }
    i32 HeaderWordCount() const { return headerWordCount; }
    i32 Progress(i32 campaign) const { return campaignProgress[campaign]; }
    i32 Option(i32 index) const { return options[index]; }

    i32 ExtraCount() const { return extraCount; }
    i32 AddressCount() const { return addressCount; }
    i32 SparePairCount() const { return sparePairCount; }
    i32 PhoneCount() const { return phoneCount; }
    i32 SpareNameCount() const { return spareNameCount; }
    i32 NameCount() const { return nameCount; }
    const ProfileExtraEntry& Extra(i32 i) const { return extraList[i]; }
    const ProfileAddressEntry& Address(i32 i) const { return addressList[i]; }
    const ProfilePairEntry& SparePair(i32 i) const { return sparePairList[i]; }
    const ProfilePhoneEntry& Phone(i32 i) const { return phoneList[i]; }
    const char* SpareName(i32 i) const { return spareNameList[i].text; }
    const char* Name(i32 i) const { return nameList[i].text; }

  private:
    friend class ProfileImageReader;
    friend class ProfileImageWriter;

    i32 SetOption(i32 index, i32 v) {
        options[index] = v;
        return 1;
    }

    u8 version = PROFILE_VERSION;
    i32 imageSize = 0;
    u8 headerWordCount = PROFILE_HEADER_WORDS;
    i32 headerWords[PROFILE_HEADER_WORDS] = {};
    i32 extraCount = 0;
    ProfileExtraEntry extraList[PROFILE_LIST_MAX] = {};
    i32 addressCount = 0;
    ProfileAddressEntry addressList[PROFILE_LIST_MAX] = {};
    i32 sparePairCount = 0;
    ProfilePairEntry sparePairList[PROFILE_LIST_MAX] = {};
    i32 phoneCount = 0;
    ProfilePhoneEntry phoneList[PROFILE_LIST_MAX] = {};
    i32 spareNameCount = 0;
    ProfileText spareNameList[PROFILE_LIST_MAX] = {};
    i32 nameCount = 0;
    ProfileText nameList[PROFILE_LIST_MAX] = {};
    i32 campaignProgress[PROFILE_CAMPAIGNS] = {};
    i32 options[PROFILE_OPTIONS] = {};
};

// The file name Load and Save use: ".usr" added when the name has none.
std::string Profile_File_Name(const char* name);

// Copies a text into a 257-byte text field, cut to fit.
void Copy_Profile_Text(char* field, const char* text);
// Packs a text into a 20-byte file field: at most 20 bytes, zero-padded, and
// a double-byte character that would not fit whole is left out.
void Pack_Profile_Field(u8* field, const char* text);
