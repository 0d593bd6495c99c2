/*
 * Assembles the whole demo installation and writes it to disk. Small builders turn the procedural
 * pictures into file bytes, which go with the font and the model into the main pack. The installer
 * makes the folders, saves that pack, gathers the output of the other demo modules into one list
 * of names and bytes, writes the list out and finishes with the movies. It stops at the first
 * failure and reports it through the error text.
 */
#include "tools/demo/demo_data.h"

#include <filesystem>
#include <system_error>

#include "tools/demo/demo_art.h"
#include "tools/demo/demo_campaign.h"
#include "tools/demo/demo_chat_shop.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_dialog_art.h"
#include "tools/demo/demo_diplomacy.h"
#include "tools/demo/demo_field_map.h"
#include "tools/demo/demo_fog.h"
#include "tools/demo/demo_glow.h"
#include "tools/demo/demo_indicator.h"
#include "tools/demo/demo_ingame_menus.h"
#include "tools/demo/demo_install.h"
#include "tools/demo/demo_map.h"
#include "tools/demo/demo_mission.h"
#include "tools/demo/demo_model.h"
#include "tools/demo/demo_movie.h"
#include "tools/demo/demo_net4_map.h"
#include "tools/demo/demo_panel_art.h"
#include "tools/demo/demo_play.h"
#include "tools/demo/demo_quad_map.h"
#include "tools/demo/demo_shapes.h"
#include "tools/demo/demo_sounds.h"
#include "tools/demo/demo_tiles.h"
#include "tools/demo/demo_title_art.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/pak_writer.h"
#include "tools/formats/syf_writer.h"

std::string Demo_Palette_Bytes() {
    ClmWriter clm;
    // The writer asks for each colour by index, so the palette file and the art share one
    // definition of the ramps.
    clm.fill([](int i) { return Demo_Palette_Colour(i); });
    return clm.build().str();
}

std::string Demo_Unit_Bytes(DemoTunic tunic) {
    HmxWriter hmx(DEMO_UNIT_WIDTH, DEMO_UNIT_HEIGHT, HMX_FLAG_ALIASES);
    // The poses are stored first, then the aliases name them by numbers counted from 1: frame 4
    // repeats pose 2 and passes 3, frame 5 repeats pose 1 and passes 2.
    for (int pose = 0; pose < DEMO_UNIT_POSES; ++pose) hmx.frame(Demo_Unit_Pose(pose, tunic));
    // The walk goes back through the middle poses without storing them twice.
    for (int frame = DEMO_UNIT_POSES; frame < DEMO_UNIT_FRAMES; ++frame)
        hmx.alias(static_cast<std::uint8_t>(Demo_Unit_Pose_Of(frame) + 1));
    return hmx.str();
}

std::string Demo_Banner_Bytes() {
    // The palette by its name without extension, as paletted sets name it.
    std::string palette(DEMO_PALETTE);
    // Cuts the name at its first dot. A name without a dot would stay whole, since the search then
    // yields the largest length.
    HmxWriter hmx(DEMO_BANNER_WIDTH, DEMO_BANNER_HEIGHT, HMX_FLAGS_PALETTED,
                  palette.substr(0, palette.find('.')));
    for (int phase = 0; phase < DEMO_BANNER_FRAMES; ++phase) hmx.frame(Demo_Banner_Frame(phase));
    return hmx.str();
}

namespace {

std::string Cursor_Bytes() {
    // The flags must agree with the pixels the cursor art makes: 4-4-4 colour words with a shade,
    // which carries the shadow's translucency.
    HmxWriter hmx(DEMO_CURSOR_WIDTH, DEMO_CURSOR_HEIGHT, HMX_FLAG_RGB444 | HMX_FLAG_SHADE);
    for (int frame = 0; frame < DEMO_CURSOR_FRAMES; ++frame) hmx.frame(Demo_Cursor_Frame(frame));
    return hmx.str();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Pack_Files() {
    // The unit is packed with the default tunic; other tunics come from calling its builder with
    // an argument.
    return {{DEMO_PALETTE, Demo_Palette_Bytes()},
            {DEMO_UNIT, Demo_Unit_Bytes()},
            {DEMO_BANNER, Demo_Banner_Bytes()},
            {DEMO_CURSOR, Cursor_Bytes()},
            {DEMO_FONT, Syf_From_Face(DEMO_FONT_FACE, 0, DEMO_FONT_CELL).build().str()},
            {DEMO_MODEL, Demo_Model_Bytes()},
            {DEMO_MODEL_TEXTURE, Demo_Model_Texture_Bytes()},
            {DEMO_MODEL_MOTION, Demo_Model_Motion_Bytes()}};
}

// The error pointer must not be null, as failures are written through it untested. Files already
// written stay in place when a later step fails.
bool Demo_Write_Installation(const std::string& dir, std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(dir, code);
    // This form of the call reports through the code instead of throwing, and a folder that
    // already exists is no error, so an installation can be written over an earlier one.
    if (code) {
        *error = "cannot make the folder " + dir + ": " + code.message();
        return false;
    }
    // Saved games go to the SAVE folder below the installation.
    std::filesystem::create_directories(dir + "/" + DEMO_SAVE_FOLDER, code);
    if (code) {
        *error = "cannot make the folder " + dir + "/" + DEMO_SAVE_FOLDER + ": " + code.message();
        return false;
    }
    std::filesystem::create_directories(dir + "/" + DEMO_MAP_FOLDER, code);
    if (code) {
        *error = "cannot make the folder " + dir + "/" + DEMO_MAP_FOLDER + ": " + code.message();
        return false;
    }
    // The main pack is saved at once, on its own; the two packs below are built in memory and
    // travel through the file list instead.
    PakWriter pak;
    for (const auto& [name, bytes] : Demo_Pack_Files()) pak.add(name, bytes);
    const std::string path = dir + "/" + DEMO_PACK;
    if (!pak.save(path)) {
        *error = "cannot write " + path;
        return false;
    }
    // Motions and unit shapes share the first pack, while the tiles get the second.
    PakWriter res, tiles;
    for (const auto& [name, bytes] : Demo_Motion_Files()) res.add(name, bytes);
    for (const auto& [name, bytes] : Demo_Unit_Shape_Files()) res.add(name, bytes);
    for (const auto& [name, bytes] : Demo_Tile_Pack_Files()) tiles.add(name, bytes);
    // This list is a local copy that the loops below extend, so its entries may be moved and
    // changed freely.
    auto files = Demo_Game_Files();
    for (auto& file : Demo_Fog_Files()) files.push_back(std::move(file));
    for (auto& file : Demo_Glow_Files()) files.push_back(std::move(file));
    for (auto& file : Demo_Indicator_Files()) files.push_back(std::move(file));
    for (auto& file : Demo_Panel_Packs()) files.push_back(std::move(file));
    for (auto& file : Demo_Dialog_Files()) files.push_back(std::move(file));
    for (auto& file : Demo_Diplomacy_Files()) files.push_back(std::move(file));
    for (auto& file : Demo_Chat_Shop_Files()) files.push_back(std::move(file));
    for (auto& file : Demo_Ingame_Menu_Files()) files.push_back(std::move(file));
    // Added only now, because building a pack's bytes needs all its entries in place.
    files.push_back({DEMO_RES_PACK, res.build().str()});
    files.push_back({DEMO_TILE_PACK, tiles.build().str()});
    // .X models are read by path, never from a pack.
    files.push_back({DEMO_X_MODEL, Demo_X_Model_Bytes()});
    // The database and the maps are single files, each given its name here, unlike the groups
    // above that bring their own names.
    files.push_back({DEMO_DATABASE, Demo_Database()});
    files.push_back({DEMO_MAP, Demo_Map()});
    files.push_back({DEMO_PLAY_MAP, Demo_Play_Map()});
    files.push_back({DEMO_MISSION_MAP, Demo_Mission_Map()});
    files.push_back({DEMO_FIELD_MAP, Demo_Field_Map()});
    files.push_back({DEMO_QUAD_MAP, Demo_Quad_Map()});
    files.push_back({DEMO_SHOP_MAP, Demo_Shop_Map()});
    files.push_back({DEMO_NET4_MAP, Demo_Net4_Map()});
    // The returned list lives until its loop ends, so each entry's name and bytes can be moved out
    // instead of copied.
    for (auto& file : Demo_Campaign_Files()) files.push_back(std::move(file));
    for (auto& file : Demo_Title_Files()) files.push_back(std::move(file));
    for (auto& file : Demo_Sound_Files()) files.push_back(std::move(file));
    // Names may hold folders: "Map/SINGLE/A-1.map" needs Map/SINGLE made first. The folder call's
    // code is not tested here; the save after it decides whether a failure is reported.
    for (const auto& [name, bytes] : files) {
        // The music and speech archives live in folders of their own.
        std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path(),
                                            code);
        if (!ByteWriter().bytes(bytes).save(dir + "/" + name)) {
            *error = "cannot write " + dir + "/" + name;
            return false;
        }
    }
    // Comes last, so the movies are written only once every listed file has been saved. Its result
    // becomes the installer's, and it gets the same error text to fill.
    return Write_Demo_Movies(dir, error);
}
