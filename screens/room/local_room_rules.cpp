/*
 * Applies the set-up room's rules to the local slot table and game settings, reading and changing
 * them in place. Placing a player also shows the row through LocalRoom_Display; the other
 * functions here only change or judge the data and leave the redrawing to their callers.
 */
#include <cstring>

#include "engine/base/game_services.h"
#include "screens/room/local_room.h"

LocalRoomDisplay LocalRoom_Display;

namespace {

constexpr i32 VERSION_MISMATCH = 323302;

NetSlot* Slot(i32 row) {
    return row >= 0 && row < NET_SLOT_COUNT ? &Get_Local_Slot_Table()[row] : nullptr;
}

i32 Players() {
    const i32 n = Get_Local_Game_Settings()->players;
    return n < LOCAL_ROOM_ROWS ? n : LOCAL_ROOM_ROWS;
}

}  // namespace

i32 LocalRoom_ApplyMapStart(i32 row) {
    NetSlot* s = Slot(row);
    if (!s) return 1;
    const MapStart* start = Get_Local_Map_Starts()->UsedStart(row);
    s->colour = SLOT_COLOUR_NONE;
    s->faction = Faction_For_Start(*Get_Local_Map_Starts(), row);
    s->team = start ? start->team : SLOT_TEAM_UNUSED;
    s->ready = SLOT_READY_CLEAR;
    return 1;
}

// limit counts slots, not colours: all eight colours are searched whatever it is. With limit 2,
// slots 0 and 1 holding colours 0 and 1 and row 2 asking, the answer is 2.
i32 LocalRoom_FreeColor(i32 limit, i32 row) {
    if (limit > SLOT_PLAYER_COLOURS) limit = SLOT_PLAYER_COLOURS;
    bool taken[SLOT_PLAYER_COLOURS] = {};
    const NetSlot* slots = Get_Local_Slot_Table();
    for (i32 i = 0; i < limit; ++i)
        if (i != row && slots[i].colour >= 0 && slots[i].colour < SLOT_PLAYER_COLOURS)
            taken[slots[i].colour] = true;
    for (i32 c = 0; c < SLOT_PLAYER_COLOURS; ++c)
        if (!taken[c]) return c;
    return SLOT_COLOUR_NONE;
}

i32 LocalRoom_PickColour(i32 row, i32 colour) {
    NetSlot* s = Slot(row);
    if (!s) return SLOT_COLOUR_NONE;
    if (colour < 0 || colour > SLOT_COLOUR_NONE) colour = SLOT_COLOUR_NONE;
    if (colour != SLOT_COLOUR_NONE) {
        const NetSlot* slots = Get_Local_Slot_Table();
        for (i32 i = 0; i < LOCAL_ROOM_ROWS; ++i)
            if (i != row && slots[i].colour == colour) {
                // The row's own old colour counts as free: when row 1 holds 1 and asks for row 0's
                // colour 0, it can get 1 back.
                colour = LocalRoom_FreeColor(SLOT_PLAYER_COLOURS, row);
                break;
            }
    }
    s->colour = colour;
    return colour;
}

// Needs two occupied rows that are not on one side. The first occupied row sets the team to
// compare with; a later one settles it when its team differs or it has none, so two teamless
// players may start and two of the same team may not.
i32 LocalRoom_CanStart() {
    const NetGameSettings* g = Get_Local_Game_Settings();
    if (!g->JoinStatus) return 0;
    const i32 n = Players();
    if (n < 2) return 0;
    const NetSlot* slots = Get_Local_Slot_Table();
    bool first = true;
    i32 team = 0;
    for (i32 i = 0; i < n; ++i) {
        if (slots[i].state != SLOT_COMPUTER && slots[i].state != SLOT_HUMAN) continue;
        if (first) {
            team = slots[i].team;
            first = false;
        } else if (slots[i].team == SLOT_TEAM_NONE || slots[i].team != team) {
            return 1;
        }
    }
    return 0;
}

i32 LocalRoom_PlacePlayer(const NetSlot* record, i32 slot) {
    if (!record) return -1;
    if (record->version != NETSLOT_VERSION)
        Report_System_Error(VERSION_MISMATCH,
                            "Version mismatch! Please use same version of torv.exe\n");
    NetSlot* slots = Get_Local_Slot_Table();
    if (slot < 0) {
        slot = -1;
        for (i32 i = 0; i < NET_SLOT_COUNT && slot < 0; ++i)
            if (slots[i].state == SLOT_OPEN) slot = i;
        if (slot < 0) return -1;
    }
    // Both refusals come before the slot is written, so a failed call leaves the table as it was.
    if (slot >= NET_SLOT_COUNT || record->playerId == 0) return -1;
    NetSlot& s = slots[slot];
    s = *record;
    s.state = SLOT_HUMAN;
    // The record is copied whole, so its name may fill the array without an end.
    s.name[NET_SLOT_NAME_LENGTH] = '\0';
    s.version = NETSLOT_VERSION;
    if (LocalRoom_Display.showRow) LocalRoom_Display.showRow(slot);
    if (LocalRoom_Display.enableRow)
        LocalRoom_Display.enableRow(slot, Get_Local_Game_Settings()->gameType);
    return slot;
}

u32 LocalRoom_RowEnableMask(i32 row, i32 gameType) {
    const NetSlot* s = Slot(row);
    if (!s || row >= Get_Local_Game_Settings()->players) return 0;
    if (gameType == GAMETYPE_MAP_SETTING) {
        // The map start gives faction and team under MAP SETTING, so those stay locked even for
        // the local player.
        if (s->playerId == LOCAL_PLAYER_ID) return ROW_PLAYER | ROW_READY;
        const MapStart* start = Get_Local_Map_Starts()->UsedStart(row);
        return start && start->kind == MAP_START_PLAYER ? ROW_PLAYER : 0;
    }
    if (s->playerId == LOCAL_PLAYER_ID || s->state == SLOT_COMPUTER) return ROW_ALL;
    return s->state == SLOT_NONE ? 0 : ROW_PLAYER;
}
