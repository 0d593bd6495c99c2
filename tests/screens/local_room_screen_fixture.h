// The skirmish set-up room (screen 37) through the real panel manager on
// the demo installation: its maps written by the map writer into Map/, the
// custom game screen's buffers naming the chosen one, and helpers that click
// the room's controls and pick entries of the drop-downs they open.
#pragma once

#include <string>
#include <vector>

#include "core/shell/game_info.h"
#include "netgame/setup/local_setup.h"
#include "screens/options/option_records.h"
#include "screens/room/local_room.h"
#include "screens/room/local_room_screen.h"
#include "screens/room/local_room_screen_parts.h"
#include "tests/screens/custom_game_fixture.h"
#include "tools/demo/demo_field_map.h"
#include "tools/demo/demo_skirmish_map.h"
#include "ui/lists/drop_down.h"
#include "ui/pictures/picture.h"

namespace roomtest {

// A start of a written map: who holds it, its team group and the kind that
// gives its nation (kinds 0, 1, 2 give MAGIC1, POWER1, TECH1).
struct Start {
    i32 controller;
    i32 team;
    i32 kind;
};
constexpr i32 PLAYER_START = 0;
constexpr i32 COMPUTER_START = 1;
// Entries of the player list, and the keys the room binds.
constexpr i32 PICK_CLOSED = 0, PICK_COM = 1;
constexpr i16 ROOM_KEY_ESC = 1, ROOM_KEY_ENTER = 28;

class RoomTest : public customtest::CustomGameTest {
  protected:
    void SetUp() override {
        CustomGameTest::SetUp();
        Install_LocalRoom();
        Remembered_Game_Speed = 127;
        // The drop-downs' rows take the small menu font the game loads at
        // start-up; the menu font stands in for it.
        savedSmallFont = SmallMenuFont;
        SmallMenuFont = MenuFont;
    }
    void TearDown() override {
        SmallMenuFont = savedSmallFont;
        // A board closed without its exit function leaves no live bindings.
        LocalRoomBindings = {};
        LocalRoom_Display = LocalRoomDisplay{};
        LocalSetup_Init();
        CustomGameTest::TearDown();
    }

    // Writes Map/<name> with a start for each entry (and the neutral one);
    // with mapSettings false no start carries the map-settings flag.
    static void Write_Map(const std::string& name, const std::vector<Start>& starts,
                          bool mapSettings = true) {
        mapfile::MapFile m = Demo_Skirmish_Map_File(
            {DEMO_FIELD_COLUMNS, DEMO_FIELD_ROWS, static_cast<int>(starts.size()), 3});
        for (std::size_t k = 0; k < starts.size(); ++k)
            (*m.triggers.teamSetup)[k] = {starts[k].controller, starts[k].team, starts[k].kind};
        if (!mapSettings)
            for (mapfile::PlayerStart& s : m.starts) s.settings = 0;
        ASSERT_TRUE(mapfile::Build(m).save("Map/" + name));
    }
    // The room as the custom game screen opens it for the map.
    static void Open_Room(const std::string& mapFile, const char* player = "Player1") {
        Setup_Copy(Setup_Buffers.mapPath, SETUP_BUFFER_MAX, (".\\Map\\" + mapFile).c_str());
        Setup_Copy(Setup_Buffers.mapName, SETUP_BUFFER_MAX, mapFile.c_str());
        Setup_Copy(Setup_Buffers.playerName, PLAYER_NAME_MAX, player);
        Open(SCREEN_LOCAL_ROOM, SCREEN_SKIRMISH);
    }

    static Control* Ctrl(i32 id) { return FindCtrl(Main_Board(), static_cast<u16>(id)); }
    static std::string Shown(i32 id) {
        const Control* c = Ctrl(id);
        if (c == nullptr || c->PictureType() != PT_TEXT) return "<none>";
        return static_cast<const TextPicture*>(c->picture)->text;
    }
    static bool Enabled(i32 id) { return Ctrl(id) && Ctrl(id)->state == STATE_NORMAL; }
    // Which of a row's colour, player, faction, team and ready are enabled,
    // as the rules' mask.
    static u32 Row_Enabled(i32 row) {
        u32 mask = 0;
        const i32 groups[] = {ID_ROW_COLOUR, ID_ROW_PLAYER, ID_ROW_FACTION, ID_ROW_TEAM,
                              ID_ROW_READY};
        for (i32 k = 0; k < 5; ++k)
            if (Enabled(groups[k] + row)) mask |= 1u << k;
        return mask;
    }
    static const NetSlot& Slot(i32 row) { return Get_Local_Slot_Table()[row]; }
    static NetGameSettings& Settings() { return *Get_Local_Game_Settings(); }

    // A picked or closed drop-down stays allocated, hidden and without
    // anchor, until the next one opens.
    static bool List_Open() {
        const Control* open = PanelManager.openDropDown;
        return open && open->value != 0;
    }
    // Clicks the control: a list opens under it (or it acts).
    static void Press(i32 id) {
        Control* c = Ctrl(id);
        ASSERT_NE(c, nullptr) << id;
        Click(c);
    }
    // Picks entry n of the drop-down that is open.
    static void Pick_Entry(i32 n) {
        Control* open = PanelManager.openDropDown;
        ASSERT_TRUE(List_Open());
        Control* row = open->FirstChild()->FindChildById(static_cast<u16>(n + 1));
        ASSERT_NE(row, nullptr) << "entry " << n;
        Click(row);
    }
    MemHandle savedSmallFont = 0;
    // Opens the control's list and picks entry n.
    static void Choose(i32 id, i32 n) {
        Press(id);
        Pick_Entry(n);
    }
};

}  // namespace roomtest
