// Arbitrary bytes as a mission's text file and as the briefing of a
// campaign map, under code page 949 or 1252: loaded the way the objectives
// page and the briefing load them and split into the rows of a briefing
// list. Checks that a mission text is the file's first bytes up to the
// buffer's end or the first zero, and that every row fits its list.
//
// Input: byte 0 chooses the code page (bit 0), the source (bit 1: the
// map's briefing, else the text file), the campaign (bits 2..4) and the
// mission (bits 5..7); the rest is the text.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/shell/game_info.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "screens/briefing/briefing_screens.h"
#include "screens/campaign/campaign_movies.h"
#include "screens/campaign/campaign_state.h"
#include "screens/lists/setup_lists.h"
#include "screens/rows/player_rows.h"
#include "tests/fuzz/fuzz_work_dir.h"
#include "tools/formats/map_writer.h"
#include "ui/controls/control.h"
#include "ui/pictures/picture.h"
#include "world/map/msg_table.h"

namespace {

constexpr i32 MISSION_TEXT_PAGES[2] = {949, 1252};
constexpr i32 MISSION_TEXT_ROW_BYTES = 256;
constexpr char MISSION_TEXT_FACE[] = "NanumGothic";

ControlDesc Mission_Text_List;
ControlDesc Mission_Text_Root;

bool Setup() {
    if (chdir(fuzz::Make_Work_Dir("mission-text").c_str()) != 0) std::abort();
    std::filesystem::create_directories("MAP/SINGLE");
    if (Init_Mem(32 << 20, 32 << 20, 20000) == 0) return false;
    Driver_Type = DRIVER_NONE;
    Screen_Format = PIXEL_RGB565;
    Build_Pixel_Tables();
    Screen_Width = 800;
    Screen_Height = 600;
    std::strcpy(Menu_Font_Face, MISSION_TEXT_FACE);
    if (MenuFonts_Create() != 1) return false;
    CreateGameInfoManager();
    Mission_Text_List = Plain_Desc(ID_BRIEFING_LIST, CT_CONTAINER, PT_NONE, 104, 183, 250, 121);
    Mission_Text_Root = Plain_Desc(0, CT_CONTAINER, PT_NONE, 0, 0, 800, 600);
    Mission_Text_Root.childCount = 1;
    Mission_Text_Root.children = &Mission_Text_List;
    return true;
}

// The text of the map of campaign c, mission m, as the briefing takes it.
const char* Map_Briefing(i32 campaign, i32 mission, const std::string& text) {
    Set_Campaign_Map(campaign, mission, 1);
    mapfile::MapFile map;
    map.title = {0, "", text, "title"};
    const std::string name = std::string("MAP/SINGLE/") + Get_Mission_File_Name(campaign, mission);
    if (!mapfile::Build(map).save(name)) std::abort();
    MsgTable_Free();
    return Get_Briefing_Text();
}

// The mission text file's first bytes, up to the buffer or the first zero.
const char* Mission_Text(i32 campaign, i32 mission, const std::string& bytes) {
    char name[16];
    std::snprintf(name, sizeof name, "MC%02d%02d.TXT", campaign, mission);
    std::FILE* f = std::fopen(name, "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    if (MissionTextExists(campaign, mission) != 1) std::abort();
    const char* text = LoadMissionText(campaign, mission);
    std::remove(name);
    // An empty file may read as nothing at all.
    if (!text) {
        if (!bytes.empty()) std::abort();
        return nullptr;
    }
    const std::size_t kept = std::min(bytes.size(), MISSION_TEXT_BYTES - 1);
    const std::size_t length = std::strlen(text);
    if (length > kept || std::memcmp(text, bytes.data(), length) != 0) std::abort();
    if (length < kept && bytes[length] != 0) std::abort();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    if (size < 1) return 0;
    Set_Code_Page(MISSION_TEXT_PAGES[data[0] & 1]);
    const i32 campaign = ((data[0] >> 2) & 7) % CAMPAIGN_COUNT;
    const i32 mission = (data[0] >> 5) % CAMPAIGN_STAGES;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    Campaign_Game_Settings.briefingText = (data[0] & 2) ? Map_Briefing(campaign, mission, bytes)
                                                        : Mission_Text(campaign, mission, bytes);
    Control* root = Mission_Text_Root.CreateControl(0);
    if (Briefing_Text_Init(nullptr, root) != 1) std::abort();
    Control* list = root->FirstChild();
    for (const Control* row = list->FirstChild(); row; row = row->next) {
        const auto* picture = static_cast<const TextPicture*>(row->picture);
        if (std::strlen(picture->text) > MISSION_TEXT_ROW_BYTES) std::abort();
    }
    delete root;
    Campaign_Reset();
    MsgTable_Free();
    return 0;
}
