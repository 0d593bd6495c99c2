// The unit shadow: where it stands for its owner's kind, height and size,
// how it is drawn, its place in the draw tiles and its saved block, with a
// unit or a tile as its owner.
#include "units/shadow/unit_shadow.h"

#include <gtest/gtest.h>

#include "tests/units/draw_fixture.h"
#include "tests/world/world_fixture.h"
#include "tools/formats/mot_writer.h"
#include "tools/records/unit_looks_record.h"
#include "world/map/terrain_tiles.h"
#include "world/tiles/tile.h"

using namespace draw_test;

namespace {

// Checks a shadow against an owner whose answers the tests set, so that offsets, drawing and
// saving can be worked out by hand. Drawing and moves between draw tiles are logged as text in
// Calls, which the tests compare whole, so an extra or missing call fails too. A shadow asks its
// owner for layer, cloak, effects and box, then shifts its own position from the one it is given.
// Saved blocks are compared with ShadowRecord and loaded into a shadow that began with a different
// owner.
constexpr i32 SHADOW_KIND = 4201;

// An owner whose kind, height, cloak and effects the tests set.
class Caster : public unit_test::Thing {
  public:
    explicit Caster(u16 kind) : Thing(kind) { definition = Load_Definition(kind); }
    void Set_Position(i16 px, i16 py, i16 pz) {
        x = px;
        y = py;
        z = pz;
    }
    i32 GetLayer() override { return layer; }
    // Layer 0 stands for the ground, so setting the layer alone turns the owner into a flying one.
    i32 IsGroundUnit() override { return layer == 0; }
    i32 IsCloaked() override { return cloaked; }
    i32 TestEffect(i32 m1, i32 m2) override { return (effects1 & m1) | (effects2 & m2); }
    // An arbitrary number that the tests recognise when the shadow passes it on.
    i32 GetBaseZ() override { return 33; }
    // Logs the position after adding the view, so the expected text is in view coordinates.
    i32 DrawAt(u32, u32, u32 view, const i16* at) override {
        Calls.push_back(
            Text("owner at %d,%d,%d", at[0] + Packed_X(view), at[1] + Packed_Y(view), at[2]));
        return 1;
    }
    // The box is 20 wide and reaches from the owner's position up by its height: at 100,80 with
    // height 30 it runs from 90,50 to 110,80.
    u32* CalcDrawUL(u32* out) override {
        *out = Pack_XY(x - 10, y - height);
        return out;
    }
    u32* CalcDrawLR(u32* out) override {
        *out = Pack_XY(x + 10, y);
        return out;
    }
    i32 height = 30;
    i32 layer = 0;
    i32 cloaked = 0;
    i32 effects1 = 0;
    i32 effects2 = 0;
};

class ShadowEnv : public LooksEnv {
  protected:
    void SetUp() override {
        LooksEnv::SetUp();
        dir.write("SHD.MOT", MotWriter().action({"SHADOW"}).str());
        Define_Look(SHADOW_KIND, "SHD");
        // Each of these kinds names the same shadow kind, so the differences in the results come
        // from the owner.
        for (i32 kind : {1005, 1103, 1501, 1001})
            Define_Owner(kind, UNIT_SHADOW_OFFSET, SHADOW_KIND);
        // Tiles are 64 pixels wide, so the world runs from 0 to 1023 both ways; the clamping and
        // tile numbers below rest on this.
        Use_Grid(16, 16);
    }
};

// Every case asks for 400,300 and the result shows the shift: 5 right and 45 down when flying, 5
// down for kind 1103, and 16 up for a raised structure.
TEST_F(ShadowEnv, FollowsItsOwnerByKindHeightAndSize) {
    const struct {
        i32 kind;
        i32 layer;
        i32 effects2;
        std::pair<i32, i32> at;
    } cases[] = {
        {1005, 1, 0, {405, 345}},  // flying
        {1103, 0, 0, {400, 305}},
        {1005, 0, 0, {400, 293}},   // display scale 0.85: 50 x 0.15 = 7.5, cut to 7
        {1501, 0, 0, {400, 300}},   // a structure's scale is 1
        {1501, 0, 16, {400, 284}},  // raised, with the shadow's y scale at 0.5
        {1501, 0, 2, {400, 284}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.layer << " " << c.effects2);
        Caster owner(static_cast<u16>(c.kind));
        owner.layer = c.layer;
        owner.effects2 = c.effects2;
        UnitShadow s(&owner);
        // Set before the position, because the shift of a raised owner depends on the y scale.
        s.SetScale(1.0f, 0.5f);
        s.SetPosition(Pack_XY(400, 300), 0);
        EXPECT_EQ(Where(s), c.at);
    }
}

TEST_F(ShadowEnv, PlacedUnderAGroundUnitByItsSize) {
    Caster owner(1005);
    UnitShadow s(&owner);
    EXPECT_EQ(s.Place(Pack_XY(400, 300), 0), 1);
    EXPECT_EQ(Where(s), std::make_pair(400, 296));  // 33 x 0.15 = 4.95, cut to 4
    EXPECT_EQ(s.IsInserted(), 1);
    EXPECT_EQ(s.GetShadowShape(), s.GetMotionTable()->GetShape(1, 1, 1));
    s.Destroy();
}

// A second place moves the shadow to its new tile instead of leaving it
// listed in the old one, and reports nothing.
TEST_F(ShadowEnv, PlacedAgainMovesBetweenDrawTiles) {
    Caster owner(1501);
    UnitShadow s(&owner);
    s.Place(Pack_XY(100, 100), 0);
    // Already listed, so this returns 0 and adds no second entry to the log.
    EXPECT_EQ(s.Insert2Map(), 0);
    EXPECT_EQ(Fatal_Of([&] { s.Place(Pack_XY(300, 500), 0); }), 0);
    EXPECT_EQ(Where(s), std::make_pair(300, 500));
    s.RemoveIfInserted();
    // 100 / 64 gives tile 1, 300 / 64 gives 4 and 500 / 64 gives 7. The old tile is left before
    // the new one is entered.
    EXPECT_EQ(Calls, (std::vector<std::string>{"in 1,1", "out 1,1", "in 4,7", "out 4,7"}));
    // Taking out a shadow that is not listed is a fatal error, while inserting a listed one merely
    // returns 0.
    EXPECT_EQ(Fatal_Of([&] { s.RemoveFromMap(); }), 812337);
}

TEST_F(ShadowEnv, SetPositionMovesAListedShadowAndClamps) {
    Caster owner(1501);
    UnitShadow s(&owner);
    EXPECT_EQ(s.SetPosition(Pack_XY(100, 100), 0), 1);  // not listed
    s.Place(Pack_XY(100, 100), 0);
    Calls.clear();
    EXPECT_EQ(s.SetPosition(Pack_XY(100, 100), 0), 1);
    // 110 / 64 is still tile 1, so the shadow moves without leaving its list and nothing is
    // logged.
    EXPECT_EQ(s.SetPosition(Pack_XY(110, 100), 0), 1);
    // A result of 2 tells that the position was clamped: -7 becomes 0 and 5000 becomes 1023, which
    // is tile 0,15.
    EXPECT_EQ(s.SetPosition(Pack_XY(-7, 5000), 0), 2);
    EXPECT_EQ(Where(s), std::make_pair(0, 1023));
    EXPECT_EQ(Calls, (std::vector<std::string>{"out 1,1", "in 0,15"}));
    s.RemoveIfInserted();
}

// The view shifts by -40,-20. The unit's shadow stands at 100,76 after its size shift and is drawn
// at 60,56; the structure's stays at 200,80 and is drawn at 160,60 with alpha.
TEST_F(ShadowEnv, DrawnByItsOwnersKind) {
    Caster unit(1005);
    Caster structure(1501);
    UnitShadow a(&unit);
    UnitShadow b(&structure);
    a.Place(Pack_XY(100, 80), 40);
    b.Place(Pack_XY(200, 80), 40);
    Calls.clear();
    EXPECT_EQ(Draw_Look(a), 1);
    EXPECT_EQ(Draw_Look(b), 1);
    EXPECT_EQ(Shadow_Draw_Flag, 0);
    EXPECT_EQ(Calls, (std::vector<std::string>{
                         "SHADOW shadow 60,56 z -60 flag 1",
                         "SHADOW alpha 125 at 160,60 light 255,255,255 tint 000000 z -60"}));
    a.Destroy();
    b.Destroy();
}

TEST_F(ShadowEnv, CastsNothingForAHiddenOrUnbuiltOwner) {
    Caster owner(1005);
    UnitShadow s(&owner);
    s.Place(Pack_XY(100, 80), 0);
    Calls.clear();
    owner.cloaked = 1;
    EXPECT_EQ(Draw_Look(s), 0);
    // Cleared again so that the second refusal can come only from the effect bit.
    owner.cloaked = 0;
    owner.effects1 = 0x1000;
    EXPECT_EQ(Draw_Look(s), 0);
    EXPECT_TRUE(Calls.empty());
    s.Destroy();
}

TEST_F(ShadowEnv, OutlineShadowIsItsOwnerDrawnAgain) {
    Caster owner(1005);
    owner.layer = 1;
    UnitShadow s(&owner);
    EXPECT_EQ(s.ShadowNeedsOffset(), 1);
    // Both are moved, because the box of an outline shadow is taken from the owner and not from
    // the shadow's own position.
    owner.Set_Position(100, 80, 9);
    s.SetPosition(Pack_XY(100, 80), 9);
    EXPECT_EQ(Draw_Look(s), 1);
    // 100 + 5 - 40 is 65 and 80 + 45 - 20 is 105, the flying shift and the view together.
    EXPECT_EQ(Calls, std::vector<std::string>{"owner at 65,105,9"});
    u32 ul = 0;
    u32 lr = 0;
    s.CalcDrawUL(&ul);
    s.CalcDrawLR(&lr);
    EXPECT_EQ(ul, Pack_XY(95, 95));  // the owner's box moved 5 right and 45 down
    EXPECT_EQ(lr, Pack_XY(115, 125));
    // The outline needs an owner that is both flying and uncloaked; each condition is dropped in
    // turn.
    owner.cloaked = 1;
    EXPECT_EQ(s.ShadowNeedsOffset(), 0);
    owner.cloaked = 0;
    owner.layer = 0;
    EXPECT_EQ(s.ShadowNeedsOffset(), 0);
    EXPECT_EQ(s.GetBaseZ(), 33);
}

TEST_F(ShadowEnv, SaveRoundTripsWithAUnitOwner) {
    Caster owner(1005);
    Caster other(1001);
    UnitShadow s(&owner);
    s.Place(Pack_XY(100, 80), 6);
    s.SetHeading(0.5f);
    const std::string block = Save_Block(s);

    ShadowRecord r;
    r.id = SHADOW_KIND;
    r.x = 100;
    // Placed at 80 and shifted up by 4 for the owner's size. The block holds the shifted position.
    r.y = 76;
    r.z = 6;
    r.heading = 0.5f;
    r.frameCount = 1;
    r.inMap = 1;
    r.ownerKind = ShadowRecord::OWNER_OBJECT;
    r.ownerIndex = owner.InstanceIndex();
    EXPECT_EQ(block, r.str());

    // Built on another owner, so finding the first one afterwards proves that it came from the
    // block.
    UnitShadow loaded(&other);
    ASSERT_EQ(Load_Block(loaded, block), 1);
    EXPECT_EQ(loaded.GetOwner(), &owner);
    EXPECT_EQ(loaded.GetHeading(), 0.5f);
    EXPECT_EQ(loaded.GetShadowShape(), s.GetShadowShape());
    s.Destroy();
}

// The slope under a shadow: the first layer kind of the tiles in the
// shadow's column, over the rows of its rectangle less 64 pixels each end.
TEST_F(ShadowEnv, SlopeUnderItsColumnAndRows) {
    Caster owner(1005);
    owner.layer = 1;
    // A tall box, so that rows remain after the trim: it runs from 45 to 345 with the shift, and
    // less 64 at each end from 109 to 281. At 32 pixels a row those are rows 3 to 8.
    owner.height = 300;
    owner.Set_Position(100, 300, 0);
    UnitShadow s(&owner);
    s.SetPosition(Pack_XY(100, 300), 0);  // at (105, 345): rows 3 to 8 of column 1
    // The slope is looked up through the draw rectangle, which has to match the position first.
    s.UpdateDrawRect();
    EXPECT_EQ(s.GetSlopeUnder(), 0);  // no map
    const struct {
        i32 column;
        i32 row;
        i32 slope;
    } cases[] = {{1, 3, 2}, {1, 8, 2}, {1, 2, 0}, {1, 9, 0}, {0, 5, 0}};
    // Both end rows count, the rows just outside do not, and neither does the neighbouring column.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        std::vector<std::vector<world_test::TileTraits>> cells(24);
        world_test::TileTraits raised;
        raised.layer = 2;
        // Cells run row by row, two to a row, so row 8 of column 1 is cell 17 of the 24.
        cells[static_cast<std::size_t>(c.row * 2 + c.column)] = {raised};
        world_test::Build_Terrain(2, 12, cells);
        CurrentMap = new Map;
        EXPECT_EQ(s.GetSlopeUnder(), c.slope);
        // Map and terrain are built anew for each case, so they are taken down here before the
        // next raised tile is set.
        delete CurrentMap;
        CurrentMap = nullptr;
        Terrain_Free();
        Terrain_Tiles = {};
        world_test::g_tiles.clear();
    }
}

class ShadowTiles : public ShadowEnv {
  protected:
    void SetUp() override {
        ShadowEnv::SetUp();
        // The global table points into the fixture itself and must be cleared before the tiles go
        // away.
        TileTbl = tiles;
        TileTableSize = 3;
    }
    void TearDown() override {
        TileTbl = nullptr;
        TileTableSize = 0;
        ShadowEnv::TearDown();
    }
    Tile tiles[3];
};

TEST_F(ShadowTiles, SaveRoundTripsWithATileOwner) {
    // A tile owner is passed together with the shadow kind. The shadow is never placed, so the
    // record keeps its default position.
    UnitShadow s(&tiles[2], SHADOW_KIND);
    EXPECT_EQ(s.ShadowNeedsOffset(), 1);
    const std::string block = Save_Block(s);
    ShadowRecord r;
    r.id = SHADOW_KIND;
    r.ownerKind = ShadowRecord::OWNER_TILE;
    r.ownerIndex = 2;
    EXPECT_EQ(block, r.str());
    Caster other(1001);
    UnitShadow loaded(&other);
    ASSERT_EQ(Load_Block(loaded, block), 1);
    EXPECT_EQ(loaded.GetOwner(), &tiles[2]);
}

// The table has three tiles, so 3 and -1 lie just outside it; 3 and -1 as owner kinds name
// nothing, and slot 4999 holds no object. The last case loads, which shows that the rest of the
// record is sound.
TEST_F(ShadowTiles, LoadRefusesAnOwnerItCannotName) {
    Caster owner(1001);
    const struct {
        i32 kind;
        i32 index;
        i32 loads;
    } cases[] = {
        {ShadowRecord::OWNER_TILE, 3, 0},
        {ShadowRecord::OWNER_TILE, -1, 0},
        {3, 0, 0},
        {-1, 0, 0},
        {ShadowRecord::OWNER_OBJECT, 4999, 0},
        {ShadowRecord::OWNER_TILE, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
        ShadowRecord r;
        r.id = SHADOW_KIND;
        r.ownerKind = c.kind;
        r.ownerIndex = c.index;
        UnitShadow s(&owner);
        EXPECT_EQ(Load_Block(s, r.str()), c.loads);
    }
}

TEST_F(ShadowEnv, OwnerlessShadowSavesOneWordForItsOwner) {
    ShadowRecord r;
    r.id = SHADOW_KIND;
    Caster owner(1001);
    UnitShadow s(&owner);
    // The shadow had an owner before the load, so the null afterwards shows that a block without
    // an owner clears it.
    ASSERT_EQ(Load_Block(s, r.str()), 1);
    EXPECT_EQ(s.GetOwner(), nullptr);
    EXPECT_EQ(Save_Block(s), r.str());
    r.ownerKind = ShadowRecord::OWNER_OBJECT;
    // With an owner the index follows its kind, which makes the block four bytes longer.
    EXPECT_EQ(r.str().size(), Save_Block(s).size() + 4);
}

// A wrong check byte is a damaged save: refused, without a stop.
TEST_F(ShadowEnv, WrongCheckByteFailsTheLoad) {
    ShadowRecord r;
    r.id = SHADOW_KIND;
    r.check = 98;
    Caster owner(1001);
    UnitShadow s(&owner);
    // Starts at -1, so the 0 below must have been returned by the load.
    i32 loaded = -1;
    EXPECT_EQ(Fatal_Of([&] { loaded = Load_Block(s, r.str()); }), 0);
    EXPECT_EQ(loaded, 0);
}

}  // namespace
