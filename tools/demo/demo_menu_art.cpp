/*
 * Draws simple labelled pictures for the menus and packs them with their palette into one archive.
 * A table gives each shape's name, size, frame count and label; every entry becomes a shape file
 * and a sprite set, tied together by a set name made from a prefix and the entry's position.
 * Demo_Menu_Pack runs its own table and those of neighbouring modules through that step, each
 * under its own prefix, then adds four images drawn separately.
 */
#include "tools/demo/demo_menu_art.h"

#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_lobby_lists.h"
#include "tools/demo/demo_lobby_search.h"
#include "tools/demo/demo_lobby_window.h"
#include "tools/demo/demo_net_connect.h"
#include "tools/demo/demo_net_room.h"
#include "tools/demo/demo_panel_art.h"
#include "tools/demo/demo_panel_draw.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/pak_writer.h"

namespace {

// The menu image cache's names, in group order.
const char* const CACHED[52] = {
    "MEGA00", "MEGA01",  "MMAINB", "MMOBJE",  "MPLAID",  "MOPT00", "MOPT01", "MCDLGA", "MDETOP",
    "MALLIA", "MEMP02",  "MCHBOX", "MTITLCH", "MTITLMA", "MBTB05", "MBTB06", "MHSBAR", "MBTCIR",
    "MBTDPT", "MBTM01",  "MBTM04", "MBTM05",  "MBTM06",  "MBTTAP", "MBTUPT", "MBTLPT", "MBTRPT",
    "MVCHEL", "MBACK05", "MCHATB", "MJGRD",   "MJVSS",   "MISPWP", "MFBRAZ", "MFCANA", "MFGCHI",
    "MFDENM", "MFFRAN",  "MFGERM", "MFHONG",  "MFISRA",  "MFITAL", "MFJAPA", "MFKOR",  "MFKORN",
    "MFNETH", "MFRUS",   "MFSWIT", "MFTAIW",  "MFTHAI",  "MFUKIN", "MFUSA"};

// The size a cached shape gets unless Make_Shapes sets another for its name.
constexpr int CACHED_WIDTH = 48, CACHED_HEIGHT = 24;
constexpr int CHECK_BOX_WIDTH = 29, CHECK_BOX_HEIGHT = 12;
constexpr int CHOICE_WIDTH = 15, CHOICE_HEIGHT = 12;
// The wait box's plate, stretched to the box.
constexpr int WAIT_BOX_WIDTH = 332, WAIT_BOX_HEIGHT = 108;
// The round button of the diplomacy panels' rows (clear and chosen) and
// the frame drawn around it.
constexpr int ROW_BUTTON_SIZE = 14, ROW_FRAME_SIZE = 16;
// The text windows' dialog and the frames around their two buttons.
constexpr int DIALOG_WIDTH = 373, DIALOG_HEIGHT = 130;
constexpr int BUTTON_FRAME_WIDTH = 141, BUTTON_FRAME_HEIGHT = 40;
// The score screen's gauge behind each bar.
constexpr int GAUGE_WIDTH = 90, GAUGE_HEIGHT = 17;

// The order is part of the result: Demo_Menu_Shape_Files numbers the sprite sets by position, so a
// new entry in the middle renames the sets after it. The 42 written out take 0 to 41, and the
// cached names follow from 42, MEGA00 first.
std::vector<DemoMenuShape> Make_Shapes() {
    std::vector<DemoMenuShape> shapes = {
        {"mjhvx", 51, 22, 1, "TORV"},
        {"mjexit", 47, 22, 2, "EXIT"},
        {"mjtopimg", 800, 79, 1, "TORV"},
        {"mjtesk", 366, 401, 1, "WELCOME"},
        {"mjtmnwi", 73, 23, 2, "QUIT"},
        {"mjtmnpe", 57, 23, 2, "CREDITS"},
        {"mjtmnhe", 58, 23, 2, "HEROES"},
        {"mjtmnmo", 70, 23, 2, "MOVIES"},
        {"mjmain", 72, 14, 1, "MAIN MENU"},
        {"mjscen", 303, 58, 2, "CAMPAIGN"},
        {"mjmulti", 303, 58, 2, "NETWORK GAME"},
        {"mjinter", 303, 58, 2, "INTERNET"},
        {"mjsing", 303, 58, 2, "AGAINST THE COMPUTER"},
        {"mjload", 303, 58, 2, "LOAD A GAME"},
        {"mjopt", 303, 58, 2, "OPTIONS"},
        // The campaign choice and the full-screen mission list.
        {"mjscs", 129, 150, 1, "CAMPAIGN"},
        {"mjirkln", 11, 96, 1, ""},
        {"mjiscrb", 11, 12, 1, ""},
        {"mjscex", 26, 26, 2, "X"},
        {"mjscok", 26, 26, 2, "OK"},
        {"MMnBck", 800, 600, 1, ""},
        {"MPilla", 800, 600, 1, ""},
        {"MTightFr", 432, 450, 1, "MISSIONS"},
        {"MWindow1", 292, 174, 1, ""},
        {"MVscrlBr", 14, 126, 1, ""},
        {"MScrlBtn", 14, 12, 2, ""},
        {"MVScrlUp", 14, 14, 2, "U"},
        {"MVScrlDn", 14, 14, 2, "D"},
        {"MHBtnFr3", 297, 40, 1, ""},
        {"MSGoBwd", 60, 26, 2, "BACK"},
        {"MSGoFwd", 60, 26, 2, "START"},
        // The skirmish's map list and set-up room, and the error box of the
        // front end.
        {"mjsisp", 255, 148, 1, "SKIRMISH"},
        {"mjmcr", 26, 26, 2, "GO"},
        {"mjmidb", 144, 18, 1, ""},
        {"mjsgball", 11, 11, 1, ""},
        {"mjepop", 262, 108, 1, ""},
        {"mjeexit", 16, 14, 2, "X"},
        // The text windows' buttons.
        {"MStoWin", 123, 22, 2, ""},
        // The load screen's and the options screen's pictures (the wooden
        // frame of the other load and save screens is the dialogs').
        {"mjll", 117, 144, 1, "LOAD"},
        {"mjopo", 146, 149, 1, "OPTIONS"},
        // The online login screens' banner and their new-account button.
        {"mjiwww", 319, 144, 1, "ONLINE"},
        {"mjnid", 26, 26, 2, "NEW"},
    };
    for (const char* name : CACHED) {
        const std::string n = name;
        int w = CACHED_WIDTH, h = CACHED_HEIGHT, frames = 1;
        // Skips the leading M, so MVCHEL is labelled VCHEL. The pointer runs into the same
        // literal, which lives as long as the program, so the stored label stays valid.
        const char* label = name + 1;
        // Comma operators keep all the assignments under the one if; the empty label leaves the
        // small picture without text.
        if (n == "MBACK05") w = h = ROW_BUTTON_SIZE, frames = 2, label = "";
        if (n == "MTITLCH") w = h = ROW_FRAME_SIZE, label = "";
        if (n == "MCDLGA") w = DIALOG_WIDTH, h = DIALOG_HEIGHT;
        if (n == "MBTB05") w = BUTTON_FRAME_WIDTH, h = BUTTON_FRAME_HEIGHT;
        shapes.push_back({name, w, h, frames, label});
    }
    return shapes;
}

// Frame 1 is the lit one a pointed-at button shows.
DemoFrame Menu_Picture(const DemoMenuShape& s, int frame) {
    Canvas c(s.width, s.height);
    const int ramp = frame ? RAMP_GOLD : PANEL_RAMP_BLUE;
    c.rect(0, 0, s.width - 1, s.height - 1, Panel_Shade(ramp, 4));
    // Shapes at least 40 high pass 3 to Panel_Frame and lower ones 1: mjscen at 58 gets 3, mjexit
    // at 22 gets 1.
    Panel_Frame(c, 0, 0, s.width - 1, s.height - 1, s.height >= 40 ? 3 : 1, Panel_Shade(ramp, 12),
                Panel_Shade(ramp, 1));
    int scale = 4;
    // Letters are 5 rows tall per unit of scale, and the label keeps 4 pixels free in each
    // direction. mjexit is 22 high, so scale 4 fails on height (20 > 18) and 3 passes (15); the
    // width can push it lower still. Scale 1 is the floor, used even where the label does not fit.
    while (scale > 1 &&
           (Panel_Text_Width(s.label, scale) > s.width - 4 || 5 * scale > s.height - 4))
        --scale;
    Panel_Centred_Text(c, s.width, (s.height - 5 * scale) / 2, s.label, scale, Panel_Grey(250));
    return c.pixels();
}

// The set-up room's check box: clear, then checked.
std::string Check_Box_Image() {
    std::vector<DemoFrame> frames;
    for (int checked = 0; checked < 2; ++checked) {
        Canvas c(CHECK_BOX_WIDTH, CHECK_BOX_HEIGHT);
        c.rect(0, 0, CHECK_BOX_WIDTH - 1, CHECK_BOX_HEIGHT - 1, Panel_Grey(230));
        Panel_Frame(c, 0, 0, CHECK_BOX_WIDTH - 1, CHECK_BOX_HEIGHT - 1, 1, Panel_Grey(90),
                    Panel_Grey(250));
        // The mark spans columns 10 to 18 and rows 3 to 8 of the 29 by 12 box, both ends included,
        // which leaves 10 columns on either side and 3 rows above and below.
        if (checked)
            c.rect(CHECK_BOX_WIDTH / 2 - 4, 3, CHECK_BOX_WIDTH / 2 + 4, CHECK_BOX_HEIGHT - 4,
                   Panel_Shade(RAMP_GOLD, 8));
        frames.push_back(c.pixels());
    }
    return Panel_Paletted_Set(CHECK_BOX_WIDTH, CHECK_BOX_HEIGHT, frames);
}

// The options screen's choice: an empty ring, then a filled one.
std::string Choice_Image() {
    std::vector<DemoFrame> frames;
    for (int chosen = 0; chosen < 2; ++chosen) {
        Canvas c(CHOICE_WIDTH, CHOICE_HEIGHT);
        // Discs paint over one another, so they go from large to small: radius 4 over radius 5
        // leaves a thin dark ring, and the dot of radius 2 lands inside it.
        c.disc(CHOICE_WIDTH / 2, CHOICE_HEIGHT / 2, 5, Panel_Grey(90));
        c.disc(CHOICE_WIDTH / 2, CHOICE_HEIGHT / 2, 4, Panel_Grey(240));
        if (chosen)
            c.disc(CHOICE_WIDTH / 2, CHOICE_HEIGHT / 2, 2, Panel_Shade(PANEL_RAMP_BLUE, 10));
        frames.push_back(c.pixels());
    }
    return Panel_Paletted_Set(CHOICE_WIDTH, CHOICE_HEIGHT, frames);
}

// The wait box: a raised grey plate.
std::string Wait_Box_Image() {
    Canvas c(WAIT_BOX_WIDTH, WAIT_BOX_HEIGHT);
    c.rect(0, 0, WAIT_BOX_WIDTH - 1, WAIT_BOX_HEIGHT - 1, Panel_Grey(200));
    // Light colour first and dark second makes the plate look raised; Gauge_Image passes them the
    // other way round to look sunken.
    Panel_Frame(c, 0, 0, WAIT_BOX_WIDTH - 1, WAIT_BOX_HEIGHT - 1, 3, Panel_Grey(250),
                Panel_Grey(100));
    return Panel_Paletted_Set(WAIT_BOX_WIDTH, WAIT_BOX_HEIGHT, {c.pixels()});
}

// A sunken groove the bar lies in.
std::string Gauge_Image() {
    Canvas c(GAUGE_WIDTH, GAUGE_HEIGHT);
    c.rect(0, 0, GAUGE_WIDTH - 1, GAUGE_HEIGHT - 1, Panel_Grey(215));
    Panel_Frame(c, 0, 0, GAUGE_WIDTH - 1, GAUGE_HEIGHT - 1, 1, Panel_Grey(110), Panel_Grey(250));
    return Panel_Paletted_Set(GAUGE_WIDTH, GAUGE_HEIGHT, {c.pixels()});
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Menu_Shape_Files(
    const std::vector<DemoMenuShape>& shapes, const std::string& setPrefix) {
    std::vector<std::pair<std::string, std::string>> files;
    // Counts from 0 in each call, so calls whose files share a pack need different prefixes or
    // their sets would have the same names.
    int n = 0;
    for (const DemoMenuShape& s : shapes) {
        std::vector<DemoFrame> frames;
        for (int f = 0; f < s.frames; ++f) frames.push_back(Menu_Picture(s, f));
        // The first menu shape gets MN0: mjhvx.SHP is built on that set name, and the pixels go in
        // as MN0.HMX.
        const std::string set = setPrefix + std::to_string(n++);
        files.push_back({std::string(s.name) + ".SHP",
                         Demo_Shape_Of(set, s.width, s.height, s.frames, 0, 0).build().str()});
        files.push_back({set + ".HMX", Panel_Paletted_Set(s.width, s.height, frames)});
    }
    return files;
}

const std::vector<DemoMenuShape>& Demo_Menu_Shapes() {
    static const std::vector<DemoMenuShape> shapes = Make_Shapes();
    return shapes;
}

std::pair<std::string, std::string> Demo_Menu_Pack() {
    PakWriter pak;
    pak.add(std::string(DEMO_PANEL_PALETTE) + ".CLM", Panel_Palette());
    for (const auto& [name, bytes] : Demo_Menu_Shape_Files(Demo_Menu_Shapes(), "MN"))
        pak.add(name, bytes);
    for (const auto& [name, bytes] : Demo_Menu_Shape_Files(Demo_Net_Room_Shapes(), "NR"))
        pak.add(name, bytes);
    for (const auto& [name, bytes] : Demo_Menu_Shape_Files(Demo_Net_Connect_Shapes(), "NC"))
        pak.add(name, bytes);
    for (const auto& [name, bytes] : Demo_Lobby_List_Files()) pak.add(name, bytes);
    for (const auto& [name, bytes] : Demo_Menu_Shape_Files(Demo_Lobby_Window_Shapes(), "LW"))
        pak.add(name, bytes);
    for (const auto& [name, bytes] : Demo_Menu_Shape_Files(Demo_Lobby_Search_Shapes(), "LS"))
        pak.add(name, bytes);
    // These images are named directly instead of by prefix and number. Two share a base name with
    // a menu shape, mjmidb and mjepop, and differ from it in the extension, since the shape is an
    // .SHP and its own pixels lie in a numbered set.
    pak.add(std::string(DEMO_CHECK_BOX) + ".HMX", Check_Box_Image());
    pak.add(std::string(DEMO_SCORE_GAUGE) + ".HMX", Gauge_Image());
    pak.add(std::string(DEMO_CHOICE) + ".HMX", Choice_Image());
    pak.add(std::string(DEMO_WAIT_BOX) + ".HMX", Wait_Box_Image());
    return {"menu.pak", pak.build().str()};
}
