/*
 * Restores the option variables, stored records and hooks directly, without calling setters, so
 * live sound and display stay unchanged.
 */
#include "screens/options/option_records.h"

void Options_Reset() {
    for (u8& flag : Device_Flags) flag = 1;
    Stored_Device_Ids = {RENDERER_GLIDE, RESOLUTION_640, SOUND_OUTPUT_2D};
    Stored_Game_Options = {0, 0, 0, 0, 0, 0, {3, 3, 3}, 0, 3, 3, 0, {}};
    Remembered_Game_Speed = 127;
    Option_Flag_A = Option_Flag_C = 0;
    Chat_Mode = CHAT_TO_ALL;
    Selected_Name = 0;
    Options_Hooks = {};
}
