/*
 * Writes the slot and settings structs one field at a time, so struct padding stays out of the
 * bytes; the whole block is the slots followed by the settings.
 */
#include "tools/formats/net_setup_writer.h"

void Write_Net_Slot(ByteWriter& w, const NetSlot& s) {
    w.i32(s.colour).i32(s.state).i32(s.playerId);
    w.bytes(s.address, NET_SLOT_ADDRESS_SIZE).bytes(s.node, NET_SLOT_NODE_SIZE);
    w.bytes(s.name, NET_SLOT_NAME_SIZE);
    w.i32(s.faction).i32(s.team).i32(s.ready).u8(s.sidesMask).u32(s.version);
}

void Write_Net_Game_Settings(ByteWriter& w, const NetGameSettings& g) {
    w.bytes(g.mapPath, NET_MAP_TEXT_SIZE).bytes(g.mapName, NET_MAP_TEXT_SIZE);
    w.i32(g.width).i32(g.height).i32(g.players).i32(g.gameType).i32(g.gameSpeed);
    w.i32(g.reserved).i32(g.latency);
    for (i32 v : g.options) w.i32(v);
    w.i32(g.JoinStatus);
}

void Write_Net_Setup_Block(ByteWriter& w, const NetSlot* slots, const NetGameSettings& g) {
    // slots must point to NET_SLOT_COUNT entries; all of them are written, as no count is stored.
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) Write_Net_Slot(w, slots[i]);
    Write_Net_Game_Settings(w, g);
}
