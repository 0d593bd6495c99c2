/*
 * Picks the exchange routine that fits a control's value: text, number, table entry, slider, check
 * state or colour. The caller pairs control and field, and the id or group alone decides how the
 * field's memory is taken, so a wrong pairing reads it as another type. The result is the chosen
 * routine's own; a settings id with no routine gives 1, an unknown row group 0.
 */
#include "netgame/room/room_exchange.h"

#include <cstdio>
#include <cstring>

#include "core/shell/game_info.h"
#include "netgame/room/room_controls.h"
#include "netgame/room/room_tables.h"
#include "ui/controls/control.h"
#include "ui/exchange/data_exchange.h"
#include "ui/pictures/picture.h"

namespace {

// The game info's sub type each game type gives.
constexpr i32 SUB_TYPE_SHARE = 2;
constexpr i32 SUB_TYPE_MAP_SETTING = 1;

// Keeps the game info in step with the game type; a type other than share and map setting clears
// the sub type to 0. Without a game info manager nothing happens.
void Set_Sub_Type(i32 gameType) {
    GameInfoManager* info = GetGameInfoManager();
    if (info == nullptr) return;
    info->subType = gameType == GAMETYPE_SHARE         ? SUB_TYPE_SHARE
                    : gameType == GAMETYPE_MAP_SETTING ? SUB_TYPE_MAP_SETTING
                                                       : 0;
}

}  // namespace

i32 Exchange_Room_Setting(Control* control, void* data, i32 size, i32 read) {
    auto* value = static_cast<i32*>(data);
    switch (control->id) {
        case ID_MAP_NAME: {
            auto* text = static_cast<char*>(data);
            // The length counts the terminator: "ABC" gives 4, and a text filling a 32-byte field
            // gives 32. size must be at least 1, or size - 1 turns into a huge scan limit.
            const i32 length = static_cast<i32>(strnlen(text, static_cast<size_t>(size - 1))) + 1;
            return Update_Data_String(control, text, length, read);
        }
        case ID_MAP_SIZE:
            // Display only, and just for a text picture, since the cast needs one: 128 and 96 show
            // as "128X96".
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
            // Comes after the exchange so that a read hands on the new choice.
            Set_Sub_Type(*value);
            return r;
        }
        case ID_GAME_SPEED:
        case ID_ROOM_LATENCY:
            return Update_Data_Slider(control, value, read);
        case ID_RESERVED_SETTING:
            return Update_Data_State(control, value, read);
        default:
            break;
    }
    if (control->id < ID_FIRST_OPTION || control->id > ID_LAST_OPTION) return 1;
    return Room_Option_Is_Box(control->id) ? Update_Data_State(control, value, read)
                                           : Update_Data_String_Int(control, value, read);
}

i32 Exchange_Room_Row_Field(Control* control, i32 group, i32* value, i32 read, bool ownRow) {
    switch (group) {
        case ID_ROW_COLOUR:
            return Update_Data_Color_Table(control, value, Room_Colours, ROOM_COLOUR_COUNT, read);
        case ID_ROW_FACTION:
            // The tag is an index into the faction list and becomes that entry's faction value
            // before the table exchange. A tag at or past the count, as with an unfilled list,
            // stays as it is.
            if (read && ownRow && control->tag < Faction_List.count)
                control->tag = static_cast<u8>(Faction_List.values[control->tag]);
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
