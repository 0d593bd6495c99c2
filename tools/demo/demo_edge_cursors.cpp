/*
 * Draws the four edge-scrolling arrows in code and packs each as a shape file and a one-frame
 * pixel set of the same name. An upward arrow is the only drawing; the other directions come from
 * turning its pixels by quarters before the rim is added.
 */
#include "tools/demo/demo_edge_cursors.h"

#include "tools/demo/demo_art.h"
#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/hmx_writer.h"

namespace {

constexpr int HALF = DEMO_EDGE_CURSOR_SIZE / 2;

// An arrow pointing up in a square, turned a quarter at a time: a triangle
// head on a shaft, yellow with a dark rim.
DemoFrame Arrow(int quarterTurns) {
    Canvas c(DEMO_EDGE_CURSOR_SIZE, DEMO_EDGE_CURSOR_SIZE);
    const std::int32_t body = Demo_Opaque(255, 215, 60);
    for (int y = 0; y < DEMO_EDGE_CURSOR_SIZE; ++y)
        for (int x = 0; x < DEMO_EDGE_CURSOR_SIZE; ++x) {
            const int dx = x - HALF;
            // With HALF at 12 the head fills rows 2 to 13, one pixel wide at the tip and 23 at the
            // base; the shaft below is 7 wide and ends at row 21.
            const bool head = y >= 2 && y < HALF + 2 && dx >= -(y - 2) && dx <= y - 2;
            const bool shaft =
                y >= HALF + 2 && y < DEMO_EDGE_CURSOR_SIZE - 2 && dx >= -3 && dx <= 3;
            if (!head && !shaft) continue;
            int px = x, py = y;
            // Each pass turns the pixel clockwise within the square: the tip (12, 2) goes to (21,
            // 12), pointing east, then to (11, 21), south, then to (2, 11), west.
            for (int k = 0; k < quarterTurns; ++k) {
                const int t = px;
                px = DEMO_EDGE_CURSOR_SIZE - 1 - py;
                py = t;
            }
            c.put(px, py, body);
        }
    c.outline(Demo_Opaque(40, 30, 10), true);
    return c.pixels();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Edge_Cursor_Files() {
    // North, south (two turns), west (three), east (one).
    const int turns[4] = {0, 2, 3, 1};
    std::vector<std::pair<std::string, std::string>> files;
    for (int k = 0; k < 4; ++k) {
        // k indexes both the turns and the names, so the two orders must stay alike.
        const std::string name = DEMO_EDGE_CURSORS[k];
        files.push_back({name + ".SHP", Demo_Shape_Of(name, DEMO_EDGE_CURSOR_SIZE,
                                                      DEMO_EDGE_CURSOR_SIZE, 1, HALF, HALF)
                                            .build()
                                            .str()});
        files.push_back({name + ".HMX", HmxWriter(DEMO_EDGE_CURSOR_SIZE, DEMO_EDGE_CURSOR_SIZE, 0)
                                            .frame(Arrow(turns[k]))
                                            .str()});
    }
    return files;
}
