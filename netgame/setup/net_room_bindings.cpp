/*
 * Ties numbered room controls to fields of the set-up block and moves values between the two.
 * Net_Room_Bind_Fields fills the table with pointers into the block; later calls find an entry by
 * its control id and pass it to Exchange, which leaves the copying to a hook. A value received for
 * a control is range-checked, stored in its field and then shown through the same Exchange. Fields
 * and dirty marks change here under Net_Setup_Lock, which has to be recursive because these
 * functions call each other while holding it.
 */
#include "netgame/setup/net_room_bindings.h"

#include <cstring>
#include <mutex>

#include "core/shell/game_info.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"

namespace {

using BindingGuard = std::lock_guard<std::recursive_mutex>;

constexpr i32 SLOT_FIELD_COUNT = 5;
// The order must match the case numbers in Slot_Field: one index picks both the id and the field.
constexpr u16 SLOT_FIELD_IDS[SLOT_FIELD_COUNT] = {ROOM_ID_COLOUR, ROOM_ID_PLAYER, ROOM_ID_FACTION,
                                                  ROOM_ID_TEAM, ROOM_ID_READY};
// Slot entries come first, so five fields of nine slots fill entries 0 to 44 and the settings run
// from 45 to 62, with the chat list last.
constexpr i32 SETTINGS_ENTRY_FIRST = SLOT_FIELD_COUNT * NET_SLOT_COUNT;
constexpr i32 SUBTYPE_SHARE = 2;
constexpr i32 SUBTYPE_MAP_SETTING = 1;

NetRoomBinding Room_Bindings[NET_ROOM_BINDING_COUNT];

void* Slot_Field(NetSlot& s, i32 field) {
    switch (field) {
        case 0:
            return &s.colour;
        case 1:
            return s.name;
        case 2:
            return &s.faction;
        case 3:
            return &s.team;
        default:
            return &s.ready;
    }
}

// The game sub type follows the game type whenever its control is exchanged.
void Set_Game_Sub_Type() {
    GameInfoManager* g = GetGameInfoManager();
    if (!g) return;
    const i32 type = Get_Net_Game_Settings()->gameType;
    g->subType = type == GAMETYPE_SHARE         ? SUBTYPE_SHARE
                 : type == GAMETYPE_MAP_SETTING ? SUBTYPE_MAP_SETTING
                                                : 0;
}

void Exchange(NetRoomBinding& b, i32 direction, i32 redraw) {
    // Cleared before the test for data, so an entry without a field does not stay dirty and come
    // up again on every refresh.
    b.dirty = 0;
    if (!b.data) return;
    if (Net_Room_Hooks.exchange) Net_Room_Hooks.exchange(b, direction, redraw);
    // Runs after the hook, so a game type just copied from the control is the one the sub type is
    // derived from.
    if (b.control == ROOM_ID_GAME_TYPE) Set_Game_Sub_Type();
}

bool In_Range(i32 v, i32 low, i32 high) {
    return v >= low && v <= high;
}

// Whether a received value fits the field; the block stays one that every
// machine's reader takes.
bool Value_Fits(u16 control, i32 v) {
    // Each slot field owns nine ids in a block of ten, so the ranges cannot overlap: colours are
    // 1300 to 1308 and players start at 1310.
    if (control >= ROOM_ID_COLOUR && control < ROOM_ID_COLOUR + NET_SLOT_COUNT)
        return In_Range(v, 0, SLOT_COLOUR_NONE);
    if (control >= ROOM_ID_FACTION && control < ROOM_ID_FACTION + NET_SLOT_COUNT)
        return In_Range(v, FACTION_RANDOM, FACTION_MAGIC2);
    if (control >= ROOM_ID_TEAM && control < ROOM_ID_TEAM + NET_SLOT_COUNT)
        return In_Range(v, SLOT_TEAM_UNUSED, SLOT_TEAM_OBSERVER);
    if (control >= ROOM_ID_READY && control < ROOM_ID_READY + NET_SLOT_COUNT)
        return In_Range(v, SLOT_READY_CLEAR, SLOT_READY_CHECKED);
    switch (control) {
        case ROOM_ID_MAP_SIZE:
            return v >= 0;
        case ROOM_ID_PLAYER_COUNT:
            return In_Range(v, 0, MAP_START_MAX);
        case ROOM_ID_GAME_TYPE:
            return In_Range(v, GAMETYPE_NORMAL, GAMETYPE_MAP_SETTING);
        case ROOM_ID_SPEED:
        case ROOM_ID_LATENCY:
            return In_Range(v, 0, 255);
        // The map title, the options, the reserved field and the player controls take any number;
        // for a player control it may be the first four bytes of a name.
        default:
            return true;
    }
}

// A player control's value: 0, 1 and 2 choose the standard open, closed and
// computer slot; anything else is taken as a name.
void Apply_Player_Choice(i32 slot, i32 choice) {
    NetSlot* s = &Get_Net_Slot_Table()[slot];
    if (choice == SLOT_NAME_OPEN)
        Write_Open_Slot(s);
    else if (choice == SLOT_NAME_CLOSED)
        Write_Closed_Slot(s);
    else if (choice == SLOT_NAME_COMPUTER)
        Write_Computer_Slot(s);
    else
        std::memcpy(s->name, &choice, sizeof choice);
    // Opening or closing a slot also resets its other four fields, so their controls are shown
    // again here; the player control itself is exchanged by Apply_Control_Value afterwards.
    if (choice == SLOT_NAME_OPEN || choice == SLOT_NAME_CLOSED)
        for (u16 id : {ROOM_ID_COLOUR, ROOM_ID_FACTION, ROOM_ID_TEAM, ROOM_ID_READY})
            Refresh_Slot_Control(static_cast<u16>(id + slot), ROOM_FIELD_TO_CONTROL, 1);
}

}  // namespace

// The stored pointers stay good when the block is reset, because the block is static and is
// cleared in place. The order of the entries must agree with SETTINGS_ENTRY_FIRST.
void Net_Room_Bind_Fields() {
    BindingGuard lock(Net_Setup_Lock);
    NetSlot* slots = Get_Net_Slot_Table();
    NetGameSettings* g = Get_Net_Game_Settings();
    i32 e = 0;
    for (i32 f = 0; f < SLOT_FIELD_COUNT; ++f)
        for (i32 i = 0; i < NET_SLOT_COUNT; ++i) {
            // The room shows eight rows: the ninth slot's entries stay empty.
            const bool shown = i < NET_ROOM_ROWS;
            const i32 size = f == 1 ? NET_SLOT_NAME_SIZE : 4;
            // Field f of slot i lands in entry 9 * f + i: the team of slot 2 is entry 29 with id
            // 1332.
            Room_Bindings[e++] = {static_cast<u16>(SLOT_FIELD_IDS[f] + i),
                                  shown ? Slot_Field(slots[i], f) : nullptr, shown ? size : 0, 0};
        }
    Room_Bindings[e++] = {ROOM_ID_MAP_TITLE, g->mapName, NET_MAP_TEXT_SIZE, 0};
    Room_Bindings[e++] = {ROOM_ID_MAP_SIZE, &g->width, 8, 0};
    Room_Bindings[e++] = {ROOM_ID_PLAYER_COUNT, &g->players, 4, 0};
    Room_Bindings[e++] = {ROOM_ID_GAME_TYPE, &g->gameType, 4, 0};
    Room_Bindings[e++] = {ROOM_ID_SPEED, &g->gameSpeed, 4, 0};
    Room_Bindings[e++] = {ROOM_ID_RESERVED, &g->reserved, 4, 0};
    Room_Bindings[e++] = {ROOM_ID_LATENCY, &g->latency, 4, 0};
    for (i32 k = 0; k < NET_OPTION_COUNT; ++k)
        Room_Bindings[e++] = {static_cast<u16>(ROOM_ID_FIRST_OPTION + k), &g->options[k], 4, 0};
    Room_Bindings[e++] = {ROOM_ID_CHAT, nullptr, 0, 0};
}

NetRoomBinding* Net_Room_Binding(i32 entry) {
    return entry >= 0 && entry < NET_ROOM_BINDING_COUNT ? &Room_Bindings[entry] : nullptr;
}

// Before the table is filled its ids are all 0, so a lookup of any room id gives null.
NetRoomBinding* Net_Room_Binding_Of(u16 control) {
    for (NetRoomBinding& b : Room_Bindings)
        if (b.control == control) return &b;
    return nullptr;
}

i32 Apply_Control_Value(u16 control, const u8* value, i32 length, i32 redraw) {
    BindingGuard lock(Net_Setup_Lock);
    if (!Net_Room.open || !value || length < 4) return 0;
    NetRoomBinding* b = Net_Room_Binding_Of(control);
    if (!b || !b->data) return 0;
    // The value travels low byte first: 2C 01 00 00 gives 300, which Value_Fits then refuses for
    // the speed control.
    const i32 v =
        static_cast<i32>(static_cast<u32>(value[0]) | static_cast<u32>(value[1]) << 8 |
                         static_cast<u32>(value[2]) << 16 | static_cast<u32>(value[3]) << 24);
    if (!Value_Fits(control, v)) return 0;
    if (control >= ROOM_ID_PLAYER && control < ROOM_ID_PLAYER + NET_ROOM_ROWS)
        Apply_Player_Choice(control - ROOM_ID_PLAYER, v);
    else
        std::memcpy(b->data, &v, 4);
    // A value for the map title overwrites the first four bytes of the name with raw data, so the
    // last byte is set to zero to keep the text bounded.
    Get_Net_Game_Settings()->mapName[NET_MAP_TEXT_SIZE - 1] = '\0';
    Exchange(*b, ROOM_FIELD_TO_CONTROL, redraw);
    return 1;
}

void Refresh_Slot_Control(u16 control, i32 direction, i32 redraw) {
    BindingGuard lock(Net_Setup_Lock);
    if (NetRoomBinding* b = Net_Room_Binding_Of(control)) Exchange(*b, direction, redraw);
}

void Refresh_Slot_Row(i32 slot, i32 direction, i32 redraw) {
    // The check keeps the sum of id and slot inside its own field: slot 10 would turn a colour id
    // into 1310, the player control of slot 0. Slot 8 passes, but its entries have no data and
    // nothing is exchanged.
    if (slot < 0 || slot >= NET_SLOT_COUNT) return;
    for (u16 id : SLOT_FIELD_IDS)
        Refresh_Slot_Control(static_cast<u16>(id + slot), direction, redraw);
}

void Refresh_Dirty_Room_Controls(i32 direction) {
    BindingGuard lock(Net_Setup_Lock);
    for (NetRoomBinding& b : Room_Bindings)
        if (b.dirty) Exchange(b, direction, 1);
}

void Mark_Room_Settings_Dirty() {
    BindingGuard lock(Net_Setup_Lock);
    for (i32 e = SETTINGS_ENTRY_FIRST; e < NET_ROOM_BINDING_COUNT; ++e) Room_Bindings[e].dirty = 1;
}
