// A skirmish from the game's main menu, headless, played by a key script:
// F4 lists Map/'s maps upper-cased with the first marked; Enter opens the
// set-up room with "Player1" in row 0, the rows past the map's starts
// "CLOSED" and disabled and the speed slider at the remembered speed; back
// clears the room's block; row 1 made "COM" and Enter give a battle on
// DEMO.MAP (two starts) with team 1 a computer player beside the neutral
// team.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/team/team_slots.h"
#include "core/shell/game_reset.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/startup.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/map_browser.h"
#include "netgame/setup/net_setup_records.h"
#include "platform/message.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/options/option_records.h"
#include "screens/room/local_room.h"
#include "screens/room/local_room_screen.h"
#include "sim/play_script.h"
#include "tests/app/torv_play_runs.h"
#include "ui/controls/control.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace skirmish_run {

constexpr i32 ROOM_ROWS_SHOWN = 9;
constexpr i32 PICK_COM = 1;
constexpr i32 NEUTRAL_TRIBE = 3;

ShellHookFn realStart = nullptr;
ShellHookFn realTick = nullptr;
bool teamsShown = false;

std::string Shown(u16 id) {
    const Control* c = FindCtrl(Main_Board(), id);
    if (c == nullptr || c->PictureType() != PT_TEXT) return "<none>";
    return static_cast<const TextPicture*>(c->picture)->text;
}

bool Enabled(u16 id) {
    const Control* c = FindCtrl(Main_Board(), id);
    return c && c->state == STATE_NORMAL;
}

void Print_Map_List() {
    Control* list = FindCtrl(Main_Board(), ID_CONNECT_LIST);
    if (!list) return;
    for (Control* c = list->FirstChild(); c; c = c->next)
        std::printf("map %s\n", MapBrowser_LineText(c));
    const Control* marked = Find_Checked_Item(list);
    std::printf("marked %s\n", marked ? MapBrowser_LineText(marked) : "none");
}

void Print_Block() {
    const NetSlot* slots = Get_Local_Slot_Table();
    std::printf("block");
    for (i32 k = 0; k < NET_SLOT_COUNT; ++k) std::printf(" %d", slots[k].state);
    std::printf("\n");
}

void Print_Room() {
    for (i32 r = 0; r < ROOM_ROWS_SHOWN; ++r)
        std::printf("row %d %s %s\n", r, Shown(static_cast<u16>(ID_ROW_PLAYER + r)).c_str(),
                    Enabled(static_cast<u16>(ID_ROW_PLAYER + r)) ? "enabled" : "disabled");
    std::printf("speed %d remembered %d\n", Get_Local_Game_Settings()->gameSpeed,
                Remembered_Game_Speed);
}

i32 Watch_Start(i32 id) {
    const i32 r = realStart ? realStart(id) : 1;
    std::printf("screen %d\n", PanelManager.currentId);
    if (PanelManager.currentId == SCREEN_SKIRMISH) {
        Print_Map_List();
        Print_Block();
    }
    if (PanelManager.currentId == SCREEN_LOCAL_ROOM) Print_Room();
    return r;
}

// At the battle's first tick: its map and teams; then the game ends.
i32 Watch_Tick(i32 arg) {
    const i32 r = realTick ? realTick(arg) : 1;
    if (teamsShown) return r;
    teamsShown = true;
    const char* map = Battle_Hooks.currentMapFile ? Battle_Hooks.currentMapFile() : nullptr;
    std::printf("battle on %s\n", map ? map : "nothing");
    for (i32 k = 0; k < Team_Slot_Count; ++k) {
        const MakeTeamInfo& t = Team_Slots[k];
        std::printf("team %d used %d local %d computer %d tribe %d leader %d\n", k, t.used, t.local,
                    t.computer, t.tribe, t.nation);
    }
    const NetSlot* slots = Get_Local_Slot_Table();
    for (i32 k = 0; k < NET_SLOT_COUNT; ++k)
        std::printf("slot %d state %d team %d\n", k, slots[k].state, slots[k].team);
    std::fflush(stdout);
    PostQuitMessage(0);
    return r;
}

bool Has(const std::string& out, const std::string& line) {
    return out.find(line + "\n") != std::string::npos;
}

TEST(TorvSkirmish, FromTheMainMenuThroughTheSetUpRoomToABattleAgainstTheComputer) {
    app_test::TorvRuns runs;
    const ChildResult r = runs.Run_Inside("skirmish", [] {
        Install_Torv_Hooks();
        realStart = Shell_Hooks.PanelManagerStartPanel;
        Shell_Hooks.PanelManagerStartPanel = Watch_Start;
        realTick = Shell_Hooks.Battle_Tick_Done;
        Shell_Hooks.Battle_Tick_Done = Watch_Tick;
        Play_Script_Begin({
            Script_Key(SCREEN_MAIN_MENU, app_test::USB_F4, 300),
            Script_Key(SCREEN_SKIRMISH, app_test::USB_ENTER, 300),
            Script_Key(SCREEN_LOCAL_ROOM, app_test::USB_ESC, 300),
            Script_Key(SCREEN_SKIRMISH, app_test::USB_ENTER, 300),
            Script_Control(SCREEN_LOCAL_ROOM, ID_ROW_PLAYER + 1, 0, 300),
            Script_Entry(SCREEN_LOCAL_ROOM, PICK_COM, 300),
            Script_Key(SCREEN_LOCAL_ROOM, app_test::USB_ENTER, 300),
        });
    });
    ASSERT_TRUE(r.exited) << r.out << r.err;
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string& out = r.out;
    // The map list, the first marked, both times the screen opens.
    const std::string list =
        "map DEMO.MAP\nmap FIELD.MAP\nmap MISSION.MAP\nmap NET4.MAP\nmap PLAY.MAP\nmap "
        "QUAD.MAP\nmap SHOP.MAP\nmarked "
        "DEMO.MAP\n";
    const std::size_t first = out.find("screen 36\n" + list);
    ASSERT_NE(first, std::string::npos) << out;
    // The room: the player in row 0, row 1 the other start, every row past
    // the two starts closed and disabled, the slider at the remembered
    // speed.
    std::string room = "screen 37\nrow 0 Player1 enabled\nrow 1 CLOSED enabled\n";
    for (int r = 2; r < 8; ++r) room += "row " + std::to_string(r) + " CLOSED disabled\n";
    const std::size_t opened = out.find(room, first);
    ASSERT_NE(opened, std::string::npos) << out;
    int speed = -1, remembered = -2;
    ASSERT_EQ(std::sscanf(out.c_str() + out.find("speed", opened), "speed %d remembered %d", &speed,
                          &remembered),
              2);
    EXPECT_EQ(speed, remembered);
    // Back: the block is cleared, every slot closed.
    EXPECT_NE(out.find("screen 36\n" + list + "block 1 1 1 1 1 1 1 1 1\nscreen 37", opened),
              std::string::npos)
        << out;
    // The battle: the local player, team 1 a computer player, the neutral
    // team; the room's block as the battle took it.
    ASSERT_TRUE(Has(out, "battle on .\\MAP\\DEMO.MAP")) << out;
    int used = 0, local = 0, computer = 0, tribe = 0;
    const std::size_t teams = out.find("team 0 used");
    ASSERT_NE(teams, std::string::npos) << out;
    for (int k = 0; k < 3; ++k) {
        const std::size_t at = out.find("team " + std::to_string(k) + " used", teams);
        ASSERT_NE(at, std::string::npos) << k << out;
        ASSERT_EQ(std::sscanf(out.c_str() + at + 5, "%*d used %d local %d computer %d tribe %d",
                              &used, &local, &computer, &tribe),
                  4);
        EXPECT_EQ(used, 1) << k;
        EXPECT_EQ(local, k == 0 ? 1 : 0) << k;
        EXPECT_EQ(computer, k == 0 ? 0 : 1) << k;
        if (k == 2) {
            EXPECT_EQ(tribe, NEUTRAL_TRIBE) << "the last team is the neutral one";
        }
    }
    EXPECT_TRUE(Has(out, "slot 0 state " + std::to_string(SLOT_HUMAN) + " team 0")) << out;
    EXPECT_TRUE(Has(out, "slot 1 state " + std::to_string(SLOT_COMPUTER) + " team 0")) << out;
    EXPECT_TRUE(Has(out, "exit 0")) << out;
}

}  // namespace skirmish_run
