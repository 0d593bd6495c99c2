// Colours of the minimap: packed colours to the display's 16-bit pixels
// (the driver's own packing; 5-6-5 while no display is bound).
#pragma once

#include "engine/display/display_state.h"
#include "platform/types.h"

inline u16 MiniMap_Pixel(i32 r, i32 g, i32 b) {
    if (Driver_Table.Drv_Make_Pixel) return Driver_Table.Drv_Make_Pixel(r, g, b);
    return static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}
// 0xRRGGBB.
inline u16 MiniMap_Pixel_Rgb(u32 c) {
    return MiniMap_Pixel(static_cast<i32>((c >> 16) & 0xFF), static_cast<i32>((c >> 8) & 0xFF),
                         static_cast<i32>(c & 0xFF));
}
// 0xBBGGRR, the teams' packing.
inline u16 MiniMap_Pixel_Bgr(u32 c) {
    return MiniMap_Pixel(static_cast<i32>(c & 0xFF), static_cast<i32>((c >> 8) & 0xFF),
                         static_cast<i32>((c >> 16) & 0xFF));
}
// Every channel halved (either packing).
inline u32 MiniMap_Halve_Rgb(u32 c) {
    return (c >> 1) & 0x7F7F7Fu;
}
