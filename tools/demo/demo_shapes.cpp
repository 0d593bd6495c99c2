/*
 * Turns every shape name in the demo's unit motions into a named block of bytes, ready to pack.
 * Demo_Unit_Shape_Files gathers the names, gives those with a textured prefix their model shapes,
 * and asks Set_Of for the sprite set of the rest. The sets sit in one table, built on first use
 * from small canvas drawings and recoloured soldiers. Demo_Shape_Of lays out box, origin and tiles
 * for a set, whose own bytes go out once however many shapes name it. A name without art throws,
 * so a new kind of motion needs its art here first.
 */
#include "tools/demo/demo_shapes.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "tools/demo/demo_art.h"
#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_textured.h"
#include "tools/demo/demo_unit_looks.h"
#include "tools/formats/hmx_writer.h"

namespace {

constexpr int TEXTURE_TILE = 32;

// A set of the demo's art and where its picture stands on an object.
struct DemoSet {
    // Must equal the key in Unit_Sets: the shape file names the set by it, and
    // Demo_Unit_Shape_Files looks the bytes up again with it.
    std::string name;
    std::string bytes;
    int width, height, frames;
    // Pixel offset into the image; half the size, as (4, 4) for the 8 x 8 bolt, centres the
    // picture on the object.
    int originX, originY;
};

// The writer gets the size apart from the pixels, so width and height must be those of the canvas
// that drew the frame.
std::string One_Frame_Set(int width, int height, std::uint8_t flags, const DemoFrame& frame) {
    return HmxWriter(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), flags)
        .frame(frame)
        .str();
}

// Whether pixel (x, y) lies in the ellipse filling a width x height box,
// tested at the pixel's centre in doubled coordinates.
bool In_Ellipse(int x, int y, int width, int height) {
    // Doubling keeps pixel centres whole numbers: for width 24, x = 0 gives -23 and x = 23 gives
    // 23, so both halves match. In these units the half axes are width and height themselves, and
    // multiplying the ellipse equation out avoids any division.
    const long dx = 2L * x + 1 - width, dy = 2L * y + 1 - height;
    return dx * dx * height * height + dy * dy * width * width <=
           static_cast<long>(width) * width * height * height;
}

DemoFrame Bolt() {
    Canvas c(8, 8);
    c.disc(4, 4, 2, Demo_Opaque(240, 200, 70));
    c.put(3, 3, Demo_Opaque(255, 250, 200));
    c.outline(Demo_Opaque(90, 50, 20), false);
    return c.pixels();
}

// A translucent dark ellipse: only the shade bytes darken the ground.
DemoFrame Shadow() {
    Canvas c(24, 10);
    // Pixels outside the ellipse are never put, so they stay as the canvas began. The set must
    // carry HMX_FLAG_SHADE, which Unit_Sets gives it.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 24; ++x)
            if (In_Ellipse(x, y, 24, 10)) c.put(x, y, Hmx_Pixel(12, 0));
    return c.pixels();
}

// The selection ring: an ellipse two pixels thick.
DemoFrame Marker() {
    Canvas c(32, 16);
    // The inner ellipse fills a box moved in by 2 on each side: 32 - 4 = 28 wide and 16 - 4 = 12
    // high. Changing the thickness means changing shift and size together.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            if (In_Ellipse(x, y, 32, 16) && !In_Ellipse(x - 2, y - 2, 28, 12))
                c.put(x, y, Demo_Opaque(90, 230, 90));
    return c.pixels();
}

// The effects' light: a bright ring that the light's colour tints, open in
// the middle so that the unit under it stays in sight.
DemoFrame Glow() {
    Canvas c(64, 32);
    // The hole is inset by 5 at the sides and 3 at top and bottom (64 - 10 = 54, 32 - 6 = 26), so
    // the ring is thicker across than down.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            if (In_Ellipse(x, y, 64, 32) && !In_Ellipse(x - 5, y - 3, 54, 26))
                c.put(x, y, Demo_Opaque(255, 250, 225));
    return c.pixels();
}

// A team-status icon: a shield with a light rim.
DemoFrame Team_Icon() {
    Canvas c(16, 16);
    // The order matters: the blue rectangle goes over the light one and leaves only its rim in
    // sight.
    c.rect(1, 1, 14, 14, Demo_Opaque(200, 200, 210));
    c.rect(3, 3, 12, 12, Demo_Opaque(70, 90, 160));
    return c.pixels();
}

// Each soldier kind (its letters and group digit) in a tunic of its own, so
// that a picture tells the kinds apart.
const std::map<std::string, DemoTunic>& Kind_Tunics() {
    // A key is exactly the first three characters of a shape name. Set_Of checks the two letters
    // against its own list, so a new kind needs a row here and, if its letters are new, an entry
    // there too. Letters known there with a digit that has no row here make the lookup throw
    // std::out_of_range.
    static const std::map<std::string, DemoTunic> tunics = {
        {"WK1", DEMO_TUNIC},
        {"FT1", {200, 40, 40, 240, 110, 110}},
        {"WK2", {230, 200, 40, 250, 235, 120}},
        {"FT2", {140, 50, 200, 190, 120, 240}},
        {"WK3", {30, 190, 200, 120, 230, 235}},
        {"FT3", {240, 130, 30, 250, 180, 110}},
        {"MC3", {230, 80, 170, 245, 150, 210}},
        {"PW1", {245, 245, 245, 255, 255, 255}},
        {"MG2", {25, 25, 35, 80, 80, 100}},
        {"HR0", {0, 120, 90, 60, 170, 140}},
        {"FL0", {255, 0, 255, 255, 128, 255}},
        {"KI0", {90, 200, 255, 170, 235, 255}},
        {"OR0", {120, 80, 40, 170, 130, 90}},
        {"VL0", {60, 150, 50, 130, 200, 110}},
        {"DG0", {100, 60, 20, 150, 110, 60}},
        {"OS0", {140, 140, 100, 190, 190, 150}},
        {"TP1", {110, 110, 120, 170, 170, 180}},
        {"TP2", {150, 100, 60, 200, 160, 110}},
        {"TP3", {90, 120, 150, 150, 180, 210}},
        {"TV0", {170, 140, 30, 220, 200, 90}},
        {"MS0", {70, 70, 90, 140, 140, 170}},
        {"ES0", {200, 200, 60, 240, 240, 140}},
        {"ES1", {60, 200, 200, 140, 240, 240}},
        {"CF0", {40, 40, 160, 110, 110, 230}},
        {"HE1", {250, 210, 60, 255, 240, 150}},
        {"HM1", {120, 20, 120, 200, 90, 200}},
        {"HW1", {200, 200, 210, 240, 240, 250}},
        // The late kinds: the patrolling flyer and the two shooters.
        {"PF0", {255, 90, 90, 255, 170, 170}},
        {"AC1", {150, 150, 0, 210, 210, 90}},
        {"HG1", {0, 90, 200, 90, 160, 250}},
        // The spell casters: fire, lightning, zigzag and storm.
        {"CS0", {230, 60, 0, 255, 160, 60}},
        {"CS1", {200, 220, 255, 240, 250, 255}},
        {"CS2", {0, 200, 120, 120, 255, 200}},
        {"CS3", {60, 60, 90, 150, 150, 200}},
    };
    return tunics;
}

const std::map<std::string, DemoSet>& Unit_Sets() {
    // Filled once by the lambda and constant from then on, so the references Set_Of returns stay
    // valid until the program ends.
    static const std::map<std::string, DemoSet> sets = [] {
        std::map<std::string, DemoSet> s;
        // Soldiers stand on their feet, the banner on its pole.
        for (const auto& [kind, tunic] : Kind_Tunics()) {
            // Kind WK1 becomes set UWK1, the same name Set_Of puts together from a shape.
            const std::string name = "U" + kind;
            s[name] = {name,
                       Demo_Unit_Bytes(tunic),
                       DEMO_UNIT_WIDTH,
                       DEMO_UNIT_HEIGHT,
                       DEMO_UNIT_FRAMES,
                       15,
                       41};
        }
        s["BANNER"] = {"BANNER",
                       Demo_Banner_Bytes(),
                       DEMO_BANNER_WIDTH,
                       DEMO_BANNER_HEIGHT,
                       DEMO_BANNER_FRAMES,
                       2,
                       31};
        s["BOLT"] = {"BOLT", One_Frame_Set(8, 8, 0, Bolt()), 8, 8, 1, 4, 4};
        // The one set here made with the shade flag, to go with the shade bytes that Shadow draws.
        s["SHADOW"] = {"SHADOW", One_Frame_Set(24, 10, HMX_FLAG_SHADE, Shadow()), 24, 10, 1, 12, 5};
        s["SELMARK"] = {"SELMARK", One_Frame_Set(32, 16, 0, Marker()), 32, 16, 1, 16, 8};
        s["SELHP"] = {"SELHP", Demo_Bar_Set(60, 210, 60), 32, 4, DEMO_BAR_FRAMES, 16, 2};
        s["SELMP"] = {"SELMP", Demo_Bar_Set(60, 110, 230), 32, 4, DEMO_BAR_FRAMES, 16, 2};
        s["GLOW"] = {"GLOW", One_Frame_Set(64, 32, 0, Glow()), 64, 32, 1, 32, 16};
        // Unlike the centred marks above, the icon has origin (0, 0), so its first pixel lies on
        // the object's position.
        s["TEAMICON"] = {"TEAMICON", One_Frame_Set(16, 16, 0, Team_Icon()), 16, 16, 1, 0, 0};
        return s;
    }();
    return sets;
}

// The set a unit motion's shape name shows, by the kind letters that begin
// it (and the bar letter that ends a selector's).
const DemoSet& Set_Of(const std::string& shape) {
    // Textured shapes are taken out by the caller before this point. An empty or short name is no
    // problem for substr and ends at the throw below.
    const std::string kind = shape.substr(0, 2);
    const char* set = nullptr;
    if (kind == "WK" || kind == "FT" || kind == "MC" || kind == "PW" || kind == "MG" ||
        kind == "HR" || kind == "FL" || kind == "KI" || kind == "OR" || kind == "VL" ||
        kind == "CF" || kind == "HE" || kind == "HM" || kind == "HW" || kind == "CS" ||
        kind == "TP" || kind == "DG" || kind == "OS" || kind == "TV" || kind == "MS" ||
        kind == "ES" || kind == "PF" || kind == "AC" || kind == "HG")
        return Unit_Sets().at("U" + shape.substr(0, 3));
    if (kind == "TI") set = "TEAMICON";
    if (kind == "LT") set = "GLOW";
    if (kind == "CC" || kind == "HS" || kind == "PR" || kind == DEMO_SDI_LETTERS ||
        kind == DEMO_TOWER_LETTERS)
        set = "BANNER";
    if (kind == "BL") set = "BOLT";
    if (kind == "SH") set = "SHADOW";
    // The last letter picks the mark or a bar; anything but 'm' or 'h' falls to SELMP, so a
    // misspelt selector gives no error.
    if (kind == "SL")
        set = shape.back() == 'm' ? "SELMARK" : shape.back() == 'h' ? "SELHP" : "SELMP";
    // Stops the build of the files at once, with the shape's name, rather than leaving out a shape
    // that a motion needs.
    if (!set) throw std::logic_error("no demo art for the shape " + shape);
    return Unit_Sets().at(set);
}

}  // namespace

ShpFile Demo_Shape_Of(const std::string& set, int width, int height, int frames, int originX,
                      int originY, std::array<std::uint8_t, 3> mapColor) {
    ShpFile f;
    f.setName = set;
    f.mapColor = mapColor;
    f.originX = static_cast<std::int16_t>(originX);
    f.originY = static_cast<std::int16_t>(originY);
    // Right and bottom are the last pixels inside the box, not the size: a 24 x 10 image gives 23
    // and 9.
    f.right = static_cast<std::int16_t>(width - 1);
    f.bottom = static_cast<std::int16_t>(height - 1);
    ShpFrame frame;
    // Tiles run row by row and cover the image even where the last ones reach past it: 64 x 32
    // gives (0, 0) and (32, 0), while 24 x 10 still gives one whole tile.
    for (int y = 0; y < height; y += TEXTURE_TILE)
        for (int x = 0; x < width; x += TEXTURE_TILE)
            frame.tiles.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
    // The smallest power of two, from 8 up, that holds the longer side: 8 x 8 keeps 8, 24 x 10
    // gives 32, 64 x 32 gives 64. The longer side may be at most 32768, the largest power of two
    // in 16 bits.
    std::uint16_t single = 8;
    while (single < std::max(width, height)) single = static_cast<std::uint16_t>(single * 2);
    frame.tileSize = TEXTURE_TILE;
    frame.singleSize = single;
    frame.singleCount = 1;
    frame.single = {0, 0};
    // Every frame gets the same layout, since all the frames of a set share one size.
    f.frames.assign(static_cast<std::size_t>(frames), frame);
    return f;
}

std::vector<std::pair<std::string, std::string>> Demo_Unit_Shape_Files() {
    std::vector<std::pair<std::string, std::string>> files;
    // Ordered sets drop names that several motions share, and make the order of the files the same
    // on every run.
    std::set<std::string> shapes, sets;
    for (const DemoMotion& motion : Demo_Unit_Motions())
        for (const auto& names : motion.actions) shapes.insert(names.begin(), names.end());
    // Remember which models were named, so that their files are added once after the loop and not
    // once for each shape.
    bool golem = false, engine = false, worker = false;
    for (const std::string& shape : shapes) {
        // The textured kinds: the golem's shapes each with their point
        // table, the engine's all naming the one model.
        if (shape.starts_with(DEMO_GOLEM_LETTERS)) {
            files.push_back({shape + ".SHP", Demo_Golem_Shape_Bytes()});
            files.push_back({shape + ".WRF", Demo_Golem_Points_Bytes()});
            golem = true;
            continue;
        }
        if (shape.starts_with(DEMO_ENGINE_LETTERS)) {
            files.push_back({shape + ".SHP", Demo_Engine_Shape_Bytes()});
            engine = true;
            continue;
        }
        // The fighter's attack shapes raise the engine's flag because they rely on the files of
        // Demo_Engine_Model_Files too.
        if (shape.starts_with(DEMO_FIGHTER_ATTACK_LETTERS)) {
            files.push_back({shape + ".SHP", Demo_Fighter_Attack_Shape_Bytes()});
            engine = true;
            continue;
        }
        if (shape.starts_with(DEMO_WORKER_WORK_LETTERS)) {
            files.push_back({shape + ".SHP", Demo_Worker_Work_Shape_Bytes()});
            worker = true;
            continue;
        }
        // Reached only by names without a textured prefix; each gets its own shape file, but the
        // set's name is just noted.
        const DemoSet& s = Set_Of(shape);
        files.push_back({shape + ".SHP",
                         Demo_Shape_Of(s.name, s.width, s.height, s.frames, s.originX, s.originY)
                             .build()
                             .str()});
        sets.insert(s.name);
    }
    for (const std::string& set : sets) files.push_back({set + ".HMX", Unit_Sets().at(set).bytes});
    if (golem) files.push_back({std::string(DEMO_GOLEM_SET) + ".HMX", Demo_Golem_Set_Bytes()});
    if (engine)
        for (auto& file : Demo_Engine_Model_Files()) files.push_back(std::move(file));
    if (worker)
        for (auto& file : Demo_Worker_Model_Files()) files.push_back(std::move(file));
    files.push_back({DEMO_PALETTE, Demo_Palette_Bytes()});
    return files;
}
