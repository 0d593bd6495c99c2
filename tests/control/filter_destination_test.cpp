// Destination spreading over a flat map of 1024 x 1024 pixels.
#include <set>

#include "core/object/cmd.h"
#include "tests/control/select_fixture.h"

namespace select_test {
namespace {

// Each test gives FilterDestination a batch of move commands that share one target, then checks
// the coordinates it leaves in them. Unit places the pieces, Moves turns them into commands, and
// Spread runs the filter and returns the destinations in the order of the units. Later checks
// cover what the filter does to the pieces themselves: position, map membership and pending bits
// must come out as they went in.
class Spreading : public SelectEnv {
  protected:
    // The terrain gets one list per tile, 16 * 32 = 512 in all, each holding a single default
    // TileTraits, so no tile differs from another.
    void SetUp() override {
        SelectEnv::SetUp();
        world_test::Build_Terrain(16, 32,
                                  std::vector<std::vector<world_test::TileTraits>>(
                                      16 * 32, std::vector<world_test::TileTraits>(1)));
    }
    // The layer is set before Insert2Map, so the piece enters the map on its final layer. With
    // onMap false it has a position but is never inserted.
    Piece* Unit(i32 x, i32 y, i32 layer = 0, bool onMap = true) {
        Piece* p = Add(1001, x, y);
        p->layer = layer;
        if (onMap) p->Insert2Map();
        return p;
    }
    // One move command per unit, all to (x, y).
    static std::vector<Cmd> Moves(const std::vector<Piece*>& units, i32 x, i32 y) {
        std::vector<Cmd> cmds;
        for (Piece* u : units)
            cmds.push_back(Cmd{0, 5, 3000, 0, u->InstanceIndex(), 0, 0, 0, static_cast<i16>(x),
                               static_cast<i16>(y), 0});
        return cmds;
    }
    static std::vector<std::pair<i32, i32>> Spread(const std::vector<Piece*>& units, i32 x, i32 y) {
        // The filter rewrites x and y inside the commands, so the results are read back from the
        // same vector; entry i belongs to units[i].
        std::vector<Cmd> cmds = Moves(units, x, y);
        FilterDestination(cmds.data(), static_cast<i32>(cmds.size()));
        std::vector<std::pair<i32, i32>> out;
        for (const Cmd& c : cmds) out.emplace_back(c.x, c.y);
        return out;
    }
};

TEST_F(Spreading, LoneUnitGetsTheSpotTheSearchFindsForIt) {
    Piece* u = Unit(200, 200);
    Unit(400, 300);  // another unit standing on the clicked point
    // The reference search runs with the unit off the map, and the unit goes back before Spread,
    // so the filter starts from an ordinary inserted unit.
    u->RemoveFromMap();
    PickDestPoint expected{};
    ASSERT_EQ(PickDest_NearObject(P(400, 300), u, &expected, 200), 1);
    u->Insert2Map();
    EXPECT_EQ(Spread({u}, 400, 300), (std::vector<std::pair<i32, i32>>{{expected.x, expected.y}}));
    // Each point is folded into one number, here 400 * 10000 + 300 = 4000300. The clicked point is
    // occupied, so the search must have moved away from it; otherwise the equality above would
    // prove little.
    EXPECT_NE(expected.x * 10000 + expected.y, 400 * 10000 + 300);
    // A flyer over free ground takes the clicked point itself.
    Piece* flyer = Unit(100, 100, 1);
    EXPECT_EQ(Spread({flyer}, 600, 500), (std::vector<std::pair<i32, i32>>{{600, 500}}));
}

// Four flyers (footprints of 17 x 17) on the corners of a square.
TEST_F(Spreading, GroupShapeIsKeptOrCompacted) {
    struct Case {
        const char* name;
        i32 side;    // distance between neighbours
        i32 offset;  // each unit's offset from the clicked point
    };
    // With side 20 the box is 20 + 17 = 37 pixels wide, 37 * 37 = 1369 against 4 * 289 = 1156 for
    // the footprints, which is under twice. With side 128 it is 145 * 145 = 21025, about 18 times,
    // and the offset of 64 from the centre shrinks to 64 / 4 = 16.
    const Case cases[] = {
        {"box under twice the footprints: offsets kept", 20, 10},
        {"box 18 times the footprints: compacted by 4", 128, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pieces of the previous case are dropped first, so they cannot stand in the way of this
        // one.
        pieces.clear();
        std::vector<Piece*> units = {Unit(100, 100, 1), Unit(100 + c.side, 100, 1),
                                     Unit(100, 100 + c.side, 1),
                                     Unit(100 + c.side, 100 + c.side, 1)};
        const i32 o = c.offset;
        EXPECT_EQ(
            Spread(units, 500, 400),
            (std::vector<std::pair<i32, i32>>{
                {500 - o, 400 - o}, {500 + o, 400 - o}, {500 - o, 400 + o}, {500 + o, 400 + o}}));
    }
}

TEST_F(Spreading, UnitsOnOneSpotGetPlacesOfTheirOwn) {
    // The third unit is not on the map, yet it must get a destination of its own like the two that
    // are.
    std::vector<Piece*> units = {Unit(300, 300), Unit(300, 300), Unit(300, 300, 0, false)};
    const auto spots = Spread(units, 500, 500);
    const std::set<std::pair<i32, i32>> distinct(spots.begin(), spots.end());
    EXPECT_EQ(distinct.size(), 3u);
}

TEST_F(Spreading, SameStateGivesSameDestinations) {
    std::vector<Piece*> units;
    for (i32 i = 0; i < 12; ++i)
        units.push_back(Unit(100 + 37 * (i % 4), 120 + 29 * (i / 4), i % 3 == 0));
    const auto first = Spread(units, 700, 650);
    // The second call can only match because the first one leaves the units as it found them.
    EXPECT_EQ(Spread(units, 700, 650), first);
    // A second copy of the world, built the same way, agrees.
    std::vector<std::pair<i32, i32>> starts;
    // The starting positions are copied out before the pieces are cleared, and units is emptied
    // too, so no pointer to an earlier piece is used again.
    for (Piece* u : units) starts.emplace_back(u->x, u->y);
    pieces.clear();
    units.clear();
    for (i32 i = 0; i < 12; ++i)
        units.push_back(Unit(starts[i].first, starts[i].second, i % 3 == 0));
    EXPECT_EQ(Spread(units, 700, 650), first);
}

TEST_F(Spreading, DestinationsNearTheEdgeStayOnTheMap) {
    std::vector<Piece*> units;
    for (i32 i = 0; i < 6; ++i) units.push_back(Unit(100 + 60 * i, 100 + 40 * (i % 2), i % 2));
    // Two corners and a point close to a third. A plain offset from the target would leave the map
    // here: a unit left of the group's centre would get a negative x at (0, 0).
    for (const auto& [x, y] : std::vector<std::pair<i32, i32>>{{1023, 1023}, {0, 0}, {1020, 3}}) {
        for (const auto& [dx, dy] : Spread(units, x, y)) {
            EXPECT_TRUE(dx >= 0 && dx <= 1023 && dy >= 0 && dy <= 1023) << dx << "," << dy;
        }
    }
}

TEST_F(Spreading, UnitsEndWhereAndAsTheyWere) {
    std::vector<Piece*> units = {Unit(100, 100), Unit(130, 100, 1), Unit(160, 100, 0, false)};
    // A pending bit set beforehand shows that the filter keeps what was there: the value must
    // still be exactly 0x10 at the end, with 0x400 clear.
    units[0]->SetPendingEffect(0x10);
    Spread(units, 600, 600);
    const i32 expectedX[] = {100, 130, 160};
    for (i32 i = 0; i < 3; ++i) {
        EXPECT_EQ(units[i]->x, expectedX[i]);
        EXPECT_EQ(units[i]->y, 100);
        EXPECT_EQ(units[i]->IsInserted(), i < 2 ? 1 : 0);
        EXPECT_EQ(units[i]->pending & 0x400, 0);
    }
    EXPECT_EQ(units[0]->pending, 0x10);
    EXPECT_EQ(units[2]->IsInPathMap(), 0);
    EXPECT_EQ(units[0]->IsInPathMap(), 1);
}

TEST_F(Spreading, FatalInput) {
    Piece* u = Unit(100, 100);
    // The same valid command 128 times, so the batch's size alone causes the first fatal report.
    std::vector<Cmd> cmds(128, Moves({u}, 300, 300)[0]);
    EXPECT_EQ(Fatal_Of([&] { FilterDestination(cmds.data(), 128); }).code, 466252);
    // The index after the only unit added here, which gives a different fatal code.
    cmds[0].unit = u->InstanceIndex() + 1;
    EXPECT_EQ(Fatal_Of([&] { FilterDestination(cmds.data(), 1); }).code, 90821639);
    // A count of zero returns before any command is looked at: cmds[0] still names the bad unit
    // and nothing is reported.
    FilterDestination(cmds.data(), 0);  // nothing to do
}

}  // namespace
}  // namespace select_test
