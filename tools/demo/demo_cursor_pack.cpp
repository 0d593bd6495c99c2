/*
 * Draws the game cursor's shapes and packs each as a sprite set with a matching shape file. Every
 * drawing function starts from a blank square canvas, paints its parts in order, later ones over
 * earlier ones, and returns through the step that adds the dark rim. A table ties names, origins
 * and frame counts to the drawing functions, and one loop turns its rows into files.
 */
#include "tools/demo/demo_cursor_pack.h"

#include <functional>

#include "tools/demo/demo_art.h"
#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/hmx_writer.h"

// Named, so that its helpers stay apart from the other art in a unity batch.
namespace game_cursor_art {

constexpr int SIZE = DEMO_GAME_CURSOR_SIZE;
constexpr int MID = SIZE / 2;

std::int32_t Light() {
    return Demo_Opaque(235, 235, 235);
}
std::int32_t Rim() {
    return Demo_Opaque(30, 30, 30);
}

Canvas Blank() {
    return Canvas(SIZE, SIZE);
}

// The rim comes last because it fills the clear pixels beside painted ones, diagonals included. A
// shape that reaches the canvas edge gets no rim beyond it.
DemoFrame Finish(Canvas c) {
    c.outline(Rim(), true);
    return c.pixels();
}

// The pointer's arrow with its tip at (1, 1).
DemoFrame Arrow(std::int32_t body) {
    Canvas c = Blank();
    // The head widens by two pixels every three rows: row 1 is one pixel wide, row 4 three and row
    // 16 eleven.
    for (int y = 1; y < 17; ++y)
        for (int x = 1; x <= 1 + (y - 1) * 2 / 3; ++x) c.put(x, y, body);
    // The tail overlaps the head's lower rows, so the two join without a gap.
    c.slant(6, 12, 10, 20, 3, body);
    return Finish(c);
}

DemoFrame Brackets() {
    Canvas c = Blank();
    // The inclusive corners are 2 and 21, which leaves two clear pixels on each side, enough for
    // the rim. A length of 6 makes arms of seven pixels, two thick.
    const int a = 2, b = SIZE - 3, len = 6;
    c.rect(a, a, a + len, a + 1, Light());
    c.rect(a, a, a + 1, a + len, Light());
    c.rect(b - len, a, b, a + 1, Light());
    c.rect(b - 1, a, b, a + len, Light());
    c.rect(a, b - 1, a + len, b, Light());
    c.rect(a, b - len, a + 1, b, Light());
    c.rect(b - len, b - 1, b, b, Light());
    c.rect(b - 1, b - len, b, b, Light());
    return Finish(c);
}

// Compares squared distances, so no roots are needed. The inner radius itself is left out: radii 9
// and 7 keep squared distances from 50 to 81.
void Ring(Canvas& c, int outer, int inner, std::int32_t pixel) {
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const int d = (x - MID) * (x - MID) + (y - MID) * (y - MID);
            if (d <= outer * outer && d > inner * inner) c.put(x, y, pixel);
        }
}

DemoFrame Target() {
    Canvas c = Blank();
    Ring(c, 9, 7, Light());
    c.disc(MID, MID, 2, Light());
    return Finish(c);
}

// A sword from its tip at (1, 1) down to a hilt at the lower right.
DemoFrame Sword() {
    Canvas c = Blank();
    // Overlapping 2 x 2 blocks along the diagonal make the blade, ending at (16, 16).
    for (int k = 1; k < 16; ++k) c.rect(k, k, k + 1, k + 1, Light());
    // The guard runs from (10, 16) up to (16, 10) and crosses the blade at (13, 13), where it is
    // painted over it.
    for (int k = 0; k < 7; ++k) c.put(10 + k, 16 - k, Demo_Opaque(200, 170, 60));
    c.rect(17, 17, 20, 20, Demo_Opaque(140, 90, 40));
    return Finish(c);
}

DemoFrame Cross() {
    Canvas c = Blank();
    c.rect(MID - 1, 2, MID, SIZE - 3, Light());
    c.rect(2, MID - 1, SIZE - 3, MID, Light());
    // Painting with the clear pixel cuts a 6 x 6 hole, from 9 to 14 both ways. It has to come
    // after the bars and before the rim, so that the inner ends are outlined too.
    c.rect(MID - 3, MID - 3, MID + 2, MID + 2, HMX_CLEAR);
    return Finish(c);
}

DemoFrame Crosshair() {
    Canvas c = Blank();
    Ring(c, 8, 6, Light());
    // The four arms start at the canvas edges and cross the ring, leaving the middle open.
    c.rect(MID - 1, 0, MID, 6, Light());
    c.rect(MID - 1, SIZE - 7, MID, SIZE - 1, Light());
    c.rect(0, MID - 1, 6, MID, Light());
    c.rect(SIZE - 7, MID - 1, SIZE - 1, MID, Light());
    return Finish(c);
}

DemoFrame Neutral() {
    Canvas c = Blank();
    Ring(c, 8, 6, Light());
    c.rect(MID - 5, MID - 1, MID + 4, MID, Light());
    return Finish(c);
}

// An hourglass whose sand runs from the top to the bottom over the frames.
DemoFrame Hourglass(int frame) {
    Canvas c = Blank();
    const std::int32_t glass = Demo_Opaque(180, 200, 220);
    const std::int32_t sand = Demo_Opaque(230, 200, 110);
    c.rect(5, 2, SIZE - 6, 3, Light());
    c.rect(5, SIZE - 4, SIZE - 6, SIZE - 3, Light());
    for (int y = 4; y < SIZE - 4; ++y) {
        // The glass is 14 pixels wide at rows 4 and 19 and narrows to two at rows 11 and 12.
        const int half = y < MID ? (MID - y) * 6 / 8 + 1 : (y - MID + 1) * 6 / 8 + 1;
        // Rows from the level down hold sand in each half. Frame 0 fills the whole top and only
        // row 19 below; frame 3 leaves rows 10 and 11 above and fills rows 13 to 19.
        const int level = y < MID ? 4 + frame * 2 : SIZE - 5 - frame * 2;
        c.rect(MID - half, y, MID + half - 1, y, y >= level ? sand : glass);
    }
    return Finish(c);
}

struct CursorArt {
    const char* name;
    int originX, originY;
    // Takes the frame number, which the still shapes' lambdas ignore, so that still and animated
    // cursors share one table.
    std::function<DemoFrame(int)> frame;
    int frames;
};

}  // namespace game_cursor_art

std::vector<std::pair<std::string, std::string>> Demo_Game_Cursor_Files() {
    using namespace game_cursor_art;
    const CursorArt arts[] = {
        {"ZCURDEF", 1, 1, [](int) { return Arrow(Light()); }, 1},
        {"ZCURNOM0", MID, MID, [](int) { return Brackets(); }, 1},
        {"ZCURSPL", MID, MID, [](int) { return Target(); }, 1},
        {"ZCURATT", 1, 1, [](int) { return Sword(); }, 1},
        {"ZCURMOV", MID, MID, [](int) { return Cross(); }, 1},
        {"ZCURMDE", 1, 1, [](int) { return Arrow(Demo_Opaque(170, 170, 170)); }, 1},
        {"ZCURWAI", MID, MID, Hourglass, DEMO_WAIT_CURSOR_FRAMES},
        {"ZSENMY", MID, MID, [](int) { return Crosshair(); }, 1},
        {"ZSNTRL", MID, MID, [](int) { return Neutral(); }, 1},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const CursorArt& art : arts) {
        const std::string name = art.name;
        HmxWriter set(SIZE, SIZE, 0);
        for (int f = 0; f < art.frames; ++f) set.frame(art.frame(f));
        // Size and frame count are the same as the sprite set's, so that the two files of a name
        // agree.
        files.push_back(
            {name + ".SHP",
             Demo_Shape_Of(name, SIZE, SIZE, art.frames, art.originX, art.originY).build().str()});
        files.push_back({name + ".HMX", set.str()});
    }
    return files;
}
