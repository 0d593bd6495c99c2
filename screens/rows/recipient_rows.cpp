/*
 * Holds the chat recipient choice while it is being edited. RecipientRows_Fill builds a row for
 * each active remote machine and ticks those already in Chat_Recipients, RecipientRows_SetChecked
 * changes the ticks, and RecipientRows_Commit writes them back. Committing also empties the list,
 * so it must be filled again before the next use.
 */
#include "core/shell/game_info.h"
#include "netgame/machine/net_machine.h"
#include "netgame/setup/net_setup_block.h"
#include "screens/frame/front_frame.h"
#include "screens/rows/player_rows.h"

namespace {

PlayerRow Recipient_Rows[PLAYER_ROW_MAX];
i32 Recipient_Count = 0;
// Set once any tick really changes and not taken back if the tick is restored. While it is 0, a
// commit leaves Chat_Recipients alone.
i32 Recipients_Changed = 0;

// A machine that is not a NetMachine has no player id and gives -1.
i32 Machine_Player_Id(const Machine* m) {
    const auto* net = dynamic_cast<const NetMachine*>(m);
    return net ? static_cast<i32>(net->playerId) : -1;
}

}  // namespace

i32 RecipientRows_Fill() {
    Recipient_Count = 0;
    Recipients_Changed = 0;
    for (PlayerRow& r : Recipient_Rows) r = PlayerRow{-1, -1, nullptr, SLOT_COLOUR_NONE, 0};
    GameInfoManager* gim = GetGameInfoManager();
    if (!gim) return 0;
    for (i32 i = 0; i < gim->machineCount && i < MAX_MACHINES; ++i) {
        const Machine* m = gim->machines[i];
        // Chat goes to the players on other machines: a closed machine is
        // this one, a computer player's, the neutral team's or a dropped one.
        if (!m || m == gim->localMachine || m->IsInactive()) continue;
        PlayerRow& r = Recipient_Rows[Recipient_Count++];
        r.team = i;
        r.playerId = Machine_Player_Id(m);
        r.flag = static_cast<u8>(Value_In_List(r.playerId, Chat_Recipients, CHAT_RECIPIENT_COUNT));
        // Without a matching slot, the name stays null and the colour stays SLOT_COLOUR_NONE from
        // the reset above.
        if (const NetSlot* slot = Find_Net_Slot_By_Player(r.playerId)) {
            r.name = slot->name;
            // The pointer difference is the slot's index: the third slot gives 2.
            r.colour = static_cast<i32>(slot - Get_Net_Slot_Table());
        }
    }
    return 1;
}

i32 RecipientRows_Count() {
    return Recipient_Count;
}

const PlayerRow* RecipientRows_Get(i32 i) {
    return i >= 0 && i < Recipient_Count ? &Recipient_Rows[i] : nullptr;
}

i32 RecipientRows_SetChecked(i32 i, i32 on) {
    if (i < 0 || i >= Recipient_Count) return 0;
    const u8 flag = on ? 1 : 0;
    if (Recipient_Rows[i].flag != flag) Recipients_Changed = 1;
    Recipient_Rows[i].flag = flag;
    return 1;
}

void RecipientRows_Commit() {
    if (Recipients_Changed) {
        // All entries are cleared first, so a shorter choice leaves no old ids behind. The ticked
        // ids are then packed from the front, and rows without a player id are passed over.
        for (i32& r : Chat_Recipients) r = -1;
        i32 n = 0;
        for (i32 i = 0; i < Recipient_Count && n < CHAT_RECIPIENT_COUNT; ++i)
            if (Recipient_Rows[i].flag && Recipient_Rows[i].playerId != -1)
                Chat_Recipients[n++] = Recipient_Rows[i].playerId;
    }
    Recipient_Count = 0;
    Recipients_Changed = 0;
}
