/*
 * Draws the small pictures shown in the lobby's list rows and packs each kind as a shape file with
 * its own sprite set. The frame functions each paint one canvas, Demo_Lobby_List_Files collects
 * their results in frame order, and Add_Set turns each collection into two files. Frame numbers
 * carry the meaning, so the loops must push the frames in ascending order.
 */
#include "tools/demo/demo_lobby_lists.h"

#include "tools/demo/demo_panel_draw.h"
#include "tools/demo/demo_shapes.h"

namespace {

constexpr int ROW_PICTURE_WIDTH = 20, ROW_PICTURE_HEIGHT = 9;
constexpr int MARKER_WIDTH = 16;
constexpr int ROUND_TRIP_FRAMES = 5, GRADE_FRAMES = 6;
// The markers' short names, in the order of their frames.
const char* const MARKER_LABELS[] = {"US", "RU", "TH", "JP", "CN", "KR", "TW", "*", "+"};

// Frame f shows 5 - f bars, green to red; frame 0 is not used and empty.
DemoFrame Round_Trip_Frame(int frame) {
    Canvas c(ROW_PICTURE_WIDTH, ROW_PICTURE_HEIGHT);
    if (frame == 0) return c.pixels();
    // Indexed by frame, so the first entry only fills the place of the empty frame 0.
    const int ramps[] = {PANEL_RAMP_GREEN, PANEL_RAMP_GREEN, RAMP_GOLD, RAMP_GOLD, RAMP_RED};
    const int bars = ROUND_TRIP_FRAMES - frame;
    for (int b = 0; b < bars; ++b) {
        const int x = 2 + b * 4;
        // Bars stand on the bottom row, each 2 pixels taller than the one before. In frame 1 the
        // fourth bar, b = 3, spans x 14 to 16 and starts at row 9 - 3 - 6 = 0, so a fifth would
        // not fit.
        c.rect(x, ROW_PICTURE_HEIGHT - 3 - 2 * b, x + 2, ROW_PICTURE_HEIGHT - 1,
               Panel_Shade(ramps[frame], 11));
    }
    return c.pixels();
}

// Frame f shows 5 - f medals; frame 5 a grey ring.
DemoFrame Grade_Frame(int frame) {
    Canvas c(ROW_PICTURE_WIDTH, ROW_PICTURE_HEIGHT);
    if (frame == GRADE_FRAMES - 1) {
        // The lighter disc must come second, as it covers the middle of the darker one.
        c.disc(4, 4, 3, Panel_Grey(140));
        c.disc(4, 4, 1, Panel_Grey(220));
        return c.pixels();
    }
    // Frame 0 draws five medals, centred at x = 2, 6, 10, 14 and 18, which just fill the 20-pixel
    // width; frame 4 draws one.
    for (int m = 0; m < GRADE_FRAMES - 1 - frame; ++m)
        c.disc(2 + m * 4, 4, 1, Panel_Shade(RAMP_GOLD, 13));
    return c.pixels();
}

// The frame indexes MARKER_LABELS directly, so it must be below the number of labels.
DemoFrame Marker_Frame(int frame) {
    Canvas c(MARKER_WIDTH, ROW_PICTURE_HEIGHT);
    c.rect(0, 0, MARKER_WIDTH - 1, ROW_PICTURE_HEIGHT - 1, Panel_Shade(PANEL_RAMP_BLUE, 5));
    Panel_Centred_Text(c, MARKER_WIDTH, 2, MARKER_LABELS[frame], 1, Panel_Grey(250));
    return c.pixels();
}

// Two crossing red strokes form an X, 12 columns wide and the full 9 rows high.
DemoFrame Started_Frame() {
    Canvas c(ROW_PICTURE_WIDTH, ROW_PICTURE_HEIGHT);
    c.slant(4, 0, 15, 8, 2, Panel_Shade(RAMP_RED, 12));
    c.slant(15, 0, 4, 8, 2, Panel_Shade(RAMP_RED, 12));
    return c.pixels();
}

// The shape refers to its set by name, so the same string must name the .HMX file. Each call needs
// its own set name, or two kinds of picture would claim one file.
void Add_Set(std::vector<std::pair<std::string, std::string>>& files, const char* name,
             const std::string& set, int width, const std::vector<DemoFrame>& frames) {
    const int count = static_cast<int>(frames.size());
    files.push_back({std::string(name) + ".SHP",
                     Demo_Shape_Of(set, width, ROW_PICTURE_HEIGHT, count, 0, 0).build().str()});
    files.push_back({set + ".HMX", Panel_Paletted_Set(width, ROW_PICTURE_HEIGHT, frames)});
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Lobby_List_Files() {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<DemoFrame> trips, grades, markers;
    for (int f = 0; f < ROUND_TRIP_FRAMES; ++f) trips.push_back(Round_Trip_Frame(f));
    for (int f = 0; f < GRADE_FRAMES; ++f) grades.push_back(Grade_Frame(f));
    // The count comes from the label array, so a new label gets its frame without a change here.
    for (int f = 0; f < static_cast<int>(sizeof MARKER_LABELS / sizeof *MARKER_LABELS); ++f)
        markers.push_back(Marker_Frame(f));
    Add_Set(files, "mjlrtt", "LL0", ROW_PICTURE_WIDTH, trips);
    Add_Set(files, "mjlgrd", "LL1", ROW_PICTURE_WIDTH, grades);
    Add_Set(files, "mjlcpm", "LL2", MARKER_WIDTH, markers);
    Add_Set(files, "mjlgst", "LL3", ROW_PICTURE_WIDTH, {Started_Frame()});
    return files;
}
