/*
 * Hosts or joins a session and leaves the local player's id in Net_Session, where the send code
 * reads it. On the session layer a session is created or opened first, then the local player is
 * created in it; on the TCP link the link does both. The receive thread starts last, once the id
 * is known, and any failure before that returns 0.
 */
#include "netgame/join/net_join.h"

#include <cstring>

#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_receive.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_session.h"
#include "netgame/transport/net_transport.h"

NetSessionDesc Net_Joined_Session{};

namespace {

// The local player of the session layer, named with at most 20 characters:
// the id the host gives goes into the local record and the session.
i32 Join_Create_Local_Player(const char* playerName) {
    // The id is 0 until NetCreatePlayer has filled in the real one, so it is copied to the session
    // only after that call succeeded.
    Net_Set_Local_Player(0, playerName ? playerName : "", 0);
    if (!NetCreatePlayer(&Net_Local_Player)) return 0;
    Net_Session.localPlayerId = Net_Local_Player.playerId;
    return 1;
}

// Everything but the flags and the application id stays zero; hosting fills in the name and player
// limit, joining uses the record as it is to search.
NetSessionDesc Join_Application_Query() {
    NetSessionDesc query{};
    query.flags = NET_SESSION_FLAGS_KEEPALIVE;
    std::memcpy(query.application, NET_APPLICATION_GUID, NET_GUID_SIZE);
    return query;
}

}  // namespace

i32 NetHostSession(const char* sessionName, const char* playerName, i32 maxPlayers) {
    if (Net_Session.transport == TRANSPORT_UDP) {
        if (!TcpLink_Host(sessionName ? sessionName : "", playerName ? playerName : "", nullptr,
                          maxPlayers))
            return 0;
        // TcpLink_Host has stored the host's id in the local record by now.
        Net_Session.localPlayerId = Net_Local_Player.playerId;
    } else {
        NetSessionDesc desc = Join_Application_Query();
        desc.maxPlayers = maxPlayers;
        Copy_Cut_Text(desc.name, sessionName ? sessionName : "", NET_SESSION_NAME_LENGTH);
        // The order matters: the player is created inside the session, so it is not tried when the
        // session failed.
        if (!NetCreateSession(&desc) || !Join_Create_Local_Player(playerName)) return 0;
    }
    NetStartReceiveThread(0);
    return 1;
}

i32 NetJoinSession(const NetSessionDesc* session, const char* playerName) {
    NetSessionDesc record{};
    if (session) {
        record = *session;
    } else {
        const NetSessionDesc query = Join_Application_Query();
        const NetSessionNode* first = NetEnumSessions(0, &query);
        if (!first || !first->record) return 0;
        // Copied by value, so the steps below work on a record of their own and not on the
        // enumeration's list.
        record = *first->record;
    }
    if (!NetOpenSession(&record)) return 0;
    Net_Joined_Session = record;
    NetEnumPlayers(0, Net_Joined_Session.instance);
    if (!Join_Create_Local_Player(playerName)) return 0;
    NetStartReceiveThread(0);
    return 1;
}

i32 NetSetMaxPlayers(i32 n) {
    if (Net_Session.transport == TRANSPORT_UDP) return TcpLink_SetMaxPlayers(n);
    return NetSetSessionMaxPlayers(n);
}
