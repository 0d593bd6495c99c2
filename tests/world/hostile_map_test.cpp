// Map files that must not stop the program: a saved game naming a map the
// validator refuses, per-team lists, message sections and start sections
// beyond what a map needs, and a file cut inside a trigger message. Each is
// the demo map with one part made hostile.
#include <string>
#include <vector>

#include "core/save/save_load_manager.h"
#include "tests/world/demo_map_fixture.h"
#include "tools/demo/demo_map.h"
#include "world/map/map_world.h"

namespace {

using map_test::DemoMap;
using mapfile::MapFile;

constexpr const char* HOSTILE_MAP = "Map/HOSTILE.MAP";

class HostileMap : public DemoMap {
  protected:
    // Saves the map and validates it.
    i32 Check(const MapFile& m) {
        bytes = mapfile::Str(m);
        dir.write(HOSTILE_MAP, bytes);
        return Check_Map_File(HOSTILE_MAP);
    }
    std::string bytes;
};

std::vector<mapfile::IdEntry> Ids(std::int32_t first, std::int32_t n) {
    std::vector<mapfile::IdEntry> ids;
    for (std::int32_t k = 0; k < n; ++k) ids.push_back({first + k, 1, 0, 0});
    return ids;
}

// A saved game's map block naming the file: its check byte and the name.
void Save_Map_Block(const char* name) {
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Save("GAME"), 1);
    ASSERT_EQ(s.BeginBlock(1000), 1);
    u8 check = MAP_SL_CHECK;
    ASSERT_EQ(s.SL1(&check), 1);
    ASSERT_EQ(s.SaveString(name), 1);
    ASSERT_EQ(s.EndBlock(), 1);
    s.Close();
}

i32 Load_Map_Block() {
    SaveLoadManager s;
    EXPECT_EQ(s.Open4Load("GAME"), 1);
    EXPECT_EQ(s.GotoBlock(1000), 1);
    return SLGameMap(&s);
}

TEST_F(HostileMap, ASavedGameBuildsOnlyAMapTheValidatorAccepts) {
    Install_Map_World_Hooks();
    // One cell, whose header claims 268,435,457 tiles: their byte size does
    // not fit 32 bits.
    MapFile m;
    m.columns = m.rows = 1;
    m.tileCount = 268435457;
    ASSERT_EQ(Check(m), 0);
    Save_Map_Block(HOSTILE_MAP);
    EXPECT_EQ(Load_Map_Block(), 0);
    EXPECT_EQ(CurrentMap, nullptr);
    EXPECT_EQ(TileTableSize, 0);
    EXPECT_EQ(TileTbl, nullptr);
    // The demo map a saved game names is built again.
    Dbg_End_Node_Heap();
    ASSERT_EQ(Build_Map_World(DEMO_MAP, 1), 1);
    EXPECT_EQ(TileTableSize, DEMO_MAP_COLUMNS * DEMO_MAP_ROWS);
}

TEST_F(HostileMap, TheTileTableRefusesCountsBeyondAMapsTiles) {
    struct Case {
        i32 count, result;
    } cases[] = {
        {-1, 0},        {0, 1},         {3, 1}, {TILE_TABLE_MAX, 1}, {TILE_TABLE_MAX + 1, 0},
        {268435457, 0}, {0x7FFFFFFF, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(AllocTileTable(c.count), c.result) << c.count;
        EXPECT_EQ(TileTableSize, c.result ? c.count : 0) << c.count;
        EXPECT_EQ(TileTbl == nullptr, !c.result || c.count == 0) << c.count;
    }
    FreeTileTable();
}

// Message and start sections far longer than a map needs are refused
// before they fill the heap, in time linear in the file; those at the caps
// are read whole. The per-team lists have no cap of their own: a map may
// name as many ids as its file holds, and they take no heap handles.
TEST_F(HostileMap, ListsAndSectionsBeyondTheirCapsAreRefused) {
    struct Case {
        const char* what;
        void (*change)(MapFile&);
        i32 valid;
    };
    const Case cases[] = {
        {"62,000 ids in one team's block",
         [](MapFile& m) { m.triggers.pairsA.teams[1] = Ids(1, 62000); }, 1},
        {"every block of every section with 2,048 ids",
         [](MapFile& m) {
             for (mapfile::IdSection* s :
                  {&m.triggers.pairsA, &m.triggers.pairsB, &m.triggers.quadsA, &m.triggers.quadsB})
                 for (auto& team : s->teams) team = Ids(1001, 2048);
         },
         1},
        {"16,000 messages",
         [](MapFile& m) {
             m.triggers.messages = std::vector<mapfile::Message>(16000, {1, "", "", "Hold on!"});
         },
         0},
        {"messages at the cap",
         [](MapFile& m) {
             m.triggers.messages =
                 std::vector<mapfile::Message>(MAX_MAP_MESSAGES, {1, "", "", "Hold on!"});
         },
         1},
        {"one message past the cap",
         [](MapFile& m) {
             m.triggers.messages =
                 std::vector<mapfile::Message>(MAX_MAP_MESSAGES + 1, {1, "", "", "Hold on!"});
         },
         0},
        {"a message text past the cap",
         [](MapFile& m) {
             m.triggers.messages = std::vector<mapfile::Message>{
                 {1, "", "", std::string(MAX_MESSAGE_TEXT, 'a')}};  // and its zero
         },
         0},
        {"a briefing past the cap",
         [](MapFile& m) { m.title.text2 = std::string(MAX_MESSAGE_TEXT, 'b'); }, 0},
        {"preset units past the cap",
         [](MapFile& m) { m.units.resize(MAX_PRESET_UNITS + 1, m.units[0]); }, 0},
        {"preset units at the cap",
         [](MapFile& m) { m.units.resize(MAX_PRESET_UNITS, m.units[0]); }, 1},
    };
    for (const Case& c : cases) {
        MapFile m = Demo_Map_File();
        c.change(m);
        EXPECT_EQ(Check(m), c.valid) << c.what;
    }
}

// A list longer than the heap has handles is read whole from a file of half
// a megabyte, and the next map is offered as before.
TEST_F(HostileMap, AFiveHundredKilobyteTeamSectionIsReadWithoutTheHeap) {
    MapFile m = Demo_Map_File();
    m.triggers.pairsA.teams[0] = Ids(1, 62000);
    EXPECT_EQ(Check(m), 1);
    EXPECT_GE(bytes.size(), 500000u);
    EXPECT_EQ(Team_Id_List.Find(-1, 61999), 1);
    EXPECT_EQ(Check_Map_File(DEMO_MAP), 1);
    EXPECT_EQ(Team_Id_List.Find(-1, 61999), 0);
}

// The block ends inside a trigger message's text; the bytes left look like
// a marker that ends the block, a trailer marker and a line end.
TEST_F(HostileMap, AFileCutInsideATriggerMessageIsRefused) {
    MapFile m = Demo_Map_File();
    const std::string text = "Go north\r\nThe plateau lies to the north-east.";
    m.triggers.messages = std::vector<mapfile::Message>{{1, "", "", text}};
    const std::string whole = mapfile::Str(m);
    const std::size_t at = whole.rfind(text);
    ASSERT_NE(at, std::string::npos);
    dir.write(HOSTILE_MAP, whole.substr(0, at + 10));
    EXPECT_EQ(Check_Map_File(HOSTILE_MAP), 0);
    // The loader reads the block the same way and stops on it.
    Map_Free();
    defs_test::Expect_Fatal([] { Map_Create(HOSTILE_MAP); }, 7779083);
}

}  // namespace
