/*
 * Changes and queries the slots of the set-up block for the game room. Joins and host updates
 * follow one path: check the version, take the lock, rewrite the slot, tell the map hooks, then
 * show the row's controls through the binding table. Slots that hold no human get standard
 * contents, with a small number in the name that the player control reads as its choice. The
 * queries look only at the slots the current map allows, or at the eight visible rows.
 */
#include "netgame/setup/net_room_slots.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/shell/game_info.h"
#include "netgame/machine/net_machine.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"

namespace {

using SetupGuard = std::lock_guard<std::recursive_mutex>;

constexpr i32 PLAYER_LIST_TEXT_SIZE = 1024;

// Address, node and sidesMask are not touched, so the slot keeps its allowed sides. The name is
// zeroed first and then holds the choice in its first four bytes, so nothing of a former player's
// name remains behind it.
void Write_Choice_Slot(NetSlot* slot, i32 state, i32 choice) {
    slot->colour = SLOT_COLOUR_NONE;
    slot->state = state;
    slot->playerId = 0;
    std::memset(slot->name, 0, sizeof slot->name);
    std::memcpy(slot->name, &choice, sizeof choice);
    slot->faction = FACTION_RANDOM;
    slot->team = SLOT_TEAM_NONE;
    slot->ready = SLOT_READY_CLEAR;
    slot->version = NETSLOT_VERSION;
}

NetSlot* Room_Slot(i32 index) {
    return index >= 0 && index < NET_SLOT_COUNT ? &Get_Net_Slot_Table()[index] : nullptr;
}

void Set_Map_Ready(i32 index) {
    // The hooks may be unset, in which case the slot changes without any map display.
    if (Net_Room_Hooks.setMapReadySlot) Net_Room_Hooks.setMapReadySlot(index);
}

void Clear_Map_Ready(i32 index) {
    if (Net_Room_Hooks.clearMapReadySlot) Net_Room_Hooks.clearMapReadySlot(index);
}

void Set_Row_Access(i32 index) {
    if (Net_Room_Hooks.rowAccess) Net_Room_Hooks.rowAccess(index);
}

// A human's record placed in the slot.
void Take_Human(NetSlot* slot, const NetSlot& record) {
    *slot = record;
    // The copy takes the record's own state, name and version, so these three are set afterwards.
    // The terminator matters because Read_Net_Slot_Message accepts a name without checking that it
    // ends.
    slot->state = SLOT_HUMAN;
    slot->name[NET_SLOT_NAME_LENGTH] = '\0';
    slot->version = NETSLOT_VERSION;
}

// With index -1 the slot a join takes, else -1; passedOver counts the open
// slots of a MAP SETTING room that allow none of the record's sides.
i32 Find_Join_Slot(const NetSlot& record, i32 usable, i32* passedOver) {
    const NetSlot* slots = Get_Net_Slot_Table();
    const bool mapSetting = Get_Net_Game_Settings()->gameType == GAMETYPE_MAP_SETTING;
    for (i32 i = 0; i < usable; ++i) {
        if (slots[i].state != SLOT_OPEN) continue;
        // The two masks must share a bit: allowed sides 010 and a record with 101 give 0, so the
        // slot is passed over and counted.
        if (!mapSetting || (Allowed_Sides_For_Start(*Get_Net_Map_Starts(), i) & record.sidesMask))
            return i;
        ++*passedOver;
    }
    return -1;
}

// A remote human's machine that closed.
bool Machine_Left(const NetMachine* m) {
    return m && m->closed && m->playerId != 0 && !m->IsLocal();
}

const Team* Team_Numbered(const GameInfoManager* g, i32 number) {
    // A null manager ends the loop before its first pass, so callers need not test for it.
    for (i32 t = 0; g && t < g->teamCount; ++t)
        if (g->teams[t] && g->teams[t]->Number() == number) return g->teams[t];
    return nullptr;
}

}  // namespace

void Write_Open_Slot(NetSlot* slot) {
    Write_Choice_Slot(slot, SLOT_OPEN, SLOT_NAME_OPEN);
    std::memset(slot->address, 0, sizeof slot->address);
    std::memset(slot->node, 0, sizeof slot->node);
}

void Write_Closed_Slot(NetSlot* slot) {
    Write_Choice_Slot(slot, SLOT_CLOSED, SLOT_NAME_CLOSED);
}

void Write_Computer_Slot(NetSlot* slot) {
    Write_Choice_Slot(slot, SLOT_COMPUTER, SLOT_NAME_COMPUTER);
}

// Takes no lock itself; the callers in this file hold it. With valid settings 5 players give 5, 12
// give 8 and a negative count gives 0.
i32 Usable_Slot_Count() {
    const NetGameSettings* g = Get_Net_Game_Settings();
    if (g->JoinStatus == 0) return NET_ROOM_ROWS;
    if (g->players < 0) return 0;
    return g->players < NET_ROOM_ROWS ? g->players : NET_ROOM_ROWS;
}

// The checks run in a fixed order: version, free slot, player id. A record with id 0 that meets a
// full room therefore reports the full room. A given index is only checked against the usable
// range, while -1 starts the search.
i32 Add_Net_Player(const NetSlot& record, i32 index) {
    if (record.version != NETSLOT_VERSION) {
        Set_Room_Join_Error(JOIN_ERROR_REFUSED);
        return NET_JOIN_REFUSED;
    }
    {
        SetupGuard lock(Net_Setup_Lock);
        const i32 usable = Usable_Slot_Count();
        i32 passedOver = 0;
        if (index == -1) index = Find_Join_Slot(record, usable, &passedOver);
        if (index < 0 || index >= usable) {
            // Open slots existed, but none allowed the player's side. This result goes only to the
            // caller and leaves the stored join error as it was.
            if (Get_Net_Game_Settings()->gameType == GAMETYPE_MAP_SETTING && passedOver > 0)
                return NET_JOIN_NO_SIDE;
            Set_Room_Join_Error(JOIN_ERROR_FULL);
            return NET_JOIN_FULL;
        }
        if (record.playerId == 0) {
            Set_Room_Join_Error(JOIN_ERROR_NO_PLAYER_ID);
            return NET_JOIN_REFUSED;
        }
        Take_Human(&Get_Net_Slot_Table()[index], record);
        Append_Slot_Trace(index, 'O');
        Set_Map_Ready(index);
        Refresh_Slot_Row(index, ROOM_FIELD_TO_CONTROL, 1);
    }
    // Called once this function has given up its own hold on the lock.
    Set_Row_Access(index);
    return index;
}

// A slot is rewritten only when index lies in the usable range and the state is known; a human's
// record also needs a player id. The result is -1 in the other cases.
i32 Apply_Slot_Update(const NetSlot& record, i32 index) {
    // Another build's slots cannot be trusted to mean the same: every member
    // leaves the room and says why, rather than stopping the program.
    if (record.version != NETSLOT_VERSION) {
        Net_Room_Close(LEAVE_GAME_CLOSED, TEXT_VERSION_MISMATCH);
        return -1;
    }
    {
        SetupGuard lock(Net_Setup_Lock);
        if (index < 0 || index >= Usable_Slot_Count()) return -1;
        NetSlot* slot = &Get_Net_Slot_Table()[index];
        switch (record.state) {
            case SLOT_NONE:
                Write_Choice_Slot(slot, SLOT_NONE, 0);
                break;
            case SLOT_CLOSED:
                Write_Closed_Slot(slot);
                break;
            case SLOT_OPEN:
                Write_Open_Slot(slot);
                break;
            case SLOT_COMPUTER:
                Write_Computer_Slot(slot);
                break;
            case SLOT_HUMAN:
                if (record.playerId == 0) return -1;
                Take_Human(slot, record);
                break;
            // Read_Net_Slot_Message lets unknown states through, and they end here: the map mark
            // is cleared and the trace gets an X, but the slot keeps its contents.
            default:
                Clear_Map_Ready(index);
                Append_Slot_Trace(index, 'X');
                return -1;
        }
        if (record.state != SLOT_HUMAN) {
            Clear_Map_Ready(index);
            Append_Slot_Trace(index, 'X');
        } else {
            Set_Map_Ready(index);
        }
        Refresh_Slot_Control(static_cast<u16>(ROOM_ID_PLAYER + index), ROOM_FIELD_TO_CONTROL, 1);
        // Write_Computer_Slot has just reset these four fields, so the host's choices are put back
        // here, before the loop below shows them.
        if (record.state == SLOT_COMPUTER) {
            slot->colour = record.colour;
            slot->faction = record.faction;
            slot->team = record.team;
            slot->ready = record.ready;
        }
        for (u16 id : {ROOM_ID_COLOUR, ROOM_ID_FACTION, ROOM_ID_TEAM, ROOM_ID_READY})
            Refresh_Slot_Control(static_cast<u16>(id + index), ROOM_FIELD_TO_CONTROL, 1);
    }
    Set_Row_Access(index);
    return index;
}

i32 Remove_Net_Player_Slot(i32 index) {
    SetupGuard lock(Net_Setup_Lock);
    NetSlot* slot = Room_Slot(index);
    if (!slot) return index;
    // Only a human's slot is opened; a closed or computer slot keeps its contents, though its map
    // mark is cleared and its row shown again.
    if (slot->state == SLOT_HUMAN) Write_Open_Slot(slot);
    Clear_Map_Ready(index);
    Refresh_Slot_Row(index, ROOM_FIELD_TO_CONTROL, 1);
    return index;
}

// Needs a non-zero id, since slots without a human store 0 and would match. A result of 0 can mean
// slot 0 or a room that is not open.
i32 Remove_Net_Player_By_Id(i32 playerId) {
    SetupGuard lock(Net_Setup_Lock);
    if (!Net_Room.open) return 0;
    const NetSlot* slots = Get_Net_Slot_Table();
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i)
        if (slots[i].playerId == playerId) return Remove_Net_Player_Slot(i);
    return -1;
}

// State, name and player id stay as they are; only the values the map prescribes and the player's
// choices are reset.
void Set_Slot_From_Map_Start(i32 index) {
    SetupGuard lock(Net_Setup_Lock);
    NetSlot* slot = Room_Slot(index);
    if (!slot) return;
    const MapPlayerStarts& starts = *Get_Net_Map_Starts();
    const MapStart* start = starts.UsedStart(index);
    slot->colour = SLOT_COLOUR_NONE;
    slot->faction = Faction_For_Start(starts, index);
    slot->team = start ? start->team : SLOT_TEAM_UNUSED;
    slot->ready = SLOT_READY_CLEAR;
}

i32 Count_Open_Human_Slots() {
    SetupGuard lock(Net_Setup_Lock);
    // Tested here because Usable_Slot_Count answers 8 before the settings are valid, which would
    // count slots of no known map.
    if (Get_Net_Game_Settings()->JoinStatus == 0) return 0;
    const i32 usable = Usable_Slot_Count();
    const NetSlot* slots = Get_Net_Slot_Table();
    i32 n = 0;
    for (i32 i = 0; i < usable; ++i)
        if (slots[i].state == SLOT_OPEN || slots[i].state == SLOT_HUMAN) ++n;
    return n;
}

i32 Has_Two_Sides() {
    SetupGuard lock(Net_Setup_Lock);
    const NetGameSettings* g = Get_Net_Game_Settings();
    if (g->JoinStatus == 0 || g->players < 2) return 0;
    const i32 usable = Usable_Slot_Count();
    const NetSlot* slots = Get_Net_Slot_Table();
    i32 keys = 0;
    i32 first = 0;
    for (i32 i = 0; i < usable; ++i) {
        const NetSlot& s = slots[i];
        if (s.team == SLOT_TEAM_OBSERVER) continue;
        if (s.state != SLOT_HUMAN && s.state != SLOT_COMPUTER) continue;
        // A team-less human is a side of its own; team-less computers share one.
        const i32 key = s.state == SLOT_HUMAN && s.team == SLOT_TEAM_NONE ? -1 - i : s.team;
        // The counter tells whether a first key is stored, so no value of first has to mean empty.
        if (keys++ == 0)
            first = key;
        else if (key != first)
            return 1;
    }
    return 0;
}

i32 Find_Free_Colour(i32 count, i32 skip) {
    SetupGuard lock(Net_Setup_Lock);
    if (count > NET_ROOM_ROWS) count = NET_ROOM_ROWS;
    bool used[SLOT_PLAYER_COLOURS] = {};
    const NetSlot* slots = Get_Net_Slot_Table();
    // SLOT_COLOUR_NONE fails the range test and blocks nothing. With colours 0, 8 and 1, count 3
    // and skip 2, only 0 is used and the result is 1.
    for (i32 i = 0; i < count; ++i)
        if (i != skip && slots[i].colour >= 0 && slots[i].colour < SLOT_PLAYER_COLOURS)
            used[slots[i].colour] = true;
    for (i32 c = 0; c < SLOT_PLAYER_COLOURS; ++c)
        if (!used[c]) return c;
    return SLOT_COLOUR_NONE;
}

// The result points into the slot table, so its text changes when that slot is rewritten. Pass a
// non-zero id, as slots without a human store 0.
const char* Find_Net_Player_Name(i32 playerId) {
    SetupGuard lock(Net_Setup_Lock);
    const NetSlot* slots = Get_Net_Slot_Table();
    for (i32 i = 0; i < NET_ROOM_ROWS; ++i)
        if (slots[i].playerId == playerId) return slots[i].name;
    return nullptr;
}

const char* Make_Player_List_Text() {
    // One buffer serves every call, so a caller that needs the text beyond the next call must copy
    // it.
    static char text[PLAYER_LIST_TEXT_SIZE];
    SetupGuard lock(Net_Setup_Lock);
    text[0] = '\0';
    std::size_t used = 0;
    const NetSlot* slots = Get_Net_Slot_Table();
    const GameInfoManager* g = GetGameInfoManager();
    for (i32 i = 0; i < NET_ROOM_ROWS; ++i) {
        if (slots[i].state != SLOT_HUMAN || slots[i].name[0] == '\0') continue;
        const NetMachine* machine = Machine_Of(i);
        // The slot index serves as the team number. A machine that left is marked (L) even when
        // its team observes.
        const Team* team = Team_Numbered(g, i);
        const char* mark = Machine_Left(machine)             ? "(L)"
                           : team && team->IsObserver() != 0 ? "(O)"
                                                             : "";
        const i32 n =
            std::snprintf(text + used, sizeof text - used, " %d:%s%s", i, slots[i].name, mark);
        // snprintf returns the length it needed, so a result as large as the space left means the
        // entry was cut. The list ends there, still terminated.
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof text - used) break;
        used += static_cast<std::size_t>(n);
    }
    return text;
}
