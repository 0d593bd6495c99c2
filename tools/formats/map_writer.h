// Map files (.MAP) for fixtures and the demo, every version 0..10: the header
// with or without its magic, the title record, the terrain cells (or the
// version-0 object list), the start section in its wide (versions 0, 1) and
// plain forms, the trigger block with its team set-up and per-team lists, the
// trailer and trailing bytes. Every count and marker can be set by hand to
// make broken files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

namespace mapfile {

constexpr std::int32_t MAGIC = 123456789;
constexpr std::int32_t MARKER = 9999;

// A message record; each non-empty text is stored with its terminating zero.
struct Message {
    std::int32_t id = -1;
    std::string text1, text2, text3;
};

struct Tile {
    bool present = true;
    int shape = 0;    // 0..63
    int offset = 0;   // tile-set offset 0..15
    int level = 3;    // height level 0..7, z = (level - 3) x 64
    int variant = 0;  // 0..31
};

struct Cell {
    std::vector<Tile> tiles{Tile{}};
    int count = -1;  // the count in the first word; -1: the number of tiles
};

// A version-0 object list record.
struct Object {
    int kind = 2;
    int set = 0;  // kind 2: the tile's definition id
    int column = 0, row = 0, height = 0, shape = 0, variant = 0;
};

struct PlayerStart {
    std::int32_t team = 0;
    std::int32_t settings = 0;  // the map-settings flag
    std::int16_t x = 0, y = 0, z = 0;
};

struct PresetUnit {
    std::int32_t team = 0;
    std::int32_t id = 0;
    std::int16_t x = 0, y = 0, z = 0;
    // The extra record, written from version 3.
    std::int32_t hp = 100, mp = 100, sight = 4000, dormant = 0;
};

// A 120-byte trigger record. A player selector is 0..7 a team, 16..20 an
// alliance group plus 16, 32 every team; a comparison kind 1..5 compares the
// condition with the value, 6 needs it non-zero.
struct Trigger {
    std::string name;            // 32 bytes
    std::int32_t fireCount = 1;  // -1: every time
    std::int32_t condition = 0;
    std::int32_t conditionPlayer = 0;
    std::int32_t conditionClass = 0;  // 0..4 a flag class, else a definition id
    std::int32_t conditionLocation = 0;
    std::int32_t comparison = 6;
    std::int32_t value = 0;
    std::int32_t action = 0;
    std::int32_t actionPlayer = 0;
    std::int32_t actionLocation = 0;
    std::int32_t actionValue = 0;
    std::int32_t actionLocation2 = 0;
    std::int32_t actionCount = 0;
};

struct Location {
    std::int32_t id = 0;
    std::string name;  // version 0 only
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TeamSetup {
    std::int32_t controller = 0, group = 0, kind = 0;
};

// One section of per-team lists: nine blocks, for the file teams 0..8.
struct IdEntry {
    std::int32_t id = 0, kind = 0, value1 = 0, value2 = 0;
};
struct IdSection {
    std::array<std::vector<IdEntry>, 9> teams;
    std::array<std::int32_t, 9> numbers{0, 1, 2, 3, 4, 5, 6, 7, 8};
};

enum Marker { TRIGGERS, LOCATIONS, TEAM_SETUP, RESERVED, PAIRS_A, PAIRS_B, QUADS_A, QUADS_B };

struct TriggerBlock {
    // A marker other than 9999 leaves out triggers or locations; from the
    // team set-up on it ends the block there.
    std::array<std::int32_t, 8> markers{MARKER, MARKER, MARKER, MARKER,
                                        MARKER, MARKER, MARKER, MARKER};
    std::vector<Trigger> triggers;
    std::optional<std::int32_t> triggerCount;
    std::vector<Location> locations;
    std::optional<std::int32_t> locationCount;
    // Version 2 and later; none writes the count -1.
    std::optional<std::vector<Message>> messages;
    std::optional<std::int32_t> messageCount;
    std::optional<std::array<TeamSetup, 8>> teamSetup;
    bool reserved = false;  // 192 bytes follow the flag
    IdSection pairsA, pairsB, quadsA, quadsB;
};

struct Trailer {
    std::int32_t marker = 0;
    std::string block1, block2;           // written when the marker is 9999
    std::optional<std::int32_t> length1;  // the first block's stored length
};

struct MapFile {
    bool magic = true;
    std::int32_t version = 10;
    std::int32_t columns = 2, rows = 2;
    std::int32_t players = 2;
    std::int32_t world = 1;
    Message title;
    std::optional<std::int32_t> objectCount;  // default: the object list's size
    std::optional<std::int32_t> tileCount;    // default: the present tiles
    std::vector<Cell> cells;                  // row by row; missing cells get one plain tile
    std::vector<Object> objects;              // version 0
    std::optional<std::string> rawTerrain;    // replaces the cells or objects
    std::vector<PlayerStart> starts;
    std::optional<std::int32_t> startCount;
    std::vector<PresetUnit> units;
    std::optional<std::int32_t> unitCount;
    TriggerBlock triggers;
    std::optional<std::string> rawTriggers;  // replaces the trigger block
    Trailer trailer;
    std::string tail;  // bytes after everything

    Cell& cell(int column, int row);
};

ByteWriter Build(const MapFile& map);
inline std::string Str(const MapFile& map) {
    return Build(map).str();
}

}  // namespace mapfile
