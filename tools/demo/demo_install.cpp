/*
 * Assembles the files the game opens at start-up, as (name, bytes) pairs held in memory; nothing
 * is written to disk here. Demo_Game_Files first gathers the palettes and cursors into lists,
 * which Pack_Of turns into packs. It then adds placeholder packs, the menu pack and the scripted
 * order files, and ends with the fonts. The name arrays are walked by index, so their order also
 * decides which palette shade or font size a name gets.
 */
#include "tools/demo/demo_install.h"

#include "tools/demo/demo_art.h"
#include "tools/demo/demo_cursor_pack.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_edge_cursors.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_menu_art.h"
#include "tools/demo/demo_mission.h"
#include "tools/demo/demo_net4_map.h"
#include "tools/demo/demo_orders.h"
#include "tools/demo/demo_play.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/pak_writer.h"
#include "tools/formats/sim_orders_writer.h"
#include "tools/formats/syf_writer.h"
#include "tools/formats/wnf_writer.h"

// The index sets the shade as well as the name: both "pmenu" entries become pmenu.CLM, the first
// unshifted and the second shifted by 9 colours.
const char* const DEMO_MENU_PALETTES[25] = {
    "pmenu",    "pmenu",   "picon",  "Pmirstr", "PtesStr", "Parnstr", "PJM00",  "PJMB1", "PJM01",
    "PJT00",    "PJTB1",   "PJT01",  "PJA00",   "PJAB1",   "PJA01",   "pj3w0",  "PBOX",  "PMRoll",
    "PMIronBk", "PMSwdFr", "PMIntr", "PMLIcon", "PMMnBck", "PMPilla", "PMSIcon"};
// Matched by index with menuCells in Demo_Game_Files; reorder both together.
const char* const DEMO_MENU_FONTS[5] = {"SC-DG112", "menuHuge", "menuBig", "menuMed", "menuSmal"};
// Two runs of three, large to small; Demo_Game_Files picks the height by index modulo 3, so both
// runs must keep that order.
const char* const DEMO_WNF_FONTS[6] = {"3gullimb", "3dodumb", "3dodum",
                                       "3gub_r",   "3dob_r",  "3do_r"};

namespace {

// Each palette a shade of the demo palette, so they differ.
std::string Menu_Palette(int k) {
    ClmWriter clm;
    // Rotates the demo palette by 9 places per index, wrapping at 256: for k = 24, entry 50 takes
    // colour (50 + 216) & 255 = 10. The largest shift, 216, is under a full turn, so no two
    // indexes share a rotation.
    clm.fill([k](int i) { return Demo_Palette_Colour((i + 9 * k) & 255); });
    return clm.build().str();
}

// Adds the files in list order under the names given, without checking for repeats.
std::string Pack_Of(const std::vector<std::pair<std::string, std::string>>& files) {
    PakWriter pak;
    for (const auto& [name, bytes] : files) pak.add(name, bytes);
    return pak.build().str();
}

// A pack the demo has nothing for yet; packs are never empty.
std::string Placeholder_Pack(const char* name) {
    return Pack_Of({{"DEMO.TXT", std::string("torv demo: ") + name + "\n"}});
}

// A pre-rendered font without glyphs: its cells are blank.
std::string Blank_Wnf(int height) {
    return WnfWriter(DEMO_FONT_FACE, height, 0, 0, height, height, height * height).build().str();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Game_Files() {
    std::vector<std::pair<std::string, std::string>> palettes;
    for (int k = 0; k < 25; ++k)
        palettes.push_back({std::string(DEMO_MENU_PALETTES[k]) + ".CLM", Menu_Palette(k)});
    HmxWriter cursor(DEMO_CURSOR_WIDTH, DEMO_CURSOR_HEIGHT, HMX_FLAG_RGB444 | HMX_FLAG_SHADE);
    for (int frame = 0; frame < DEMO_CURSOR_FRAMES; ++frame) cursor.frame(Demo_Cursor_Frame(frame));

    std::vector<std::pair<std::string, std::string>> cursors = {{DEMO_CURSOR, cursor.str()}};
    // The lists are temporaries that live until their loop ends, so their strings can be moved out
    // instead of copied.
    for (auto& file : Demo_Edge_Cursor_Files()) cursors.push_back(std::move(file));
    for (auto& file : Demo_Game_Cursor_Files()) cursors.push_back(std::move(file));
    std::vector<std::pair<std::string, std::string>> files = {
        {"cursor.pak", Pack_Of(cursors)},
        {"Palette2.pak", Pack_Of(palettes)},
        {"res3.pak", Placeholder_Pack("res3")},
        {"res2.pak", Placeholder_Pack("res2")},
        Demo_Menu_Pack(),
        {"menu3.pak", Placeholder_Pack("menu3")},
        {"menu4.pak", Placeholder_Pack("menu4")},
        {DEMO_ORDERS, Sim_Orders_File(Demo_Orders()).str()},
        {DEMO_FIGHT_ORDERS, Sim_Orders_File(Demo_Fight_Orders()).str()},
        {DEMO_NET4_ORDERS, Sim_Orders_File(Demo_Net4_Orders()).str()},
        {DEMO_NET4_SETUP, Demo_Net4_Setup()},
        {DEMO_PLAY_ORDERS, Sim_Orders_File(Demo_Play_Orders()).str()},
        {DEMO_MISSION_ORDERS, Sim_Orders_File(Demo_Mission_Orders()).str()},
    };
    // Cell sizes by font index: menuHuge gets 24, menuBig 20, menuMed 16, and the first and last
    // fonts 12.
    const int menuCells[5] = {12, 24, 20, 16, 12};
    for (int i = 0; i < 5; ++i)
        files.push_back({std::string(DEMO_MENU_FONTS[i]) + ".syf",
                         Syf_From_Face(DEMO_FONT_FACE, 0, menuCells[i]).build().str()});
    // The remainder repeats the heights for the second run: indexes 0 and 3 get 16, 1 and 4 get
    // 13, 2 and 5 get 12.
    const int wnfHeights[3] = {16, 13, 12};
    for (int i = 0; i < 6; ++i)
        files.push_back({std::string(DEMO_WNF_FONTS[i]) + ".wnf", Blank_Wnf(wnfHeights[i % 3])});
    return files;
}
