/*
 * Draws the title picture and two small labelled plates and returns them as named image files.
 * Each drawing function yields a plain pixel list, which Image wraps without a palette; the width
 * and height given to it must be those the pixels were drawn with.
 */
#include "tools/demo/demo_title_art.h"

#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_panel_draw.h"

namespace {

constexpr int LOGO_WIDTH = 51, LOGO_HEIGHT = 22;
constexpr int EXIT_WIDTH = 47, EXIT_HEIGHT = 22;
constexpr int TITLE_SCALE = 12;  // of the tiny font's 5-pixel letters

// Hills under an evening sky and the name across them.
std::vector<std::int32_t> Title_Picture() {
    Canvas c(DEMO_TITLE_WIDTH, DEMO_TITLE_HEIGHT);
    for (int y = 0; y < DEMO_TITLE_HEIGHT; ++y)
        for (int x = 0; x < DEMO_TITLE_WIDTH; ++x) {
            // First row of ground in this column, between 170 and 199. The last term is a triangle
            // wave that lifts the hills by up to 20 rows, peaking at x = 100, 300 and so on; the
            // middle one roughens the edge by 0..9.
            const int hill =
                190 + (x * 7 / 13 + y) % 40 / 4 - (x % 200 < 100 ? x % 100 : 100 - x % 100) / 5;
            if (y >= hill)
                c.put(x, y, Demo_Opaque(40, 70 + static_cast<int>(Pixel_Hash(x, y, 3) % 16), 30));
            else
                c.put(x, y, Demo_Opaque(60 + y / 3, 40 + y / 4, 90 - y / 5));
        }
    // The name gets a canvas of its own so that the outline follows the letters; the copy below
    // then skips clear pixels to keep the landscape.
    Canvas name(DEMO_TITLE_WIDTH, DEMO_TITLE_HEIGHT);
    Panel_Centred_Text(name, DEMO_TITLE_WIDTH, 40, "TORV", TITLE_SCALE, Demo_Opaque(252, 184, 35));
    name.outline(Demo_Opaque(90, 30, 10), true);
    for (int y = 0; y < DEMO_TITLE_HEIGHT; ++y)
        for (int x = 0; x < DEMO_TITLE_WIDTH; ++x)
            if (name.get(x, y) != HMX_CLEAR) c.put(x, y, name.get(x, y));
    return c.pixels();
}

// A small plate with its label, as the front-end frame's pictures are.
std::vector<std::int32_t> Plate(int width, int height, const char* label) {
    Canvas c(width, height);
    c.rect(0, 0, width - 1, height - 1, Demo_Opaque(198, 195, 198));
    c.rect(0, height - 1, width - 1, height - 1, Demo_Opaque(120, 120, 120));
    c.rect(width - 1, 0, width - 1, height - 1, Demo_Opaque(120, 120, 120));
    // Letters at scale 2 are 10 pixels tall, so a 22-pixel plate starts them at row 6.
    Panel_Centred_Text(c, width, (height - 10) / 2, label, 2, Demo_Opaque(20, 20, 60));
    return c.pixels();
}

std::string Image(int width, int height, const std::vector<std::int32_t>& pixels) {
    HmxWriter hmx(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0);
    return hmx.frame(pixels).str();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Title_Files() {
    return {
        {std::string(DEMO_TITLE_PICTURE) + ".HMX",
         Image(DEMO_TITLE_WIDTH, DEMO_TITLE_HEIGHT, Title_Picture())},
        {"mjhvx.HMX", Image(LOGO_WIDTH, LOGO_HEIGHT, Plate(LOGO_WIDTH, LOGO_HEIGHT, "TORV"))},
        {"mjexit.HMX", Image(EXIT_WIDTH, EXIT_HEIGHT, Plate(EXIT_WIDTH, EXIT_HEIGHT, "EXIT"))},
    };
}
