// The game set-up record the host sends every machine when the battle
// starts (the type-1 payload, 344 bytes): the slots' colours, players,
// states, addresses, factions and teams and the settings' switches.
#pragma once

#include "netgame/setup/net_setup_records.h"
#include "platform/types.h"

constexpr i32 NET_GAME_SETUP_SIZE = 344;
constexpr i32 NET_NODE_SIZE = 6;
// Where the game type lies in the record.
constexpr i32 NET_SETUP_GAME_TYPE = 336;

struct NetGameSetup {
    u32 gameStamp;
    u32 colour[NET_SLOT_COUNT];
    u32 playerId[NET_SLOT_COUNT];
    u32 state[NET_SLOT_COUNT];
    u32 address[NET_SLOT_COUNT];
    u8 node[NET_SLOT_COUNT][NET_NODE_SIZE];
    u16 port[NET_SLOT_COUNT];
    u32 faction[NET_SLOT_COUNT];
    u32 team[NET_SLOT_COUNT];
    u32 speed;
    u32 gameClock;
    u32 defeatRule;
    u32 gameType;
    u32 latency;
};

// Packs the record into NET_GAME_SETUP_SIZE bytes, field by field.
void Write_Net_Game_Setup(const NetGameSetup& s, u8* out);
// Unpacks a received payload: 0 when it is not 344 bytes or a field is out
// of its range (a colour above 8, a state above 4, a faction above 6, a team
// outside -1..9, a game type above 3); the record is then untouched.
i32 Read_Net_Game_Setup(const u8* payload, i32 size, NetGameSetup* s);
