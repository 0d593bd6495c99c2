// The in-game panels' frame and popup shapes that the menu pack does not
// hold, as a pack of their own, and the message texts the panels name.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "control/text/text_tables.h"
#include "tools/demo/demo_panel_draw.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/pak_writer.h"

namespace ingametest {

// Opened with Open_Pack(INGAME_TEST_PACK) from the installation folder.
constexpr char INGAME_TEST_PACK[] = "INGTEST";

// Builds the pack in memory and returns its bytes as a string; writing it to a file is left to the
// caller. Each shape becomes two entries, a .SHP under the shape's own name and an .HMX with its
// pixels, tied together by a set name made from a counter.
inline std::string Ingame_Shapes_Pack() {
    struct Shape {
        const char* name;
        int width, height, frames;
    };
    // Name, width, height and number of frames. Only the last shape has two frames.
    const Shape shapes[] = {{"MWoodFr", 64, 64, 1},
                            {"MWinOut", 48, 36, 1},
                            {"mjepop", 64, 108, 1},
                            {"mjeexit", 16, 14, 2}};
    PakWriter pak;
    int n = 0;
    for (const Shape& s : shapes) {
        std::vector<DemoFrame> frames;
        for (int f = 0; f < s.frames; ++f) {
            Canvas c(s.width, s.height);
            // The shade moves by one with each frame, 4 and then 5, so the frames of a shape can
            // be told apart.
            c.rect(0, 0, s.width - 1, s.height - 1, Panel_Shade(PANEL_RAMP_BLUE, 4 + f));
            frames.push_back(c.pixels());
        }
        // Counts up once per shape: MWoodFr gets IGT0 and mjeexit gets IGT3.
        const std::string set = "IGT" + std::to_string(n++);
        pak.add(std::string(s.name) + ".SHP",
                Demo_Shape_Of(set, s.width, s.height, s.frames, 0, 0).build().str());
        // Must carry the same set name that was given to the .SHP above, or the shape would not
        // find its pixels.
        pak.add(set + ".HMX", Panel_Paletted_Set(s.width, s.height, frames));
    }
    return pak.build().str();
}

// The message rows the panels show, ascending by id.
inline const std::vector<std::pair<i32, const char*>>& Ingame_Texts() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::pair<i32, const char*>> rows = {{4001, "OK"},
                                                                  {4880, "NOTICE"},
                                                                  {4927, "VICTORY"},
                                                                  {4928, "DEFEAT"},
                                                                  {4929, "NO ENEMY LEFT"},
                                                                  {28132, "RULED OUT"},
                                                                  {28136, "GAME OVER"},
                                                                  {28217, "VICTORY, UNREPORTED"}};
    return rows;
}

// Replaces the message table from its first row on.
inline void Load_Ingame_Texts() {
    const auto& rows = Ingame_Texts();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        errorMsgList[i].id = rows[i].first;
        std::snprintf(errorMsgList[i].text, sizeof errorMsgList[i].text, "%s", rows[i].second);
    }
    // Only the rows just written count, so older ones behind them are left out.
    ErrorMsgCount = static_cast<i32>(rows.size());
}

}  // namespace ingametest
