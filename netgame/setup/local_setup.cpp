/*
 * Owns one static block of slots and settings and one map start list, and hands out pointers to
 * them. Init brings back the program-start contents, while Clear also sets the sides masks to 0.
 * Both overwrite the records in place, so pointers handed out earlier remain usable.
 */
#include "netgame/setup/local_setup.h"

#include <cstring>

namespace {

// The nine slots and the settings; every sides mask 7 from program start.
struct LocalBlock {
    NetSlot slots[NET_SLOT_COUNT];
    NetGameSettings settings;
    LocalBlock() {
        std::memset(slots, 0, sizeof slots);
        std::memset(&settings, 0, sizeof settings);
        // Must follow the zeroing, which would wipe the masks.
        for (NetSlot& s : slots) s.sidesMask = SIDES_ALL;
    }
};

LocalBlock Local_Block;
MapPlayerStarts Local_Map_Starts{};

}  // namespace

NetSlot* Get_Local_Slot_Table() {
    return Local_Block.slots;
}

NetGameSettings* Get_Local_Game_Settings() {
    return &Local_Block.settings;
}

MapPlayerStarts* Get_Local_Map_Starts() {
    return &Local_Map_Starts;
}

void LocalSetup_Init() {
    Local_Block = LocalBlock();
    Local_Map_Starts.Clear();
}

void LocalSetup_Clear() {
    std::memset(Local_Block.slots, 0, sizeof Local_Block.slots);
    std::memset(&Local_Block.settings, 0, sizeof Local_Block.settings);
    Local_Map_Starts.Clear();
}

void Reset_Net_Slot(NetSlot* slot, i32 state) {
    if (!slot) return;
    slot->colour = SLOT_COLOUR_NONE;
    slot->state = state;
    slot->playerId = 0;
    // One zero byte is enough to make the name read as empty.
    slot->name[0] = '\0';
    slot->faction = FACTION_RANDOM;
    slot->team = SLOT_TEAM_NONE;
    slot->ready = SLOT_READY_CLEAR;
    slot->version = NETSLOT_VERSION;
}
