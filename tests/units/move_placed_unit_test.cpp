// Ground movement of units placed with the unit's own map presence: the
// path grid follows the walker (one moving cell while it walks, its
// footprint where it stops) and no cell keeps a unit that has left it.
#include "tests/units/move_fixture.h"

using namespace move_test;

namespace {

constexpr i32 PLACED_KIND = 1010;
constexpr u32 BLOCKS_PATHS = 0x2;

// A unit with a shape, entered into the map; only its order handler is
// replaced, to see when it runs.
class Placed : public Unit {
  public:
    Placed(i32 px, i32 py) : Unit(PLACED_KIND) {
        x = static_cast<i16>(px);
        y = static_cast<i16>(py);
        shape = &world_test::g_box;
        SetFlags(BLOCKS_PATHS);
        // Comes last, once position, shape and path flag are in place. Right after construction
        // the first test expects the unit to be in the path map, on the cell under its centre.
        Insert2Map();
    }
    ~Placed() override {
        // The path cell is given up before the map entry, and just while a path map exists. Each
        // step checks its own state, so a unit that has already been taken out is not taken out
        // twice.
        if (IsInPathMap() && Path_Map) SetPathBlock(0);
        if (IsInserted()) RemoveFromMap();
    }
    Movement* Mover() { return mover; }
    i32 Process() override {
        // Counts the call and does no order work, so the journeys here come from Go alone.
        ++processed;
        return 1;
    }
    i32 processed = 0;
};

class MovePlacedUnit : public MoveEnv {
  protected:
    void SetUp() override {
        MoveEnv::SetUp();
        // Defined in SetUp so that the kind exists before a test builds a Placed, whose
        // constructor hands PLACED_KIND to Unit.
        const DefRow row = Unit_Row(PLACED_KIND, "U")
                               .i32_at(13, 2)
                               .i32_at(21, 60)
                               .i32_at(49, 100)
                               .u8_at(193, FOOTPRINT_RECT)
                               .i32_at(195, -7)
                               .i32_at(199, -7)
                               .i32_at(203, 7)
                               .i32_at(207, 7);
        ASSERT_EQ(Create_Definition(PLACED_KIND, row.str().data(), UNIT_ROW_SIZE), 1);
    }
    static i32 Cells_Held_By(K2Object* o) {
        i32 n = 0;
        // Scans the whole grid, not just the cells near the unit, so a cell left behind anywhere
        // on the route is counted.
        for (i32 i = 0; i < Path_Map->columns * Path_Map->rows; ++i)
            if (Path_Map->cells[i].object == o) ++n;
        return n;
    }
    static i32 Go(Placed* u, i32 cx, i32 cy) {
        // Takes cell indices and passes on pixel centres. The result is MoveTo's own, and the
        // tests take 1 as a journey started.
        const i16 p[3] = {Cell_Centre(cx), Cell_Centre(cy), 0};
        return u->Mover()->MoveTo(p, 0, 0);
    }
};

TEST_F(MovePlacedUnit, AWalkerHoldsOneCellOnTheWayAndItsFootprintWhereItStops) {
    Draw({
        "................................",
        "................................",
        "..........#.....................",
        "..........#.....................",
        "..........#.....................",
        "..........#.....................",
        "................................",
        "................................",
    });
    // Start and goal are both on row 4, and the wall fills column 10 from row 2 to row 5, so the
    // straight line is blocked and the walker has to go round.
    auto* u = new Placed(Cell_Centre(4), Cell_Centre(4));
    ASSERT_EQ(u->IsInPathMap(), 1);
    EXPECT_EQ(Path_Map->At(4, 4)->object, u);
    ASSERT_EQ(Go(u, 20, 4), 1);
    i32 ticks = 0;
    while (u->Mover()->GetTask() && ticks < 500) {
        Tick();
        ++ticks;
        // At most one, not exactly one: a tick on which the unit holds no cell is allowed.
        ASSERT_LE(Cells_Held_By(u), 1) << "tick " << ticks;
    }
    // Tells an arrival from a loop that ran into its limit of 500 ticks.
    ASSERT_EQ(u->Mover()->GetTask(), nullptr);
    i16 at[3];
    u->GetPosition(at);
    EXPECT_EQ(at[0], Cell_Centre(20));
    EXPECT_EQ(at[1], Cell_Centre(4));
    // The handler ran once over the whole journey, not once per tick.
    EXPECT_EQ(u->processed, 1);
    EXPECT_EQ(Path_Map->At(20, 4)->object, u);
    EXPECT_EQ(Path_Map->At(4, 4)->object, nullptr);
    EXPECT_EQ(u->IsMoverBusy(), 0);
}

TEST_F(MovePlacedUnit, PlacedUnitsHeadOnPassAndLeaveNoCellBehind) {
    Draw(Open_Field(48, 24));
    auto* a = new Placed(Cell_Centre(10), Cell_Centre(12));
    auto* b = new Placed(Cell_Centre(30), Cell_Centre(12));
    ASSERT_EQ(Go(a, 30, 12), 1);
    ASSERT_EQ(Go(b, 10, 12), 1);
    // Runs on while either unit still has its task, so the first to finish is also checked as a
    // standing unit that the other may have to pass.
    for (i32 t = 0; t < 800 && (a->Mover()->GetTask() || b->Mover()->GetTask()); ++t) {
        Tick();
        ASSERT_LE(Cells_Held_By(a), 1);
        ASSERT_LE(Cells_Held_By(b), 1);
        ASSERT_EQ(a->GetFlags() & PATHMAP_KEEP_FLAG, 0);
        ASSERT_EQ(b->GetFlags() & PATHMAP_KEEP_FLAG, 0);
    }
    EXPECT_EQ(a->Mover()->GetTask(), nullptr);
    EXPECT_EQ(b->Mover()->GetTask(), nullptr);
    i16 pa[3];
    i16 pb[3];
    a->GetPosition(pa);
    b->GetPosition(pb);
    // Column 20 is halfway between the starts at 10 and 30. Ending beyond it proves that the units
    // passed each other, while the exact cell where each one stops is left open.
    EXPECT_GT(pa[0], Cell_Centre(20));
    EXPECT_LT(pb[0], Cell_Centre(20));
    EXPECT_EQ(Cells_Held_By(a), 1);
    EXPECT_EQ(Cells_Held_By(b), 1);
}

}  // namespace
