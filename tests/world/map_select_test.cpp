// Drag selection: what a rectangle on the screen hands to the selection.
#include "tests/world/world_fixture.h"

namespace world_test {
namespace {

// One entry for each call of SelectUnits, so an empty list means that the drag selected nothing.
std::vector<std::vector<K2Object*>> g_selections;

class DragSelect : public WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        map = Make_Map(16, 16);  // 16 x 8 object cells
        g_selections.clear();
        World_Hooks.SelectUnits = [](K2Object** objects, i32 count, i32 event) {
            EXPECT_EQ(event, 1);
            g_selections.emplace_back(objects, objects + count);
        };
        // Only team 1 is under the player's control; units of team 2 stand for the enemy.
        World_Hooks.CanUsePlayerControl = [](i32 team) { return i32{team == 1}; };
    }
    TestUnit& Add(i32 x, i32 y, i32 team, u16 id = 1001) {
        units.push_back(std::make_unique<TestUnit>(id, x, y, team));
        EXPECT_EQ(units.back()->Insert2Map(), 1);
        return *units.back();
    }
    void TearDown() override {
        // Removes without asking whether the unit is inserted, so a test here must leave its units
        // on the map.
        for (auto& u : units) u->RemoveFromMap();
        units.clear();
        WorldEnv::TearDown();
    }
    // One drag; the selection it made (empty when none).
    std::vector<K2Object*> Drag(i32 left, i32 top, i32 right, i32 bottom) {
        g_selections.clear();
        map->CollectSelectable(Pack_XY(left, top), Pack_XY(right, bottom));
        EXPECT_LE(g_selections.size(), 1u);
        return g_selections.empty() ? std::vector<K2Object*>{} : g_selections[0];
    }
    Map* map = nullptr;
    std::vector<std::unique_ptr<TestUnit>> units;
};

TEST_F(DragSelect, WhatTheSelectionGets) {
    TestUnit& enemy = Add(100, 100, 2);
    TestUnit& enemy2 = Add(140, 100, 2);
    TestUnit& own = Add(300, 200, 1);
    TestUnit& ownStructure = Add(400, 100, 1);
    ownStructure.structure = 1;
    Add(500, 100, 1, 1128);  // never selectable
    // One enemy alone, even among others of no one's control.
    EXPECT_EQ(Drag(90, 90, 110, 110), (std::vector<K2Object*>{&enemy}));
    EXPECT_EQ(Drag(90, 90, 150, 110), (std::vector<K2Object*>{&enemy}));
    // Own mobile units before anything else.
    EXPECT_EQ(Drag(90, 90, 410, 210), (std::vector<K2Object*>{&own}));
    // Without mobile units, the first own structure alone.
    EXPECT_EQ(Drag(90, 90, 410, 110), (std::vector<K2Object*>{&ownStructure}));
    // The unit of id 1128 is in this rectangle as well and must not join the structure; alone, in
    // the next drag, it selects nothing.
    EXPECT_EQ(Drag(390, 90, 510, 110), (std::vector<K2Object*>{&ownStructure}));
    EXPECT_EQ(Drag(490, 90, 510, 110), (std::vector<K2Object*>{}));
    EXPECT_EQ(Drag(600, 200, 700, 250), (std::vector<K2Object*>{}));
    (void)enemy2;
}

TEST_F(DragSelect, TurretsCountAsMobile) {
    TestUnit& tower = Add(100, 100, 1, 1517);
    tower.structure = 1;
    TestUnit& wall = Add(120, 100, 1, 1502);
    wall.structure = 1;
    EXPECT_EQ(Drag(90, 90, 130, 110), (std::vector<K2Object*>{&tower}));
}

TEST_F(DragSelect, TheThirtyThirdIsIgnored) {
    std::vector<K2Object*> first32;
    for (i32 k = 0; k < 33; ++k) {
        // Rows of 11, 20 pixels apart: k = 13 stands at (60, 40). The whole block of 33 fits the
        // drag below.
        TestUnit& u = Add(20 + (k % 11) * 20, 20 + (k / 11) * 20, 1);
        if (k < 32) first32.push_back(&u);
    }
    std::vector<K2Object*> got = Drag(0, 0, 300, 100);
    ASSERT_EQ(got.size(), 32u);
    // Collected cell by cell (columns outer, rows inner), nodes first to last.
    std::vector<K2Object*> walk;
    for (i32 c = 0; c < 5; ++c)
        for (i32 r = 0; r < 2; ++r)
            for (K2Object* o : Cell_Objects(map, c, r)) walk.push_back(o);
    // The walk finds all 33 units; the limit cuts off the last one in walk order.
    walk.resize(32);
    EXPECT_EQ(got, walk);
}

TEST_F(DragSelect, OnlyCellsInSightAndTheViewOffset) {
    TestUnit& left = Add(100, 100, 1);
    TestUnit& right = Add(200, 100, 1);
    // A sum of 18 is in sight, 17 is not. Columns are 64 pixels wide: x 200 is in column 3 and x
    // 100 in column 1, so only right is taken.
    World_Hooks.Fog_CellSum = [](i32 column, i32 row) { return column == 3 ? 18 : 17; };
    EXPECT_EQ(Drag(90, 90, 210, 110), (std::vector<K2Object*>{&right}));
    // Rows are 32 pixels high, so y 100 is in row 3 and both units are in sight.
    World_Hooks.Fog_CellSum = [](i32 column, i32 row) { return row == 3 ? 18 : 0; };
    EXPECT_EQ(Drag(90, 90, 210, 110), (std::vector<K2Object*>{&left, &right}));
    World_Hooks.Fog_CellSum = nullptr;
    // The drag is in screen pixels and the view's origin is added: 26..46 becomes 90..110 across,
    // and 58..78 becomes 90..110 down, around left.
    map->viewLeft = 64;
    map->viewTop = 32;
    EXPECT_EQ(Drag(26, 58, 46, 78), (std::vector<K2Object*>{&left}));
}

}  // namespace
}  // namespace world_test
