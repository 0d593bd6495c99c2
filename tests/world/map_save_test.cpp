// Save block 1000: the map's lists of objects and the path grid survive a
// save and a load; damaged blocks fail the load.
#include <cstring>
#include <functional>

#include "core/save/save_load_manager.h"
#include "core/shell/game_reset.h"
#include "tests/support/temp_dir.h"
#include "tests/world/world_fixture.h"

namespace world_test {
namespace {

constexpr const char* MAP_NAME = "TEST.MAP";

// A shadow or a selection marker that follows its unit.
class Follower : public K2ObjChild {
  public:
    Follower(K2Object* owner, bool shadow) : owner(owner), shadow(shadow) {
        id = 15001;
        this->shape = &g_box;
    }
    // Both answers come from the one field, so a follower is either a shadow or a selector and
    // cannot be both.
    i32 IsShadow() override { return shadow; }
    i32 IsSelector() override { return !shadow; }
    K2Object* GetOwner() override { return owner; }
    i32 GetShadowFlag() override { return hidden; }
    K2Object* owner;
    i32 shadow;
    i32 hidden = 0;
};

class Leader : public TestUnit {
  public:
    // The followers receive this while the Leader is still being built. That works because
    // Follower's constructor only stores the pointer and calls nothing through it.
    Leader(i32 x, i32 y) : TestUnit(1001, x, y), shadow(this, true), selector(this, false) {}
    K2Object* GetShadow() override { return &shadow; }
    K2Object* GetSelector() override { return &selector; }
    Follower shadow;
    Follower selector;
};

// The map built again from its "file": the same terrain, an empty grid.
i32 Rebuild_Map(const char* name, i32 loading) {
    if (std::strcmp(name, MAP_NAME) != 0 || loading != 1) return 0;
    auto* m = new Map;
    // CurrentMap takes the new map at once, so if a later step returns 0 the half-built map is
    // still reachable and the next Load deletes it.
    CurrentMap = m;
    std::snprintf(m->name, sizeof m->name, "%s", name);
    if (!m->AllocGrid(Terrain_Tiles.columns, Terrain_Tiles.rows)) return 0;
    // The path grid has to exist before InsertTileBlocks, which puts tiles into it. The 6 x 6
    // terrain of the fixture is 384 x 192 pixels, so 16-pixel cells make a grid of 24 x 12.
    if (!PathMap_Create(Terrain_Tiles.columns * 64, Terrain_Tiles.rows * 32, 16, 16)) return 0;
    m->InsertTileBlocks();
    m->ComputeRegions();
    Map_AttachObjectGrid();
    return 1;
}

// Holds object pointers, which can be compared across a load because Load replaces the map and the
// grids but keeps the same objects. The order inside each cell's list counts too.
struct Snapshot {
    std::vector<std::vector<K2Object*>> cells;
    std::vector<K2Object*> path;
    i32 inserted;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take_Snapshot() {
    Snapshot s;
    for (i32 c = 0; c < CurrentMap->objectColumns; ++c)
        for (i32 r = 0; r < CurrentMap->objectRows; ++r)
            s.cells.push_back(Cell_Objects(CurrentMap, c, r));
    for (i32 k = 0; k < Path_Map->columns * Path_Map->rows; ++k)
        s.path.push_back(Path_Map->cells[k].object);
    s.inserted = Path_Map->insertedCount;
    return s;
}

class MapBlock : public WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        Build_Terrain(6, 6, {{{0, &g_ground, 0xFF, 3}}, {{0, &g_ground}}, {{0, &g_ground}}});
        // The call above gives tiles to cells 0..2 only; this fills 3..35, row by row. For
        // example, k = 8 goes to column 2, row 1. The table then holds 36 tiles, indices 0..35.
        for (i32 k = 3; k < 36; ++k) ASSERT_EQ(Terrain_IndexTile(k % 6, k / 6, Add_Tile(k)), 1);
        Terrain_Tiles.tileCount = static_cast<i32>(g_tiles.size());
        Rebuild_Map(MAP_NAME, 1);
        // The first map is built by a direct call; from here on the load builds its map through
        // this hook.
        Battle_Hooks.buildMapWorld = Rebuild_Map;
    }
    void TearDown() override {
        Battle_Hooks.buildMapWorld = nullptr;
        WorldEnv::TearDown();
    }
    static i32 Add_Tile(i32 k) {
        g_tiles.push_back(std::make_unique<TestTile>(k % 6, k / 6, TileTraits{}));
        return static_cast<i32>(g_tiles.size()) - 1;
    }
    // Saves block 1000 through body (the map's own form by default).
    static void Save(const std::function<i32(SaveLoadManager*)>& body = SLGameMap) {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("GAME"), 1);
        ASSERT_EQ(s.BeginBlock(1000), 1);
        ASSERT_EQ(body(&s), 1);
        ASSERT_EQ(s.EndBlock(), 1);
        s.Close();
    }
    // The end of the battle, then the load of the block over fresh objects.
    static i32 Load(const std::vector<K2Object*>& objects) {
        delete CurrentMap;
        CurrentMap = nullptr;
        PathTracer_Destroy();
        PathMap_Destroy();
        Dbg_End_Node_Heap();
        // The draw value is nonzero while an object is in a map list. Those lists went with the
        // old map, so it is cleared before the load links the objects again.
        for (K2Object* o : objects) o->SetDrawValue(0);
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load("GAME"), 1);
        EXPECT_EQ(s.GotoBlock(1000), 1);
        return SLGameMap(&s);
    }
    TempDir dir{true};
};

TEST_F(MapBlock, RoundTripKeepsEveryListAndThePathGrid) {
    Leader a(40, 40), b(200, 150);
    TestUnit c(1001, 50, 30), d(1001, 300, 60), mover(1001, 120, 120);
    b.shadow.hidden = 1;
    std::vector<K2Object*> all = {&a,        &b,          &c,        &d,         &mover,
                                  &a.shadow, &a.selector, &b.shadow, &b.selector};
    a.shadow.SetPositionRaw(Pack_XY(44, 44), 0);
    a.selector.SetPositionRaw(Pack_XY(40, 40), 0);
    b.shadow.SetPositionRaw(Pack_XY(204, 154), 0);
    b.selector.SetPositionRaw(Pack_XY(200, 150), 0);
    // The order is mixed on purpose for the check: cell (0, 0) gets c, a and a's shadow, then a's
    // selector after objects of other cells. A load that sorted by kind or reversed a list would
    // fail the comparison.
    for (K2Object* o : {static_cast<K2Object*>(&c), static_cast<K2Object*>(&a),
                        static_cast<K2Object*>(&a.shadow), static_cast<K2Object*>(&d),
                        static_cast<K2Object*>(&b), static_cast<K2Object*>(&b.selector),
                        static_cast<K2Object*>(&mover), static_cast<K2Object*>(&a.selector)})
        ASSERT_EQ(o->Insert2Map(), 1);
    ASSERT_EQ(b.shadow.Insert2Map(), 1);  // hidden: not saved
    ASSERT_EQ(Path_Map->AddBlock(&a), 1);
    ASSERT_EQ(Path_Map->AddBlock(&d), 1);
    mover.moving = 1;
    ASSERT_EQ(Path_Map->AddMovingBlock(&mover), 1);
    // A fresh map starts with viewLeft 0, so 64 can only come back from the block.
    CurrentMap->viewLeft = 64;
    CurrentMap->scrolling = 1;
    CurrentMap->viewTopLeftCell = static_cast<i32>(Pack_XY(1, 2));
    CurrentMap->viewBottomRightCell = Pack_XY(5, 6);
    CurrentMap->viewSizeCells = Pack_XY(4, 4);
    CurrentMap->Cell(2, 1)->drawFlag = 0;

    Snapshot before = Take_Snapshot();
    // The hidden shadow is drawn again by its unit, not by the saved list.
    for (auto& cell : before.cells) std::erase(cell, static_cast<K2Object*>(&b.shadow));
    Save();
    ASSERT_EQ(Load(all), 1);
    EXPECT_EQ(Take_Snapshot(), before);
    EXPECT_EQ(CurrentMap->viewLeft, 64);
    EXPECT_EQ(CurrentMap->scrolling, 1u);
    EXPECT_EQ(CurrentMap->viewTopLeftCell, static_cast<i32>(Pack_XY(1, 2)));
    EXPECT_EQ(CurrentMap->viewBottomRightCell, Pack_XY(5, 6));
    EXPECT_EQ(CurrentMap->viewSizeCells, Pack_XY(4, 4));
    EXPECT_EQ(CurrentMap->Cell(2, 1)->drawFlag, 0);
    EXPECT_STREQ(CurrentMap->name, MAP_NAME);
    // Every loaded node leads back to its object: the lists come apart cleanly.
    for (K2Object* o : all)
        if (o->GetDrawValue()) o->RemoveFromMap();
    for (i32 col = 0; col < CurrentMap->objectColumns; ++col)
        for (i32 row = 0; row < CurrentMap->objectRows; ++row)
            EXPECT_EQ(CurrentMap->Cell(col, row)->first, 0u);
}

// Block bodies of one saved unit in cell (0, 0); cell (0, 0)'s list is
// written by the case, the others are empty.
struct Damage {
    const char* name;
    i32 columns;
    std::function<void(SaveLoadManager*, i32 unitIndex)> firstCell;
    const char* mapName;
};

TEST_F(MapBlock, DamagedBlocksFailTheLoad) {
    TestUnit u(1001, 10, 10);
    const i32 index = u.InstanceIndex();
    // Writes one list entry in the block's layout. Its leading 1 says that an entry follows; the
    // loop below writes a 0 in that place to end a list, so an empty cell is its flag and a 0.
    auto node = [](SaveLoadManager* s, i32 kind, i32 value) {
        u8 h = 'H';
        i32 one = 1;
        s->SL4(&one);
        s->SL4(&one);
        s->SL1(&h);
        s->SL4(&kind);
        s->SL4(&value);
    };
    const std::string longName(300, 'M');
    // Each bad case differs from the good block in one respect, so a refusal can be pinned on it.
    // Tile index 36 is the first past the table, and the grid of 7 columns meets a rebuilt map of
    // 6.
    const Damage cases[] = {
        {"a good block", 6, [&](SaveLoadManager* s, i32 i) { node(s, NODE_OBJECT, i); }, MAP_NAME},
        {"a node kind of 4", 6, [&](SaveLoadManager* s, i32 i) { node(s, 4, i); }, MAP_NAME},
        {"a tile index past the table", 6, [&](SaveLoadManager* s, i32) { node(s, NODE_TILE, 36); },
         MAP_NAME},
        {"an instance index past the table", 6,
         [&](SaveLoadManager* s, i32) { node(s, NODE_OBJECT, 1 << 20); }, MAP_NAME},
        {"a free instance index", 6,
         [&](SaveLoadManager* s, i32 i) { node(s, NODE_OBJECT, i + 1); }, MAP_NAME},
        {"a negative instance index", 6, [&](SaveLoadManager* s, i32) { node(s, NODE_SHADOW, -1); },
         MAP_NAME},
        {"one object listed twice", 6,
         [&](SaveLoadManager* s, i32 i) {
             node(s, NODE_OBJECT, i);
             node(s, NODE_OBJECT, i);
         },
         MAP_NAME},
        {"a grid of another size", 7, [&](SaveLoadManager* s, i32 i) { node(s, NODE_OBJECT, i); },
         MAP_NAME},
        {"a map name past 257 bytes", 6,
         [&](SaveLoadManager* s, i32 i) { node(s, NODE_OBJECT, i); }, longName.c_str()},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        Save([&](SaveLoadManager* s) {
            u8 check = MAP_SL_CHECK;
            // Field order and widths here must match what SLGameMap reads. The good block guards
            // this: if the layouts drift apart it fails, instead of the bad cases passing for the
            // wrong reason.
            i32 words[] = {d.columns, 3, 0};
            i16 view[] = {0, 0, 0, 0};
            i32 more[] = {0, 0, 0, 0, 0, 0};
            s->SL1(&check);
            s->SaveString(MAP_NAME);
            s->SLBytes(words, sizeof words);
            s->SLBytes(view, sizeof view);
            s->SLBytes(more, sizeof more);
            s->SaveString(d.mapName);
            // The number of cells follows the columns written above, 18 for 6 and 21 for 7, so the
            // block of another size is complete in itself.
            for (i32 cell = 0; cell < d.columns * 3; ++cell) {
                u8 flag = 1;
                i32 end = 0;
                s->SL1(&flag);
                if (cell == 0) d.firstCell(s, index);
                s->SL4(&end);
            }
            return 1;
        });
        // The good case is known by its name alone; renaming it in the table makes the test expect
        // a refusal.
        const bool good = std::strcmp(d.name, "a good block") == 0;
        // Neither result of a load, so a stop before the assignment cannot pass for a refusal.
        // Fatal code 0 means that no stop happened: bad data has to come back as 0.
        i32 result = -1;
        const Fatal f = Fatal_Of([&] { result = Load({&u}); });
        EXPECT_EQ(f.code, 0) << f.text;
        EXPECT_EQ(result, good ? 1 : 0);
        if (good) {
            EXPECT_EQ(Cell_Objects(CurrentMap, 0, 0), (std::vector<K2Object*>{&u}));
            // u serves the later cases too, so it leaves this map's list before the next Load
            // deletes the map.
            CurrentMap->RemoveObject(0, 0, &u);
        }
    }
}

// A wrong check byte is a damaged save: refused, without a stop.
TEST_F(MapBlock, WrongCheckByteFailsTheLoad) {
    // This byte is the whole block, so the load has to give up on it before it reads further.
    Save([](SaveLoadManager* s) {
        u8 wrong = 54;
        return s->SL1(&wrong);
    });
    i32 loaded = -1;
    EXPECT_EQ(Fatal_Of([&] { loaded = Load({}); }).code, 0);
    EXPECT_EQ(loaded, 0);
}

}  // namespace
}  // namespace world_test
