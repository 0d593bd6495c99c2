// The map validator: which files it offers, and that it refuses, without
// stopping, everything the loader would stop on.
#include <functional>
#include <string>
#include <vector>

#include "tests/world/map_file_fixture.h"

namespace {

using mapfile::MapFile;
using mapfile::Tile;

// One row of the table: change edits a fresh map, valid is the result Check must return for it,
// and what names the row in a failure message.
struct Case {
    const char* what;
    std::function<void(MapFile&)> change;
    i32 valid;
};

// Builds an entry for the pair lists, where only the id and the kind matter; the last two values
// belong to the quad lists and stay 0.
mapfile::IdEntry Entry(std::int32_t id, std::int32_t kind) {
    return {id, kind, 0, 0};
}

// Packs 32-bit values back to back, for trigger blocks whose counts or endings the structured
// writer fields would not produce.
std::string Dwords(std::initializer_list<std::int32_t> values) {
    ByteWriter w;
    for (std::int32_t v : values) w.i32(v);
    return w.str();
}

// Rows come in the order of the file's parts: header and cells, tail, units, title and trailer,
// then size limits, tile codes, the version-0 list, the start section and the trigger block. Many
// come in pairs on either side of a limit, such as 24 and 25 tiles in a cell, so a changed limit
// should be matched in both rows.
const std::vector<Case> CASES = {
    {"a plain map", [](MapFile&) {}, 1},
    {"no magic: version 0 with the first value as columns",
     [](MapFile& m) {
         // An object lists its kind, tile and cell position. The kind 1 entry names tile 99 at 9,
         // 9 and still passes, while kind 2 entries with a bad tile or position are refused
         // further down: only kind 2 is held to the tile rules.
         m.magic = false;
         m.version = 0;
         m.objects = {{2, 0, 0, 0}, {2, 1, 1, 1}, {1, 99, 9, 9}};
     },
     1},
    {"version 11", [](MapFile& m) { m.version = 11; }, 0},
    {"negative version", [](MapFile& m) { m.version = -1; }, 0},
    {"cell count 0", [](MapFile& m) { m.cell(1, 0).count = 0; }, 0},
    {"cell count 25", [](MapFile& m) { m.cell(1, 0).tiles = std::vector<Tile>(25, Tile{}); }, 0},
    {"cell of 24 tiles", [](MapFile& m) { m.cell(1, 0).tiles = std::vector<Tile>(24, Tile{}); }, 1},
    {"a placeholder takes 3 bytes and no slot",
     [](MapFile& m) {
         m.cell(0, 1).tiles = {Tile{}, Tile{false}};
     },
     1},
    {"a placeholder counted as a tile",
     [](MapFile& m) {
         m.cell(0, 1).tiles = {Tile{}, Tile{false}};
         // The map has four real tiles, so 5 would be right only if the placeholder took a slot.
         m.tileCount = 5;
     },
     0},
    {"a cell of placeholders only", [](MapFile& m) { m.cell(1, 1).tiles = {Tile{false}}; }, 1},
    {"one trailing CR", [](MapFile& m) { m.tail = "\r"; }, 1},
    {"one trailing LF", [](MapFile& m) { m.tail = "\n"; }, 1},
    {"CR LF", [](MapFile& m) { m.tail = "\r\n"; }, 1},
    {"three line ends", [](MapFile& m) { m.tail = "\r\n\n"; }, 0},
    {"a stray byte", [](MapFile& m) { m.tail = "x"; }, 0},
    {"CR and a stray byte", [](MapFile& m) { m.tail = "\rx"; }, 0},
    {"version 2 has no unit extras",
     [](MapFile& m) {
         m.version = 2;
         m.units = {{0, 1003, 64, 32, 0}};
     },
     1},
    {"version 2 with extras after its units",
     [](MapFile& m) {
         m.version = 2;
         m.units = {{0, 1003, 64, 32, 0}};
         // Read as the trigger block, the extra's bytes end it at once.
         m.rawTriggers = std::string(32, '\xff') + Dwords({0, 0, -1, 0});
     },
     0},
    {"version 3 has one extra a unit",
     [](MapFile& m) {
         m.version = 3;
         // Two units, so the reader has to step over two extras to find the trigger block in the
         // right place.
         m.units = {{0, 1003, 64, 32, 0}, {8, 1024, 0, 0, 0}};
     },
     1},
    {"title record id -1 is 4 bytes", [](MapFile& m) { m.title = {}; }, 1},
    {"title record with texts",
     [](MapFile& m) {
         // An id other than -1 is followed by the three texts; with -1 the record ends after the
         // id itself.
         m.title = {7, "a", "briefing", "title"};
     },
     1},
    {"trailer blocks",
     [](MapFile& m) {
         m.trailer = {mapfile::MARKER, "abc", std::string(10, 'x')};
     },
     1},
    {"trailer block longer than the file",
     [](MapFile& m) {
         // The last value is a declared length of 1,073,741,824 bytes with no data behind it, so
         // it has to be compared with the bytes left before it is used.
         m.trailer = {mapfile::MARKER, "", "", 1 << 30};
     },
     0},
    {"version 4 without a trailer", [](MapFile& m) { m.version = 4; }, 1},
    // Sizes and counts checked before they are used.
    {"columns 0", [](MapFile& m) { m.columns = 0; }, 0},
    {"negative rows", [](MapFile& m) { m.rows = -2; }, 0},
    {"terrain larger than the file",
     [](MapFile& m) {
         // 400,000 cells are claimed and no terrain bytes are written, so the size has to be
         // refused against the file's length.
         m.columns = 400;
         m.rows = 1000;
         m.cells.clear();
         m.rawTerrain = "";
     },
     0},
    {"columns past 16-bit positions",
     [](MapFile& m) {
         m.columns = 513;
         m.rows = 1;
     },
     0},
    {"tile count short by one", [](MapFile& m) { m.tileCount = 3; }, 0},
    {"tile count above 65535", [](MapFile& m) { m.tileCount = 65536; }, 0},
    {"negative tile count", [](MapFile& m) { m.tileCount = -1; }, 0},
    {"world type 3", [](MapFile& m) { m.world = 3; }, 0},
    {"world type 4 without its tiles", [](MapFile& m) { m.world = 4; }, 0},
    {"world type 2", [](MapFile& m) { m.world = 2; }, 1},
    {"tile set offset 11", [](MapFile& m) { m.cell(0, 0).tiles[0].offset = 11; }, 0},
    {"tile set offset 10", [](MapFile& m) { m.cell(0, 0).tiles[0].offset = 10; }, 1},
    {"shape code 40 has no slope kind", [](MapFile& m) { m.cell(0, 0).tiles[0].shape = 40; }, 0},
    {"shape code 40 of an animated tile",
     [](MapFile& m) {
         // The 8 marks the tile as animated, which lifts the need for a slope kind: the same code
         // 40 without it is refused in the row above.
         m.cell(0, 0).tiles[0] = {true, 40, 8};
     },
     1},
    {"section variant missing from its layout",
     [](MapFile& m) {
         m.cell(0, 0).tiles[0] = {true, 58, 0, 3, 19};
     },
     0},
    {"section variant of an animated tile missing from its layout",
     [](MapFile& m) {
         // Being animated does not lift the layout check, unlike the slope check: this row carries
         // the 8 and is still refused.
         m.cell(0, 0).tiles[0] = {true, 60, 8, 3, 25};
     },
     0},
    {"section variant in its layout",
     [](MapFile& m) {
         m.cell(0, 0).tiles[0] = {true, 61, 0, 3, 24};
     },
     1},
    {"old code 29 converts",
     [](MapFile& m) {
         m.version = 1;
         // Version 1 files use older codes that are converted on reading. This row and the four
         // refused ones after it all carry the 8, so a missing slope kind is not what separates 29
         // from 28, 30, 44 and 45.
         m.cell(0, 0).tiles[0] = {true, 29, 8};
     },
     1},
    {"old code 28",
     [](MapFile& m) {
         m.version = 1, m.cell(0, 0).tiles[0] = {true, 28, 8};
     },
     0},
    {"old code 30",
     [](MapFile& m) {
         m.version = 1, m.cell(0, 0).tiles[0] = {true, 30, 8};
     },
     0},
    {"old code 44",
     [](MapFile& m) {
         m.version = 1, m.cell(0, 0).tiles[0] = {true, 44, 8};
     },
     0},
    {"old code 45",
     [](MapFile& m) {
         m.version = 1, m.cell(0, 0).tiles[0] = {true, 45, 8};
     },
     0},
    {"code 28 from version 2 is plain",
     [](MapFile& m) {
         // The same tile is refused in version 1. Here the version stays 10, so no conversion is
         // applied.
         m.cell(0, 0).tiles[0] = {true, 28, 8};
     },
     1},
    // The version-0 object list.
    {"version-0 kind 3",
     [](MapFile& m) {
         m.magic = false, m.version = 0;
         m.objects = {{3}};
     },
     0},
    {"version-0 tile off the map",
     [](MapFile& m) {
         m.magic = false, m.version = 0;
         // Columns are numbered from 0 and the map is two cells wide, so x = 2 is the first
         // position outside.
         m.objects = {{2, 0, 2, 0}};
     },
     0},
    {"version-0 tile of another world",
     [](MapFile& m) {
         m.magic = false, m.version = 0;
         m.objects = {{2, 100, 0, 0}};
     },
     0},
    {"version-0 tile count unlike its tiles",
     [](MapFile& m) {
         m.magic = false, m.version = 0;
         m.objects = {{2, 0, 0, 0}};
         // One tile is placed while the header declares 2; the count has to match in the object
         // list just as it does in the cells.
         m.tileCount = 2;
     },
     0},
    {"version-0 object count past the file",
     [](MapFile& m) {
         m.magic = false, m.version = 0;
         m.objectCount = 1 << 28;
     },
     0},
    {"version-0 25 tiles in one cell",
     [](MapFile& m) {
         m.magic = false, m.version = 0;
         // The limit of 24 tiles a cell holds here too, although the tiles arrive one by one from
         // the list rather than under a cell count.
         m.objects = std::vector<mapfile::Object>(25, {2, 0, 1, 1});
     },
     0},
    // The start section.
    {"player starts past the file", [](MapFile& m) { m.startCount = 1 << 24; }, 0},
    {"negative unit count", [](MapFile& m) { m.unitCount = -1; }, 0},
    {"ten player starts", [](MapFile& m) { m.starts.resize(10); }, 1},
    {"wide version-1 records",
     [](MapFile& m) {
         m.version = 1;
         m.starts.resize(2);
         m.units = {{0, 1003, 64, 32}};
     },
     1},
    // The trigger block.
    {"300 triggers", [](MapFile& m) { m.triggers.triggers.resize(300); }, 1},
    {"301 triggers", [](MapFile& m) { m.triggers.triggers.resize(301); }, 0},
    {"trigger count past the file", [](MapFile& m) { m.triggers.triggerCount = 1000000; }, 0},
    {"301 locations", [](MapFile& m) { m.triggers.locations.resize(301); }, 0},
    {"negative location count", [](MapFile& m) { m.triggers.locationCount = -1; }, 0},
    {"no trigger marker: the locations are still read",
     [](MapFile& m) {
         // A missing marker skips just its own section. Reading goes on with the locations, so the
         // three written here must still be consumed.
         m.triggers.markers[mapfile::TRIGGERS] = 0;
         m.triggers.locations.resize(3);
     },
     1},
    {"trigger message count 0",
     [](MapFile& m) { m.triggers.messages = std::vector<mapfile::Message>{}; }, 0},
    {"trigger message count -2", [](MapFile& m) { m.triggers.messageCount = -2; }, 0},
    {"trigger messages",
     [](MapFile& m) {
         m.triggers.messages =
             std::vector<mapfile::Message>{{3, "", "", "hello"}, {3, "", "", "x"}};
     },
     1},
    {"message text longer than the file",
     [](MapFile& m) {
         m.rawTriggers.reset();
         // Two zeros skip triggers and locations, then comes one message with first value 5 and a
         // text length of 1,073,741,824, far beyond the file.
         m.rawTriggers = Dwords({0, 0, 1, 5, 1 << 30});
     },
     0},
    {"block ending after the locations",
     [](MapFile& m) { m.triggers.markers[mapfile::TEAM_SETUP] = 0; }, 1},
    {"team set-up", [](MapFile& m) { m.triggers.teamSetup.emplace(); }, 1},
    {"reserved bytes", [](MapFile& m) { m.triggers.reserved = true; }, 1},
    {"per-team blocks out of order",
     [](MapFile& m) { m.triggers.pairsB.numbers = {0, 1, 2, 4, 3, 5, 6, 7, 8}; }, 0},
    {"quad blocks out of order", [](MapFile& m) { m.triggers.quadsA.numbers[8] = 9; }, 0},
    {"quads out of order are not read before version 4",
     [](MapFile& m) {
         // The nine blocks must be numbered 0 to 8 in order, so a last number of 9 is an error in
         // version 10. Version 3 has no quad sections, and the same change has no effect.
         m.version = 3;
         m.triggers.quadsA.numbers[8] = 9;
     },
     1},
    {"unknown list kind", [](MapFile& m) { m.triggers.pairsA.teams[2] = {Entry(1003, 4)}; }, 0},
    {"list kinds 0..3",
     [](MapFile& m) {
         m.triggers.pairsA.teams[0] = {Entry(1003, 1), Entry(20001, 3), Entry(1004, 0)};
         m.triggers.quadsB.teams[8] = {{20003, 2, 5, 6}};
     },
     1},
    {"list count past the file",
     [](MapFile& m) {
         // Each 9999 opens a section. After the third one comes block number 0 and a count of
         // 268,435,456 entries, which must be refused before the entries are read.
         m.rawTriggers = Dwords({0, 0, -1, 9999, 0, 9999, 0, 9999, 0, 1 << 28});
     },
     0},
    {"block ending after the first pair section",
     [](MapFile& m) {
         // After the third 9999 come nine pairs of block number and count, 0 to 8 with no entries
         // each. The final 0 stands where the next marker would be and ends the block early, which
         // is allowed.
         m.rawTriggers = Dwords({0, 0, -1, 9999, 0, 9999, 0, 9999, 0, 0, 1, 0, 2, 0,
                                 3, 0, 4,  0,    5, 0,    6, 0,    7, 0, 8, 0, 0});
     },
     1},
    {"short trigger block",
     [](MapFile& m) {
         // The marker announces two triggers and the block stops there.
         m.rawTriggers = Dwords({9999, 2});
     },
     0},
};

class MapCheck : public map_test::MapEnv {};

TEST_F(MapCheck, FilesAreOfferedOnlyWhenTheLoaderCanBuildThem) {
    for (const Case& c : CASES) {
        MapFile m;
        // The version is set before the change runs, so a row can override it. A new map for each
        // row keeps one row's edits out of the next, and EXPECT lets the rest of the table run
        // after a failure.
        m.version = 10;
        c.change(m);
        EXPECT_EQ(Check(m), c.valid) << c.what;
    }
}

TEST_F(MapCheck, EveryVersionOfTheWriterIsValid) {
    for (int version = 0; version <= 10; ++version) {
        MapFile m;
        m.version = version;
        m.starts = {{0, 1, 64, 32, 0}, {1, 0, 128, 64, 0}};
        m.units = {{0, 1003, 64, 32, 0}};
        m.triggers.triggers.resize(2);
        m.triggers.locations = {{1, "here", 0, 0, 10, 10}};
        m.triggers.teamSetup.emplace();
        m.triggers.pairsA.teams[1] = {{1003, 1, 0, 0}};
        // Version 0 places its tiles through the object list, so this version gets two of them.
        if (version == 0) m.objects = {{2, 0, 0, 0}, {2, 3, 1, 1}};
        EXPECT_EQ(Check(m), 1) << "version " << version;
        // Check leaves the version it read in the global Map_Version, which shows that the file
        // was parsed as the version intended and not just accepted.
        EXPECT_EQ(Map_Version, version);
    }
}

TEST_F(MapCheck, StartsPastTheNinthAreReadAndDropped) {
    MapFile m;
    // Two starts more than the nine that are kept. They must still be read past, or the unit and
    // its extra would be taken from the wrong bytes; the id 1024, y 200 and 50 percent below would
    // then not come out.
    m.starts.resize(11);
    for (int i = 0; i < 11; ++i) m.starts[i].team = i;
    m.units = {{8, 1024, 100, 200, 0, 50}};
    ASSERT_EQ(Check(m), 1);
    ASSERT_NE(Map_Start_Section, nullptr);
    // The count stays as the file gives it, 11, so it can exceed the records kept; index 8 is the
    // last of those.
    EXPECT_EQ(Map_Start_Section->playerCount, 11);
    // The unary plus hands the macro a temporary value. Without it, the macro would bind a
    // reference to the record's field itself.
    EXPECT_EQ(+Map_Start_Section->players[8]->team, 8);
    EXPECT_EQ(+Map_Start_Section->units[0]->team, 8);
    EXPECT_EQ(+Map_Start_Section->units[0]->id, 1024);
    EXPECT_EQ(+Map_Start_Section->units[0]->y, 200);
    EXPECT_EQ(+Map_Start_Section->extras[0]->hpPercent, 50);
}

TEST_F(MapCheck, WideRecordsAreNarrowedFieldByField) {
    MapFile m;
    m.version = 1;
    // Version 1 stores wider fields than the records kept in memory. The negative z checks that
    // the sign survives the narrowing, and the distinct values show a field that lands in the
    // wrong place.
    m.starts = {{3, 1, 640, 320, -64}};
    m.units = {{2, 1003, 70, 90, 64}};
    ASSERT_EQ(Check(m), 1);
    EXPECT_EQ(+Map_Start_Section->players[0]->team, 3);
    EXPECT_EQ(+Map_Start_Section->players[0]->mapSettings, 1);
    EXPECT_EQ(+Map_Start_Section->players[0]->z, -64);
    EXPECT_EQ(+Map_Start_Section->units[0]->x, 70);
    EXPECT_EQ(+Map_Start_Section->units[0]->z, 64);
    // Unit extras start with version 3, so the pointer is null here and code using it has to test
    // for that.
    EXPECT_EQ(+Map_Start_Section->extras, nullptr);
}

TEST_F(MapCheck, MapSettingsNeedVersion3AndAFlagOrATrigger) {
    struct Setting {
        int version;
        int flag;
        int triggers;
        i32 supported;
    };
    // Version 2 fails even with both a flag and a trigger; version 3 needs one of the two; and the
    // last row shows that a flag of 2 counts as well as 1.
    for (const Setting& s : {Setting{2, 1, 1, 0}, Setting{3, 0, 0, 0}, Setting{3, 1, 0, 1},
                             Setting{3, 0, 1, 1}, Setting{10, 2, 0, 1}}) {
        MapFile m;
        m.version = s.version;
        // The flag sits on the second player, so looking at the first start alone would give the
        // wrong answer.
        m.starts = {{0, 0}, {1, s.flag}};
        m.triggers.triggers.resize(static_cast<std::size_t>(s.triggers));
        const std::string name = Save(m);
        // Save does not validate the map, and the state of earlier checks is reset here. With
        // Map_Version forced to 10, the version 2 row gives 0 only if the function reads the
        // version from the named file.
        Free_Start_Section();
        Map_Version = 10;
        EXPECT_EQ(Map_SupportsMapSetting(name.c_str()), s.supported)
            << s.version << " " << s.flag << " " << s.triggers;
    }
}

TEST_F(MapCheck, MissingFileIsInvalid) {
    // A name that cannot be opened, with or without an extension, returns 0 like a refused map and
    // does not stop the program.
    EXPECT_EQ(Check_Map_File("NOSUCH.MAP"), 0);
    EXPECT_EQ(Check_Map_File("NOSUCH"), 0);
}

}  // namespace
