// The fog of war: the sight templates as stamped, clipping at the map's
// edges, explored against in sight, first-sight events, the fog pieces of
// every 2 x 2 block, the fog-off switch and structures remembered in fog.
#include <functional>
#include <memory>
#include <numeric>

#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "tests/world/fog_fixture.h"
#include "tests/world/fog_tables.h"

namespace world_test {
namespace {

// Holds the fog to tables written out by hand: stamped templates are compared with rows of digits,
// and drawn blocks with a list of pieces for all 256 combinations of four corner values. The first
// tests stamp or set cells on a fresh grid and read them back through the queries, the posted
// events and the recording shape. The later ones put a fort on the map and follow its memory in a
// fog cell from the stamp that writes it, through the recompute that fades the sight, to the event
// that may clear it. Helpers here turn cells into points and total up sight values.
u32 Cell_Point(i32 cx, i32 cy) {
    return Pack_XY(cx * FOG_CELL + 5, cy * FOG_CELL + 7);
}

// What a blank grid should add up to after one stamp: the template's digits, less those falling
// outside 0..w and 0..h, both ends included. For template 0 at (0, 0) side / 2 is 2, so rows and
// columns 0 and 1 of the template drop out.
i32 Template_Sum(i32 index, i32 cx, i32 cy, i32 w, i32 h) {
    const auto& rows = FOG_TEMPLATE_ROWS[static_cast<std::size_t>(index)];
    const i32 side = static_cast<i32>(rows.size());
    i32 sum = 0;
    for (i32 r = 0; r < side; ++r)
        for (i32 c = 0; c < side; ++c) {
            const i32 x = cx - side / 2 + c;
            const i32 y = cy - side / 2 + r;
            if (x >= 0 && y >= 0 && x <= w && y <= h) sum += rows[r][c] - '0';
        }
    return sum;
}

// Compared with Template_Sum, this catches a value written outside the window a test looks at,
// which a row by row comparison would miss.
i32 Grid_Sum() {
    i32 sum = 0;
    for (i32 k = 0; k < Fog_Grid->CellCount(); ++k) sum += Fog_Grid->cells[k].sight;
    return sum;
}

// A structure definition (1501) and its fog picture through the motions.
class FortDef final : public ObjectDef {
  public:
    i32 GetID() const override { return 1501; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "FORT"; }
    u8 GetFootprintFlags() const override { return 0x10; }
};

class Fog : public FogEnv {};

TEST_F(Fog, SightRules) {
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    // The checks run in the loop below, after the grid has been made anew, so the captured
    // references are read then and not when the table is built.
    const std::vector<Case> cases = {
        {"every template stamps the rows it is meant to, centred on the point's cell",
         [&] {
             for (i32 k = 0; k < FOG_TEMPLATES; ++k) {
                 // Template 11 is 27 cells wide and reaches 13 from its centre, cells 7 to 33
                 // here, so on this grid no template is clipped.
                 Fog_Create(40, 40, 1);
                 Fog_MarkSight(Cell_Point(20, 20), k);
                 const auto& rows = FOG_TEMPLATE_ROWS[static_cast<std::size_t>(k)];
                 const i32 side = static_cast<i32>(rows.size());
                 ASSERT_EQ(side, 2 * k + 5);
                 const std::vector<std::string> grid = Sight_Rows();
                 for (i32 r = 0; r < side; ++r)
                     EXPECT_EQ(grid[20 - side / 2 + r].substr(20 - side / 2, side), rows[r])
                         << "template " << k << " row " << r;
                 EXPECT_EQ(Grid_Sum(), Template_Sum(k, 20, 20, 40, 40)) << "template " << k;
             }
         }},
        {"the largest template at each corner stays inside the (w + 1) x (h + 1) cells",
         [&] {
             // Copied first, because Fog_Create replaces the grid these are read from.
             const i32 w = Fog_Grid->w, h = Fog_Grid->h;
             const std::pair<i32, i32> corners[] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
             for (auto [cx, cy] : corners) {
                 Fog_Create(w, h, 1);
                 // The far corner is the point (512, 256), on the map's outer edge, which belongs
                 // to the grid's extra column and row. With a reach of 13 cells on a grid 9 rows
                 // high, the stamp is cut at the top and at the bottom at once.
                 Fog_MarkSight(Pack_XY(cx * FOG_CELL, cy * FOG_CELL), 11);
                 EXPECT_EQ(Grid_Sum(), Template_Sum(11, cx, cy, w, h)) << cx << "," << cy;
                 EXPECT_EQ(Cell(cx, cy).sight, FOG_CORE);
             }
         }},
        {"the rim explores without putting the cell in sight",
         [&] {
             Fog_MarkSight(Cell_Point(6, 3), 0);  // rows 1..5: the bottom 1 at (6, 5)
             EXPECT_EQ(Cell(6, 5).sight, FOG_EXPLORED);
             EXPECT_EQ(Fog_GetPointSight(Cell_Point(6, 5)), 1);
             EXPECT_EQ(Fog_IsVisible(Cell_Point(6, 5)), 0);
             EXPECT_EQ(Fog_IsVisible(Cell_Point(6, 4)), 1);
             EXPECT_EQ(Fog_IsVisible(Cell_Point(12, 3)), 0);  // never seen
         }},
        {"first sight is posted once per cell, with the local team and the corner",
         [&] {
             Fog_MarkSight(Cell_Point(6, 3), 0);
             ASSERT_EQ(g_fog_events.size(), 13u);  // the template's 13 cells above 0
             for (const GmEvent& e : g_fog_events) {
                 EXPECT_EQ(e.kind, 11);
                 EXPECT_EQ(e.value, 2);
                 EXPECT_EQ(e.column % FOG_CELL, 0);
                 EXPECT_EQ(Cell(e.column / FOG_CELL, e.row / FOG_CELL).sight > 0, true);
             }
             // Cells are stamped from the top row down, and the events carry the cell's corner in
             // pixels: (192, 32) for cell (6, 1).
             EXPECT_EQ(g_fog_events.front().column, 6 * FOG_CELL);  // (6, 1) first
             EXPECT_EQ(g_fog_events.front().row, 1 * FOG_CELL);
             // Of the 29 cells 13 are already explored, so 16 new events bring the total to 29. A
             // cell whose value merely rises posts nothing.
             Fog_MarkSight(Cell_Point(6, 3), 1);  // more cells, and higher values
             const std::size_t after = g_fog_events.size();
             EXPECT_EQ(after, 29u);  // the larger template's 29 cells, each once
             // With no unit to stamp, the cells fade to explored. Seeing them again is not a first
             // sight, because they never return to 0.
             Fog_Recompute();
             Fog_MarkSight(Cell_Point(6, 3), 1);
             EXPECT_EQ(g_fog_events.size(), after);
         }},
        {"a network game posts no first sight",
         [&] {
             GetGameInfoManager()->gameType = GAME_NETWORK;
             // Only the event is held back in a network game; the stamp itself is made.
             Fog_MarkSight(Cell_Point(6, 3), 4);
             EXPECT_TRUE(g_fog_events.empty());
             EXPECT_EQ(Cell(6, 3).sight, FOG_CORE);
         }},
        {"with the fog off every query answers visible but the point sight",
         [&] {
             FogRevealFlag = 1;
             TestUnit unit(1001, 100, 100);
             // The cell sight is the sum over a 2 x 2 block, so four cells in core sight give 4 x
             // 3 = 12.
             EXPECT_EQ(Fog_GetCellSight(Pack_XY(3, 3)), 12);
             EXPECT_EQ(Fog_CellSum(1, 1), 18);
             EXPECT_EQ(Fog_IsVisible(Pack_XY(100, 100)), 1);
             EXPECT_EQ(Fog_IsMapCellVisible(1, 1), 1);
             EXPECT_EQ(Fog_IsObjectVisible(&unit), 1);
             // The point sight reads the stored cell, which the switch leaves untouched at 0.
             EXPECT_EQ(Fog_GetPointSight(Pack_XY(100, 100)), 0);
             Fog_Draw(Pack_XY(0, 0), Pack_XY(511, 255), Pack_XY(0, 0));
             EXPECT_TRUE(shape.draws.empty());
             Fog_Create(TERRAIN * 2, TERRAIN, 1);  // a new battle: the fog is back
             EXPECT_EQ(FogRevealFlag, 0);
             EXPECT_EQ(Fog_GetCellSight(Pack_XY(3, 3)), 0);
             EXPECT_EQ(Fog_IsObjectVisible(&unit), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before left behind: its stamps, its events, the fog switch, which
        // Fog_Create clears, and the kind of game.
        Fog_Create(TERRAIN * 2, TERRAIN, 1);
        g_fog_events.clear();
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        c.check();
    }
}

// Runs through all 4 x 4 x 4 x 4 corner values of one block. Combinations absent from the piece
// list keep frame 0, which stands for nothing drawn.
TEST_F(Fog, EveryBlockDrawsTheFrameItsSightGives) {
    std::vector<i32> frames(256, 0);
    for (const char* piece : FOG_PIECES) {
        const std::string p(piece);
        // The first four characters are base 4 digits, the frame number starts at the sixth.
        // Digits 0123 give 16 + 8 + 3 = 27.
        const i32 index = (p[0] - '0') * 64 + (p[1] - '0') * 16 + (p[2] - '0') * 4 + (p[3] - '0');
        frames[index] = std::stoi(p.substr(5));
    }
    const u32 ul = Pack_XY(10, 20), lr = Pack_XY(600, 400), origin = Pack_XY(-30, 4);
    for (i32 index = 0; index < 256; ++index) {
        SCOPED_TRACE(index);
        Fog_Create(2, 2, 1);
        // The index is unpacked clockwise from the upper left cell: 27 becomes 0 at (1, 1), 1 at
        // (2, 1), 2 at (2, 2) and 3 at (1, 2).
        Cell(1, 1).sight = static_cast<u8>(index >> 6);
        Cell(2, 1).sight = static_cast<u8>((index >> 4) & 3);
        Cell(2, 2).sight = static_cast<u8>((index >> 2) & 3);
        Cell(1, 2).sight = static_cast<u8>(index & 3);
        // The cells around the block get a fixed value. The neighbouring blocks may draw pieces
        // too, and these are told apart by their position.
        for (i32 cx = 0; cx <= 2; ++cx) Cell(cx, 0).sight = FOG_CORE;
        Cell(0, 1).sight = Cell(0, 2).sight = FOG_CORE;
        shape.draws.clear();
        Fog_Draw(ul, lr, origin);
        std::vector<FogDraw> ofBlock;
        for (const FogDraw& d : shape.draws)
            if (d.x == -30 + 32 && d.y == 4 + 32) ofBlock.push_back(d);
        const i32 frame = frames[index];
        // Frame 34 is in the table but must not reach the shape, just like 0.
        if (frame == 0 || frame == 34) {
            EXPECT_TRUE(ofBlock.empty());
        } else {
            ASSERT_EQ(ofBlock.size(), 1u);
            // The origin (-30, 4) plus one cell of 32 gives (2, 36). Frame 1 is the piece drawn
            // plain, the others are blended, and the clip corners are passed on unchanged.
            EXPECT_EQ(ofBlock[0], (FogDraw{frame, frame == 1, 2, 36, ul, lr}));
        }
    }
}

TEST_F(Fog, CellSightRefusesCellsOffTheGrid) {
    Cell(3, 4).sight = 1;
    Cell(4, 5).sight = 3;
    // Adds the cell, its right and lower neighbours and the one diagonal to it: 1 + 0 + 0 + 3.
    EXPECT_EQ(Fog_GetCellSight(Pack_XY(3, 4)), 4);
    EXPECT_EQ(Fog_GetCellSight(Pack_XY(15, 7)), 0);
    // Column 16 and row 8 exist in the grid but cannot start a block, which would need column 17
    // or row 9. The last valid start is (15, 7).
    for (std::pair<i32, i32> cell : {std::pair{-1, 0}, {0, -1}, {16, 0}, {0, 8}}) {
        const i32 cx = cell.first, cy = cell.second;  // a lambda cannot capture a binding
        const Fatal f = Fatal_Of([&] { Fog_GetCellSight(Pack_XY(cx, cy)); });
        EXPECT_EQ(f.code, 487662) << cx << "," << cy;
        EXPECT_EQ(f.text, "Invalid Fog Position( " + std::to_string(cx) + ", " +
                              std::to_string(cy) + " ), size( 16, 8 )");
    }
    // The point (159, 160) is the last pixel column of cell 4 and the first row of cell 5.
    EXPECT_EQ(Fog_GetPointSight(Pack_XY(4 * 32 + 31, 5 * 32)), 3);
    // At -40 the cell is negative whether the division rounds down or towards zero.
    EXPECT_EQ(Fatal_Of([] { Fog_GetPointSight(Pack_XY(-40, 10)); }).code, 487662);
    // Index 12 is one past the last template.
    EXPECT_EQ(Fatal_Of([] { Fog_MarkSight(Pack_XY(50, 50), 12); }).code != 0, true);
}

class FogStructures : public FogEnv {
  protected:
    void SetUp() override {
        FogEnv::SetUp();
        ASSERT_EQ(Register_Definition(1501, &def), 1);
        // The motion is looked up by the definition's name with .MOT added. Only its address
        // matters, as the shape hook ignores the motion it is given.
        Motion_Hooks.getMotion = [](i32 id, const char* name) {
            return std::string(name) == "FORT.MOT" ? reinterpret_cast<Motion*>(&g_box) : nullptr;
        };
        Motion_Hooks.getShape = [](Motion* m, i32 action, i32 minor, i32 frame) -> Shape* {
            return action == 1 && minor == 1 && frame == 1 ? Fort_Picture : nullptr;
        };
        Fort_Picture = &picture;
        // Pixel 215 is 23 into cell 6 and pixel 90 is 26 into cell 2, both past the middle at 16,
        // hence the lower right quarter.
        fort = std::make_unique<TestUnit>(1501, 215, 90, 5);  // fog cell (6, 2), lower right
        fort->structure = 1;
        CurrentMap->InsertObject(215 / 64, 90 / 64, fort.get(), 0);
    }
    void TearDown() override {
        // The map was given a bare pointer, so the fort leaves it before it is destroyed, and both
        // happen while the map still exists.
        CurrentMap->RemoveObject(215 / 64, 90 / 64, fort.get());
        fort.reset();
        Motion_Hooks = {};
        Clear_Definitions();
        FogEnv::TearDown();
    }
    // The fort's cell in core sight, then seen no more.
    void See_Then_Leave() {
        // The stamp is what writes the structure into the cell. The recompute then finds no unit
        // giving sight and lowers the cell to explored, leaving the memory in place.
        Fog_MarkSight(Pack_XY(215, 90), 2);
        Fog_Recompute();
    }
    void Destroyed() {
        // Handed straight to the grid, with kind 3, team 5 and the fort's index, so no event queue
        // is involved.
        const GmEvent e{3, 5, fort->InstanceIndex(), 0, 0, 0, 0};
        Fog_Grid->OnUnitEvent(&e);
    }
    i32 Picture_Draws() {
        // Emptied first, so the result counts the pictures of this one drawing of the whole 512 x
        // 256 map.
        picture.draws.clear();
        Fog_Draw(Pack_XY(0, 0), Pack_XY(511, 255), Pack_XY(0, 0));
        return static_cast<i32>(picture.draws.size());
    }
    // The remembered structure, copied out of the packed cell.
    static i32 Memo(i32 cx, i32 cy) { return Cell(cx, cy).structure; }
    static inline Shape* Fort_Picture = nullptr;
    FortDef def;
    RecordingFogShape picture;
    std::unique_ptr<TestUnit> fort;
};

TEST_F(FogStructures, DestroyedOutOfCoreSightStaysDrawn) {
    See_Then_Leave();
    // The definition id sits in the low 12 bits and the team above them: 1501 + 5 x 4096 = 21981.
    EXPECT_EQ(Memo(6, 2), 1501 | 5 << 12);
    EXPECT_EQ(Cell(6, 2).quadrant, 3);
    Destroyed();
    EXPECT_EQ(Memo(6, 2), 1501 | 5 << 12);
    ASSERT_EQ(Picture_Draws(), 1);
    // x: cell 6, right half, no half-cell flag; y: cell 2, lower half, + 8.
    EXPECT_EQ(picture.draws[0].x, (2 * 6 + 1) * 16);
    // The picture lands at (208, 88) while the fort stood at (215, 90), because the cell keeps the
    // place to the nearest quarter and no finer.
    EXPECT_EQ(picture.draws[0].y, (2 * 2 + 1) * 16 + 8);
}

TEST_F(FogStructures, DestroyedInCoreSightIsForgotten) {
    Fog_MarkSight(Pack_XY(215, 90), 2);
    EXPECT_EQ(Picture_Draws(), 0);  // in sight: the unit itself is seen
    // The same event as in the test above, but now the cell is in core sight, so the player sees
    // the loss and the memory goes.
    Destroyed();
    EXPECT_EQ(Memo(6, 2), 0);
    Fog_Recompute();
    EXPECT_EQ(Picture_Draws(), 0);
}

TEST_F(FogStructures, EventsRememberAndForgetOnlyStructuresInCoreSight) {
    Fog_MarkSight(Pack_XY(215, 90), 2);
    // Wipes what the stamp has just remembered, so that the value checked next can only come from
    // the created event.
    Cell(6, 2).structure = 0;
    const GmEvent left{18, 5, fort->InstanceIndex(), 0, 0, 0, 0};
    const GmEvent created{2, 5, fort->InstanceIndex(), 0, 0, 0, 0};
    Fog_Grid->OnUnitEvent(&created);
    EXPECT_EQ(Memo(6, 2), 1501 | 5 << 12);
    Fog_Grid->OnUnitEvent(&left);
    EXPECT_EQ(Memo(6, 2), 1501 | 5 << 12);
    // Stands on the same point for the same team, so nothing but the id tells it from the
    // remembered fort.
    TestUnit hut(1502, 215, 90, 5);
    hut.structure = 1;
    const GmEvent otherGone{3, 5, hut.InstanceIndex(), 0, 0, 0, 0};
    Fog_Grid->OnUnitEvent(&otherGone);  // another id: kept
    EXPECT_EQ(Memo(6, 2), 1501 | 5 << 12);
    // An index that belongs to no object here; the event has to be ignored without touching the
    // cell.
    const GmEvent unknown{3, 5, 4000, 0, 0, 0, 0};
    Fog_Grid->OnUnitEvent(&unknown);
    EXPECT_EQ(Memo(6, 2), 1501 | 5 << 12);
    Fog_Recompute();
    Cell(6, 2).structure = 0;
    Fog_Grid->OnUnitEvent(&created);  // explored only: not remembered
    EXPECT_EQ(Memo(6, 2), 0);
}

TEST_F(FogStructures, FindRememberedStructureGivesTheColourAndTheCell) {
    Fog_Hooks.teamColour = [](i32 team) { return team == 5 ? 0x123456 : 0; };
    Cell(4, 3).structure = 1501 | 5 << 12;
    Cell(5, 4).structure = 1557 | 1 << 12;
    // Team 14 gets the grey 0x808080, although the colour hook would answer 0 for it.
    Cell(9, 4).structure = 1501 | 14 << 12;
    struct Case {
        i32 cx, cy, mode, colour, foundX, foundY;
    } cases[] = {
        {4, 3, 0, 0x123456, 4, 3}, {3, 3, 0, 0, 3, 3}, {3, 3, 1, 0x123456, 4, 3},
        {4, 4, 1, 51200, 5, 4},    {6, 6, 1, 0, 7, 7}, {9, 4, 0, 0x808080, 9, 4},
        {16, 8, 1, 0, 17, 9},
    };
    for (const Case& c : cases) {
        u32 found = 0;
        EXPECT_EQ(Fog_Grid->FindRememberedStructure(c.cx, c.cy, c.mode, &found), c.colour)
            << c.cx << "," << c.cy << " mode " << c.mode;
        EXPECT_EQ(found, Pack_XY(c.foundX, c.foundY)) << c.cx << "," << c.cy;
    }
}

TEST_F(FogStructures, AStructureWithoutMotionOrPictureIsFatal) {
    // An id of 2001 is answered with no picture and no error, unlike 1600, which has no definition
    // registered here and is fatal.
    EXPECT_EQ(GetStructureFogShape(2001), nullptr);
    EXPECT_EQ(GetStructureFogShape(1501), &picture);
    EXPECT_EQ(Fatal_Of([] { GetStructureFogShape(1600); }).code, 38884);
    // The motion is still found, so the failure moves on to the missing picture and its own code.
    // The next SetUp puts the picture back.
    Fort_Picture = nullptr;
    const Fatal f = Fatal_Of([] { GetStructureFogShape(1501); });
    EXPECT_EQ(f.code, 38885);
    EXPECT_EQ(f.text, "NULL shape in GetDefaultEffectArea(1501)\n");
}

}  // namespace
}  // namespace world_test
