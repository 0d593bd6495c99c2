// The set-up block's reader on arbitrary bytes: a block that reads writes
// back to the same bytes, and the skirmish room's rules run on it as the
// local block.
#include <cstdint>
#include <cstring>
#include <string>

#include "netgame/setup/net_setup_io.h"
#include "screens/room/local_room.h"
#include "tools/formats/net_setup_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const i32 n = size > 4096 ? 4096 : static_cast<i32>(size);
    NetSlot slot{};
    if (Read_Net_Slot(data, n, &slot)) {
        ByteWriter w;
        Write_Net_Slot(w, slot);
        if (std::memcmp(w.data().data(), data, NET_SLOT_SIZE) != 0) __builtin_trap();
    }
    NetSlot slots[NET_SLOT_COUNT];
    NetGameSettings settings{};
    if (!Read_Net_Setup_Block(data, n, slots, &settings)) return 0;
    ByteWriter w;
    Write_Net_Setup_Block(w, slots, settings);
    if (std::memcmp(w.data().data(), data, NET_SETUP_BLOCK_SIZE) != 0) __builtin_trap();

    std::memcpy(Get_Local_Slot_Table(), slots, sizeof slots);
    *Get_Local_Game_Settings() = settings;
    Get_Local_Map_Starts()->Clear();
    LocalRoom_CanStart();
    for (i32 row = 0; row < LOCAL_ROOM_ROWS; ++row) {
        LocalRoom_RowEnableMask(row, settings.gameType);
        LocalRoom_PickColour(row, LocalRoom_FreeColor(9, row));
        LocalRoom_ApplyMapStart(row);
    }
    ByteWriter again;
    Write_Net_Setup_Block(again, Get_Local_Slot_Table(), *Get_Local_Game_Settings());
    NetSlot s2[NET_SLOT_COUNT];
    NetGameSettings g2{};
    if (!Read_Net_Setup_Block(again.data().data(), static_cast<i32>(again.size()), s2, &g2))
        __builtin_trap();
    return 0;
}
