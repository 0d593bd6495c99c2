/*
 * Turns clicks and slider moves in the room into changes of the room's settings. A control with a
 * list comes through LocalRoom_OnControl twice: the first click opens the drop-down, and the pick
 * then arrives as a second call while that list is still open. The pick is then passed on through
 * the LocalRoom exchange functions and the control is redrawn.
 */
#include "screens/room/local_room.h"
#include "screens/room/local_room_screen.h"
#include "screens/room/local_room_screen_parts.h"
#include "screens/rows/player_rows.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/scroll/scroll_bar.h"

namespace {

// The drop-down reports a pick by calling its anchor's callback while it
// is still open: the pick is the anchor's selection.
bool Room_Chosen_From_List(const Control* control) {
    // An open drop-down keeps the address of its anchor control in value, so a list opened by
    // another control does not count as a pick for this one.
    const Control* open = PanelManager.openDropDown;
    return open && reinterpret_cast<const Control*>(open->value) == control;
}

void Room_Read_And_Redraw(Control* control) {
    LocalRoom_ExchangeById(control->id, 1, 0);
    control->Invalidate();
}

void Room_On_Colour(Control* control, i32 row, bool chosen) {
    if (!chosen) {
        DropDown_OpenColors(control, Room_Colours, ROOM_COLOUR_COUNT);
        return;
    }
    // The tag goes in as the picked entry and is replaced by the colour LocalRoom_PickColour
    // returns, before the exchange and the redraw use it.
    control->tag = static_cast<u8>(LocalRoom_PickColour(row, control->tag));
    Room_Read_And_Redraw(control);
}

void Room_On_Game_Type(Control* control, bool chosen) {
    if (!chosen) {
        // The name table is passed as its first entry plus the entry size, so the list can step
        // through the fixed-width texts.
        DropDown_Open(control, Game_Type_Names[0], VALUE_TEXT_SIZE, GAME_TYPE_COUNT);
        return;
    }
    // The control shows the stored type whether the change was taken or
    // refused: a pick the rules turn into another type (SHARE gives NORMAL)
    // then shows what was stored.
    LocalRoom_ChangeGameType(control->tag);
    LocalRoom_ExchangeById(ID_GAME_TYPE, 0, 1);
}

}  // namespace

// Returns 1 on every path, also for events it ignores. Controls outside the rows have group 0 and
// are matched by their own id, which is why group ids and control ids share one switch.
i32 LocalRoom_OnControl(const InputEvent* event, Control* control, i32 code) {
    if (control == nullptr || (code != CODE_ACTIVATED && code != CODE_DESELECTED)) return 1;
    // Has to be worked out before the switch, since opening a list there changes what
    // PanelManager.openDropDown says.
    const bool chosen = Room_Chosen_From_List(control);
    i32 row = 0, group = 0;
    Room_Row_Control(control->id, &row, &group);
    switch (group ? group : control->id) {
        case ID_ROOM_START:
            // When the room cannot start, the click ends here and the default button handling does
            // not run.
            if (LocalRoom_CanStart()) Default_Button_Callback(event, control, CODE_ACTIVATED);
            break;
        case ID_ROW_COLOUR:
            Room_On_Colour(control, row, chosen);
            break;
        // Row 0 opens no list, so a click there leaves its player as it is.
        case ID_ROW_PLAYER:
            if (chosen)
                Room_Read_And_Redraw(control);
            else if (row != 0)
                DropDown_Open(control, Player_Kind_Names[0], VALUE_TEXT_SIZE, PLAYER_KIND_COUNT);
            break;
        case ID_ROW_FACTION:
            if (chosen) {
                Room_Read_And_Redraw(control);
            } else if (row == 0) {
                const FactionList& list = Faction_List;
                DropDown_Open(control, list.names[0], VALUE_TEXT_SIZE, list.count);
            } else {
                DropDown_Open(control, Faction_Names[0], VALUE_TEXT_SIZE, SLOT_FACTION_COUNT);
            }
            break;
        case ID_ROW_TEAM:
            if (chosen)
                Room_Read_And_Redraw(control);
            else
                DropDown_Open(control, Team_Names[0], VALUE_TEXT_SIZE, TEAM_CHOICE_COUNT);
            break;
        case ID_ROW_READY:
            Room_Read_And_Redraw(control);
            break;
        case ID_GAME_TYPE:
            Room_On_Game_Type(control, chosen);
            break;
        default:
            if (Room_Option_Is_Box(control->id)) Room_Read_And_Redraw(control);
            break;
    }
    return 1;
}

i32 LocalRoom_OnSpeedSlider(const InputEvent* event, Control* control, i32 code) {
    if (event == nullptr || control == nullptr || control->id != ID_GAME_SPEED ||
        control->type != CT_CONTAINER || control->value == 0)
        return 0;
    // A disabled slider takes no clicks: the speed stays as the screen
    // opened with it.
    if (control->state == STATE_DISABLED) return 0;
    if (!Slider_OnEvent(event, control, code)) return 0;
    // The speed is exchanged only when the tag is 0 after the slider has taken the event;
    // otherwise the event still counts as handled.
    if (control->tag == 0) {
        LocalRoom_ExchangeById(ID_GAME_SPEED, 1, 0);
        control->Invalidate();
    }
    return 1;
}
