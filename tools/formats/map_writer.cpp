/*
 * Turns a MapFile description into the bytes of a map file: header, terrain, starts and units,
 * triggers, trailer and tail, in that order. The version decides which parts are there and how
 * wide their fields are. Counts are taken from the contents unless the description sets them, and
 * raw bytes can stand in for the terrain or the trigger block, so a fixture can also hold a file
 * that contradicts itself.
 */
#include "tools/formats/map_writer.h"

namespace mapfile {

namespace {

// The length counts the closing zero: "abc" gives 4, the letters and a 0. An empty text is the
// length 0 alone, with no closing byte.
void Text(ByteWriter& w, const std::string& text) {
    if (text.empty()) {
        w.i32(0);
        return;
    }
    w.i32(static_cast<std::int32_t>(text.size() + 1)).bytes(text).u8(0);
}

// A tile word: shape, offset, present bit, and the cell's count n.
std::uint16_t Tile_Word(const Tile& tile, int count) {
    // Shape takes bits 0 to 5, offset 6 to 9, present 10 and count 11 to 15. Shape 5, offset 2,
    // present, count 1 gives 5 + 128 + 1024 + 2048 = 3205.
    return static_cast<std::uint16_t>((tile.shape & 63) | (tile.offset & 15) << 6 |
                                      (tile.present ? 1 : 0) << 10 | (count & 31) << 11);
}

std::uint8_t Tile_Byte(const Tile& tile) {
    // Level in the low three bits, variant above: level 2, variant 3 gives 26.
    return static_cast<std::uint8_t>((tile.level & 7) | (tile.variant & 31) << 3);
}

std::string Message_Bytes(const Message& m) {
    ByteWriter w;
    w.i32(m.id);
    // The id -1 stands alone, without texts.
    if (m.id != -1) {
        Text(w, m.text1);
        Text(w, m.text2);
        Text(w, m.text3);
    }
    return w.str();
}

void Terrain(ByteWriter& w, const MapFile& map) {
    // A negative size counts as 0; cast as it is, it would become a huge cell count.
    const std::size_t total = static_cast<std::size_t>(map.columns > 0 ? map.columns : 0) *
                              static_cast<std::size_t>(map.rows > 0 ? map.rows : 0);
    for (std::size_t i = 0; i < total; ++i) {
        const Cell plain;
        // Cells past the end of map.cells are written as a default Cell, so a fixture need only
        // set those it cares about.
        const Cell& cell = i < map.cells.size() ? map.cells[i] : plain;
        // A negative count means the real number of tiles; any other is written as given.
        const int n = cell.count >= 0 ? cell.count : static_cast<int>(cell.tiles.size());
        for (std::size_t k = 0; k < cell.tiles.size(); ++k) {
            // Only a cell's first tile carries the count: three tiles carry 3, 0, 0.
            w.u16(Tile_Word(cell.tiles[k], k == 0 ? n : 0)).u8(Tile_Byte(cell.tiles[k]));
        }
    }
}

std::int32_t Present_Tiles(const MapFile& map) {
    // Version 0 has objects in place of cells, and those of kind 2 are what is counted.
    if (map.version == 0) {
        std::int32_t n = 0;
        for (const Object& o : map.objects) n += o.kind == 2;
        return n;
    }
    const std::size_t total = static_cast<std::size_t>(map.columns > 0 ? map.columns : 0) *
                              static_cast<std::size_t>(map.rows > 0 ? map.rows : 0);
    std::int32_t n = 0;
    for (std::size_t i = 0; i < total; ++i) {
        // A cell not in the list counts as one present tile; Terrain writes a default Cell for it.
        if (i >= map.cells.size()) {
            ++n;
            continue;
        }
        for (const Tile& t : map.cells[i].tiles) n += t.present;
    }
    return n;
}

void Start_Section(ByteWriter& w, const MapFile& map) {
    // Positions take 32 bits before version 2 and 16 from then on, so a start record is 328 or 322
    // bytes and a unit record 92 or 86.
    const bool wide = map.version < 2;
    w.i32(map.startCount.value_or(static_cast<std::int32_t>(map.starts.size())));
    w.i32(map.unitCount.value_or(static_cast<std::int32_t>(map.units.size())));
    w.i32(0);
    for (const PlayerStart& p : map.starts) {
        w.i32(p.team).i32(0).i32(p.settings).i32(0).i32(0).i32(0);
        if (wide)
            w.i32(p.x).i32(p.y).i32(p.z);
        else
            w.i16(p.x).i16(p.y).i16(p.z);
        w.zeros(12 + 176 + 104);
    }
    for (const PresetUnit& u : map.units) {
        w.i32(u.team).i32(0).i32(u.id).i32(0);
        if (wide)
            w.i32(u.x).i32(u.y).i32(u.z);
        else
            w.i16(u.x).i16(u.y).i16(u.z);
        w.zeros(16 + 20 + 28);
    }
    if (map.version < 3) return;
    // A second pass in the same unit order, 32 bytes each, placed after all the unit records and
    // not inside them.
    for (const PresetUnit& u : map.units)
        w.i32(u.hp).i32(u.mp).i32(0).i32(u.sight).i32(u.dormant).zeros(12);
}

void Id_Section(ByteWriter& w, const IdSection& s, bool quads) {
    // All nine lists are written, an empty one as its number and a zero size. An entry takes 8
    // bytes, or 16 with quads.
    for (int n = 0; n < 9; ++n) {
        w.i32(s.numbers[n]).i32(static_cast<std::int32_t>(s.teams[n].size()));
        for (const IdEntry& e : s.teams[n]) {
            w.i32(e.id).i32(e.kind);
            if (quads) w.i32(e.value1).i32(e.value2);
        }
    }
}

void Trigger_Record(ByteWriter& w, const Trigger& t) {
    // A record is 120 bytes whatever its contents.
    w.i32(0).fixed(t.name, 32).i32(0).i32(0).i32(t.fireCount).i32(0);
    w.i32(t.condition).i32(t.conditionPlayer).i32(t.conditionClass).i32(t.conditionLocation);
    w.i32(t.comparison).i32(t.value);
    w.i32(t.action).i32(t.actionPlayer).i32(t.actionLocation).i32(t.actionValue);
    w.i32(t.actionLocation2).i32(t.actionCount);
    for (int i = 0; i < 5; ++i) w.i32(0);
}

void Trigger_Block(ByteWriter& w, const MapFile& map) {
    const TriggerBlock& b = map.triggers;
    // A part's contents follow only a marker equal to MARKER. For triggers and locations another
    // value skips that part alone; from the team setup on it ends the block.
    w.i32(b.markers[TRIGGERS]);
    if (b.markers[TRIGGERS] == MARKER) {
        w.i32(b.triggerCount.value_or(static_cast<std::int32_t>(b.triggers.size())));
        for (const Trigger& t : b.triggers) Trigger_Record(w, t);
    }
    w.i32(b.markers[LOCATIONS]);
    if (b.markers[LOCATIONS] == MARKER) {
        w.i32(b.locationCount.value_or(static_cast<std::int32_t>(b.locations.size())));
        for (const Location& l : b.locations) {
            w.i32(l.id);
            // Only version 0 names its locations, at 52 bytes each against 20.
            if (map.version == 0) w.fixed(l.name, 32);
            w.i32(l.x1).i32(l.y1).i32(l.x2).i32(l.y2);
        }
    }
    if (map.version >= 2) {
        // No message list is written as -1, an empty one as 0.
        if (!b.messages) {
            w.i32(b.messageCount.value_or(-1));
        } else {
            w.i32(b.messageCount.value_or(static_cast<std::int32_t>(b.messages->size())));
            for (const Message& m : *b.messages) w.bytes(Message_Bytes(m));
        }
    }
    w.i32(b.markers[TEAM_SETUP]);
    if (b.markers[TEAM_SETUP] != MARKER) return;
    w.i32(b.teamSetup ? 1 : 0);
    if (b.teamSetup)
        for (const TeamSetup& e : *b.teamSetup) w.i32(e.controller).i32(e.group).i32(e.kind);
    w.i32(b.markers[RESERVED]);
    if (b.markers[RESERVED] != MARKER) return;
    w.i32(b.reserved ? 1 : 0);
    if (b.reserved) w.zeros(192);
    const IdSection* sections[] = {&b.pairsA, &b.pairsB, &b.quadsA, &b.quadsB};
    const int count = map.version >= 4 ? 4 : 2;
    for (int i = 0; i < count; ++i) {
        // The markers' indices must run on from PAIRS_A in the order of the sections array. The
        // last two sections, from version 4 on, hold quads.
        w.i32(b.markers[PAIRS_A + i]);
        if (b.markers[PAIRS_A + i] != MARKER) return;
        Id_Section(w, *sections[i], i >= 2);
    }
}

}  // namespace

Cell& MapFile::cell(int column, int row) {
    // The index depends on columns, so set that first: column 2, row 1 of a map 10 wide is cell
    // 12. A later call may grow the list, so do not hold the reference across calls.
    const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                          static_cast<std::size_t>(column);
    if (cells.size() <= i) cells.resize(i + 1);
    return cells[i];
}

ByteWriter Build(const MapFile& map) {
    ByteWriter w;
    // Without the magic the version is not written either, though it still shapes everything
    // below.
    if (map.magic) w.i32(MAGIC).i32(map.version);
    w.i32(map.columns).i32(map.rows).i32(map.players).i32(map.world);
    if (map.version >= 2) w.bytes(Message_Bytes(map.title));
    w.i32(map.objectCount.value_or(map.version == 0 ? static_cast<std::int32_t>(map.objects.size())
                                                    : 0));
    // Raw terrain does not change this count; it still comes from the cells or objects unless
    // tileCount is set.
    w.i32(map.tileCount.value_or(Present_Tiles(map)));
    if (map.rawTerrain) {
        w.bytes(*map.rawTerrain);
    } else if (map.version == 0) {
        for (const Object& o : map.objects)
            w.u8(static_cast<std::uint8_t>(o.kind))
                .u8(static_cast<std::uint8_t>(o.set))
                .u8(static_cast<std::uint8_t>(o.column))
                .u8(static_cast<std::uint8_t>(o.row))
                .u8(static_cast<std::uint8_t>(o.height))
                .u8(static_cast<std::uint8_t>(o.shape))
                .u8(static_cast<std::uint8_t>(o.variant));
    } else {
        Terrain(w, map);
    }
    Start_Section(w, map);
    if (map.rawTriggers)
        w.bytes(*map.rawTriggers);
    else
        Trigger_Block(w, map);
    if (map.version >= 5) {
        w.i32(map.trailer.marker);
        if (map.trailer.marker == MARKER) {
            // The first block's length can be overridden; the second's is its real size.
            w.i32(
                 map.trailer.length1.value_or(static_cast<std::int32_t>(map.trailer.block1.size())))
                .bytes(map.trailer.block1);
            w.i32(static_cast<std::int32_t>(map.trailer.block2.size())).bytes(map.trailer.block2);
        }
    }
    // Written as given in every version.
    w.bytes(map.tail);
    return w;
}

}  // namespace mapfile
