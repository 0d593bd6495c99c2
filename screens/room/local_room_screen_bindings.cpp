#include <cstdio>
#include <cstring>

#include "core/shell/game_info.h"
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
    if (read) {
        const i32 choice = control->tag;
        if (choice == SLOT_CHOICE_CLOSED) {
            Reset_Net_Slot(slot, SLOT_CLOSED);
            LocalRoom_Exchange(control, slot->name, NET_SLOT_NAME_SIZE, 0);
            Room_Show_Row_Fields(row);
            LocalRoom_EnableRow(row, Room_Game_Type());
        } else if (choice == SLOT_CHOICE_COM) {
            Reset_Net_Slot(slot, SLOT_COMPUTER);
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

// Row 0 lists the faction choice list, whose positions map to factions.
void Room_Take_Faction_Choice(Control* control) {
    const FactionList& list = Faction_List;
    if (control->tag < list.count) control->tag = static_cast<u8>(list.values[control->tag]);
}

i32 Room_Exchange_Row(Control* control, i32 row, i32 group, void* data, i32 read) {
    auto* value = static_cast<i32*>(data);
    switch (group) {
        case ID_ROW_COLOUR:
            return Update_Data_Color_Table(control, value, Room_Colours, ROOM_COLOUR_COUNT, read);
        case ID_ROW_PLAYER:
            return row < NET_SLOT_COUNT ? Room_Exchange_Player(control, row, read) : 0;
        case ID_ROW_FACTION:
            if (read && row == 0) Room_Take_Faction_Choice(control);
            return Update_Data_String_Table(control, value, Faction_Names[0], VALUE_TEXT_SIZE,
                                            SLOT_FACTION_COUNT, read);
        case ID_ROW_TEAM:
            return Update_Data_String_Table(control, value, Team_Names[0], VALUE_TEXT_SIZE,
                                            TEAM_NAME_COUNT, read);
        case ID_ROW_READY:
            return Update_Data_State(control, value, read);
        default:
            return 0;
    }
}

i32 Room_Exchange_Setting(Control* control, void* data, i32 size, i32 read) {
    auto* value = static_cast<i32*>(data);
    switch (control->id) {
        case ID_MAP_NAME: {
            auto* text = static_cast<char*>(data);
            const i32 length = static_cast<i32>(strnlen(text, static_cast<size_t>(size - 1))) + 1;
            return Update_Data_String(control, text, length, read);
        }
        case ID_MAP_SIZE:
            if (!read && control->PictureType() == PT_TEXT) {
                auto* text = static_cast<TextPicture*>(control->picture);
                std::snprintf(text->text, sizeof text->text, "%dX%d", value[0], value[1]);
            }
            return 1;
        case ID_MAP_PLAYERS:
            return Update_Data_String_Int(control, value, read);
        case ID_GAME_TYPE: {
            const i32 r = Update_Data_String_Table(control, value, Game_Type_Names[0],
                                                   VALUE_TEXT_SIZE, GAME_TYPE_COUNT, read);
            if (GameInfoManager* info = GetGameInfoManager())
                info->subType = control->tag == GAMETYPE_MAP_SETTING ? 1 : 0;
            return r;
        }
        case ID_GAME_SPEED:
            return Update_Data_Slider(control, value, read);
        default:
            break;
    }
    if (control->id < ID_FIRST_OPTION || control->id > ID_LAST_OPTION) return 1;
    return Room_Option_Is_Box(control->id) ? Update_Data_State(control, value, read)
                                           : Update_Data_String_Int(control, value, read);
}

BindingEntry* Room_Entry_Of(u16 id) {
    for (BindingEntry& e : LocalRoomBindings.entries)
        if (e.control && e.control->id == id) return &e;
    return nullptr;
}

}  // namespace

bool Room_Option_Is_Box(u16 id) {
    if (id < ID_FIRST_OPTION || id > ID_LAST_OPTION) return false;
    switch (id - ID_FIRST_OPTION) {
        case 1:
        case 2:
        case 3:
        case 6:
            return false;
        default:
            return true;
    }
}

i32 LocalRoom_Exchange(Control* control, void* data, i32 size, i32 read) {
    if (data == nullptr || control == nullptr) return 0;
    i32 row, group;
    if (Room_Row_Control(control->id, &row, &group)) {
        Room_Exchange_Row(control, row, group, data, read);
        return 1;
    }
    if (!Room_Stays_Enabled(control->id)) control->SetState(STATE_DISABLED, CODE_DISABLED);
    Room_Exchange_Setting(control, data, size, read);
    return 1;
}

i32 LocalRoom_ExchangeAll(i32 read) {
    if (!LocalRoomBindings.live) return 0;
    for (BindingEntry& e : LocalRoomBindings.entries) {
        if (e.control == nullptr || !e.dirty) continue;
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
    const u32 mask = LocalRoom_RowEnableMask(row, gameType);
    for (i32 k = 0; k < ROOM_ROW_CONTROLS; ++k) {
        BindingEntry& e = LocalRoomBindings.entries[ROOM_ROW_CONTROLS * row + k];
        if (e.control == nullptr || e.data == nullptr) continue;
        if (mask & (1u << k)) {
            e.control->SetState(STATE_NORMAL, CODE_ENABLED);
            e.control->shown = 1;
        } else {
            e.control->SetState(STATE_DISABLED, CODE_DISABLED);
        }
        e.control->Invalidate();
    }
}

void LocalRoom_ResetRow(i32 row) {
    if (!LocalRoomBindings.live || row < 0 || row >= LOCAL_ROOM_ROWS) return;
    for (i32 k : {0, 2, 3, 4}) {
        BindingEntry& e = LocalRoomBindings.entries[ROOM_ROW_CONTROLS * row + k];
        if (e.control == nullptr) continue;
        e.control->SetState(STATE_DISABLED, CODE_DISABLED);
        if (e.data) Room_Write_I32(e.data, k == 0 ? SLOT_COLOUR_NONE : 0);
        LocalRoom_Exchange(e.control, e.data, e.size, 0);
        e.control->Invalidate();
    }
}
