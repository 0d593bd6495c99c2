// The selection marker: its bars and marker drawn from its kind's motion,
// its place in the draw tiles, and its saved block.
#include "units/marker/selector.h"

#include <gtest/gtest.h>

#include "tests/support/shape_box.h"
#include "tests/units/draw_fixture.h"
#include "tools/formats/mot_writer.h"
#include "tools/records/unit_looks_record.h"
#include "units/motion/motion_cache.h"

using namespace draw_test;

namespace {

// Draws, moves, saves and loads a selection marker that belongs to an owner object. The marker
// finds its kind through the owner's definition, takes its pictures from that kind's motion file
// and reads the owner's points when it draws its bars. The fixture records draw calls and tile
// entries and exits as text in Calls, which the tests clear before the step they check. A marker
// has to be placed before it can be drawn or taken off the map.
constexpr i32 OWNER_KIND = 1005;
constexpr i32 MARKER_KIND = 4101;
constexpr i32 BARE_KIND = 4102;  // no motion file

// The owner's hit and magic points.
class BarOwner : public unit_test::Thing {
  public:
    BarOwner() : Thing(OWNER_KIND) { definition = Load_Definition(OWNER_KIND); }
    i32 GetHP() override { return hp; }
    i32 GetMaxHP() override { return maxHP; }
    i32 GetMP() override { return mp; }
    i32 GetMaxMP() override { return maxMP; }
    i32 hp = 100, maxHP = 100, mp = 10, maxMP = 20;
};

class SelectorMarker : public LooksEnv {
  protected:
    void SetUp() override {
        LooksEnv::SetUp();
        // The order here gives the action numbers used below: 1 the marker, 2 the hit point bar, 3
        // the magic point bar. No file is written for NONE.
        dir.write("SEL.MOT", MotWriter().action({"MARK"}).action({"BAR5"}).action({"BAR9M"}).str());
        Define_Look(MARKER_KIND, "SEL");
        Define_Look(BARE_KIND, "NONE");
        Define_Owner(OWNER_KIND, UNIT_SELECTOR_OFFSET, MARKER_KIND);
        Use_Grid(8, 8);
    }
};

TEST_F(SelectorMarker, BarsShowTheShareOfPointsLeft) {
    // The frame grows with the points lost: 100 of 100 hit points draws frame 0, 30 draws frame 3
    // and 0 draws frame 4. The magic points stay at 10 of 20, which is frame 4 of their own bar.
    // The bars are drawn before the marker.
    const struct {
        i32 hp;
        i32 maxMP;
        std::vector<std::string> drawn;
    } cases[] = {
        {30,
         20,
         {"BAR5 draw 60,30 frame 3", "BAR9M draw 60,30 frame 4", "MARK draw 60,30 frame 0"}},
        {100,
         20,
         {"BAR5 draw 60,30 frame 0", "BAR9M draw 60,30 frame 4", "MARK draw 60,30 frame 0"}},
        {0, 20, {"BAR5 draw 60,30 frame 4", "BAR9M draw 60,30 frame 4", "MARK draw 60,30 frame 0"}},
        // No magic points to show: no bar for them.
        {30, 0, {"BAR5 draw 60,30 frame 3", "MARK draw 60,30 frame 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        BarOwner owner;
        owner.hp = c.hp;
        owner.maxMP = c.maxMP;
        Selector s(&owner);
        s.Place(Pack_XY(100, 50), 7);
        Calls.clear();
        EXPECT_EQ(Draw_Look(s), 1);
        std::vector<std::string> drawn;
        // Cuts the depth off each call so that the table holds just picture, place and frame; the
        // depth is checked on the last call.
        for (const std::string& call : Calls) drawn.push_back(call.substr(0, call.find(" z")));
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_NE(Calls.back().find("z 7"), std::string::npos);
        // The marker is a local, so it has to leave the draw tiles before it goes out of scope.
        s.RemoveIfInserted();
    }
}

TEST_F(SelectorMarker, PlacedTwiceIsFatal) {
    BarOwner owner;
    Selector s(&owner);
    EXPECT_EQ(s.Place(Pack_XY(100, 50), 0), 1);
    EXPECT_EQ(s.IsInserted(), 1);
    // Tiles are 64 pixels wide here, so 100,50 falls in tile 1,0.
    EXPECT_EQ(Calls, std::vector<std::string>{"in 1,0"});
    // A second Insert2Map just reports -1, while a second Place is a fatal error.
    EXPECT_EQ(s.Insert2Map(), -1);
    EXPECT_EQ(Fatal_Of([&] { s.Place(Pack_XY(300, 50), 0); }), 81232232);
    EXPECT_NE(std::string(SystemErrorText).find("Already Inserted in K2Object::Place"),
              std::string::npos);
    s.Destroy();
    EXPECT_EQ(s.IsInserted(), 0);
}

TEST_F(SelectorMarker, KindWithoutMotionShowsNothing) {
    // Points the owner's kind at the marker without motion before the owner loads its definition.
    Define_Owner(OWNER_KIND, UNIT_SELECTOR_OFFSET, BARE_KIND);
    BarOwner owner;
    Selector s(&owner);
    EXPECT_EQ(s.Insert2Map(), 0);
    // Place still reports success although nothing was entered in the map, so its result does not
    // tell whether the marker is listed.
    EXPECT_EQ(s.Place(Pack_XY(100, 50), 0), 1);
    EXPECT_EQ(s.IsInserted(), 0);
    EXPECT_EQ(Draw_Look(s), 0);
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(Fatal_Of([&] {
                  u32 p;
                  s.CalcDrawUL(&p);
              }),
              2053380);
    // Removing a marker that is not in the map is fatal, which is why the other tests call
    // RemoveIfInserted.
    EXPECT_EQ(Fatal_Of([&] { s.RemoveFromMap(); }), 812337);
}

TEST_F(SelectorMarker, SortsAfterItsOwnerAndCoversItsBars) {
    BarOwner owner;
    Selector s(&owner);
    s.Place(Pack_XY(100, 300), 0);
    // Two more than its y of 300, which sorts it behind an owner standing at the same place.
    EXPECT_EQ(s.GetDrawY(), 302);
    EXPECT_EQ(s.IsSelector(), 1);
    EXPECT_EQ(s.GetOwner(), &owner);
    Motion* m = s.GetMotionTable();
    ASSERT_NE(m, nullptr);
    // The corners enclose the three boxes together. The left edge 100 - 20 = 80 and the right edge
    // 120 come from action 2, the top 300 - 10 = 290 from action 1 and the bottom 300 + 17 = 317
    // from action 3.
    Set_Shape_Box(*m->GetShape(1, 1, 1), {-10, -10, 10, 10});
    Set_Shape_Box(*m->GetShape(2, 1, 1), {-20, 12, 20, 14});
    Set_Shape_Box(*m->GetShape(3, 1, 1), {-12, 15, 12, 17});
    u32 ul = 0;
    u32 lr = 0;
    s.CalcDrawUL(&ul);
    s.CalcDrawLR(&lr);
    EXPECT_EQ(ul, Pack_XY(80, 290));
    EXPECT_EQ(lr, Pack_XY(120, 317));
    s.RemoveIfInserted();
}

TEST_F(SelectorMarker, MovesBetweenDrawTilesOnlyWhileListed) {
    BarOwner owner;
    Selector s(&owner);
    EXPECT_EQ(s.SetPosition(Pack_XY(10, 10), 0), 1);  // not listed: no move
    s.Place(Pack_XY(10, 10), 0);
    Calls.clear();
    // The result tells whether the tile changed: 20,20 stays in tile 0,0 and gives 1, while x 130
    // falls in tile 2,0 and gives 2.
    EXPECT_EQ(s.SetPosition(Pack_XY(20, 20), 0), 1);
    EXPECT_EQ(s.SetPosition(Pack_XY(130, 20), 0), 2);
    // Positions are held inside the map of 8 * 64 = 512 pixels, so -5 becomes 0 and 9000 becomes
    // 511, in tile 0,7.
    EXPECT_EQ(s.SetPosition(Pack_XY(-5, 9000), 0), 2);
    i16 at[3];
    s.GetPosition(at);
    EXPECT_EQ(at[0], 0);
    EXPECT_EQ(at[1], 511);
    EXPECT_EQ(Calls, (std::vector<std::string>{"out 0,0", "in 2,0", "out 2,0", "in 0,7"}));
    s.RemoveIfInserted();
    EXPECT_EQ(Calls.back(), "out 0,7");
}

TEST_F(SelectorMarker, SaveRoundTripsWithItsOwnerAndPictures) {
    BarOwner owner;
    BarOwner other;
    owner.hp = 30;
    Selector s(&owner);
    s.Place(Pack_XY(100, 50), 3);
    s.UpdateDrawRect();
    const std::string block = Save_Block(s);

    SelectorRecord r;
    r.id = MARKER_KIND;
    r.x = 100;
    r.y = 50;
    r.z = 3;
    r.frameCount = 1;
    r.drawTile = r.drawTile2 = Pack_XY(1, 0);
    r.inMap = 1;
    // The pictures have empty boxes in this test, so both corners of the draw rectangle fall on
    // the position itself.
    r.drawUL = r.drawLR = Pack_XY(100, 50);
    r.ownerIndex = owner.InstanceIndex();
    EXPECT_EQ(block, r.str());

    // Built with another owner, so that the right one can only come from the block. Its hit points
    // confirm it: 30 draws frame 3, where the other's 100 would draw frame 0.
    Selector loaded(&other);
    ASSERT_EQ(Load_Block(loaded, block), 1);
    EXPECT_EQ(loaded.GetOwner(), &owner);
    EXPECT_EQ(loaded.IsInserted(), 1);
    Calls.clear();
    EXPECT_EQ(Draw_Look(loaded), 1);
    ASSERT_EQ(Calls.size(), 3u);
    EXPECT_EQ(Calls[0].substr(0, 23), "BAR5 draw 60,30 frame 3");
    s.RemoveIfInserted();
}

TEST_F(SelectorMarker, LoadRefusesAnOwnerThatIsNotThere) {
    BarOwner owner;
    // One index below the table, one far too high, and one next to the owner's where no object
    // stands.
    for (i32 index : {-1, 5000, owner.InstanceIndex() + 1}) {
        SelectorRecord r;
        r.id = MARKER_KIND;
        r.ownerIndex = index;
        Selector s(&owner);
        EXPECT_EQ(Load_Block(s, r.str()), 0) << index;
    }
    SelectorRecord shortRecord;
    shortRecord.id = MARKER_KIND;
    Selector s(&owner);
    EXPECT_EQ(Load_Block(s, shortRecord.str().substr(0, 20)), 0);
}

}  // namespace
