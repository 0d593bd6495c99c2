/*
 * Converts the game set-up record to and from its fixed 344-byte layout, field by field, so that
 * padding in the struct plays no part. Both directions use the same offsets and must change
 * together. The reader works on a local copy and hands it over only after the range checks.
 */
#include "netgame/setup/net_game_setup.h"

#include <cstring>

#include "core/defs/le_bytes.h"

namespace {

// An array of nine 32-bit values takes 36 bytes, hence the steps 4, 40, 76. The nodes take 9 * 6 =
// 54 bytes from 148 to 202, and the ports 18 more up to 220.
constexpr i32 OFF_COLOUR = 4;
constexpr i32 OFF_PLAYER = 40;
constexpr i32 OFF_STATE = 76;
constexpr i32 OFF_ADDRESS = 112;
constexpr i32 OFF_NODE = 148;
constexpr i32 OFF_PORT = 202;
constexpr i32 OFF_FACTION = 220;
constexpr i32 OFF_TEAM = 256;
constexpr i32 OFF_SPEED = 292;
constexpr i32 OFF_CLOCK = 316;
constexpr i32 OFF_DEFEAT = 324;
constexpr i32 OFF_GAME_TYPE = NET_SETUP_GAME_TYPE;
constexpr i32 OFF_LATENCY = 340;

void Put(u8* out, i32 at, u32 v) {
    Poke_I32(out + at, static_cast<i32>(v));
}

void Put_Array(u8* out, i32 at, const u32* v) {
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) Put(out, at + 4 * i, v[i]);
}

void Get_Array(const u8* in, i32 at, u32* v) {
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) v[i] = Peek_U32(in + at + 4 * i);
}

bool In_Range(u32 v, i32 low, i32 high) {
    // Read as signed, so that 0xFFFFFFFF counts as -1.
    const i32 s = static_cast<i32>(v);
    return s >= low && s <= high;
}

// The plain comparisons are unsigned, so a value with the top bit set fails as too large. Only the
// team may be -1 and needs the signed test. Speed, clock, defeat rule, latency, ids and addresses
// are passed on as received.
bool Fields_Valid(const NetGameSetup& s) {
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) {
        if (s.colour[i] > SLOT_COLOUR_NONE || s.state[i] > SLOT_HUMAN ||
            s.faction[i] >= SLOT_FACTION_COUNT ||
            !In_Range(s.team[i], SLOT_TEAM_UNUSED, SLOT_TEAM_OBSERVER))
            return false;
    }
    return s.gameType <= GAMETYPE_MAP_SETTING;
}

}  // namespace

void Write_Net_Game_Setup(const NetGameSetup& s, u8* out) {
    // The fields leave gaps, such as bytes 296 to 315, which would otherwise carry whatever the
    // buffer held before.
    std::memset(out, 0, NET_GAME_SETUP_SIZE);
    Put(out, 0, s.gameStamp);
    Put_Array(out, OFF_COLOUR, s.colour);
    Put_Array(out, OFF_PLAYER, s.playerId);
    Put_Array(out, OFF_STATE, s.state);
    Put_Array(out, OFF_ADDRESS, s.address);
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) {
        std::memcpy(out + OFF_NODE + NET_NODE_SIZE * i, s.node[i], NET_NODE_SIZE);
        Poke_U16(out + OFF_PORT + 2 * i, s.port[i]);
    }
    Put_Array(out, OFF_FACTION, s.faction);
    Put_Array(out, OFF_TEAM, s.team);
    Put(out, OFF_SPEED, s.speed);
    Put(out, OFF_CLOCK, s.gameClock);
    Put(out, OFF_DEFEAT, s.defeatRule);
    Put(out, OFF_GAME_TYPE, s.gameType);
    Put(out, OFF_LATENCY, s.latency);
}

i32 Read_Net_Game_Setup(const u8* in, i32 size, NetGameSetup* out) {
    if (!in || size != NET_GAME_SETUP_SIZE) return 0;
    NetGameSetup s{};
    s.gameStamp = Peek_U32(in);
    Get_Array(in, OFF_COLOUR, s.colour);
    Get_Array(in, OFF_PLAYER, s.playerId);
    Get_Array(in, OFF_STATE, s.state);
    Get_Array(in, OFF_ADDRESS, s.address);
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) {
        std::memcpy(s.node[i], in + OFF_NODE + NET_NODE_SIZE * i, NET_NODE_SIZE);
        s.port[i] = Peek_U16(in + OFF_PORT + 2 * i);
    }
    Get_Array(in, OFF_FACTION, s.faction);
    Get_Array(in, OFF_TEAM, s.team);
    s.speed = Peek_U32(in + OFF_SPEED);
    s.gameClock = Peek_U32(in + OFF_CLOCK);
    s.defeatRule = Peek_U32(in + OFF_DEFEAT);
    s.gameType = Peek_U32(in + OFF_GAME_TYPE);
    s.latency = Peek_U32(in + OFF_LATENCY);
    if (!Fields_Valid(s)) return 0;
    *out = s;
    return 1;
}
