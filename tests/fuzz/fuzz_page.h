// A 16-bit software display over one memory page, for the fuzz targets that
// draw text: the driver's image entries are cut to the page as the real
// software driver cuts.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"

namespace fuzz {

template <i32 W, i32 H>
struct SoftPage {
    static void Put(i32, i16 x, i16 y, const u16* pixels, u16 w, u16 h) {
        for (i32 r = 0; r < h; ++r)
            for (i32 c = 0; c < w; ++c) {
                const i32 px = x + c, py = y + r;
                if (px >= 0 && py >= 0 && px < W && py < H)
                    Page[static_cast<std::size_t>(py * W + px)] = pixels[r * w + c];
            }
    }
    static void Get(i32, i16 x, i16 y, u16* pixels, u16 w, u16 h) {
        for (i32 r = 0; r < h; ++r)
            for (i32 c = 0; c < w; ++c) {
                const i32 px = x + c, py = y + r;
                pixels[r * w + c] = px >= 0 && py >= 0 && px < W && py < H
                                        ? Page[static_cast<std::size_t>(py * W + px)]
                                        : 0;
            }
    }
    // The page becomes the screen, in RGB565, of the software driver.
    static void Install() {
        Screen_Width = W;
        Screen_Height = H;
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        Select_Mono_Expanders(16);
        Driver_Type = DRIVER_SOFTWARE;
        Driver_Table.Drv_Put_Image = Put;
        Driver_Table.Drv_Get_Image = Get;
        Driver_Table.Drv_Make_Color = [](i32 r, i32 g, i32 b) {
            return static_cast<u32>(DD_Make_Color(r, g, b));
        };
    }

    static inline std::vector<u16> Page = std::vector<u16>(static_cast<std::size_t>(W * H));
};

}  // namespace fuzz
