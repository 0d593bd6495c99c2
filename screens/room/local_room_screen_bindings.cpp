/*
 * Moves values between the room's controls and the local set-up block, and keeps each row's
 * controls in step with its slot. Exchanges by id, by row or for the whole table end in
 * LocalRoom_Exchange, which sends row controls to the row code and the rest to the settings
 * exchange. Choosing closed or computer for a row resets its slot, so that path also applies the
 * enable rule again. The calls that go through the binding table do nothing while it is not live.
 */
#include <cstdio>
#include <cstring>

#include "netgame/room/room_exchange.h"
#include "screens/room/local_room.h"
#include "screens/room/local_room_screen.h"
#include "screens/room/local_room_screen_parts.h"
#include "screens/rows/player_rows.h"
#include "ui/controls/control.h"
#include "ui/pictures/picture.h"

LocalRoomBindingTable LocalRoomBindings = {};

namespace {

// Settings controls whose exchange leaves them enabled; every other
// settings control is disabled at its first exchange, so the game speed
// stays what it was when the screen opened.
bool Room_Stays_Enabled(u16 id) {
    return id == ID_MAP_NAME || id == ID_MAP_SIZE || id == ID_MAP_PLAYERS || id == ID_GAME_TYPE ||
           id == ID_GAME_CLOCK || id == ID_FIRST_OPTION + OPTION_NET_DEFEAT;
}

// The slot's name is a character array that can also hold a number, so the bytes are copied;
// reading them through a cast pointer could break alignment and aliasing rules.
i32 Room_Read_I32(const void* p) {
    i32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Room_Write_I32(void* p, i32 v) {
    std::memcpy(p, &v, sizeof v);
}

i32 Room_Game_Type() {
    return Get_Local_Game_Settings()->gameType;
}

void Room_Show_Text(Control* control, const char* text) {
    if (control->PictureType() == PT_TEXT)
        static_cast<TextPicture*>(control->picture)->SetText(text);
}

// The four controls of a row other than its player, from the data.
void Room_Show_Row_Fields(i32 row) {
    for (u16 group : {ID_ROW_COLOUR, ID_ROW_FACTION, ID_ROW_TEAM, ID_ROW_READY})
        LocalRoom_ExchangeById(static_cast<u16>(group + row), 0, 1);
}

// The player control shows "CLOSED", "COM" or the name; the first four
// bytes of the name select which.
i32 Room_Exchange_Player(Control* control, i32 row, i32 read) {
    NetSlot* slot = &Get_Local_Slot_Table()[row];
    // A closed or computer choice changes the slot first, then calls the exchange again with read
    // 0 to show it. That second pass never reads the control, so it goes no deeper.
    if (read) {
        const i32 choice = control->tag;
        if (choice == SLOT_CHOICE_CLOSED) {
            Reset_Net_Slot(slot, SLOT_CLOSED);
            LocalRoom_Exchange(control, slot->name, NET_SLOT_NAME_SIZE, 0);
            Room_Show_Row_Fields(row);
            LocalRoom_EnableRow(row, Room_Game_Type());
        } else if (choice == SLOT_CHOICE_COM) {
            Reset_Net_Slot(slot, SLOT_COMPUTER);
            // The reset leaves the name empty, which the display pass takes for a closed row;
            // without this mark it would close the computer's slot again.
            Room_Write_I32(slot->name, SLOT_CHOICE_COM);
            LocalRoom_Exchange(control, slot->name, NET_SLOT_NAME_SIZE, 0);
            if (Room_Game_Type() == GAMETYPE_MAP_SETTING) {
                LocalRoom_ApplyMapStart(row);
                Room_Show_Row_Fields(row);
            }
            LocalRoom_EnableRow(row, Room_Game_Type());
        } else {
            Update_Data_String(control, slot->name, NET_SLOT_NAME_SIZE, 1);
        }
        return 1;
    }
    // An empty name shows as a closed row too: a reset clears only the
    // name's first byte.
    const i32 choice = Room_Read_I32(slot->name);
    if (choice == SLOT_CHOICE_CLOSED || slot->name[0] == 0) {
        Reset_Net_Slot(slot, SLOT_CLOSED);
        // A later read takes the choice from the tag, so it must match what is shown.
        control->tag = SLOT_CHOICE_CLOSED;
        Room_Show_Text(control, Player_Kind_Names[SLOT_CHOICE_CLOSED]);
        Room_Show_Row_Fields(row);
    } else if (choice == SLOT_CHOICE_COM) {
        // Showing a computer row keeps what it was given (a map start's
        // faction and team); only a slot that is not yet a computer is reset.
        if (slot->state != SLOT_COMPUTER) {
            Reset_Net_Slot(slot, SLOT_COMPUTER);
            Room_Write_I32(slot->name, SLOT_CHOICE_COM);
        }
        control->tag = SLOT_CHOICE_COM;
        Room_Show_Text(control, Player_Kind_Names[SLOT_CHOICE_COM]);
    } else {
        Update_Data_String(control, slot->name, NET_SLOT_NAME_SIZE, 0);
    }
    return 1;
}

i32 Room_Exchange_Row(Control* control, i32 row, i32 group, void* data, i32 read) {
    if (group == ID_ROW_PLAYER)
        return row < NET_SLOT_COUNT ? Room_Exchange_Player(control, row, read) : 0;
    // Row 0 lists the local faction choice list.
    return Exchange_Room_Row_Field(control, group, static_cast<i32*>(data), read, row == 0);
}

BindingEntry* Room_Entry_Of(u16 id) {
    for (BindingEntry& e : LocalRoomBindings.entries)
        if (e.control && e.control->id == id) return &e;
    return nullptr;
}

}  // namespace

i32 LocalRoom_Exchange(Control* control, void* data, i32 size, i32 read) {
    // An entry bound to null data, such as the room list's, ends here.
    if (data == nullptr || control == nullptr) return 0;
    i32 row, group;
    if (Room_Row_Control(control->id, &row, &group)) {
        Room_Exchange_Row(control, row, group, data, read);
        return 1;
    }
    if (!Room_Stays_Enabled(control->id)) control->SetState(STATE_DISABLED, CODE_DISABLED);
    Exchange_Room_Setting(control, data, size, read);
    return 1;
}

i32 LocalRoom_ExchangeAll(i32 read) {
    if (!LocalRoomBindings.live) return 0;
    for (BindingEntry& e : LocalRoomBindings.entries) {
        if (e.control == nullptr || !e.dirty) continue;
        // Showing a closed player also shows the row's other fields and clears their dirty marks:
        // in row 2, entry 11 handles 12 to 14, which the loop then skips, and shows entry 10
        // again.
        LocalRoom_Exchange(e.control, e.data, e.size, read);
        e.dirty = 0;
    }
    return 1;
}

i32 LocalRoom_ExchangeById(u16 id, i32 read, i32 redraw) {
    if (!LocalRoomBindings.live) return 0;
    BindingEntry* e = Room_Entry_Of(id);
    if (e == nullptr) return 1;
    LocalRoom_Exchange(e->control, e->data, e->size, read);
    e->dirty = 0;
    if (redraw) e->control->Invalidate();
    return 1;
}

void LocalRoom_ExchangeRow(i32 row, i32 read, i32 redraw) {
    for (u16 group : {ID_ROW_COLOUR, ID_ROW_PLAYER, ID_ROW_FACTION, ID_ROW_TEAM, ID_ROW_READY})
        LocalRoom_ExchangeById(static_cast<u16>(group + row), read, redraw);
}

void LocalRoom_EnableRow(i32 row, i32 gameType) {
    if (!LocalRoomBindings.live || row < 0 || row >= LOCAL_ROOM_ROWS) return;
    // For the local player's row under MAP SETTING the mask is 2 + 16 = 18, so k = 1 and k = 4 are
    // enabled and the rest disabled.
    const u32 mask = LocalRoom_RowEnableMask(row, gameType);
    for (i32 k = 0; k < ROOM_ROW_CONTROLS; ++k) {
        BindingEntry& e = LocalRoomBindings.entries[ROOM_ROW_CONTROLS * row + k];
        if (e.control == nullptr || e.data == nullptr) continue;
        if (mask & (1u << k)) {
            e.control->SetState(STATE_NORMAL, CODE_ENABLED);
            // Enabling also marks the control as shown; disabling leaves that mark alone.
            e.control->shown = 1;
        } else {
            e.control->SetState(STATE_DISABLED, CODE_DISABLED);
        }
        e.control->Invalidate();
    }
}

void LocalRoom_ResetRow(i32 row) {
    if (!LocalRoomBindings.live || row < 0 || row >= LOCAL_ROOM_ROWS) return;
    // The player control, k = 1, is left out, so a closed row can still be given a computer.
    for (i32 k : {0, 2, 3, 4}) {
        BindingEntry& e = LocalRoomBindings.entries[ROOM_ROW_CONTROLS * row + k];
        if (e.control == nullptr) continue;
        e.control->SetState(STATE_DISABLED, CODE_DISABLED);
        // This writes the slot's own field through the bound pointer, so the exchange below shows
        // the new value. Colour takes 8 because 0 is a real colour.
        if (e.data) Room_Write_I32(e.data, k == 0 ? SLOT_COLOUR_NONE : 0);
        LocalRoom_Exchange(e.control, e.data, e.size, 0);
        e.control->Invalidate();
    }
}
