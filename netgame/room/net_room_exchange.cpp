/*
 * Moves values between the shared set-up fields and the controls of the open board, and works out
 * who may use which row control. Exchange_Room_Control is the entry: under the set-up lock it
 * sends a row's name control to Exchange_Name, its other controls to Exchange_Room_Row_Field and
 * the settings to Exchange_Room_Setting. Access is derived afresh from slot state, ownership, host
 * role and game type; Set_Slot_Row_Access shows it on the controls, and Room_May_Change answers it
 * for one control. Row controls are looked up through Room_Board_Open, so nothing is found until
 * Set_Room_Board has been given a board.
 */
#include <algorithm>
#include <cstring>
#include <mutex>

#include "netgame/link/tcp_link.h"
#include "netgame/room/net_room.h"
#include "netgame/room/net_room_rows.h"
#include "netgame/room/room_exchange.h"
#include "netgame/room/room_front_hooks.h"
#include "netgame/room/room_tables.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"
#include "ui/controls/control.h"
#include "ui/exchange/data_exchange.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "units/unit/hero_item_inventory.h"

namespace {

Control* Room_Board_Open = nullptr;

const char Slot_Choice_Names[3][VALUE_TEXT_SIZE] = {"OPEN", "CLOSED", "COM"};
// A group's position here is its bit number in RowAccess, so the two must change together:
// ID_ROW_READY at index 4 gives 1 << 4 = 16, which is ACCESS_READY.
constexpr i32 ROW_GROUPS[] = {ID_ROW_COLOUR, ID_ROW_PLAYER, ID_ROW_FACTION, ID_ROW_TEAM,
                              ID_ROW_READY};

// The row's controls as bits, in the order of ROW_GROUPS.
enum RowAccess : u32 { ACCESS_COLOUR = 1, ACCESS_NAME = 2, ACCESS_READY = 16, ACCESS_ALL = 31 };

// Settings controls whose exchange leaves them as they are.
bool Setting_Stays_Enabled(u16 id) {
    if (id == ID_MAP_NAME || id == ID_MAP_SIZE || id == ID_MAP_PLAYERS || id == ID_RESERVED_SETTING)
        return true;
    // For a guest these three give false, so each exchange disables them again.
    return Room_Is_Host() && (id == ID_GAME_TYPE || id == ID_GAME_CLOCK || id == ID_NET_DEFEAT);
}

// A standard slot carries its choice number in the first four bytes of the name field; memcpy
// reads it whatever the alignment.
i32 Read_Choice(const char* name) {
    i32 v;
    std::memcpy(&v, name, sizeof v);
    return v;
}

void Show_Text(Control* control, const char* text) {
    if (control->PictureType() == PT_TEXT)
        static_cast<TextPicture*>(control->picture)->SetText(text);
}

// The row's other four controls from their fields.
void Refresh_Row_Fields(i32 row) {
    for (u16 group : {ID_ROW_COLOUR, ID_ROW_FACTION, ID_ROW_TEAM, ID_ROW_READY})
        Refresh_Slot_Control(static_cast<u16>(group + row), ROOM_FIELD_TO_CONTROL, 1);
}

// Lobby games mark the rows of players who bring hero items.
void Show_Hero_Mark(i32 row) {
    Control* mark = Room_Board_Open
                        ? FindCtrl(Room_Board_Open, static_cast<u16>(ID_ROW_HERO_MARK + row))
                        : nullptr;
    if (mark == nullptr || !Room_Is_Lobby_Game()) return;
    const NetSlot& slot = Get_Net_Slot_Table()[row];
    HeroItemInventory items{};
    // The tests run left to right, so the link is asked about human slots only, and a failed
    // lookup counts as bringing nothing.
    const bool bringsItems = slot.state == SLOT_HUMAN &&
                             TcpLink_GetPlayerInfo(slot.playerId, &items) && items.Count() > 0;
    mark->shown = bringsItems ? 1 : 0;
    mark->Invalidate();
}

// With read set the control goes into the slot, otherwise the slot goes into the control. The
// control's tag tells a standard choice (0 to 2) from a player's name (above 2).
i32 Exchange_Name(Control* control, i32 row, i32 read) {
    NetSlot& slot = Get_Net_Slot_Table()[row];
    if (read) {
        const i32 choice = control->tag;
        if (choice > SLOT_NAME_COMPUTER)
            return Update_Data_String(control, slot.name, NET_SLOT_NAME_SIZE, 1);
        // The slot is rewritten first, because the refreshed fields and the row access are both
        // taken from its new state.
        Room_Standard_Slot(row, choice);
        Show_Text(control, Slot_Choice_Names[choice]);
        if (choice != SLOT_NAME_COMPUTER) Refresh_Row_Fields(row);
        if (Room_Is_Host()) Set_Slot_Row_Access(row, Get_Net_Game_Settings()->gameType);
        return 1;
    }
    Show_Hero_Mark(row);
    // A human's name is never read as a choice, whatever its first bytes.
    const i32 choice = Read_Choice(slot.name);
    if (slot.state != SLOT_HUMAN && choice >= SLOT_NAME_OPEN && choice <= SLOT_NAME_COMPUTER) {
        // Where name and state disagree the name wins: a name holding 1 in a slot still marked
        // SLOT_OPEN turns it into the standard closed slot.
        if (slot.state != Room_Choice_State(choice)) Room_Standard_Slot(row, choice);
        control->tag = static_cast<u8>(choice);
        Show_Text(control, Slot_Choice_Names[choice]);
    } else {
        Update_Data_String(control, slot.name, NET_SLOT_NAME_SIZE, 0);
    }
    return 1;
}

Control* Row_Control(i32 row, i32 k) {
    return Room_Board_Open ? FindCtrl(Room_Board_Open, static_cast<u16>(ROW_GROUPS[k] + row))
                           : nullptr;
}

// In MAP SETTING the local player's row gives name and ready, 2 | 16 = 18, and the host also gets
// the name on player starts. In other games the own row gives 31, and so do computer rows for the
// host; the host gets 2 on open, closed and other human rows, a guest 0. Rows past the map's
// player count give 0.
u32 Row_Access(i32 row, i32 gameType) {
    const NetGameSettings* g = Get_Net_Game_Settings();
    if (row < 0 || row >= std::min(g->players, NET_ROOM_ROWS)) return 0;
    const NetSlot& slot = Get_Net_Slot_Table()[row];
    const bool own = Room_Own_Row(row);
    const bool host = Room_Is_Host();
    if (gameType == GAMETYPE_MAP_SETTING) {
        u32 access = own ? ACCESS_NAME | ACCESS_READY : 0;
        const MapStart* start = Get_Net_Map_Starts()->UsedStart(row);
        if (host && start && start->kind == MAP_START_PLAYER) access |= ACCESS_NAME;
        return access;
    }
    if (own) return ACCESS_ALL;
    if (!host) return 0;
    if (slot.state == SLOT_COMPUTER) return ACCESS_ALL;
    return slot.state == SLOT_CLOSED || slot.state == SLOT_OPEN || slot.state == SLOT_HUMAN
               ? ACCESS_NAME
               : 0;
}

}  // namespace

Control* Room_Board() {
    return Room_Board_Open;
}

void Set_Room_Board(Control* board) {
    Room_Board_Open = board;
}

void Close_Room_Board(i32 result) {
    if (Room_Board_Open == nullptr) return;
    Control* root = Room_Board_Open->GetRoot();
    // The result is stored before the state changes, so it is in place once the root counts as
    // closed.
    root->result = result;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

// The bound is the whole slot table, not just the rows on screen. Choices other than open and
// closed write a computer slot, in step with Room_Choice_State.
void Room_Standard_Slot(i32 i, i32 choice) {
    if (i < 0 || i >= NET_SLOT_COUNT) return;
    NetSlot* slot = &Get_Net_Slot_Table()[i];
    if (choice == SLOT_NAME_OPEN)
        Write_Open_Slot(slot);
    else if (choice == SLOT_NAME_CLOSED)
        Write_Closed_Slot(slot);
    else
        Write_Computer_Slot(slot);
}

void Room_Disable_Row(i32 row) {
    for (i32 k = 0; k < 5; ++k)
        if (Control* c = Row_Control(row, k)) {
            c->SetState(STATE_DISABLED, CODE_DISABLED);
            c->Invalidate();
        }
}

i32 Room_Choice_State(i32 choice) {
    return choice == SLOT_NAME_OPEN     ? SLOT_OPEN
           : choice == SLOT_NAME_CLOSED ? SLOT_CLOSED
                                        : SLOT_COMPUTER;
}

bool Room_Own_Row(i32 row) {
    if (row < 0 || row >= NET_ROOM_ROWS) return false;
    const NetSlot& slot = Get_Net_Slot_Table()[row];
    // The state is tested along with the id, so an id left in a slot that is no longer human does
    // not make the row the player's own.
    return slot.state == SLOT_HUMAN && slot.playerId == Net_Session.localPlayerId;
}

// Row 0's name control is refused even where Row_Access grants it; a group that is not in
// ROW_GROUPS is refused too.
bool Room_May_Change(i32 row, i32 group) {
    if (row < 0 || row >= NET_ROOM_ROWS) return false;
    for (i32 k = 0; k < 5; ++k)
        if (ROW_GROUPS[k] == group)
            return (Row_Access(row, Get_Net_Game_Settings()->gameType) & (1u << k)) != 0 &&
                   (group != ID_ROW_PLAYER || row != 0);
    return false;
}

i32 Exchange_Room_Control(Control* control, void* field, i32 size, i32 direction) {
    if (control == nullptr || field == nullptr) return 0;
    // The lock is recursive, so a caller on the same thread that already holds it, for instance
    // through RoomPumpLock, can come in here.
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    i32 row, group;
    if (Room_Row_Control(control->id, &row, &group)) {
        if (group == ID_ROW_PLAYER) return Exchange_Name(control, row, direction);
        return Exchange_Room_Row_Field(control, group, static_cast<i32*>(field), direction,
                                       Room_Own_Row(row));
    }
    if (!Setting_Stays_Enabled(control->id)) control->SetState(STATE_DISABLED, CODE_DISABLED);
    return Exchange_Room_Setting(control, field, size, direction);
}

void Set_Slot_Row_Access(i32 row, i32 gameType) {
    // Without an open room this does nothing, so Net_Room.open must be set before the first call.
    if (row < 0 || row >= NET_ROOM_ROWS || !Net_Room.open) return;
    const u32 access = Row_Access(row, gameType);
    for (i32 k = 0; k < 5; ++k) {
        Control* c = Row_Control(row, k);
        if (c == nullptr) continue;
        // A granted control is also made visible; a refused one is disabled but keeps its
        // visibility.
        if (access & (1u << k)) {
            c->SetState(STATE_NORMAL, CODE_ENABLED);
            c->shown = 1;
        } else {
            c->SetState(STATE_DISABLED, CODE_DISABLED);
        }
        c->Invalidate();
    }
}
