/*
 * Moves the game options between GameOptions records and the live settings of the clock, map,
 * sound, music and input. Options_GetGame fills a record and remembers it in Stored_Game_Options;
 * Options_SetGame and Options_SetFlags each apply one half of a record and then remember that
 * half. The profile pair uses the same byte layout but leaves the stored record untouched. Volumes
 * are 0..255 in records and 0..126 in the sound system.
 */
#include <algorithm>
#include <cstring>

#include "audio/music/music.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_system.h"
#include "core/shell/startup.h"
#include "engine/base/engine_clock.h"
#include "screens/options/option_records.h"
#include "ui/edit/edit_box.h"
#include "world/map/map.h"

GameOptions Stored_Game_Options = {0, 0, 0, 0, 0, 0, {3, 3, 3}, 0, 3, 3, 0, {}};
i32 Option_Flag_A = 0;
i32 Option_Flag_C = 0;
i32 Chat_Mode = CHAT_TO_ALL;
i32 Selected_Name = 0;
OptionsHooks Options_Hooks;

namespace {

// Both scalings round down, so a round trip can lose a step: setting 128 gives 128 * 126 / 255 =
// 63, and 63 goes back to 127.
i32 Sound_Scale(i32 v) {
    return std::clamp(v, 0, 255) * SOUND_VOLUME_MAX / 255;
}

u8 Setting_Scale(i32 x) {
    return static_cast<u8>(std::clamp(x, 0, SOUND_VOLUME_MAX) * 255 / SOUND_VOLUME_MAX);
}

u8 Flag_Byte(i32 on) {
    return on ? FLAG_ON : FLAG_OFF;
}

i32 Net_Delay_Level() {
    return Options_Hooks.getNetDelayLevel ? Options_Hooks.getNetDelayLevel() : 0;
}

i32 Light_Effects_On() {
    return Light_Flag_Shading != 0;
}

}  // namespace

i32 Options_SetSoundVolume(i32 v) {
    const i32 x = Sound_Scale(v);
    // The test is on the scaled volume: settings 128 and 129 both give 63, so moving between them
    // neither sets the volume nor plays the sample.
    if (x == Effects_Volume) return 1;
    SetSoundVolume(x);
    PlaySound(SOUND_VOLUME_SAMPLE);
    return 1;
}

i32 Options_SetMusicVolume(i32 v) {
    const i32 x = Sound_Scale(v);
    if (x == Music_Volume) return 1;
    Music_SetVolume(x);
    Music_Volume = x;
    return 1;
}

i32 Options_GetGame(GameOptions* record) {
    if (!record) return 0;
    // The speed comes from the actual frame rate, not from Remembered_Game_Speed, so in a network
    // game the two may differ.
    record->gameSpeed = static_cast<u8>(Game_Speed_For_Frames(static_cast<i32>(Get_Frame_Rate())));
    record->netDelay = static_cast<u8>(Net_Delay_Level());
    record->scrollSpeed = static_cast<u8>(Map_GetScrollSpeed());
    record->soundVolume = Setting_Scale(Effects_Volume);
    record->musicVolume = Setting_Scale(Music_Volume);
    record->readMark = GAME_OPTIONS_READ_MARK;
    // The page bytes have no live setting behind them, so they are carried over from the stored
    // record.
    std::memcpy(record->page, Stored_Game_Options.page, sizeof record->page);
    record->flagA = Flag_Byte(Option_Flag_A);
    record->lightEffects = Flag_Byte(Light_Effects_On());
    record->flagC = Flag_Byte(Option_Flag_C);
    record->inputLanguage = Get_Input_Language();
    // Copies the first 13 bytes, gameSpeed to inputLanguage, and leaves the three unused ones.
    std::memcpy(&Stored_Game_Options, record, offsetof(GameOptions, unused));
    return 1;
}

i32 Options_SetGame(const GameOptions* record) {
    if (!record) return 0;
    // Called without a comparison here because Options_SetGameSpeed compares with the live frame
    // rate itself.
    Options_SetGameSpeed(record->gameSpeed);
    if (record->scrollSpeed != Stored_Game_Options.scrollSpeed)
        Map_SetScrollSpeed(record->scrollSpeed);
    if (record->soundVolume != Stored_Game_Options.soundVolume)
        Options_SetSoundVolume(record->soundVolume);
    if (record->musicVolume != Stored_Game_Options.musicVolume)
        Options_SetMusicVolume(record->musicVolume);
    if (Options_Hooks.setNetDelayLevel) Options_Hooks.setNetDelayLevel(record->netDelay);
    // Remembers only the five bytes before readMark. The flags keep their old stored values, so
    // Options_SetFlags can still see what changed.
    std::memcpy(&Stored_Game_Options, record, offsetof(GameOptions, readMark));
    return 1;
}

i32 Options_SetFlags(const GameOptions* record) {
    if (!record) return 0;
    if (record->flagA != Stored_Game_Options.flagA) Option_Flag_A = record->flagA != 0;
    if (record->lightEffects != Stored_Game_Options.lightEffects)
        Set_Light_Effects(record->lightEffects != 0);
    if (record->flagC != Stored_Game_Options.flagC) Option_Flag_C = record->flagC != 0;
    if (record->inputLanguage != Stored_Game_Options.inputLanguage)
        Set_Input_Language(record->inputLanguage);
    // The other half: eight bytes from readMark to inputLanguage. Reordering the fields of
    // GameOptions would change what each half covers.
    std::memcpy(&Stored_Game_Options.readMark, &record->readMark,
                offsetof(GameOptions, unused) - offsetof(GameOptions, readMark));
    return 1;
}

// Applies the values without comparing and without the volume sample. The speed is only
// remembered; the frame rate is not touched here. netDelay, readMark and page are ignored.
i32 Options_FromProfile(const GameOptions* profile) {
    if (!profile) return 0;
    Remembered_Game_Speed = profile->gameSpeed;
    Map_SetScrollSpeed(profile->scrollSpeed);
    SetSoundVolume(Sound_Scale(profile->soundVolume));
    Music_SetVolume(Sound_Scale(profile->musicVolume));
    Music_Volume = Sound_Scale(profile->musicVolume);
    Option_Flag_A = profile->flagA != 0;
    Set_Light_Effects(profile->lightEffects != 0);
    Option_Flag_C = profile->flagC != 0;
    Set_Input_Language(profile->inputLanguage);
    return 1;
}

// Writes only the fields that Options_FromProfile reads; the other bytes of the profile keep what
// the caller had in them.
i32 Options_ToProfile(GameOptions* profile) {
    if (!profile) return 0;
    profile->gameSpeed = Remembered_Game_Speed;
    profile->scrollSpeed = static_cast<u8>(Map_GetScrollSpeed());
    profile->soundVolume = Setting_Scale(Effects_Volume);
    profile->musicVolume = Setting_Scale(Music_Volume);
    profile->flagA = Flag_Byte(Option_Flag_A);
    profile->lightEffects = Flag_Byte(Light_Effects_On());
    profile->flagC = Flag_Byte(Option_Flag_C);
    profile->inputLanguage = Get_Input_Language();
    return 1;
}

i32 Get_Chat_Mode() {
    return Chat_Mode;
}

void Set_Chat_Mode(i32 id) {
    Chat_Mode = id;
}

i32 Get_Selected_Name() {
    return Selected_Name;
}

void Set_Selected_Name(i32 index) {
    Selected_Name = index;
}
