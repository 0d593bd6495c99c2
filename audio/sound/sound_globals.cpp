/*
 * Defines the shared sound state with its values before Sound_Init.
 */
#include "audio/sound/sound_globals.h"

i32 Sound_On = 0;
i32 Effects_On = 0;
i32 Music_On = 0;
i32 Sound_Output_Choice = OUTPUT_CHOICE_2D;
// Starts as 3D although the choice is 2D: Open_Output opens a provider only in this mode, and
// SampleManager::Init needs one.
i32 Sound_Output_Mode = OUTPUT_MODE_3D;
i32 Effects_Volume = 126;
i32 Music_Volume = 126;
i32 Provider_Count = -1;
HPROVIDER Provider_Table[PROVIDER_SLOTS] = {-1, -1, -1, -1, -1, -1, -1};
char Provider_Names[PROVIDER_SLOTS][PROVIDER_NAME_BYTES] = {};
i32 Provider_Index = 0;
HDIGDRIVER Digital_Driver = nullptr;
HPROVIDER Open_Provider = 0;
i32 Eax_Flag = 0;
i32 Sound_Effects_Switch = 1;
i32 Music_Switch = 1;

const char* const PROVIDER_NAMES[PROVIDER_SLOTS] = {
    "Fast 2D", "Dolby", "RSX", "DirectSound3D software", "DirectSound3D hardware", "EAX", "A3D"};
