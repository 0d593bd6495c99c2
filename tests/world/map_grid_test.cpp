// The object grid: its size, the cells' node lists, and the fatal reports of
// a broken grid.
#include "tests/world/world_fixture.h"

namespace world_test {
namespace {

class ObjectGrid : public WorldEnv {};

TEST_F(ObjectGrid, SizesFollowTheTerrain) {
    struct Case {
        // Two terrain rows make one object row and an odd one is dropped: 7 gives 3, and 1 gives
        // none.
        i32 columns, rows, objectRows;
    } cases[] = {{5, 7, 3}, {4, 8, 4}, {1, 1, 0}, {3, 2, 1}};
    for (const Case& c : cases) {
        Map m;
        ASSERT_EQ(m.AllocGrid(c.columns, c.rows), 1);
        EXPECT_EQ(m.objectColumns, c.columns);
        EXPECT_EQ(m.objectRows, c.objectRows) << c.rows;
        EXPECT_EQ(m.terrainRows, c.rows);
        // One row past the end yields null. For the 1 x 1 terrain that is already cell (0, 0).
        EXPECT_EQ(m.Cell(c.columns - 1, c.objectRows), nullptr);
    }
    Map m;
    EXPECT_EQ(m.AllocGrid(0, 4), 0);
    EXPECT_EQ(m.AllocGrid(4, -1), 0);
    EXPECT_EQ(m.AllocGrid(1, 0x7FFFFFFF), 0);  // more cells than memory, no overflow
    EXPECT_EQ(m.columns, nullptr);
    // The refresh rectangle starts inside out, with its left at the highest 16-bit value and its
    // bottom at the lowest, which makes it empty.
    EXPECT_EQ(m.refreshLeft, 32767);
    EXPECT_EQ(m.refreshBottom, -32768);
}

TEST_F(ObjectGrid, ListsKeepInsertionOrderThroughRemovals) {
    Map* m = Make_Map(4, 4);
    TestUnit a(1001, 10, 10), b(1001, 20, 20), c(1001, 30, 30), d(1001, 40, 40);
    // All four positions are below 64 in x and y, so the units share cell (0, 0).
    for (TestUnit* u : {&a, &b, &c, &d}) ASSERT_EQ(u->Insert2Map(), 1);
    EXPECT_EQ(Cell_Objects(m, 0, 0), (std::vector<K2Object*>{&a, &b, &c, &d}));
    // The draw value is the unit's link to its node in the cell: non-zero while it is in the grid,
    // 0 once it is out.
    EXPECT_NE(b.GetDrawValue(), 0);
    b.RemoveFromMap();  // middle
    EXPECT_EQ(b.GetDrawValue(), 0);
    a.RemoveFromMap();  // first
    d.RemoveFromMap();  // last
    EXPECT_EQ(Cell_Objects(m, 0, 0), (std::vector<K2Object*>{&c}));
    c.RemoveFromMap();  // the only one
    EXPECT_EQ(m->Cell(0, 0)->first, 0u);
    EXPECT_EQ(m->Cell(0, 0)->last, 0u);
    b.Insert2Map();
    a.Insert2Map();
    EXPECT_EQ(Cell_Objects(m, 0, 0), (std::vector<K2Object*>{&b, &a}));
    // Moving to another cell leaves the old list whole.
    b.SetPosition(Pack_XY(200, 100), 0);
    EXPECT_EQ(Cell_Objects(m, 0, 0), (std::vector<K2Object*>{&a}));
    EXPECT_EQ(Cell_Objects(m, 3, 1), (std::vector<K2Object*>{&b}));
    // The objects' grid goes with the map.
    EXPECT_EQ(Map_Object_Grid.columns, 4);
    delete CurrentMap;
    CurrentMap = nullptr;
    EXPECT_EQ(Map_Object_Grid.columns, 0);
    EXPECT_EQ(Map_Object_Grid.InsertObject, nullptr);
}

TEST_F(ObjectGrid, UnitsEnteringACellWithEventsFireThem) {
    Map* m = Make_Map(2, 2);
    static std::vector<K2Object*> fired;
    fired.clear();
    World_Hooks.FireCellEvents = [](MapNode*, K2Object* o) { fired.push_back(o); };
    // The count alone makes the cell fire. No event list is needed, because the hook above only
    // records the object.
    m->Cell(0, 0)->eventCount = 1;

    class Shielded : public TestUnit {
      public:
        using TestUnit::TestUnit;
        i32 TestPendingEffect(i32 bit) override { return bit == 1024; }
    };
    class Effect : public K2ObjChild {};
    TestUnit unit(1001, 5, 5);
    Shielded shielded(1001, 6, 6);
    m->InsertObject(0, 0, &unit, 0);
    m->InsertObject(0, 0, &shielded, 0);
    Effect effect;
    m->InsertObject(0, 0, &effect, 0);
    EXPECT_EQ(fired, (std::vector<K2Object*>{&unit}));
    // The objects are locals, so they must leave the cell before they go out of scope.
    m->RemoveObject(0, 0, &unit);
    m->RemoveObject(0, 0, &shielded);
    m->RemoveObject(0, 0, &effect);
}

TEST_F(ObjectGrid, BrokenGridsAreFatal) {
    Map* m = Make_Map(2, 4);
    TestUnit u(1001, 10, 10);
    EXPECT_EQ(Fatal_Of([&] { m->InsertObject(2, 0, &u, 0); }).code, 2053133);
    EXPECT_EQ(Fatal_Of([&] { m->RemoveObject(0, -1, &u); }).code, 2053134);
    EXPECT_EQ(Fatal_Of([&] { m->RemoveObject(0, 0, &u); }).code, 2053155);
    // A link that does not lead back to the object counts as none.
    TestUnit v(1001, 10, 10);
    m->InsertObject(0, 0, &v, 0);
    // u now carries the link of v's node. The removal has to see that this node belongs to v and
    // refuse it.
    u.SetDrawValue(v.GetDrawValue());
    EXPECT_EQ(Fatal_Of([&] { m->RemoveObject(0, 0, &u); }).code, 2053155);
    u.SetDrawValue(0);
    // The refused removal left v's node in place, so v can still be taken out normally.
    m->RemoveObject(0, 0, &v);
}

TEST_F(ObjectGrid, ViewScrollsWithinTheMap) {
    Map* m = Make_Map(8, 8);  // 8 x 4 object cells; a view of 2 x 2 cells
    struct Case {
        // The map is 8 x 64 = 512 by 4 x 64 = 256 pixels, and the furthest corner is 191 less each
        // way: (321, 65). The last row shows that the limit itself is allowed.
        i32 x, y, left, top;
    } cases[] = {{1000, 1000, 321, 65}, {-50, -50, 0, 0}, {100, 20, 100, 20}, {321, 65, 321, 65}};
    for (const Case& c : cases) {
        Map_ScrollTo(Pack_XY(c.x, c.y));
        EXPECT_EQ(m->viewLeft, c.left) << c.x;
        EXPECT_EQ(m->viewTop, c.top) << c.y;
        EXPECT_EQ(m->viewRight, c.left + 127);
        EXPECT_EQ(m->drawOffsetX, -c.left);
        EXPECT_EQ(m->viewTopLeftCell, static_cast<i32>(Pack_XY(c.left / 64, c.top / 64)));
    }
    Map_CenterViewOn(Pack_XY(200, 100));
    u32 origin = 0;
    u32 offset = 0;
    // The view is 128 pixels each way, so centring on (200, 100) puts its corner 64 less, at (136,
    // 36). The offset is the same pair negated.
    EXPECT_EQ(*Map_GetViewOrigin(&origin), Pack_XY(136, 36));
    EXPECT_EQ(*Map_CopyViewOffset(&offset), Pack_XY(-136, -36));
    EXPECT_EQ(Map_InvalidateView(), 1);
    // A map smaller than the view keeps it at its corner.
    delete CurrentMap;
    // One object cell is 64 pixels, so the far limit would be 64 - 191 = -127. The lower bound of
    // 0 must win over it.
    m = Make_Map(1, 2);
    Map_ScrollTo(Pack_XY(30, 30));
    EXPECT_EQ(m->viewLeft, 0);
    EXPECT_EQ(m->viewTop, 0);
}

}  // namespace
}  // namespace world_test
