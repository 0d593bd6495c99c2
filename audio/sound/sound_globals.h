// The sound system's global state: the output, its switches, volumes and
// 3D providers. Music, briefing speech and movies share it.
#pragma once

#include "platform/sound.h"

constexpr i32 PROVIDER_SLOTS = 7;
constexpr i32 PROVIDER_NAME_BYTES = 7;
// Output choices: off, plain 2D output, or n >= 1 the provider of slot n - 1.
constexpr i32 OUTPUT_CHOICE_OFF = -1;
constexpr i32 OUTPUT_CHOICE_2D = 0;
// Output modes: plain digital samples or 3D samples.
constexpr i32 OUTPUT_MODE_2D = 2;
constexpr i32 OUTPUT_MODE_3D = 3;

extern i32 Sound_On;
extern i32 Effects_On;
extern i32 Music_On;
extern i32 Sound_Output_Choice;
extern i32 Sound_Output_Mode;
extern i32 Effects_Volume;
extern i32 Music_Volume;
// -1: no 3D choices are offered; else the number of providers found.
extern i32 Provider_Count;
extern HPROVIDER Provider_Table[PROVIDER_SLOTS];
extern char Provider_Names[PROVIDER_SLOTS][PROVIDER_NAME_BYTES];
extern i32 Provider_Index;
extern HDIGDRIVER Digital_Driver;
extern HPROVIDER Open_Provider;
extern i32 Eax_Flag;

// The player's switches of a battle (user commands): effects heard, music
// played.
extern i32 Sound_Effects_Switch;
extern i32 Music_Switch;

// The provider names, in slot order.
extern const char* const PROVIDER_NAMES[PROVIDER_SLOTS];
