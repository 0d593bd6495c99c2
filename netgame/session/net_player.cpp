#include "netgame/session/net_player.h"

#include <cstring>

#include "netgame/session/net_session.h"
#include "platform/codepage.h"

NetPlayerRecord Net_Local_Player;

void Net_Set_Local_Player(i32 playerId, const char* name, u32 flags) {
    Net_Local_Player = {};
    Net_Local_Player.playerId = playerId;
    Net_Local_Player.flags = flags;
    Net_Session.localPlayerId = playerId;
    const UINT codePage = GetOEMCP();
    i32 n = 0;
    while (name && name[n] != '\0' && n < NET_PLAYER_NAME_LENGTH) {
        const u8 c = static_cast<u8>(name[n]);
        const i32 width = IsDBCSLeadByteEx(codePage, c) && name[n + 1] != '\0' ? 2 : 1;
        if (n + width > NET_PLAYER_NAME_LENGTH) break;
        n += width;
    }
    if (n > 0) std::memcpy(Net_Local_Player.name, name, static_cast<size_t>(n));
}
