/*
 * Sets up this machine as host of the TCP link. TcpLink_Host stops any old link, then
 * TcpLink_Listen opens the port and clears the tables, the local player takes the first slot, and
 * the service threads start last. TcpLink_AddSlot serves both the host's own player and later
 * joiners, so ids and the player count come from one place.
 */
#include <cstring>

#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/session/net_session.h"
#include "platform/net_socket.h"
#include "platform/tcp_socket.h"

i32 TcpLink_Listen(const NetSessionDesc& desc) {
    Link_Stop(false);
    {
        std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
        Tcp_Link.session = desc;
        // TcpLink_AddSlot counts players up from here, the host included.
        Tcp_Link.session.currentPlayers = 0;
    }
    const i32 s = Tcp_Open();
    if (s < 0) return 0;
    // Listening before the service thread starts: a joiner that connects at
    // once is not refused.
    if (!Tcp_Bind(s, Tcp_Link_Port()) || !Tcp_Listen(s, LINK_LISTEN_BACKLOG)) {
        Tcp_Shutdown(s, TCP_SHUT_BOTH);
        Tcp_Close(s);
        return 0;
    }
    // Stored only once the socket listens, so a failed bind does not leave the link in hosting
    // mode.
    Tcp_Link.mainSocket = s;
    Tcp_Link.mode = LINK_HOSTING;
    {
        std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
        std::memset(Tcp_Link.slots, 0, sizeof Tcp_Link.slots);
        std::memset(Tcp_Link.pings, 0, sizeof Tcp_Link.pings);
        // The first slot filled gets id 1, which the routing treats as the host's address.
        Tcp_Link.nextPlayerId = 1;
    }
    return 1;
}

i32 TcpLink_AddSlot(const NetPlayerRecord& record, i32 flags, i32 connection, u32 address, u16 port,
                    const OnlineProfile& profile) {
    std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
    for (i32 i = 0; i < LINK_SLOTS; ++i) {
        LinkSlot& slot = Tcp_Link.slots[i];
        // The lowest free slot is used, so a slot left by one player goes to a later one.
        if (slot.used) continue;
        slot = {};
        slot.used = 1;
        slot.flags = flags;
        slot.connection = connection;
        slot.address = address;
        slot.port = port;
        slot.player = {};
        // The counter only goes up while the session lasts: a reused slot gets a new id, and
        // frames for a player who left do not reach the next one.
        slot.player.playerId = Tcp_Link.nextPlayerId++;
        std::memcpy(slot.player.name, record.name, sizeof slot.player.name);
        slot.profile = profile;
        Tcp_Link.session.currentPlayers++;
        Tcp_Link.pings[i] = 0;
        return i;
    }
    // All slots are taken; neither the id counter nor the player count has changed.
    return -1;
}

i32 TcpLink_AddLocalPlayer() {
    // The mode is set by TcpLink_Listen, which must have succeeded first.
    if (Tcp_Link.mode != LINK_HOSTING) return 0;
    const i32 index = TcpLink_AddSlot(Net_Local_Player, LINK_SLOT_HOST, LINK_NO_CONNECTION, 0,
                                      NetGetLocalPort(), Online_Local_Profile);
    if (index < 0) return 0;
    std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
    // The id from the slot goes into the local record before that record is copied to the link, so
    // all three places agree.
    Net_Local_Player.playerId = Tcp_Link.slots[index].player.playerId;
    Net_Session.localPlayerId = Net_Local_Player.playerId;
    Tcp_Link.localPlayer = Net_Local_Player;
    return 1;
}

i32 TcpLink_Host(const char* sessionName, const char* playerName, const char* password,
                 i32 maxPlayers) {
    NetSessionDesc desc = {};
    desc.flags = NET_SESSION_FLAGS_KEEPALIVE;
    std::memcpy(desc.application, NET_APPLICATION_GUID, NET_GUID_SIZE);
    desc.maxPlayers = maxPlayers;
    Copy_Cut_Text(desc.name, sessionName, NET_SESSION_NAME_LENGTH);
    Copy_Cut_Text(desc.password, password, NET_SESSION_PASSWORD_LENGTH);
    // A link still running stops before its queue is emptied.
    Link_Stop(false);
    Link_Queue_Reset();
    if (!TcpLink_Listen(desc)) return 0;
    // The id is 0 for now; TcpLink_AddLocalPlayer puts in the real one.
    Net_Set_Local_Player(0, playerName, 0);
    if (!TcpLink_AddLocalPlayer()) return 0;
    // The threads start once the host holds id 1, so no joiner can take it.
    if (!Link_Start_Threads()) {
        Link_Stop(false);
        return 0;
    }
    // Set last, so a failed start does not mark this machine as host.
    Net_Session.host = 1;
    return 1;
}
