// Map events: watched areas of object-grid cells, each with a game event
// that is posted whenever a unit enters one of its cells. A global table of
// MAP_EVENT_SLOTS records, independent of the map; each record owns its
// event and one entry per covered cell, which the cell links into its list.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;

constexpr i32 MAP_EVENT_SLOTS = 2000;
constexpr u8 MAP_EVENT_SL_CHECK = 105;
constexpr i32 GM_EVENT_UNIT_AREA = 7;

struct GmEvent {
    i32 kind;
    i32 value;  // the team, or a value of the event's kind
    i32 unit;   // instance indexes
    i32 other;
    i32 column;  // the last cell an area event was set up for
    i32 row;
    i32 extra;
};
static_assert(sizeof(GmEvent) == 28);

struct MapEventEntry {
    i16 slot;
    MapEventEntry* next;
};

struct MapEventRegion {
    u8 used;
    GmEvent* event;
    MapEventEntry* entries;
    i32 topLeft;  // packed object cells, inclusive
    i32 bottomRight;

    i32 SL(SaveLoadManager* s, i16 slot);
};
extern MapEventRegion Map_Event_Regions[MAP_EVENT_SLOTS];

// A kind 7 event of the unit with the value, registered over the cells: the
// slot, or -1 (the event is freed then).
i32 Map_RegisterUnitEvent(K2Object* unit, u32 topLeftCell, u32 bottomRightCell, i32 value);
// 1, or 0 for slot -1 or a slot not in use.
i32 Map_UnregisterEvent(i32 slot);
void PostGmEvent(const GmEvent* event);

// Every record unused, nothing freed (a new map's start).
void Map_Events_MarkUnused();
// Removes and frees every registered area (the map's end).
void Map_Events_Release();
// The table's part of save block 1000.
i32 SLGameMapVar(SaveLoadManager* s);

// Points the world's event hooks here.
void Install_Map_Event_Hooks();
