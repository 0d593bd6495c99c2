/*
 * Translates between the live display and sound state and the radio button ids of the options
 * screen. Options_InitDeviceFlags works out which choices can be offered, Options_GetDevices reads
 * the current ones, and Options_SetDevices applies a changed record. Stored_Device_Ids links the
 * last two: reading refreshes it, and applying compares against it to find what changed. A caller
 * should therefore read a record before it edits and applies one.
 */
#include "audio/cd/cd_audio.h"
#include "audio/music/music.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_system.h"
#include "core/shell/graphics_mode.h"
#include "engine/display/display_state.h"
#include "screens/options/option_records.h"

u8 Device_Flags[DEVICE_FLAG_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
DeviceOptions Stored_Device_Ids = {RENDERER_GLIDE, RESOLUTION_640, SOUND_OUTPUT_2D};

namespace {

// Graphics modes of the two resolution choices.
constexpr i32 MODE_640 = 2;
constexpr i32 MODE_800 = 5;

// Output choices of the sound system (slot + 1 of its providers).
constexpr i32 OUTPUT_DOLBY = 2;
constexpr i32 OUTPUT_DS3D_SOFTWARE = 4;
constexpr i32 OUTPUT_DS3D_HARDWARE = 5;
constexpr i32 OUTPUT_EAX = 6;
constexpr i32 OUTPUT_A3D = 7;

// Effects switched off, or a choice outside 0..7, reads as off. Choices 4 and 5 both become DS3D,
// so hardware and software 3D look the same to the screen. Choices 0, 1 and 3 have no case of
// their own and read as 2D.
i32 Sound_Output_Id() {
    if (!Effects_On || Sound_Output_Choice < 0 || Sound_Output_Choice > OUTPUT_A3D)
        return SOUND_OUTPUT_OFF;
    switch (Sound_Output_Choice) {
        case OUTPUT_DOLBY:
            return SOUND_OUTPUT_DOLBY;
        case OUTPUT_DS3D_SOFTWARE:
        case OUTPUT_DS3D_HARDWARE:
            return SOUND_OUTPUT_DS3D;
        case OUTPUT_EAX:
            return SOUND_OUTPUT_EAX;
        case OUTPUT_A3D:
            return SOUND_OUTPUT_A3D;
        default:
            return SOUND_OUTPUT_2D;
    }
}

void Choose_Sound_Output(i32 id) {
    switch (id) {
        case SOUND_OUTPUT_OFF:
            // A non-zero result from the shutdown clears Effects_On; on zero the flag stays 1.
            if (Sound_On && Effects_On) Effects_On = SoundFX_Shutdown() ? 0 : 1;
            SetSoundProvider(OUTPUT_CHOICE_OFF);
            break;
        case SOUND_OUTPUT_2D:
            SetSoundProvider(OUTPUT_CHOICE_2D);
            break;
        case SOUND_OUTPUT_DS3D:
            // Hardware 3D first, software 3D where the card has none.
            if (!SetSoundProvider(OUTPUT_DS3D_HARDWARE) || !Effects_On)
                SetSoundProvider(OUTPUT_DS3D_SOFTWARE);
            break;
        case SOUND_OUTPUT_A3D:
            SetSoundProvider(OUTPUT_A3D);
            break;
        case SOUND_OUTPUT_EAX:
            SetSoundProvider(OUTPUT_EAX);
            break;
        case SOUND_OUTPUT_DOLBY:
            SetSoundProvider(OUTPUT_DOLBY);
            break;
        default:
            break;
    }
}

// Places count from 1, so place 2 looks at Provider_Names[1]. A place is filled when its name is
// not an empty string.
bool Provider_Place_Filled(i32 place) {
    return Provider_Names[place - 1][0] != 0;
}

}  // namespace

i32 Options_InitDeviceFlags() {
    const i32 driver = Get_Driver_Type();
    Device_Flags[DEVICE_FLAG_GLIDE] = driver == DRIVER_GLIDE;
    Device_Flags[DEVICE_FLAG_DIRECT3D] = driver == DRIVER_DIRECT3D;
    Device_Flags[DEVICE_FLAG_SOFTWARE] = driver == DRIVER_SOFTWARE;
    // Both resolutions are tested against the driver now in use, so the answer can differ after a
    // change of driver.
    Device_Flags[DEVICE_FLAG_640] = Is_Mode_Supported(driver, MODE_640, 1) ? 1 : 0;
    Device_Flags[DEVICE_FLAG_800] = Is_Mode_Supported(driver, MODE_800, 1) ? 1 : 0;
    Device_Flags[DEVICE_FLAG_SOUND_OFF] = Device_Flags[DEVICE_FLAG_SOUND_2D] = 1;
    // Clears the four provider flags, 10 to 13, first, so that the early return below leaves just
    // off and 2D on offer.
    for (i32 i = DEVICE_FLAG_DS3D; i <= DEVICE_FLAG_DOLBY; ++i) Device_Flags[i] = 0;
    if (Provider_Count == -1) return 1;
    Device_Flags[DEVICE_FLAG_DOLBY] = Provider_Place_Filled(2);
    Device_Flags[DEVICE_FLAG_DS3D] = Provider_Place_Filled(4) || Provider_Place_Filled(5);
    Device_Flags[DEVICE_FLAG_EAX] = Provider_Place_Filled(6);
    Device_Flags[DEVICE_FLAG_A3D] = Provider_Place_Filled(7);
    return 1;
}

i32 Options_GetDevices(DeviceOptions* record) {
    if (!record) return 0;
    switch (Get_Driver_Type()) {
        case DRIVER_GLIDE:
            record->renderer = RENDERER_GLIDE;
            break;
        case DRIVER_DIRECT3D:
            record->renderer = RENDERER_DIRECT3D;
            break;
        default:
            record->renderer = RENDERER_SOFTWARE;
            break;
    }
    // A mode other than 2 or 5 has no radio id, so the last stored resolution is kept.
    if (Game_Graphics_Mode == MODE_640)
        record->resolution = RESOLUTION_640;
    else if (Game_Graphics_Mode == MODE_800)
        record->resolution = RESOLUTION_800;
    else
        record->resolution = Stored_Device_Ids.resolution;
    record->soundOutput = Sound_Output_Id();
    Stored_Device_Ids = *record;
    return 1;
}

i32 Options_SetDevices(const DeviceOptions* record) {
    if (!record) return 0;
    // Only a resolution that differs from the stored one switches the mode. The renderer is not
    // applied here; it is merely copied into the stored record at the end.
    if (record->resolution != Stored_Device_Ids.resolution) {
        if (record->resolution == RESOLUTION_640) Set_Game_Graphics_Mode(MODE_640);
        if (record->resolution == RESOLUTION_800) Set_Game_Graphics_Mode(MODE_800);
    }
    if (record->soundOutput != Stored_Device_Ids.soundOutput)
        Choose_Sound_Output(record->soundOutput);
    // The music step runs even when the output did not change: off stops the CD and the music, and
    // another output starts the menu track unless music is already playing.
    if (record->soundOutput == SOUND_OUTPUT_OFF) {
        if (CD_Audio.State() != CD_STATE_NONE) {
            CD_Audio.Stop();
            CD_Audio.ClearTracks();
        }
        Music_Stop();
    } else if (!Music_IsPlaying()) {
        Music_SetMode(MUSIC_MODE_REPEAT);
        Music_Play(MENU_MUSIC_TRACK, 0);
    }
    Stored_Device_Ids = *record;
    return 1;
}
