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

namespace {

constexpr i32 FOOTPRINT_GOBLIN = 1080;
constexpr i32 FOOTPRINT_TEMPLE = 1515;
constexpr i32 FOOTPRINT_BARRACKS = 1516;
constexpr i32 ROW_FOOTPRINT_KIND = 193;
constexpr i32 ROW_FOOTPRINT_BOX = 195;

// Gives the kind's definition a footprint box of columns x rows cells, all
// blocked (kind 12 squares off both lower quarters of the diamond, and the
// box has no upper half), keeping its id and name.
void Set_Footprint(i32 id, i32 columns, i32 rows) {
    ObjectDef* def = Find_Definition(id);
    std::vector<u8> row(UNIT_ROW_SIZE, 0);
    std::memcpy(row.data(), &id, 4);
    std::strncpy(reinterpret_cast<char*>(row.data() + DEF_NAME_OFFSET), def->GetName(), 8);
    const i32 box[4] = {0, 0, columns * 16 - 1, rows * 16 - 1};
    std::memcpy(row.data() + ROW_FOOTPRINT_BOX, box, sizeof box);
    row[ROW_FOOTPRINT_KIND] = 12;
    if (!def->SetRes(row.data(), UNIT_ROW_SIZE)) std::_Exit(7);
}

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
    for (const std::pair<i32, i32> box : {std::pair{1, 400}, std::pair{20, 20}}) {
        const std::string out = In_Battle([&](Sim_Battle&) {
            Set_Footprint(FOOTPRINT_BARRACKS, box.first, box.second);
            Place_Barracks_At_Map_Top();
            std::printf("placing\n");
        });
        EXPECT_EQ(out, "fatal 3726515\n") << box.first << " x " << box.second;
    }
}

TEST_F(PlacementFootprint, OneBy399IsPlacedAndDrawn) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Set_Footprint(FOOTPRINT_BARRACKS, 1, 399);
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
            Set_Footprint(FOOTPRINT_TEMPLE, columns, rows);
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

}  // namespace
