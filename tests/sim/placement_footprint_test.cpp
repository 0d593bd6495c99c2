// The placement cursor's footprint limits on the demo's real barracks and
// temple: a footprint of 400 cells stops the program with its message, one
// of 1 x 399 cells is placed and drawn cell by cell, and the footprints the
// view draws around the ghost skip one too large for their buffers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control/command/command_queue.h"
#include "control/place/build_orders.h"
#include "control/place/place_cursor.h"
#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "engine/display/display_state.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/placement_record.h"

namespace {

constexpr i32 FOOTPRINT_GOBLIN = 1080;
constexpr i32 FOOTPRINT_TEMPLE = 1515;
constexpr i32 FOOTPRINT_BARRACKS = 1516;
i32 g_cellFills = 0;
i32 g_lines = 0;

// Counts the tinted cells (16 x 16 at any alpha) and the outline's lines.
void Count_Drawing() {
    g_cellFills = 0;
    g_lines = 0;
    Driver_Table.Drv_Fill_Rect_Alpha = [](i32, i16, i16, i32, u32, u16 w, u16 h) {
        if (w <= 16 && h <= 16) ++g_cellFills;
    };
    Driver_Table.Drv_Fill_Rect = [](i32, i16, i16, u32, u16 w, u16 h) -> i32 {
        if (w == 1 || h == 1) ++g_lines;
        return 1;
    };
}

void Place_Barracks_At_Map_Top() {
    K2Object* worker = Demo_Unit(FOOTPRINT_GOBLIN, 0);
    MapPointX = 432;
    MapPointY = 0;
    StartStructurePlacement(worker->InstanceIndex(), FOOTPRINT_BARRACKS);
}

class PlacementFootprint : public DemoBattleFixture {};

TEST_F(PlacementFootprint, FourHundredCellsStopTheProgram) {
    for (const auto& box : {std::pair{1, 400}, std::pair{20, 20}}) {
        const std::string out = In_Battle([&](Sim_Battle&) {
            placement_record::Set_Footprint(FOOTPRINT_BARRACKS, box.first, box.second);
            Place_Barracks_At_Map_Top();
            std::printf("placing\n");
        });
        EXPECT_EQ(out, "fatal 3726515\n") << box.first << " x " << box.second;
    }
}

TEST_F(PlacementFootprint, OneBy399IsPlacedAndDrawn) {
    const std::string out = In_Battle([](Sim_Battle&) {
        placement_record::Set_Footprint(FOOTPRINT_BARRACKS, 1, 399);
        Place_Barracks_At_Map_Top();
        Count_Drawing();
        const i32 drawn = Place_Cursor.Draw(Pack_XY(0, 0), Pack_XY(30000, 30000), Pack_XY(0, 0));
        std::printf("%d %d %d %d\n", Place_Cursor.active, drawn, g_cellFills, g_lines);
    });
    int active = 0, drawn = 0, cells = 0, lines = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d %d %d", &active, &drawn, &cells, &lines), 4) << out;
    EXPECT_EQ(active, 1);
    EXPECT_EQ(drawn, 1);
    // The map is 96 path cells high: the cells inside it are tinted, and
    // the outline has both long sides of every cell plus the top and bottom.
    EXPECT_EQ(cells, 96);
    EXPECT_EQ(lines, 2 * 399 + 2);
}

TEST_F(PlacementFootprint, NearbyFootprintsAboveTheBuffersAreSkipped) {
    const std::string out = In_Battle([](Sim_Battle&) {
        K2Object* temple = Demo_Unit(FOOTPRINT_TEMPLE, 0);
        for (auto [columns, rows] : {std::pair{3, 2}, std::pair{1, 399}, std::pair{20, 20}}) {
            placement_record::Set_Footprint(FOOTPRINT_TEMPLE, columns, rows);
            Count_Drawing();
            DrawObjectFootprint(temple, Pack_XY(0, 0));
            std::printf("%d %d\n", g_cellFills, g_lines);
        }
    });
    int small = -1, smallLines = -1, tall = -1, tallLines = -1, big = -1, bigLines = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d\n%d %d\n%d %d", &small, &smallLines, &tall,
                          &tallLines, &big, &bigLines),
              6)
        << out;
    EXPECT_EQ(small, 6);
    EXPECT_EQ(smallLines, 2 * 3 + 2 * 2);
    EXPECT_GT(tall, 0);
    EXPECT_EQ(big, 0);
    EXPECT_EQ(bigLines, 0);
}

// A housing of team 1 with a 2 x 2 footprint, standing in the path grid;
// the child ends with status 4 when it finds no spot.
K2Object* Blocking_Housing() {
    placement_record::Set_Footprint(1507, 2, 2);
    return control_battle::Spawn(1507, 1);
}

// The mobile centre places its base without a cost: refused with its own
// message where a structure stands under the ghost, else moved there with
// its voice.
TEST_F(PlacementFootprint, MobileCentrePlacesItsBaseWhereFree) {
    const std::string out = In_Battle([](Sim_Battle&) {
        placement_record::Set_Footprint(1555, 1, 1);
        placement_record::Record_Placement_Effects();
        K2Object* mcc = control_battle::Spawn(1127, 0);
        i16 p[3];
        Blocking_Housing()->GetPosition(p);
        placement_record::Start_Placing_With(mcc, 1555, p[0], p[1]);
        const i32 onUnit = DoBuildStruct();
        MapPointX = 432;
        MapPointY = 384;
        UpdatePlacementCursor();
        const i32 free = DoBuildStruct();
        std::printf("%d %d %d [%s]\n", onUnit, free, Place_Cursor.active,
                    placement_record::Log().c_str());
    });
    EXPECT_NE(out.find("0 1 0 [msg28057 cmd 9001:1555@432,384 kind0 voice418 ]"), std::string::npos)
        << out;
}

// The cells under the ghost: green on free ground in sight, red where a
// structure stands; over unexplored ground every cell and the outline are
// red.
TEST_F(PlacementFootprint, GhostCellsShowWhatBlocksThem) {
    const std::string out = In_Battle([](Sim_Battle&) {
        static std::string colours;
        placement_record::Set_Footprint(FOOTPRINT_BARRACKS, 1, 1);
        placement_record::Set_Footprint(1518, 1, 1);
        Driver_Table.Drv_Make_Color = [](i32 r, i32 g, i32 b) -> u32 {
            return static_cast<u32>(r << 16 | g << 8 | b);
        };
        Driver_Table.Drv_Fill_Rect_Alpha = [](i32, i16, i16, i32 alpha, u32 c, u16, u16) {
            char t[32];
            std::snprintf(t, sizeof t, "cell%d:%06x ", alpha, c);
            colours += t;
        };
        Driver_Table.Drv_Fill_Rect = [](i32, i16, i16, u32 c, u16, u16) -> i32 {
            char t[32];
            std::snprintf(t, sizeof t, "line:%06x ", c);
            if (colours.find(t) == std::string::npos) colours += t;
            return 1;
        };
        i16 housing[3];
        Blocking_Housing()->GetPosition(housing);
        for (auto [x, y] :
             {std::pair<i32, i32>{432, 384}, std::pair<i32, i32>{housing[0], housing[1]}}) {
            placement_record::Start_Placing(FOOTPRINT_BARRACKS, x, y);
            colours.clear();
            Place_Cursor.Draw(Pack_XY(0, 0), Pack_XY(2000, 2000), Pack_XY(0, 0));
            std::printf("%d %s\n", Place_Cursor.result, colours.c_str());
        }
        placement_record::Start_Placing(1518, 1200, 1200);
        colours.clear();
        Place_Cursor.Draw(Pack_XY(0, 0), Pack_XY(2000, 2000), Pack_XY(0, 0));
        std::printf("%d %s\n", Place_Cursor.result, colours.c_str());
    });
    EXPECT_EQ(out,
              "1 cell60:00c000 line:00ff00 \n"
              "0 cell60:c00000 line:ff0000 \n"
              "0 cell60:c00000 line:ff0000 \n");
}

}  // namespace
