// The option records the options screens edit: the current settings are read
// into small records, changed through the screens' controls and handed back;
// only what changed is applied, and the new values are remembered. The same
// accessors move the game options to and from the user profile.
#pragma once

#include "platform/types.h"

// Device choices, as the options screen's radio button ids.
constexpr i32 RENDERER_SOFTWARE = 1038;
constexpr i32 RENDERER_DIRECT3D = 1039;
constexpr i32 RENDERER_GLIDE = 1040;
constexpr i32 RESOLUTION_640 = 1101;
constexpr i32 RESOLUTION_800 = 1102;
constexpr i32 SOUND_OUTPUT_OFF = 1041;
constexpr i32 SOUND_OUTPUT_2D = 1042;
constexpr i32 SOUND_OUTPUT_DS3D = 1043;
constexpr i32 SOUND_OUTPUT_A3D = 1044;
constexpr i32 SOUND_OUTPUT_EAX = 1045;
constexpr i32 SOUND_OUTPUT_DOLBY = 1046;

// Renderer labels of the options screen.
constexpr i32 TEXT_RENDERER_DIRECT3D = 4111;
constexpr i32 TEXT_RENDERER_GLIDE = 4112;
constexpr i32 TEXT_RENDERER_SOFTWARE = 4113;

// Chat modes, as control ids.
constexpr i32 CHAT_TO_ALL = 1057;
constexpr i32 CHAT_TO_ALLIES = 1058;
constexpr i32 CHAT_TO_SELECTED = 1059;

// The sample played at a new effects volume.
constexpr i32 SOUND_VOLUME_SAMPLE = 101;
// The menu music track restarted when sound comes back on.
constexpr i32 MENU_MUSIC_TRACK = 3;
// Check-button states of the flags.
constexpr u8 FLAG_OFF = 0;
constexpr u8 FLAG_ON = 3;
// What Options_GetGame puts in its unused byte.
constexpr u8 GAME_OPTIONS_READ_MARK = 128;
// The sound system's volume range.
constexpr i32 SOUND_VOLUME_MAX = 126;

struct DeviceOptions {
    i32 renderer;
    i32 resolution;
    i32 soundOutput;
};

// Sixteen bytes, packed. The profile's option bytes share the layout.
struct GameOptions {
    u8 gameSpeed;
    u8 netDelay;
    u8 scrollSpeed;
    u8 soundVolume;
    u8 musicVolume;
    u8 readMark;
    u8 page[3];
    u8 flagA;
    u8 lightEffects;
    u8 flagC;
    u8 inputLanguage;
    u8 unused[3];
};
static_assert(sizeof(GameOptions) == 16);

// Device availability (1: the options screen offers the choice).
constexpr i32 DEVICE_FLAG_COUNT = 14;
constexpr i32 DEVICE_FLAG_GLIDE = 0;
constexpr i32 DEVICE_FLAG_DIRECT3D = 1;
constexpr i32 DEVICE_FLAG_SOFTWARE = 2;
constexpr i32 DEVICE_FLAG_640 = 6;
constexpr i32 DEVICE_FLAG_800 = 7;
constexpr i32 DEVICE_FLAG_SOUND_OFF = 8;
constexpr i32 DEVICE_FLAG_SOUND_2D = 9;
constexpr i32 DEVICE_FLAG_DS3D = 10;
constexpr i32 DEVICE_FLAG_A3D = 11;
constexpr i32 DEVICE_FLAG_EAX = 12;
constexpr i32 DEVICE_FLAG_DOLBY = 13;
extern u8 Device_Flags[DEVICE_FLAG_COUNT];

extern DeviceOptions Stored_Device_Ids;
extern GameOptions Stored_Game_Options;
// Changed only outside network games.
extern u8 Remembered_Game_Speed;
// Option flags A (the battle's option switch toggles it) and C: 0 or 1.
extern i32 Option_Flag_A;
extern i32 Option_Flag_C;
extern i32 Chat_Mode;
extern i32 Selected_Name;

// The network delay level lives with the network code, which fills these;
// left empty the level is 0 and a change asks for nothing.
struct OptionsHooks {
    i32 (*getNetDelayLevel)() = nullptr;
    // Issues the latency change when the level differs from the live one.
    void (*setNetDelayLevel)(i32 level) = nullptr;
};
extern OptionsHooks Options_Hooks;

// Game speed settings 0..255 and engine frames per second (12..36).
i32 Frames_For_Game_Speed(i32 setting);
i32 Game_Speed_For_Frames(i32 fps);

i32 Options_InitDeviceFlags();
i32 Options_GetDevices(DeviceOptions* record);
i32 Options_SetDevices(const DeviceOptions* record);
i32 Options_SetGameSpeed(i32 setting);
i32 Options_GetGame(GameOptions* record);
i32 Options_SetGame(const GameOptions* record);
i32 Options_SetFlags(const GameOptions* record);
i32 Options_FromProfile(const GameOptions* profile);
i32 Options_ToProfile(GameOptions* profile);
i32 Options_SetSoundVolume(i32 v);
i32 Options_SetMusicVolume(i32 v);
i32 Get_Chat_Mode();
void Set_Chat_Mode(i32 id);
i32 Get_Selected_Name();
void Set_Selected_Name(i32 index);

// Back to the values of program start (tests).
void Options_Reset();
