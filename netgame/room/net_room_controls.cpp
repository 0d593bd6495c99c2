/*
 * Turns clicks on the room's controls into changes of the slot table and game settings, and sends
 * those changes to the other machines. A control with a drop-down passes through
 * Room_Control_Callback twice: the first click opens the list, and the pick comes back through the
 * same callback with the choice in the control's tag. Most picks end in Apply, which copies
 * control to field and sends the value. A change of game type writes the field first and may
 * rework the rows. Permission is checked before anything changes, and changes are made under
 * RoomPumpLock.
 */
#include <cstdio>
#include <cstring>

#include "control/text/text_tables.h"
#include "core/shell/command_line.h"
#include "netgame/join/net_join.h"
#include "netgame/mapxfer/map_ready.h"
#include "netgame/room/net_room.h"
#include "netgame/room/net_room_lock.h"
#include "netgame/room/net_room_rows.h"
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
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/scroll/scroll_bar.h"
#include "world/map/map_file.h"

namespace {

constexpr i32 TEXT_START_SIDE_REFUSED = 28238;
constexpr i32 SLOT_STATE_CHOICES = 3;
constexpr i32 TWO_TEAM_CHOICES = 3;
const char Kick_Entry[1][VALUE_TEXT_SIZE] = {"Kick"};
// The name/state list: OPEN, CLOSED, COM and a fourth entry emptied before
// use.
char Slot_State_Names[4][VALUE_TEXT_SIZE] = {"OPEN", "CLOSED", "COM", ""};
const char Two_Team_Names[TWO_TEAM_CHOICES][VALUE_TEXT_SIZE] = {"TA", "TB", "Obsrv"};
// Maps a position in Two_Team_Names to the stored team: the second entry, position 1, becomes team
// 2, and the third becomes the observer value.
const i32 Two_Team_Values[TWO_TEAM_CHOICES] = {1, 2, SLOT_TEAM_OBSERVER};
constexpr i32 ARENA_TEAM = 1;

// The drop-down reports a pick by calling its anchor's callback while it
// is still open: the pick is the anchor's selection.
bool Chosen_From_List(const Control* control) {
    // An open list keeps the address of its anchor in value. A list open for some other control
    // does not count, so that click is treated as a request to open.
    const Control* open = PanelManager.openDropDown;
    return open && reinterpret_cast<const Control*>(open->value) == control;
}

bool Arena_Teams() {
    return Cmd_Line_Start.arenaHall && Room_Is_Lobby_Game() &&
           Get_Net_Game_Settings()->gameType != GAMETYPE_MAP_SETTING;
}

// Stores the control's choice into its field, redraws it and tells every
// machine: check buttons send their check state, the others their choice.
void Apply(Control* control) {
    // The choice must already be final in tag, since both the field and the message are taken from
    // the control. On_Colour and On_Team correct the tag before they come here.
    Refresh_Slot_Control(control->id, ROOM_CONTROL_TO_FIELD, 1);
    const bool check = control->type == CT_CHECK_BUTTON;
    const i32 value = check ? static_cast<StateButton*>(control)->stateIndex : control->tag;
    Send_Control_Value(control->id, static_cast<u32>(value));
}

void On_Colour(Control* control, i32 row, bool chosen) {
    if (!chosen) {
        DropDown_OpenColors(control, Room_Colours, ROOM_COLOUR_COUNT);
        return;
    }
    i32 colour = control->tag;
    const NetSlot* slots = Get_Net_Slot_Table();
    // No two rows may share a real colour, but SLOT_COLOUR_NONE may be held by several. If row 2
    // picks a colour that row 0 has, a free one is looked up for row 2 and takes the place of the
    // pick.
    if (colour != SLOT_COLOUR_NONE)
        for (i32 i = 0; i < NET_ROOM_ROWS; ++i)
            if (i != row && slots[i].colour == colour) {
                colour = Find_Free_Colour(NET_ROOM_ROWS, row);
                break;
            }
    control->tag = static_cast<u8>(colour);
    Apply(control);
}

// The host changes the session's player limit before a row opens or
// closes; the row changes only when the session takes the new limit.
bool Limit_Taken(i32 change) {
    // With a count of 5, closing a row asks for 4 and opening one asks for 6. The count is taken
    // from the slots as they stand before the change.
    return NetSetMaxPlayers(Count_Open_Human_Slots() + change) != 0;
}

void On_Slot_State(Control* control, i32 row, bool chosen) {
    // Row 0 cannot be changed here, not even by the host.
    if (!Room_Is_Host() || row == 0) return;
    const NetSlot& slot = Get_Net_Slot_Table()[row];
    if (!chosen) {
        // A row with a human offers just the kick entry; the other rows offer the three states.
        if (slot.state == SLOT_HUMAN) {
            DropDown_Open(control, Kick_Entry[0], VALUE_TEXT_SIZE, 1);
        } else {
            Slot_State_Names[3][0] = 0;
            DropDown_Open(control, Slot_State_Names[0], VALUE_TEXT_SIZE, SLOT_STATE_CHOICES);
        }
        return;
    }
    const i32 choice = control->tag;
    // Decided by the state the slot had before the pick, because the field is not written until
    // Apply.
    switch (slot.state) {
        case SLOT_HUMAN:
            // The kicked machine leaves by itself; its row empties when the
            // transport reports it gone.
            if (slot.playerId != Net_Session.localPlayerId) Send_Kick(slot.playerId);
            return;
        case SLOT_OPEN:
            // Leaving the open state gives up one place in the session. Going between closed and
            // computer does not touch the limit, as neither is a place for a human.
            if (choice != SLOT_NAME_OPEN && !Limit_Taken(-1)) return;
            break;
        case SLOT_CLOSED:
        case SLOT_COMPUTER:
            if (choice == SLOT_NAME_OPEN && !Limit_Taken(1)) return;
            break;
        default:
            break;
    }
    Apply(control);
}

void On_Faction(Control* control, i32 row, bool chosen) {
    if (chosen) {
        Apply(control);
    } else if (Room_Own_Row(row)) {
        // The player's own row lists the entries of Faction_List with its own count, while another
        // row gets the full set of names.
        DropDown_Open(control, Faction_List.names[0], VALUE_TEXT_SIZE, Faction_List.count);
    } else {
        DropDown_Open(control, Faction_Names[0], VALUE_TEXT_SIZE, SLOT_FACTION_COUNT);
    }
}

void On_Team(Control* control, i32 row, bool chosen) {
    const bool own = Room_Own_Row(row);
    if (Arena_Teams()) {
        if (!chosen) {
            // Observer is the last entry, so passing one less hides it on rows that are not the
            // player's own.
            DropDown_Open(control, Two_Team_Names[0], VALUE_TEXT_SIZE,
                          own ? TWO_TEAM_CHOICES : TWO_TEAM_CHOICES - 1);
            return;
        }
        // Guards the table lookup below. After it the tag holds a team value and no longer a list
        // position, so the conversion must happen once per pick.
        if (control->tag >= TWO_TEAM_CHOICES) return;
        control->tag = static_cast<u8>(Two_Team_Values[control->tag]);
        Apply(control);
        return;
    }
    if (!chosen) {
        DropDown_Open(control, Team_Names[0], VALUE_TEXT_SIZE,
                      own ? TEAM_NAME_COUNT : TEAM_CHOICE_COUNT);
        return;
    }
    Apply(control);
}

// start serves as the index of the player start, and the caller passes the row number for it. The
// table text is used as the format and has to take two strings, the player's name and then the
// faction.
void Show_Refusal(const NetSlot& slot, i32 start) {
    const i32 faction = Faction_For_Start(*Get_Net_Map_Starts(), start);
    char text[256];
    std::snprintf(text, sizeof text, GetErrorMsg(TEXT_START_SIDE_REFUSED), slot.name,
                  Faction_Names[faction]);
    if (RoomChatMode == ROOM_CHAT_LOBBY) {
        if (Room_Front_Hooks.addChatLine) Room_Front_Hooks.addChatLine(text);
    } else {
        Add_Room_Chat_Text(text, 1);
    }
}

// MAP SETTING needs the map's consent, a used player start first, no human
// on a computer's start and every human on a start of a side he may play.
bool Map_Setting_Allowed() {
    const NetGameSettings* g = Get_Net_Game_Settings();
    if (!Map_SupportsMapSetting(g->mapPath)) return false;
    const MapPlayerStarts& starts = *Get_Net_Map_Starts();
    const NetSlot* slots = Get_Net_Slot_Table();
    // Rows without a human are skipped, since Enter_Map_Setting refills them. The first human who
    // does not fit ends the check, so at most one refusal is shown.
    for (i32 i = 0; i < NET_ROOM_ROWS; ++i) {
        if (slots[i].state != SLOT_HUMAN) continue;
        const MapStart* start = starts.UsedStart(i);
        if (start && start->kind == MAP_START_COMPUTER) return false;
        // Both values are bit masks of sides, and one common bit is enough. A start allowing 0b011
        // refuses a player whose mask is 0b100, as the result is 0.
        if ((Allowed_Sides_For_Start(starts, i) & slots[i].sidesMask) == 0) {
            Show_Refusal(slots[i], i);
            return false;
        }
    }
    // A map whose first start is missing or not meant for a player is refused even if every human
    // fits.
    const MapStart* first = starts.UsedStart(0);
    return first && first->kind == MAP_START_PLAYER;
}

// Works the opposite way to Apply: the field is written first and the control is then redrawn from
// it, so the screen follows even when the type did not come from the control's tag.
void Store_Game_Type(i32 type) {
    Get_Net_Game_Settings()->gameType = type;
    Refresh_Slot_Control(ID_GAME_TYPE, ROOM_FIELD_TO_CONTROL, 1);
    Send_Control_Value(ID_GAME_TYPE, static_cast<u32>(type));
}

// Comes after the row loops, because the player limit is counted from the states they leave
// behind.
void Finish_Type_Change() {
    NetSetMaxPlayers(Count_Open_Human_Slots());
    Send_Add_Multi_All_Player(0);
}

// Keeps the loop inside both tables: 12 starts with 8 rows give 8, and 3 starts give 3.
i32 Start_Rows() {
    const i32 n = Get_Net_Map_Starts()->count;
    return n < NET_ROOM_ROWS ? n : NET_ROOM_ROWS;
}

void Enter_Map_Setting() {
    Store_Game_Type(GAMETYPE_MAP_SETTING);
    const MapPlayerStarts& starts = *Get_Net_Map_Starts();
    NetSlot* slots = Get_Net_Slot_Table();
    for (i32 i = 0; i < Start_Rows(); ++i) {
        const i32 kind = starts.entries[i].kind;
        // Humans keep their place on player starts, and other rows there are opened. Computer
        // starts are filled without looking for a human, which relies on Map_Setting_Allowed
        // having been asked first.
        if (kind == MAP_START_PLAYER && slots[i].state != SLOT_HUMAN)
            Room_Standard_Slot(i, SLOT_NAME_OPEN);
        else if (kind == MAP_START_COMPUTER)
            Room_Standard_Slot(i, SLOT_NAME_COMPUTER);
        // Reads the state again, since the calls above may have just changed it; a row opened a
        // moment ago takes nothing from the map start.
        if (slots[i].state == SLOT_HUMAN || slots[i].state == SLOT_COMPUTER)
            Set_Slot_From_Map_Start(i);
        Refresh_Slot_Row(i, ROOM_FIELD_TO_CONTROL, 1);
        Set_Slot_Row_Access(i, GAMETYPE_MAP_SETTING);
    }
    Finish_Type_Change();
}

void Leave_Map_Setting(i32 type) {
    // The type must be stored before the loop, because Arena_Teams reads it and answers false
    // while it is still the map setting.
    Store_Game_Type(type);
    const MapPlayerStarts& starts = *Get_Net_Map_Starts();
    NetSlot* slots = Get_Net_Slot_Table();
    for (i32 i = 0; i < NET_ROOM_ROWS; ++i) {
        const MapStart* start = starts.UsedStart(i);
        // Reopens rows that stood on a computer start and hold a computer or are closed. Humans
        // and rows already open stay as they are.
        if (start && start->kind == MAP_START_COMPUTER && slots[i].state != SLOT_HUMAN &&
            slots[i].state != SLOT_OPEN) {
            Room_Standard_Slot(i, SLOT_NAME_OPEN);
            Refresh_Slot_Row(i, ROOM_FIELD_TO_CONTROL, 1);
        }
        // The arena knows just teams 1 and 2, so a human with another value, an observer for
        // instance, is put on team 1.
        if (Arena_Teams() && slots[i].state == SLOT_HUMAN && slots[i].team != 1 &&
            slots[i].team != 2) {
            slots[i].team = ARENA_TEAM;
            Refresh_Slot_Row(i, ROOM_FIELD_TO_CONTROL, 1);
        }
        Set_Slot_Row_Access(i, type);
    }
    Finish_Type_Change();
}

void On_Game_Type(Control* control, bool chosen) {
    if (!chosen) {
        DropDown_Open(control, Game_Type_Names[0], VALUE_TEXT_SIZE, GAME_TYPE_COUNT);
        return;
    }
    i32 type = control->tag;
    // A tag outside the known range falls back to the normal type before it reaches the settings.
    if (type < GAMETYPE_NORMAL || type > GAMETYPE_MAP_SETTING) type = GAMETYPE_NORMAL;
    if (!Room_Is_Host()) {
        // A guest's pick stays on his screen; the host's type comes back
        // with the next settings.
        control->tag = static_cast<u8>(type);
        Refresh_Slot_Control(ID_GAME_TYPE, ROOM_CONTROL_TO_FIELD, 1);
        return;
    }
    // The old type has to be read before Store_Game_Type overwrites it, as the pair decides
    // whether the map setting is entered, left or not involved. When entry is refused, the control
    // is redrawn from the unchanged field and the pick disappears.
    const i32 old = Get_Net_Game_Settings()->gameType;
    if (type == GAMETYPE_MAP_SETTING && old != GAMETYPE_MAP_SETTING) {
        if (Map_Setting_Allowed())
            Enter_Map_Setting();
        else
            Refresh_Slot_Control(ID_GAME_TYPE, ROOM_FIELD_TO_CONTROL, 1);
    } else if (type != GAMETYPE_MAP_SETTING && old == GAMETYPE_MAP_SETTING) {
        Leave_Map_Setting(type);
    } else {
        Store_Game_Type(type);
    }
}

void On_Start(const InputEvent* event, Control* control) {
    if (!Room_Is_Host() || !MapXfer_AllPlayersHaveMap() || !Has_Two_Sides()) return;
    // Closed before the default handling runs, so later events find the room shut in
    // Room_Control_Callback and Room_Slider_Callback.
    Net_Room.open = 0;
    Default_Button_Callback(event, control, CODE_ACTIVATED);
}

void On_Chat_Mode() {
    Control* board = Main_Board();
    Control* room = FindCtrl(board, ID_ROOM_CHAT_FRAME);
    Control* lobby = FindCtrl(board, ID_ROOM_LOBBY_CHAT_FRAME);
    RoomChatMode = RoomChatMode == ROOM_CHAT_ROOM ? ROOM_CHAT_LOBBY : ROOM_CHAT_ROOM;
    // Both flags come from the same mode, so one frame is visible at a time. A frame that was not
    // found is skipped.
    if (room) room->shown = RoomChatMode == ROOM_CHAT_ROOM;
    if (lobby) lobby->shown = RoomChatMode == ROOM_CHAT_LOBBY;
    if (board) board->Invalidate();
    Focus_Room_Chat_Input();
}

}  // namespace

i32 Room_Control_Callback(const InputEvent* event, Control* control, i32 code) {
    if (control == nullptr || (code != CODE_ACTIVATED && code != CODE_DESELECTED)) return 1;
    if (!Net_Room.open) return 1;
    const bool chosen = Chosen_From_List(control);
    i32 row = 0, group = 0;
    // Splits a row id into its parts: ID_ROW_TEAM + 3 gives row 3 and group ID_ROW_TEAM. For other
    // controls group stays 0, and the switch below uses the plain id.
    Room_Row_Control(control->id, &row, &group);
    if (group && !Room_May_Change(row, group)) return 1;
    RoomPumpLock lock;
    switch (group ? group : control->id) {
        case ID_ROOM_START:
            On_Start(event, control);
            break;
        case ID_ROOM_CHAT_MODE:
            // Two event codes pass the test at the top. Toggling on both could flip the mode and
            // flip it straight back.
            if (code == CODE_ACTIVATED) On_Chat_Mode();
            break;
        case ID_ROW_COLOUR:
            On_Colour(control, row, chosen);
            break;
        case ID_ROW_PLAYER:
            On_Slot_State(control, row, chosen);
            break;
        case ID_ROW_FACTION:
            On_Faction(control, row, chosen);
            break;
        case ID_ROW_TEAM:
            On_Team(control, row, chosen);
            break;
        case ID_ROW_READY:
        case ID_GAME_CLOCK:
        case ID_NET_DEFEAT:
            // A ready box matches its own row id and needs no host, its permission having been
            // checked above. The clock and defeat boxes fail that comparison, so they are left to
            // the host.
            if (control->id == ID_ROW_READY + row || Room_Is_Host()) Apply(control);
            break;
        case ID_GAME_TYPE:
            On_Game_Type(control, chosen);
            break;
        default:
            break;
    }
    return 1;
}

i32 Room_Slider_Callback(const InputEvent* event, Control* slider, i32 code) {
    // Guests get 0 before the slider sees the event, so their thumb does not move.
    if (event == nullptr || slider == nullptr || slider->type != CT_CONTAINER ||
        slider->value == 0 || !Room_Is_Host() || !Net_Room.open)
        return 0;
    // The value is taken once the thumb is let go (or a click beside it
    // moved it a page).
    const bool held = slider->tag != 0;
    const i32 moved = Slider_OnEvent(event, slider, code);
    // Nothing is sent while the thumb is held, nor for an event that neither moved nor released
    // it. A drag therefore sends one value at its end, and a click beside the thumb sends one at
    // once.
    if (slider->tag != 0 || (!moved && !held)) return moved;
    RoomPumpLock lock;
    // The field is updated before sending, and the value sent is read from the bound integer, not
    // from the tag, which here marks a held thumb.
    Refresh_Slot_Control(slider->id, ROOM_CONTROL_TO_FIELD, 1);
    Send_Control_Value(slider->id, static_cast<u32>(*reinterpret_cast<i32*>(slider->value)));
    return 1;
}
