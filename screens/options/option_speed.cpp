/*
 * Converts speed settings to frame rates and back in two linear pieces that meet at setting 127
 * and 24 frames, and applies a chosen speed.
 */
#include <algorithm>

#include "core/shell/game_info.h"
#include "engine/base/engine_clock.h"
#include "screens/options/option_records.h"

u8 Remembered_Game_Speed = 127;

i32 Frames_For_Game_Speed(i32 s) {
    s = std::clamp(s, 0, 255);
    if (s <= 127) return 12 + 12 * s / 127;
    if (s <= 254) return 24 + (s - 127) * 12 / 128;
    return 36;
}

i32 Game_Speed_For_Frames(i32 f) {
    if (f <= 12) return 0;
    // Setting 64 gives 12 + 768 / 127 = 18 frames, and 18 comes back as 773 / 12 = 64.
    if (f <= 24) return (127 * f - 1513) / 12;
    if (f <= 35) return 127 + (128 * f - 3061) / 12;
    return 255;
}

i32 Options_SetGameSpeed(i32 setting) {
    setting = std::clamp(setting, 0, 255);
    if (setting != Game_Speed_For_Frames(static_cast<i32>(Get_Frame_Rate())))
        Set_Frame_Rate(static_cast<u32>(Frames_For_Game_Speed(setting)));
    if (GetGameInfoManager() && !Is_Network_Game())
        Remembered_Game_Speed = static_cast<u8>(setting);
    return 1;
}
