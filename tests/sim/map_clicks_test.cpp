// Clicks on the battle view of the demo battle: what the right click gives
// the selection, how a waiting order takes its point, the attack mode, the
// command cursor's shapes and the target marker.
#include "control/orders/map_clicks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/team/team.h"
#include "control/command/user_cmd.h"
#include "control/command/user_cmd_exec.h"
#include "control/command/user_cmd_hooks.h"
#include "control/orders/cmd_issuers.h"
#include "control/panel/battle_panel.h"
#include "control/place/place_cursor.h"
#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/shell/game_state.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/map_click_scene.h"
#include "tests/sim/panel_press.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_target_marker.h"
#include "tools/formats/def_row_writer.h"
#include "world/map/map_view_hooks.h"

namespace {

using namespace panel_press;
using namespace map_click_scene;

constexpr i32 CLICK_GROUND_X = 520;
constexpr i32 CLICK_GROUND_Y = 420;
constexpr i32 PLACE_TARGETS = 0x40;  // weapon target mask: the ground itself

class MapClicks : public DemoBattleFixture {};

i32 Target_Markers() {
    i32 n = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (InstTbl[i] && InstTbl[i]->ID() == DEMO_TARGET_MARKER) ++n;
    return n;
}

// The text with each "code:param" of the command log cut to its code.
std::string Codes_Only(std::string text) {
    for (std::size_t at = text.find(':'); at != std::string::npos; at = text.find(':', at)) {
        std::size_t end = at + 1;
        while (end < text.size() && text[end] != ' ') ++end;
        text.erase(at, end - at);
    }
    return text;
}

// A weapon row that reaches the given targets and costs the given MP.
void Rewrite_Weapon(i32 id, i32 targets, i32 mana) {
    const std::string row = Weapon_Row(id, "NULL")
                                .i32_at(61, mana)
                                .i32_at(77, targets)
                                .u8_at(WEAPON_LEVELS_OFFSET, 1)
                                .str();
    Find_Definition(id)->SetRes(row.data(), static_cast<i32>(row.size()));
}

// A right click waiting for a point cancels that order; without one it
// gives each unit its default: a move on the ground with the marker there,
// an attack on an enemy.
TEST_F(MapClicks, ARightClickCancelsTheWaitingOrderOrGivesTheDefaultCommand) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Reveal_Map();
        K2Object* fighter = Demo_Unit(Demo_Tribes()[0].fighter, 0);
        K2Object* enemy = Demo_Unit(Demo_Tribes()[1].fighter, 1);
        Select(fighter);
        Point_At(CLICK_GROUND_X, CLICK_GROUND_Y);
        Reset_Panel(9, TC_PATROL);
        RightPressOnMap();
        std::printf("patrol waits: %smarkers %d\n", Panel_After().c_str(), Target_Markers());
        Reset_Panel(9);
        RightPressOnMap();
        std::printf("ground: %smarkers %d\n", Panel_After().c_str(), Target_Markers());
        Point_At(enemy);
        RightPressOnMap();
        std::printf("enemy: %s\n", Named(Panel_After(), enemy, "E").c_str());
        MapPointX = MAP_POINT_NONE;
        RightPressOnMap();
        std::printf("over the panel: %s\n", Panel_After().c_str());
    });
    EXPECT_EQ(out,
              "patrol waits: page 0 b0 i0 ev5 word 0 | markers 0\n"
              "ground: page 9 b0 i0 ev5 word 0 | 3000:0 markers 1\n"
              "enemy: page 9 b0 i0 ev5 word 0 | 2000:E \n"
              "over the panel: page 9 b0 i0 ev5 word 0 | \n");
}

// In the attack mode a ground click gives a unit whose first weapon hits
// the ground an attack on the place, a unit that moves an attack-move and
// any other unit nothing; with nobody able, nothing at all.
TEST_F(MapClicks, AnAttackModeGroundClickGivesEachUnitWhatItsWeaponAllows) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Reveal_Map();
        const DemoTribe& first = Demo_Tribes()[0];
        Rewrite_Weapon(first.weapon, PLACE_TARGETS | 1, 0);
        K2Object* mover = control_battle::Spawn(Demo_Tribes()[1].fighter, 0);
        K2Object* gunner = Demo_Unit(first.fighter, 0);
        K2Object* centre = Demo_Unit(first.commandCentre, 0);
        K2Object* all[] = {mover, gunner, centre};
        struct Row {
            const char* name;
            i32 count;
        };
        for (const Row& r : {Row{"all three", 3}, Row{"centre alone", 1}}) {
            SelectUnits(r.count == 3 ? all : &centre, r.count, 0);
            EnterAttackMode();
            Point_At(CLICK_GROUND_X, CLICK_GROUND_Y);
            Reset_Panel(9, Battle_Panel.targetCommand);
            const i32 before = Target_Markers();
            LeftPressOnMap();
            std::printf("%s: %smarkers +%d\n", r.name, Panel_After().c_str(),
                        Target_Markers() - before);
        }
    });
    EXPECT_EQ(out,
              "all three: page 9 b0 i0 ev5 word 0 | 3004:0 12000:0 markers +1\n"
              "centre alone: page 9 b0 i0 ev5 word 0 | markers +0\n");
}

// The cursor over what the pointer shows: an enemy is 19 with nothing
// selected and 6 with an attacker selected; own, neutral, ground, a waiting
// order, placement and a battle that is not running have their shapes.
TEST_F(MapClicks, TheCursorShowsWhatAClickThereWouldDo) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Reveal_Map();
        const DemoTribe& first = Demo_Tribes()[0];
        K2Object* fighter = Demo_Unit(first.fighter, 0);
        K2Object* enemy = Demo_Unit(Demo_Tribes()[1].fighter, 1);
        K2Object* neutral = Demo_Unit(DEMO_KI_SITE, DEMO_NEUTRAL_TEAM);
        auto shape = [](const char* name) {
            UpdateCommandCursor();
            std::printf("%s %d\n", name, Game_Mouse_Shape);
        };
        DeselectAll();
        Point_At(enemy);
        shape("enemy, nothing selected");
        Point_At(fighter);
        shape("own");
        Point_At(neutral);
        shape("neutral");
        Point_At(CLICK_GROUND_X, CLICK_GROUND_Y);
        shape("ground");
        Select(fighter);
        Point_At(enemy);
        shape("enemy, attacker selected");
        Point_At(CLICK_GROUND_X, CLICK_GROUND_Y);
        shape("ground, mover selected");
        Battle_Panel.targetCommand = TC_PATROL;
        shape("waiting, ground");
        Point_At(enemy);
        shape("waiting, unit");
        Battle_Panel.targetCommand = 0;
        Place_Cursor.active = 1;
        shape("placing");
        Place_Cursor.active = 0;
        MapPointX = MAP_POINT_NONE;
        shape("panel");
        battleRunning = 0;
        shape("not running");
    });
    EXPECT_EQ(out,
              "enemy, nothing selected 19\n"
              "own 5\n"
              "neutral 20\n"
              "ground 1\n"
              "enemy, attacker selected 6\n"
              "ground, mover selected 7\n"
              "waiting, ground 4\n"
              "waiting, unit 3\n"
              "placing 2\n"
              "panel 1\n"
              "not running 17\n");
}

// The minimap's point takes the waiting order without a marker and ends
// it; placement keeps the minimap's click and takes the view's right click
// as its cancel (event 1: the panel shows the selection again, with its
// voice).
TEST_F(MapClicks, TheMinimapTakesTheWaitingOrderAndPlacementTakesTheRightClick) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Select(Demo_Unit(Demo_Tribes()[0].fighter, 0));
        const u32 point = Pack_XY(CLICK_GROUND_X, CLICK_GROUND_Y);
        Reset_Panel(9, TC_PATROL);
        Place_Cursor.active = 1;
        std::printf("placing: %d %s\n", IssueTargetedOrderAt(point), Panel_After().c_str());
        Place_Cursor.active = 0;
        const i32 markers = Target_Markers();
        std::printf("patrol: %d ", IssueTargetedOrderAt(point));
        std::printf("markers +%d shape %d %s\n", Target_Markers() - markers, Game_Mouse_Shape,
                    Codes_Only(Panel_After()).c_str());
        std::printf("nothing waits: %d\n", IssueTargetedOrderAt(point));
        Reset_Panel(9);
        Place_Cursor.active = 1;
        Point_At(CLICK_GROUND_X, CLICK_GROUND_Y);
        RightPressOnMap();
        std::printf("cancel: active %d %s\n", Place_Cursor.active, Panel_After().c_str());
    });
    EXPECT_EQ(out,
              "placing: 0 page 9 b0 i0 ev5 word 2 | \n"
              "patrol: 1 markers +0 shape 1 page 0 b0 i0 ev5 word 0 | 3003 \n"
              "nothing waits: 0\n"
              "cancel: active 0 page 0 b0 i0 ev5 word 0 | sound1001 \n");
}

// The battle executor's records reach the clicks: a pointer movement over
// the view, then a right press, moves the selection there.
TEST_F(MapClicks, TheExecutorsPressesReachTheMapClicks) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Select(Demo_Unit(Demo_Tribes()[0].fighter, 0));
        UserCmd move{};
        move.code = UC_MOUSE_MOVE;
        // The view scrolled so that the pointer at (100, 100) is over the
        // ground point of the other tests.
        User_Cmd_Hooks.viewTopLeft = [](i32* x, i32* y) {
            *x = CLICK_GROUND_X - 100;
            *y = CLICK_GROUND_Y - 100;
        };
        move.mouseX = 100;
        move.mouseY = 100;
        ExecUserCommand(&move);
        UserCmd press = move;
        press.code = UC_RIGHT_DOWN;
        press.buttons = 2;
        ExecUserCommand(&press);
        std::printf("point %d,%d: %s\n", MapPointX, MapPointY, Log().c_str());
    });
    EXPECT_EQ(out, "point 520,420: 3000:0 \n");
}

}  // namespace
