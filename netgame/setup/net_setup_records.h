// The set-up block's two records: a player slot and the game settings, as
// the set-up rooms and the game start share them. In memory they are plain
// structs; on the wire and in the block's byte form they are packed
// little-endian, written and read field by field (net_setup_io.h).
#pragma once

#include "platform/types.h"

constexpr i32 NET_SLOT_COUNT = 9;
constexpr u32 NETSLOT_VERSION = 0xA21A5E16u;

// Byte sizes of the packed forms.
constexpr i32 NET_SLOT_SIZE = 60;
constexpr i32 NET_GAME_SETTINGS_SIZE = 586;
constexpr i32 NET_SETUP_BLOCK_SIZE = NET_SLOT_COUNT * NET_SLOT_SIZE + NET_GAME_SETTINGS_SIZE;

constexpr i32 NET_SLOT_ADDRESS_SIZE = 4;
constexpr i32 NET_SLOT_NODE_SIZE = 6;
constexpr i32 NET_SLOT_NAME_SIZE = 21;
constexpr i32 NET_SLOT_NAME_LENGTH = 20;

// Slot states.
enum NetSlotState : i32 {
    SLOT_NONE = 0,
    SLOT_CLOSED = 1,
    SLOT_OPEN = 2,
    SLOT_COMPUTER = 3,
    SLOT_HUMAN = 4
};

// Colours 0..7 are the player colours; 8 means none chosen.
constexpr i32 SLOT_COLOUR_NONE = 8;
constexpr i32 SLOT_PLAYER_COLOURS = 8;
// The local human player of a skirmish.
constexpr i32 LOCAL_PLAYER_ID = 100;

// Factions as the set-up records hold them.
enum SlotFaction : i32 {
    FACTION_RANDOM = 0,
    FACTION_POWER1 = 1,
    FACTION_POWER2 = 2,
    FACTION_TECH1 = 3,
    FACTION_TECH2 = 4,
    FACTION_MAGIC1 = 5,
    FACTION_MAGIC2 = 6
};
constexpr i32 SLOT_FACTION_COUNT = 7;

// Teams: 0 none, 1..8 TA..TH, 9 observer; -1 for an unused map start.
constexpr i32 SLOT_TEAM_NONE = 0;
constexpr i32 SLOT_TEAM_OBSERVER = 9;
constexpr i32 SLOT_TEAM_UNUSED = -1;

// Sides mask bits.
constexpr u8 SIDE_TECH = 1;
constexpr u8 SIDE_POWER = 2;
constexpr u8 SIDE_MAGIC = 4;
constexpr u8 SIDES_ALL = 7;

// Ready check-box state indexes.
constexpr i32 SLOT_READY_CLEAR = 0;
constexpr i32 SLOT_READY_CHECKED = 3;

// What the first four bytes of a non-human slot's name select in the
// skirmish room's player control.
constexpr i32 SLOT_CHOICE_CLOSED = 0;
constexpr i32 SLOT_CHOICE_COM = 1;

struct NetSlot {
    i32 colour;
    i32 state;
    i32 playerId;
    u8 address[NET_SLOT_ADDRESS_SIZE];
    u8 node[NET_SLOT_NODE_SIZE];
    char name[NET_SLOT_NAME_SIZE];
    i32 faction;
    i32 team;
    i32 ready;
    u8 sidesMask;
    u32 version;
};

// Game types.
enum NetGameType : i32 {
    GAMETYPE_NORMAL = 0,
    GAMETYPE_HERO_WARS = 1,
    GAMETYPE_SHARE = 2,
    GAMETYPE_MAP_SETTING = 3
};

constexpr i32 NET_MAP_TEXT_SIZE = 257;
constexpr i32 NET_OPTION_COUNT = 10;
// Option values bound to controls 1376..1385; the first holds the map
// checksum in network games.
constexpr i32 OPTION_CONTROL_FIRST = 1376;
constexpr i32 OPTION_MAP_CHECKSUM = 0;
constexpr i32 OPTION_SHOW_GAME_CLOCK = 5;
constexpr i32 OPTION_NET_DEFEAT = 7;

struct NetGameSettings {
    char mapPath[NET_MAP_TEXT_SIZE];
    char mapName[NET_MAP_TEXT_SIZE];
    i32 width;
    i32 height;
    i32 players;
    i32 gameType;
    i32 gameSpeed;
    i32 reserved;
    i32 latency;
    i32 options[NET_OPTION_COUNT];
    // 0 not yet received or prepared; 1 accepted; negative: refused.
    i32 JoinStatus;
};

// The map's player starts: one entry per team set-up record but the last.
constexpr i32 MAP_START_MAX = 9;
constexpr i32 MAP_START_PLAYER = 0;
constexpr i32 MAP_START_COMPUTER = 1;
// The kind the rules give a start that is not used.
constexpr i32 MAP_START_UNUSED_KIND = 10;
constexpr i32 MAP_START_ENTRY_SIZE = 13;
constexpr i32 MAP_PLAYER_STARTS_SIZE = 4 + MAP_START_MAX * MAP_START_ENTRY_SIZE;

struct MapStart {
    u8 used;
    i32 kind;
    i32 side;
    i32 team;
};

struct MapPlayerStarts {
    i32 count;
    MapStart entries[MAP_START_MAX];

    void Clear();
    // 0 when the list is full.
    i32 Add(const MapStart& entry);
    // Entries whose kind equals kind, used or not; -1 when the count is
    // corrupt.
    i32 CountByKind(i32 kind) const;
    // The entry of start i when it exists and is used, else null.
    const MapStart* UsedStart(i32 i) const;
};

// Fills the list from the map's team set-up records (checking the map file
// first when no map header is loaded); 1, or 0 when the map fails its check.
i32 Load_Map_Player_Starts(const char* mapPath, MapPlayerStarts* list);

// Derived per start: the sides mask it allows (7 beyond the list or when
// unused), and the faction its side gives (0 beyond the list or unused).
u8 Allowed_Sides_For_Start(const MapPlayerStarts& list, i32 i);
i32 Faction_For_Start(const MapPlayerStarts& list, i32 i);
i32 Faction_For_Side(i32 side);
