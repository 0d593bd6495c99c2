/*
 * Draws the panel's pictures pixel by pixel on canvases and packs them, and lays out the button
 * rows as fixed-size byte records. Demo_Panel_Packs walks the picture table: image files become
 * portraits or icons, while shapes become bars or small labelled pictures, whose look is derived
 * from the name alone. A new table entry therefore needs a name that the family and small-picture
 * rules below can read. Demo_Button_Rows works apart from this and shares only the header's
 * tables.
 */
#include "tools/demo/demo_panel_art.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include "core/defs/def_rows.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_panel_draw.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/pak_writer.h"

namespace {

// A stable pseudo-random value of a pixel, for the stone's grain.
int Panel_Grain(int x, int y, int seed) {
    // For a hash that is not negative the remainder is 0 to 8, so the grain shifts a grey by -4 to
    // 4, well short of the 18 that sets a seam apart.
    return static_cast<int>(Pixel_Hash(x, y, seed) % 9) - 4;
}

// Dark stone in courses of blocks, lighter at the top edge.
void Panel_Stone(Canvas& c, int width, int height, int base, int seed) {
    for (int y = 0; y < height; ++y) {
        const int course = y / 26;
        for (int x = 0; x < width; ++x) {
            // Odd courses are shifted by half a block. In course 0 the upright seams fall at x =
            // 0, 80, 160; in course 1 (y from 26 to 51) at x = 40, 120, 200.
            const int block = (x + (course % 2) * 40) % 80;
            const bool seam = y % 26 == 0 || block == 0;
            c.put(x, y, Panel_Grey(seam ? base - 18 : base + Panel_Grain(x, y, seed)));
        }
    }
    // Drawn after the blocks, because it covers the seam that row 0 would otherwise show.
    c.rect(0, 0, width - 1, 1, Panel_Grey(base + 40));
}

// A sunken panel area: dark inside a bevel that is dark above, lit below.
void Panel_Sunken(Canvas& c, int x, int y, int w, int h) {
    // The corners are inclusive, hence the - 1. The bevel lies outside the area: the information
    // area covers x 262 to 555, and its frame reaches from 259 to 558.
    c.rect(x, y, x + w - 1, y + h - 1, Panel_Grey(14));
    Panel_Frame(c, x - 3, y - 3, x + w + 2, y + h + 2, 3, Panel_Grey(20), Panel_Grey(120));
}

DemoFrame Panel_Lower_Picture() {
    Canvas c(DEMO_PANEL_WIDTH, DEMO_PANEL_LOWER_HEIGHT);
    Panel_Stone(c, DEMO_PANEL_WIDTH, DEMO_PANEL_LOWER_HEIGHT, 46, 1);
    return c.pixels();
}

// The stone covers the whole canvas, so it must come before the areas and studs. It is lighter
// than the lower picture's (62 against 46), and its own seed gives it a different grain.
DemoFrame Panel_Upper_Picture() {
    Canvas c(DEMO_PANEL_WIDTH, DEMO_PANEL_UPPER_HEIGHT);
    Panel_Stone(c, DEMO_PANEL_WIDTH, DEMO_PANEL_UPPER_HEIGHT, 62, 2);
    Panel_Sunken(c, DEMO_PANEL_BUTTONS_X, DEMO_PANEL_BUTTONS_Y, DEMO_PANEL_BUTTONS_W,
                 DEMO_PANEL_BUTTONS_H);
    Panel_Sunken(c, DEMO_PANEL_INFO_X, DEMO_PANEL_INFO_Y, DEMO_PANEL_INFO_W, DEMO_PANEL_INFO_H);
    // gold studs at the ends of the strip
    for (int x : {40, 760}) c.disc(x, 60, 9, Panel_Shade(RAMP_GOLD, 9));
    return c.pixels();
}

// One picture file of the family its name starts with.
struct PanelFamily {
    const char* prefix;
    int ramp;
};
// The first matching prefix wins, so "WL" must stand before "W", or its names would turn red. The
// last entry is also the fallback for names that match none.
constexpr PanelFamily PANEL_FAMILIES[] = {
    {"WL", RAMP_GOLD},        {"P", PANEL_RAMP_BLUE}, {"U", PANEL_RAMP_BLUE},
    {"S", PANEL_RAMP_PURPLE}, {"R", PANEL_RAMP_CYAN}, {"G", PANEL_RAMP_GREEN},
    {"W", RAMP_RED},          {"A", RAMP_BROWN},      {"I", PANEL_RAMP_WHITE}};

const PanelFamily& Panel_Family_Of(const std::string& name) {
    for (const PanelFamily& f : PANEL_FAMILIES)
        if (name.rfind(f.prefix, 0) == 0) return f;
    return PANEL_FAMILIES[std::size(PANEL_FAMILIES) - 1];
}

// An icon: the family's letters over the number, in a frame of its colour.
DemoFrame Panel_Icon(const std::string& name) {
    const PanelFamily& family = Panel_Family_Of(name);
    Canvas c(DEMO_ICON_WIDTH, DEMO_ICON_HEIGHT);
    Panel_Frame(c, 0, 0, DEMO_ICON_WIDTH - 1, DEMO_ICON_HEIGHT - 1, 2, Panel_Shade(family.ramp, 14),
                Panel_Shade(family.ramp, 6));
    const std::string letters = family.prefix;
    // Only the last three characters are kept: "U1234" gives the letters "U" and the number "234".
    // A fallback name loses its first character here, whatever it is, and an empty name would
    // throw.
    std::string number = name.substr(letters.size());
    if (number.size() > 3) number = number.substr(number.size() - 3);
    Panel_Centred_Text(c, DEMO_ICON_WIDTH, 5, letters, 2, Panel_Shade(family.ramp, 15));
    Panel_Centred_Text(c, DEMO_ICON_WIDTH, 19, number, 1, Panel_Grey(230));
    return c.pixels();
}

// A portrait: a head and shoulders in the family's colour over its id.
DemoFrame Panel_Portrait(const std::string& name) {
    // The name must be one letter followed by digits, since std::stoi throws when it finds no
    // number. The id also picks the colours: 1203 gives the blue ramp and shoulders of shade 7 + 3
    // = 10.
    const int id = std::stoi(name.substr(1));
    const int ramp = id >= 1500 ? RAMP_BROWN : id >= 1100 ? PANEL_RAMP_BLUE : RAMP_GOLD;
    Canvas c(DEMO_PORTRAIT_WIDTH, DEMO_PORTRAIT_HEIGHT);
    Panel_Frame(c, 0, 0, DEMO_PORTRAIT_WIDTH - 1, DEMO_PORTRAIT_HEIGHT - 1, 2,
                Panel_Shade(ramp, 13), Panel_Shade(ramp, 5));
    const int cx = DEMO_PORTRAIT_WIDTH / 2;
    for (int y = 48; y <= 66; ++y) {
        // The shoulders widen by one pixel a side with each row, from 12 at y = 48 to 30 at y =
        // 66, which around the centre 43 spans x 13 to 73.
        const int half = 12 + (y - 48);
        c.rect(cx - half, y, cx + half, y, Panel_Shade(ramp, 7 + id % 5));
    }
    c.disc(cx, 30, 14, Panel_Shade(ramp, 11));
    // The eyes go on after the head, whose disc would cover them.
    c.disc(cx - 5, 27, 2, Panel_Grey(20));
    c.disc(cx + 5, 27, 2, Panel_Grey(20));
    Panel_Centred_Text(c, DEMO_PORTRAIT_WIDTH, 70, name.substr(1), 1, Panel_Grey(240));
    return c.pixels();
}

// What a small panel picture reads and its size.
struct PanelSmallPicture {
    int width, height;
    std::string text;
    int ramp;
};

// Picks size, text and colour by the name's prefix, special families first. The last case takes
// any other name as a command button: a listed one reads its word, an unlisted one up to four
// characters after the third, so "CMD99" would read "99".
PanelSmallPicture Panel_Small_Picture_Of(const std::string& name) {
    static const std::map<std::string, std::string> COMMANDS = {
        {"CMD13", "QUIT"}, {"CMD14", "X"},    {"CMD15", "HOLD"},      {"CMD16", "PTRL"},
        {"CMD17", "FIX"},  {"CMD18", "ATK"},  {"CMD19", "UNLD"},      {"CMD20", "RLY"},
        {"CMD21", "SELL"}, {"CMD22", "DROP"}, {"CMDSTEALTH", "HIDE"}, {"INFO645", "HP"},
        {"INFO646", "MP"}, {"INFO647", "LV"}, {"INFO648", "XP"},      {"INFO649", "EF"},
        {"INFO650", "EF"}, {"INFO651", "WK"}, {"INFO652", "PR"},      {"LBLKI", "KI"},
        {"LBLORE", "ORE"}, {"SELMARK", "S"},  {"GRPMARK", "G"},       {"INFOWEAPON", "W"}};
    static const char* const FIXED[3] = {"MENU", "CHAT", "ALLY"};
    if (name.rfind("K2BTN", 0) == 0) {
        // The digit after "K2BTN" goes by threes: 0 to 2 is MENU, 3 to 5 CHAT, 6 to 8 ALLY. It
        // must not be 9, which would index past FIXED.
        const int k = (name[5] - '0') / 3;
        return {k == 1 ? 70 : 61, k == 0 ? 26 : 22, FIXED[k], RAMP_GOLD};
    }
    // These names must be in COMMANDS, since at() throws for a missing one; a new INFO or LBL
    // picture needs its row there.
    if (name.rfind("INFO", 0) == 0 || name.rfind("LBL", 0) == 0)
        return {name == "INFOWEAPON" ? 29 : 30, name == "INFOWEAPON" ? 21 : 16, COMMANDS.at(name),
                PANEL_RAMP_WHITE};
    if (name.rfind("EFF", 0) == 0) return {29, 21, "E" + name.substr(3), PANEL_RAMP_PURPLE};
    if (name.rfind("SUBMENU", 0) == 0) return {32, 30, "SUB" + name.substr(7), PANEL_RAMP_CYAN};
    if (name == "SELMARK" || name == "GRPMARK")
        return {16, 16, COMMANDS.at(name), PANEL_RAMP_GREEN};
    auto known = COMMANDS.find(name);
    std::string text = known != COMMANDS.end() ? known->second : name.substr(3, 4);
    return {32, 30, text, RAMP_GOLD};
}

DemoFrame Panel_Small_Picture(const PanelSmallPicture& p) {
    Canvas c(p.width, p.height);
    c.rect(1, 1, p.width - 2, p.height - 2, Panel_Grey(40));
    Panel_Frame(c, 0, 0, p.width - 1, p.height - 1, 1, Panel_Shade(p.ramp, 14),
                Panel_Shade(p.ramp, 5));
    // Double size is used only when the text leaves 4 pixels of width free and the picture is at
    // least 16 high. The letters are 5 pixels tall per scale step, so in a 30 high picture doubled
    // text starts at y = 10.
    const int scale = Panel_Text_Width(p.text, 2) <= p.width - 4 && p.height >= 16 ? 2 : 1;
    Panel_Text(c, (p.width - Panel_Text_Width(p.text, scale)) / 2, (p.height - 5 * scale) / 2,
               p.text, scale, Panel_Shade(p.ramp, 15));
    return c.pixels();
}

// A bar's 22 frames: frame f fills f / 21 of it.
constexpr int PANEL_BAR_WIDTH = 50, PANEL_BAR_HEIGHT = 6, PANEL_BAR_FRAMES = 22;
std::vector<DemoFrame> Panel_Bar(int ramp) {
    std::vector<DemoFrame> frames;
    for (int f = 0; f < PANEL_BAR_FRAMES; ++f) {
        Canvas c(PANEL_BAR_WIDTH, PANEL_BAR_HEIGHT);
        c.rect(0, 0, PANEL_BAR_WIDTH - 1, PANEL_BAR_HEIGHT - 1, Panel_Grey(30));
        // Multiplying first keeps the steps even in whole numbers: of the 48 inner pixels, frame 1
        // fills 2, frame 10 fills 22 and frame 21 all 48. Frame 0 fills none, and the test below
        // skips its rectangle, whose right edge would lie left of its start.
        const int filled = (PANEL_BAR_WIDTH - 2) * f / (PANEL_BAR_FRAMES - 1);
        if (filled > 0) c.rect(1, 1, filled, PANEL_BAR_HEIGHT - 2, Panel_Shade(ramp, 12));
        frames.push_back(c.pixels());
    }
    return frames;
}

// A shape: its HINFO file naming a set of its own and the set.
void Add_Panel_Shape(PakWriter& pak, const std::string& name, const std::string& set, int width,
                     int height, const std::vector<DemoFrame>& frames) {
    // The shape file refers to the picture set by name, so both must go into the same pack and
    // each set needs a name of its own there. The frame count comes from the vector, which keeps
    // the two files in agreement.
    pak.add(name + ".SHP",
            Demo_Shape_Of(set, width, height, static_cast<int>(frames.size()), 0, 0).build().str());
    pak.add(set + ".HMX", Panel_Paletted_Set(width, height, frames));
}

void Put_Row_Text(std::string& row, std::size_t at, const char* text) {
    // Longer texts are cut at the column's width. No terminator is written: a shorter text ends at
    // the zeros the row was filled with, and one that fills its column has none. The text must not
    // be null.
    std::memcpy(&row[at], text, std::min<std::size_t>(std::strlen(text), BUTTON_TEXT_SIZE));
}

void Put_Row_I32(std::string& row, std::size_t at, int value) {
    // Lowest byte first, whatever the machine's own order: 300 becomes 2C 01 00 00. The unsigned
    // cast makes negative values shift as plain bits, so -1 gives four FF bytes.
    for (int b = 0; b < 4; ++b)
        row[at + b] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * b) & 0xFF);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Panel_Packs() {
    const std::string palette = Panel_Palette();
    const std::string paletteFile = std::string(DEMO_PANEL_PALETTE) + ".CLM";
    PakWriter panel, small, files;
    for (PakWriter* pak : {&panel, &small, &files}) pak->add(paletteFile, palette);
    Add_Panel_Shape(panel, "K2PANTK0", "PANTK0", DEMO_PANEL_WIDTH, DEMO_PANEL_LOWER_HEIGHT,
                    {Panel_Lower_Picture()});
    Add_Panel_Shape(panel, "K2PANTK1", "PANTK1", DEMO_PANEL_WIDTH, DEMO_PANEL_UPPER_HEIGHT,
                    {Panel_Upper_Picture()});
    // Counts only the shapes, bars included, so that their sets are named PS0, PS1 and so on
    // without a repeat; image files do not advance it.
    int shapes = 0;
    for (const DemoPanelPicture& picture : Demo_Panel_Pictures()) {
        const std::string name = picture.name;
        if (!picture.shape) {
            const bool portrait = name[0] == 'P';
            files.add(name + ".HMX",
                      Panel_Paletted_Set(portrait ? DEMO_PORTRAIT_WIDTH : DEMO_ICON_WIDTH,
                                         portrait ? DEMO_PORTRAIT_HEIGHT : DEMO_ICON_HEIGHT,
                                         {portrait ? Panel_Portrait(name) : Panel_Icon(name)}));
            continue;
        }
        const std::string set = "PS" + std::to_string(shapes++);
        // Bars must be caught before the small-picture rules, which would give them a single frame
        // and, for "BAR", an empty text.
        if (name == "BAR" || name == "BAR2") {
            Add_Panel_Shape(small, name, set, PANEL_BAR_WIDTH, PANEL_BAR_HEIGHT,
                            Panel_Bar(name == "BAR" ? PANEL_RAMP_GREEN : PANEL_RAMP_BLUE));
            continue;
        }
        const PanelSmallPicture p = Panel_Small_Picture_Of(name);
        Add_Panel_Shape(small, name, set, p.width, p.height, {Panel_Small_Picture(p)});
    }
    return {{"BatPnl2.pak", panel.build().str()},
            {"icon2.pak", small.build().str()},
            {"icon.pak", files.build().str()}};
}

std::vector<std::string> Demo_Button_Rows() {
    // Each language takes a pair of equal columns, label then help, so the second pair starts two
    // text sizes after the first.
    constexpr std::size_t KOREAN_COLUMN = BUTTON_PAIRS_OFFSET + 2 * BUTTON_TEXT_SIZE;
    std::vector<std::string> rows;
    for (const DemoPanelButton& b : Demo_Panel_Buttons()) {
        // The row starts as zeros at its full size, because the Put_Row functions write in place
        // and never lengthen it.
        std::string row(BUTTON_ROW_SIZE, '\0');
        Put_Row_I32(row, 0, b.id);
        Put_Row_I32(row, 4, b.image);
        Put_Row_Text(row, BUTTON_PAIRS_OFFSET, b.label);
        Put_Row_Text(row, BUTTON_PAIRS_OFFSET + BUTTON_TEXT_SIZE, b.help);
        Put_Row_Text(row, KOREAN_COLUMN, b.koreanLabel);
        Put_Row_Text(row, KOREAN_COLUMN + BUTTON_TEXT_SIZE, b.koreanHelp);
        rows.push_back(row);
    }
    return rows;
}
