// The skirmish room's data on the demo installation: maps built by the map
// writer from the demo's own map with the starts a test asks for, checked as
// the custom game screen checks them and prepared as the room prepares them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/shell/game_info.h"
#include "core/shell/net_calls.h"
#include "screens/options/option_records.h"
#include "screens/room/local_room.h"
#include "tests/world/demo_map_fixture.h"
#include "tools/demo/demo_map.h"

namespace room_test {

// A map start: its kind (0 a player's, 1 a computer's), the team set-up kind
// that gives its side, and its alliance group.
struct Start {
    i32 kind = 0;
    i32 setupKind = 2;
    i32 group = 0;
};

class LocalRoomTest : public map_test::DemoMap {
  protected:
    void SetUp() override {
        DemoMap::SetUp();
        ASSERT_EQ(CreateGameInfoManager(), 1);
        LocalSetup_Init();
        LocalRoom_Display = {};
        Network_Hooks = {};
        Shown.clear();
        Enabled.clear();
        Remembered_Game_Speed = 127;
    }
    void TearDown() override {
        LocalRoom_Display = {};
        Network_Hooks = {};
        LocalSetup_Init();
        DeleteGameInfoManager();
        DemoMap::TearDown();
    }

    // The demo map with one start per entry and the neutral team's last.
    static mapfile::MapFile Map_Of(const std::vector<Start>& starts) {
        mapfile::MapFile m = Demo_Map_File();
        m.starts.clear();
        std::array<mapfile::TeamSetup, 8> setup{};
        for (std::size_t i = 0; i < starts.size(); ++i) {
            m.starts.push_back({static_cast<i32>(i), 1, static_cast<i16>(128 + 64 * i), 192, 0});
            setup[i] = {starts[i].kind == 0 ? 0 : 1, starts[i].group, starts[i].setupKind};
        }
        m.starts.push_back({static_cast<i32>(starts.size()), 1, 480, 96, 0});
        m.players = static_cast<i32>(m.starts.size());
        m.triggers.teamSetup = setup;
        return m;
    }
    // Saved in the map folder and checked: the file's name.
    std::string Save_Map(const mapfile::MapFile& m, const std::string& file = "TEST.MAP") {
        const std::string path = std::string(DEMO_MAP_FOLDER) + "/" + file;
        EXPECT_TRUE(mapfile::Build(m).save(path));
        Check_Map_File(path.c_str());
        return path;
    }
    void Prepare(const std::string& path) {
        const std::string file = path.substr(path.rfind('/') + 1);
        LocalRoom_Prepare(path.c_str(), file.c_str(), "Player1");
    }
    void Prepare_Starts(const std::vector<Start>& starts) { Prepare(Save_Map(Map_Of(starts))); }

    static NetSlot& Slot(i32 i) { return Get_Local_Slot_Table()[i]; }
    static NetGameSettings& Settings() { return *Get_Local_Game_Settings(); }
    static void Computer(i32 i, i32 team = 0) {
        Reset_Net_Slot(&Slot(i), SLOT_COMPUTER);
        Slot(i).team = team;
    }
    static i32 Name_Choice(i32 i) {
        i32 v = 0;
        std::memcpy(&v, Slot(i).name, sizeof v);
        return v;
    }

    // The display's calls: rows shown, and rows enabled with the game type.
    static inline std::vector<i32> Shown;
    static inline std::vector<std::pair<i32, i32>> Enabled;
    static void Record_Display() {
        LocalRoom_Display.showRow = [](i32 row) { Shown.push_back(row); };
        LocalRoom_Display.enableRow = [](i32 row, i32 type) { Enabled.push_back({row, type}); };
    }
};

}  // namespace room_test
