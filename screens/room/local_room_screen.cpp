/*
 * Builds the set-up room's board, ties its controls to the local set-up block and, when the board
 * closes, starts the game or leaves. Create_Local_Game_Room_Panel prepares the block first; then
 * the board's init callback binds the controls to their fields, shows the data and applies the row
 * rules. Flush_Local_Game_Room_Panel closes the board and acts on the id it gets back. Both share
 * LocalRoomBindings, whose live flag lets the display steps through only between binding and
 * closing.
 */
#include "screens/room/local_room_screen.h"

#include <algorithm>

#include "netgame/connect/setup_buffers.h"
#include "screens/frame/front_frame.h"
#include "screens/room/local_room.h"
#include "screens/room/local_room_screen_parts.h"
#include "screens/rows/player_rows.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

// Keyboard scan codes of the hot keys.
constexpr i16 ROOM_SCAN_ESC = 1;
constexpr i16 ROOM_SCAN_1 = 2;
constexpr i16 ROOM_SCAN_2 = 3;
constexpr i16 ROOM_SCAN_ENTER = 28;
constexpr i16 ROOM_ANY_MODIFIERS = 0;

// The binding entry of row n's k-th control, and the settings entries in
// table order from entry 45.
BindingEntry* Room_Row_Entry(i32 row, i32 k) {
    return &LocalRoomBindings.entries[ROOM_ROW_CONTROLS * row + k];
}

void Room_Bind_Row(i32 row, Container* window, Container* players) {
    // The order of the five entries is shared with the enable mask, where control k is bit 1 << k:
    // team is entry 3 and ROW_TEAM is 8. An id is the group's first id plus the row, and the
    // player control sits in its own container.
    NetSlot& slot = Get_Local_Slot_Table()[row];
    const auto id = [row](u16 group) { return static_cast<u16>(group + row); };
    Bind_Ctrl_Data(Room_Row_Entry(row, 0), window, id(ID_ROW_COLOUR), &slot.colour, 4);
    Bind_Ctrl_Data(Room_Row_Entry(row, 1), players, id(ID_ROW_PLAYER), slot.name,
                   NET_SLOT_NAME_SIZE);
    Bind_Ctrl_Data(Room_Row_Entry(row, 2), window, id(ID_ROW_FACTION), &slot.faction, 4);
    Bind_Ctrl_Data(Room_Row_Entry(row, 3), window, id(ID_ROW_TEAM), &slot.team, 4);
    Bind_Ctrl_Data(Room_Row_Entry(row, 4), window, id(ID_ROW_READY), &slot.ready, 4);
}

void Room_Bind_Settings(Container* settings) {
    NetGameSettings* s = Get_Local_Game_Settings();
    // e moves on with each call, so the order of the calls fixes the places: map name 45, size 46,
    // players 47, type 48, speed 49, options from 50. The list entry follows the options, so a
    // table of 61 has room for ten options at most.
    BindingEntry* e = &LocalRoomBindings.entries[ROOM_SETTINGS_FIRST];
    Bind_Ctrl_Data(e++, settings, ID_MAP_NAME, s->mapName, NET_MAP_TEXT_SIZE);
    Bind_Ctrl_Data(e++, settings, ID_MAP_SIZE, &s->width, 8);
    Bind_Ctrl_Data(e++, settings, ID_MAP_PLAYERS, &s->players, 4);
    Bind_Ctrl_Data(e++, settings, ID_GAME_TYPE, &s->gameType, 4);
    Bind_Ctrl_Data(e++, settings, ID_GAME_SPEED, &s->gameSpeed, 4);
    for (i32 i = 0; i < NET_OPTION_COUNT; ++i)
        Bind_Ctrl_Data(e++, settings, static_cast<u16>(ID_FIRST_OPTION + i), &s->options[i], 4);
    // The network rooms' list has no control here; its entry stays empty.
    Bind_Ctrl_Data(e, settings, ID_ROOM_LIST, nullptr, 0);
}

Container* Room_Child_Box(Control* parent, u16 id) {
    Control* c = parent->FindChildById(id);
    return c && c->type == CT_CONTAINER ? static_cast<Container*>(c) : nullptr;
}

// The rows past the map's starts: closed, every control disabled.
void Room_Close_Unused_Row(i32 row) {
    // The slot is reset first, so the exchanges below show cleared fields. The enable rule gives
    // nothing to a row at or past the map's player count, so the later pass keeps these controls
    // disabled.
    Reset_Net_Slot(&Get_Local_Slot_Table()[row], SLOT_NONE);
    for (i32 k = 0; k < ROOM_ROW_CONTROLS; ++k) {
        BindingEntry* e = Room_Row_Entry(row, k);
        if (e->control == nullptr) continue;
        e->control->SetState(STATE_DISABLED, CODE_DISABLED);
        LocalRoom_Exchange(e->control, e->data, e->size, 0);
        e->control->Invalidate();
    }
}

void Room_Leave_Room() {
    ReturnToCallerPanel();
    LocalRoom_Leave();
}

}  // namespace

i32 LocalRoom_InitBoard(const ControlDesc*, Control* board) {
    if (board == nullptr || board->type != CT_CONTAINER) return 0;
    Control* window = FindCtrl(board, ID_ROOM_WINDOW);
    if (window == nullptr || window->type != CT_CONTAINER) return 0;
    Container* players = Room_Child_Box(window, ID_ROOM_PLAYERS);
    Container* settings = Room_Child_Box(window, ID_ROOM_SETTINGS);
    if (players == nullptr || settings == nullptr) return 0;
    LocalRoomBindings = {};
    for (i32 row = 0; row < LOCAL_ROOM_ROWS; ++row)
        Room_Bind_Row(row, static_cast<Container*>(window), players);
    Room_Bind_Settings(settings);
    // LocalRoom_ExchangeAll returns at once until live is set, so this stands after the binding
    // and before the first exchange.
    LocalRoomBindings.live = 1;
    LocalRoom_ExchangeAll(0);
    // A map's player count is outside data: only rows 0..7 exist.
    const i32 starts = std::clamp(Get_Local_Game_Settings()->players, 0, LOCAL_ROOM_ROWS);
    NetSlot* slots = Get_Local_Slot_Table();
    for (i32 row = 0; row < starts; ++row) {
        if (slots[row].state == SLOT_HUMAN && slots[row].playerId == LOCAL_PLAYER_ID) continue;
        if (slots[row].state != SLOT_CLOSED) Reset_Net_Slot(&slots[row], SLOT_CLOSED);
        LocalRoom_ResetRow(row);
    }
    for (i32 row = starts; row < LOCAL_ROOM_ROWS; ++row) Room_Close_Unused_Row(row);
    // Last, because the rule reads the slot states settled above: outside MAP SETTING a closed row
    // is left with its player control alone.
    for (i32 row = 0; row < LOCAL_ROOM_ROWS; ++row)
        LocalRoom_EnableRow(row, Get_Local_Game_Settings()->gameType);
    return 1;
}

Control* Create_Local_Game_Room_Panel(i32) {
    // With live at 0 the display hooks return at once, so rules that run while the block is
    // prepared reach no control.
    LocalRoomBindings = {};
    const ControlDesc* window = LocalRoom_Declare();
    // Must come before the board is built, as LocalRoom_InitBoard reads the block's player count
    // and slots.
    LocalRoom_Prepare(Setup_Buffers.mapPath, Setup_Buffers.mapName, Setup_Buffers.playerName);
    DropDown_Open(nullptr, nullptr, 0, 0);
    Fill_Faction_List();
    Reset_Panel_Layout();
    const ControlDesc* side = Side_Frame_Desc();
    Set_Side_Frame(side->x, side->y, side->width, side->height, window, 1);
    Control* board = Init_Menu_Board(Front_Frame_Root(), LocalRoom_InitBoard, nullptr);
    if (board == nullptr) return nullptr;
    Set_Front_End_Modes(1, 2, 1);
    Panel_SetHotKey(ID_ROOM_BACK, ROOM_SCAN_1, ROOM_ANY_MODIFIERS);
    Panel_SetHotKey2(ID_ROOM_BACK, ROOM_SCAN_ESC, ROOM_ANY_MODIFIERS);
    Panel_SetHotKey(ID_ROOM_START, ROOM_SCAN_2, ROOM_ANY_MODIFIERS);
    Panel_SetHotKey2(ID_ROOM_START, ROOM_SCAN_ENTER, ROOM_ANY_MODIFIERS);
    return board;
}

i32 Flush_Local_Game_Room_Panel() {
    Set_Front_End_Modes(0, 0, 0);
    const i32 result = Close_Panel(Main_Board());
    // The controls went with the board: nothing may reach them any more,
    // not even the rules' display steps while the block is handed over.
    LocalRoomBindings = {};
    // An id other than start and back is offered to the main menu; if that returns 0, the room is
    // left as by back.
    if (result == ID_ROOM_START)
        LocalRoom_HandOver();
    else if (result == ID_ROOM_BACK || !MainMenu_Command(result))
        Room_Leave_Room();
    DropDown_Open(nullptr, nullptr, 0, 0);
    return 1;
}

void Install_LocalRoom() {
    Register_Screen(SCREEN_LOCAL_ROOM, Create_Local_Game_Room_Panel,
                    [] { Flush_Local_Game_Room_Panel(); });
    // Read 0 and redraw 1: the slot's data is shown, not taken from the controls.
    LocalRoom_Display.showRow = [](i32 row) { LocalRoom_ExchangeRow(row, 0, 1); };
    LocalRoom_Display.enableRow = LocalRoom_EnableRow;
}
