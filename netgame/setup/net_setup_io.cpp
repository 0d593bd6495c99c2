/*
 * Converts slots and settings to and from a packed little-endian byte form. Each reader decodes
 * into local records, checks the length and the value ranges, and copies to the caller only when
 * everything passed, so a refused message changes nothing. The pack functions and the field
 * readers must list the same fields in the same order, since the bytes carry no tags.
 */
#include "netgame/setup/net_setup_io.h"

#include <cstring>

namespace {

// Reads little-endian fields in order; a read past the end marks it bad.
class FieldReader {
  public:
    FieldReader(const u8* data, i32 size) : data_(data), size_(size) {}
    bool Ok() const { return ok_; }
    i32 At() const { return pos_; }
    void Bytes(void* out, i32 n) {
        // Take has already moved the position, so the field starts n bytes back. On failure the
        // target keeps its contents, which are zero for the records read here.
        if (!Take(n)) return;
        std::memcpy(out, data_ + pos_ - n, static_cast<std::size_t>(n));
    }
    u8 U8() {
        u8 v = 0;
        Bytes(&v, 1);
        return v;
    }
    u32 U32() {
        u8 b[4] = {};
        Bytes(b, 4);
        // The bytes are widened to unsigned before the shift, so a high byte of 80 or more does
        // not shift into a sign bit: 78 56 34 12 gives 0x12345678.
        return static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16 |
               static_cast<u32>(b[3]) << 24;
    }
    i32 I32() { return static_cast<i32>(U32()); }

  private:
    bool Take(i32 n) {
        // Comparing with the bytes left avoids a sum that could overflow. A failure is sticky: all
        // later reads fail too, so callers can read a whole record and test Ok once.
        if (!ok_ || !data_ || n > size_ - pos_) return ok_ = false;
        pos_ += n;
        return true;
    }
    const u8* data_;
    i32 size_;
    i32 pos_ = 0;
    bool ok_ = true;
};

bool In(i32 v, i32 lo, i32 hi) {
    return v >= lo && v <= hi;
}

bool Terminated(const char* text, i32 size) {
    return std::memchr(text, 0, static_cast<std::size_t>(size)) != nullptr;
}

// The fields a slot keeps from a record: colour, faction, team, ready and
// sides.
bool Slot_Values_Valid(const NetSlot& s) {
    return In(s.colour, 0, SLOT_COLOUR_NONE) && In(s.faction, FACTION_RANDOM, FACTION_MAGIC2) &&
           In(s.team, SLOT_TEAM_UNUSED, SLOT_TEAM_OBSERVER) &&
           In(s.ready, SLOT_READY_CLEAR, SLOT_READY_CHECKED) && s.sidesMask <= SIDES_ALL;
}

bool Slot_Valid(const NetSlot& s) {
    // The name must end in its very last byte, whereas the map texts may end anywhere in their
    // buffers.
    return Slot_Values_Valid(s) && In(s.state, SLOT_NONE, SLOT_HUMAN) &&
           s.name[NET_SLOT_NAME_LENGTH] == 0;
}

bool Settings_Valid(const NetGameSettings& g) {
    // Besides 0 and 1 the status may be -3 or -5, the same numbers as NET_JOIN_FULL and
    // NET_JOIN_NO_SIDE. The options and the reserved field are not checked.
    const bool status =
        g.JoinStatus == 0 || g.JoinStatus == 1 || g.JoinStatus == -3 || g.JoinStatus == -5;
    return Terminated(g.mapPath, NET_MAP_TEXT_SIZE) && Terminated(g.mapName, NET_MAP_TEXT_SIZE) &&
           g.width >= 0 && g.height >= 0 && In(g.players, 0, MAP_START_MAX) &&
           In(g.gameType, GAMETYPE_NORMAL, GAMETYPE_MAP_SETTING) && In(g.gameSpeed, 0, 255) &&
           In(g.latency, 0, 255) && status;
}

// Reading field by field keeps struct padding out of the format: the version follows directly
// after the single byte of sidesMask.
void Read_Slot_Fields(FieldReader& r, NetSlot* s) {
    s->colour = r.I32();
    s->state = r.I32();
    s->playerId = r.I32();
    r.Bytes(s->address, NET_SLOT_ADDRESS_SIZE);
    r.Bytes(s->node, NET_SLOT_NODE_SIZE);
    r.Bytes(s->name, NET_SLOT_NAME_SIZE);
    s->faction = r.I32();
    s->team = r.I32();
    s->ready = r.I32();
    s->sidesMask = r.U8();
    s->version = r.U32();
}

void Read_Settings_Fields(FieldReader& r, NetGameSettings* g) {
    r.Bytes(g->mapPath, NET_MAP_TEXT_SIZE);
    r.Bytes(g->mapName, NET_MAP_TEXT_SIZE);
    g->width = r.I32();
    g->height = r.I32();
    g->players = r.I32();
    g->gameType = r.I32();
    g->gameSpeed = r.I32();
    g->reserved = r.I32();
    g->latency = r.I32();
    for (i32& v : g->options) v = r.I32();
    g->JoinStatus = r.I32();
}

// Packs little-endian fields in order.
class FieldPacker {
  public:
    explicit FieldPacker(u8* out) : out_(out) {}
    void Bytes(const void* data, i32 n) {
        std::memcpy(out_, data, static_cast<std::size_t>(n));
        out_ += n;
    }
    void U8(u8 v) { *out_++ = v; }
    void U32(u32 v) {
        // Low byte first on any machine: 0x12345678 is written as 78 56 34 12.
        for (i32 k = 0; k < 4; ++k) *out_++ = static_cast<u8>(v >> (8 * k));
    }
    void I32(i32 v) { U32(static_cast<u32>(v)); }

  private:
    u8* out_;
};

}  // namespace

// No size is passed, so the caller's buffer must hold the whole record: 29 bytes for the seven
// numbers and the sides byte, plus address, node and name.
void Pack_Net_Slot(const NetSlot& s, u8* out) {
    FieldPacker p(out);
    p.I32(s.colour);
    p.I32(s.state);
    p.I32(s.playerId);
    p.Bytes(s.address, NET_SLOT_ADDRESS_SIZE);
    p.Bytes(s.node, NET_SLOT_NODE_SIZE);
    p.Bytes(s.name, NET_SLOT_NAME_SIZE);
    p.I32(s.faction);
    p.I32(s.team);
    p.I32(s.ready);
    p.U8(s.sidesMask);
    p.U32(s.version);
}

void Pack_Net_Game_Settings(const NetGameSettings& g, u8* out) {
    FieldPacker p(out);
    p.Bytes(g.mapPath, NET_MAP_TEXT_SIZE);
    p.Bytes(g.mapName, NET_MAP_TEXT_SIZE);
    for (i32 v : {g.width, g.height, g.players, g.gameType, g.gameSpeed, g.reserved, g.latency})
        p.I32(v);
    for (i32 v : g.options) p.I32(v);
    p.I32(g.JoinStatus);
}

// Bytes after the record are ignored; a short record gives 0.
i32 Read_Net_Slot(const u8* data, i32 size, NetSlot* out) {
    if (!out) return 0;
    FieldReader r(data, size);
    NetSlot s{};
    Read_Slot_Fields(r, &s);
    if (!r.Ok() || !Slot_Valid(s)) return 0;
    *out = s;
    return 1;
}

// Looser than Read_Net_Slot: a record with an unknown state passes with its values unchecked,
// because Apply_Slot_Update then uses nothing but that state. The end of the name is not checked
// either; Take_Human sets it.
i32 Read_Net_Slot_Message(const u8* data, i32 size, NetSlot* out) {
    if (!out) return 0;
    FieldReader r(data, size);
    NetSlot s{};
    Read_Slot_Fields(r, &s);
    if (!r.Ok()) return 0;
    // A state the room does not know takes nothing from the record.
    if (In(s.state, SLOT_NONE, SLOT_HUMAN) && !Slot_Values_Valid(s)) return 0;
    *out = s;
    return 1;
}

i32 Read_Net_Game_Settings(const u8* data, i32 size, NetGameSettings* out) {
    if (!out) return 0;
    FieldReader r(data, size);
    NetGameSettings g{};
    Read_Settings_Fields(r, &g);
    if (!r.Ok() || !Settings_Valid(g)) return 0;
    *out = g;
    return 1;
}

// Expects the nine slots back to back, followed by the settings. The slots argument must have room
// for all nine, as they are copied in one piece.
i32 Read_Net_Setup_Block(const u8* data, i32 size, NetSlot* slots, NetGameSettings* settings) {
    if (!slots || !settings) return 0;
    FieldReader r(data, size);
    NetSlot s[NET_SLOT_COUNT]{};
    for (NetSlot& slot : s) {
        Read_Slot_Fields(r, &slot);
        if (!r.Ok() || !Slot_Valid(slot)) return 0;
    }
    NetGameSettings g{};
    Read_Settings_Fields(r, &g);
    if (!r.Ok() || !Settings_Valid(g)) return 0;
    // Reached only when the settings passed as well, so slots and settings are replaced together
    // or not at all.
    std::memcpy(slots, s, sizeof s);
    *settings = g;
    return 1;
}
