/*
 * Owns the single set-up block as static objects, so pointers to its fields stay valid throughout.
 */
#include "netgame/setup/net_setup_block.h"

namespace {

NetSlot Net_Slots[NET_SLOT_COUNT];
NetGameSettings Net_Settings;

}  // namespace

NetSlot* Get_Net_Slot_Table() {
    return Net_Slots;
}

NetGameSettings* Get_Net_Game_Settings() {
    return &Net_Settings;
}

const char* Get_Net_Map_Name() {
    return Net_Settings.mapPath;
}
