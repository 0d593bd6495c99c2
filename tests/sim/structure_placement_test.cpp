// Placing a structure in the demo battle with its real worker, temple and
// neutral sites: the site rules, the click that issues the build command or
// refuses the site with its message and sound, and the cursor that follows
// the mouse and lets go of a builder that is gone or deselected.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "control/command/cmd_list.h"
#include "control/command/command_queue.h"
#include "control/command/net_commands.h"
#include "control/place/build_orders.h"
#include "control/place/place_cursor.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/object/cmd.h"
#include "engine/input/keyboard_api.h"
#include "platform/input_feed.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"
#include "world/map/map_view_hooks.h"

namespace {

constexpr i32 GOBLIN_KIND = 1080;
constexpr i32 TEMPLE_KIND = 1515;
constexpr i32 TRIBE_ONE_BARRACKS = 1516;
constexpr i32 TRIBE_TWO_BARRACKS = 1518;
constexpr u8 LEFT_SHIFT_KEY = 0x2A;

std::string& Log() {
    static std::string log;
    return log;
}

// Commands as "cmd code:param1@x,y kind", messages, sounds and voices.
void Record_Placement_Effects() {
    Log().clear();
    Net_Command_Hooks.queueNetCommand = [](i32, const u8* list) {
        Cmd cmds[32];
        i32 n = 0;
        if (!CmdList2Cmd(cmds, list, Cmd_PacketSize(list), &n) || n == 0) return;
        char text[96];
        std::snprintf(text, sizeof text, "cmd %d:%d@%d,%d kind%d ", cmds[0].code, cmds[0].param1,
                      cmds[0].x, cmds[0].y, cmds[0].delivery);
        Log() += text;
    };
    Unit_Control_Hooks.showMessageById = [](i32 id) { Log() += "msg" + std::to_string(id) + " "; };
    Unit_Control_Hooks.playSound = [](i32 id) { Log() += "sound" + std::to_string(id) + " "; };
    Unit_Place_Hooks.playUnitSound = [](i32 id, K2Object*) {
        Log() += "voice" + std::to_string(id) + " ";
    };
}

// The first goblin of team 0, selected, placing the kind with the mouse
// over the point.
K2Object* Start_Placing(i32 kind, i32 x, i32 y) {
    K2Object* worker = Demo_Unit(GOBLIN_KIND, 0);
    if (!worker) std::_Exit(5);
    SelectUnits(&worker, 1, 0);
    MapPointX = static_cast<i16>(x);
    MapPointY = static_cast<i16>(y);
    StartStructurePlacement(worker->InstanceIndex(), kind);
    return worker;
}

// Raises the ground tile under the point to the height.
void Raise_Ground(i32 x, i32 y, i32 z) {
    K2Object* tile = nullptr;
    CurrentMap->GetGroundHeight(x, y, &tile);
    if (!tile) std::_Exit(6);
    i16 p[3];
    tile->GetPosition(p);
    tile->SetPositionRaw(Pack_XY(p[0], p[1]), z);
}

void Hold_Left_Shift() {
    if (!Keyboard_Device) {
        Keyboard_Device = new HVKeyboard(16);
        Keyboard_Device->Create(nullptr, nullptr, 0);
    }
    Platform_Input_Inject_Key(LEFT_SHIFT_KEY, true);
    Keyboard_Device->Process_Buffered_Data();
}

class StructurePlacement : public DemoBattleFixture {};

// Each site: kind at a point, and what IsPlayerBuildSite answers with the
// centre it reports (0 none). The ki site stands at (320, 160), the temple
// at (96, 288) on flat ground, both 64-pixel cells of the map inside 0..23.
struct SiteCase {
    i32 kind, x, y, valid, centre;
    const char* why;
};

TEST_F(StructurePlacement, SiteRulesOfTheLocalPlayer) {
    const SiteCase cases[] = {
        {TEMPLE_KIND, 480, 160, 0, 0, "a centre 160 px from a ki site"},
        {TEMPLE_KIND, 481, 160, 1, 0, "161 px from it"},
        {TRIBE_ONE_BARRACKS, 446, 288, 1, TEMPLE_KIND, "350 px from the temple"},
        {TRIBE_ONE_BARRACKS, 447, 288, 0, TEMPLE_KIND, "351 px from it"},
        {TRIBE_TWO_BARRACKS, 1200, 200, 1, 0, "a tribe-2 kind needs no centre"},
        {TRIBE_ONE_BARRACKS, 1200, 200, 0, TEMPLE_KIND, "far from every centre"},
        {TRIBE_ONE_BARRACKS, -10, 288, 0, 0, "left of the map"},
        {TRIBE_ONE_BARRACKS, 200, 24 * 64, 0, 0, "below the map"},
    };
    const std::string out = In_Battle([&](Sim_Battle&) {
        const i32 goblin = Demo_Unit(GOBLIN_KIND, 0)->ID();
        for (const SiteCase& c : cases) {
            K2Object* centre = nullptr;
            const i32 valid = IsPlayerBuildSite(0, goblin, c.kind, Pack_XY(c.x, c.y), &centre);
            std::printf("%d %d\n", valid, centre ? centre->ID() : 0);
        }
    });
    const char* at = out.c_str();
    for (const SiteCase& c : cases) {
        int valid = -1, centre = -1, used = 0;
        ASSERT_EQ(std::sscanf(at, "%d %d\n%n", &valid, &centre, &used), 2) << out;
        at += used;
        EXPECT_EQ(valid, c.valid) << c.why;
        EXPECT_EQ(centre, c.centre) << c.why;
    }
}

// 336 x 96 px from the temple: 349 px on the plane. On flat ground the
// click issues the build (shift queues it) with tribe kind 2's voice 416; on
// ground 64 px higher the site is 355 px away in space, refused with the
// temple's message and sound, and the placement goes on.
TEST_F(StructurePlacement, ClickBuildsInReachAndRefusesASlopeOutOfReach) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Placement_Effects();
        Start_Placing(TRIBE_ONE_BARRACKS, 432, 384);
        const i32 flat = DoBuildStruct();
        std::printf("flat %d active %d: %s\n", flat, Place_Cursor.active, Log().c_str());

        Record_Placement_Effects();
        Hold_Left_Shift();
        Start_Placing(TRIBE_ONE_BARRACKS, 432, 384);
        const i32 queued = DoBuildStruct();
        std::printf("shift %d: %s\n", queued, Log().c_str());
        Platform_Input_Inject_Key(LEFT_SHIFT_KEY, false);
        Keyboard_Device->Process_Buffered_Data();

        Record_Placement_Effects();
        Raise_Ground(432, 384, 64);
        K2Object* worker = Start_Placing(TRIBE_ONE_BARRACKS, 432, 384);
        const i32 slope = DoBuildStruct();
        std::printf("slope %d active %d placing %d: %s\n", slope, Place_Cursor.active,
                    worker->TestPendingEffect(PENDING_PLACING) ? 1 : 0, Log().c_str());
    });
    EXPECT_NE(out.find("flat 1 active 0: cmd 9000:1516@432,384 kind0 voice416 \n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("shift 1: cmd 9000:1516@432,384 kind1 voice416 \n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("slope 0 active 1 placing 1: sound173 msg28058 \n"), std::string::npos)
        << out;
}

// The ghost follows the mouse cell by cell: a move inside one 16-pixel cell
// leaves the last test standing, the next cell tests again.
TEST_F(StructurePlacement, MovesInsideOneCellDoNotTestAgain) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Start_Placing(TRIBE_ONE_BARRACKS, 432, 384);
        const i32 first = Place_Cursor.result;
        Place_Cursor.result = 77;
        MapPointX = 447;
        MapPointY = 399;
        UpdatePlacementCursor();
        const i32 inside = Place_Cursor.result;
        MapPointX = 431;
        UpdatePlacementCursor();
        std::printf("%d %d %d %d,%d\n", first, inside, Place_Cursor.result, Place_Cursor.x,
                    Place_Cursor.y);
    });
    int first = -1, inside = -1, next = -1, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d %d %d,%d", &first, &inside, &next, &x, &y), 5) << out;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(inside, 77);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(x, 416);
    EXPECT_EQ(y, 384);
}

// A builder dead while it places: the next click ends the placement and
// issues nothing; one that leaves the game ends it at once; a selection
// that empties ends it too, with the plain cursor. The goblin shows its
// build range while it places.
TEST_F(StructurePlacement, LosingTheBuilderEndsThePlacement) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Placement_Effects();
        K2Object* worker = Start_Placing(TRIBE_ONE_BARRACKS, 432, 384);
        const bool ranged = Unit_Control.rangeMarkerOwner == worker->InstanceIndex();
        worker->SetLifeState(LIFE_DEAD);
        const i32 done = DoBuildStruct();
        std::printf("dead %d %d %d %d [%s]\n", ranged ? 1 : 0, done, Place_Cursor.active,
                    Unit_Control.rangeMarkerOwner, Log().c_str());
        worker->SetLifeState(0);

        worker = Start_Placing(TRIBE_ONE_BARRACKS, 432, 384);
        Game_Mouse_Shape = 2;
        RemoveFromSelection(worker);
        std::printf("deselected %d %d %d %d\n", Place_Cursor.active,
                    worker->TestPendingEffect(PENDING_PLACING) ? 1 : 0,
                    Unit_Control.rangeMarkerOwner, Game_Mouse_Shape);

        worker = Start_Placing(TRIBE_ONE_BARRACKS, 432, 384);
        worker->Destroy();
        std::printf("destroyed %d %d %d\n", Place_Cursor.active, Place_Cursor.builder,
                    Unit_Control.rangeMarkerOwner);
    });
    EXPECT_NE(out.find("dead 1 1 0 -1 []"), std::string::npos) << out;
    EXPECT_NE(out.find("deselected 0 0 -1 1"), std::string::npos) << out;
    EXPECT_NE(out.find("destroyed 0 -1 -1"), std::string::npos) << out;
}

// A placement is the local player's alone: the builder's mark and the
// cursor leave the digest every machine compares as it was.
TEST_F(StructurePlacement, PlacementStaysOutOfTheDigest) {
    const std::string out = In_Battle([](Sim_Battle&) {
        K2Object* worker = Demo_Unit(GOBLIN_KIND, 0);
        SelectUnits(&worker, 1, 0);
        const u64 before = Hash_Game_State();
        Start_Placing(TRIBE_ONE_BARRACKS, 432, 384);
        const u64 placing = Hash_Game_State();
        MapPointX = 400;
        UpdatePlacementCursor();
        const u64 moved = Hash_Game_State();
        std::printf("%d %d %d\n", worker->TestPendingEffect(PENDING_PLACING) ? 1 : 0,
                    placing == before ? 1 : 0, moved == before ? 1 : 0);
    });
    EXPECT_EQ(out, "1 1 1\n");
}

}  // namespace
