/*
 * Wraps DirectPlay for the session code: connecting, hosting and joining sessions, listing
 * sessions and players, and sending and receiving. NetTransport_Init creates the interfaces,
 * NetTransport_Connect binds them to one kind of link, and only then can sessions and players be
 * opened. Everything shares Net_Transport. Its session and player lists are filled by the
 * enumeration callbacks and guarded by listLock. The lists handed to callers still belong to
 * Net_Transport, so a later enumeration or clean-up makes those pointers stale.
 */
#include "netgame/transport/net_transport.h"

#include <cstring>
#include <vector>

#include "netgame/link/link_records.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/transport/net_transport_records.h"
#include "netgame/transport/serial_handshake.h"
#include "platform/dplay/dplay.h"
#include "platform/net_socket.h"

NetTransportState Net_Transport;

namespace {

// Takes the head by reference and leaves it null, so the list can be filled again or freed twice.
void Free_Session_List(NetSessionNode*& list) {
    while (list) {
        NetSessionNode* next = list->next;
        delete list->record;
        delete list;
        list = next;
    }
}

void Free_Player_List(NetPlayerNode*& list) {
    while (list) {
        NetPlayerNode* next = list->next;
        delete list->record;
        delete list;
        list = next;
    }
}

// Stores its own copy of the record at the end, which keeps sessions in the order they answered.
// Walking the links rather than the nodes makes an empty list no special case.
void Append_Session(NetSessionNode*& list, const NetSessionDesc& r) {
    NetSessionNode** end = &list;
    while (*end) end = &(*end)->next;
    *end = new NetSessionNode{new NetSessionDesc(r), nullptr};
}

NetSessionNode* Find_Session(NetSessionNode* list, const u8* instance) {
    for (; list; list = list->next)
        if (std::memcmp(Net_Record_Instance(*list->record), instance, DP_GUID_SIZE) == 0)
            return list;
    return nullptr;
}

// Ends the life of every node handed out by the enumerating functions.
void Free_Lists() {
    std::lock_guard<std::recursive_mutex> lock(Net_Transport.listLock);
    Free_Session_List(Net_Transport.sessions);
    Free_Session_List(Net_Transport.found);
    Free_Player_List(Net_Transport.players);
}

void Release_Lobby() {
    DirectPlayLobbyRelease(Net_Transport.lobby);
    Net_Transport.lobby = nullptr;
}

// A description with the record's application GUID and password, for
// enumerating.
DPSESSIONDESC2 Enum_Desc(const NetSessionDesc* record) {
    // A null record leaves the description as constructed, with no application or password filled
    // in.
    DPSESSIONDESC2 d;
    if (!record) return d;
    Net_Desc_From_Record(*record, &d);
    std::strncpy(d.password, record->password, sizeof record->password);
    return d;
}

// Runs inside EnumSessions while NetEnumSessions holds listLock. Returning 0 ends the enumeration,
// returning 1 asks for the next session.
BOOL Enum_Sync_Callback(const DPSESSIONDESC2* desc, u32*, u32 flags, void*) {
    if (flags & DPESC_TIMEDOUT) return 0;
    if (std::strlen(desc->name) > static_cast<size_t>(NET_PLAYER_NAME_LIMIT)) return 0;
    NetSessionDesc r;
    Net_Record_From_Desc(*desc, &r);
    Append_Session(Net_Transport.sessions, r);
    return 1;
}

// Sorts the answers for a refresh: a session already in the sessions list is only marked seen, a
// new one goes to the found list once, however often it answers. NetRefreshSessions and
// NetStopEnumSessions compare the two afterwards.
BOOL Enum_Async_Callback(const DPSESSIONDESC2* desc, u32*, u32 flags, void*) {
    if (flags & DPESC_TIMEDOUT) return 0;
    if (NetSessionNode* known = Find_Session(Net_Transport.sessions, desc->guidInstance)) {
        Net_Record_Set_Seen(known->record, 1);
        return 1;
    }
    if (Find_Session(Net_Transport.found, desc->guidInstance)) return 1;
    if (std::strlen(desc->name) > static_cast<size_t>(NET_PLAYER_NAME_LIMIT)) return 0;
    NetSessionDesc r;
    Net_Record_From_Desc(*desc, &r);
    Append_Session(Net_Transport.found, r);
    return 1;
}

BOOL Enum_Player_Callback(DPID, u32 type, const DPPLAYERINFO* player, u32, void*) {
    // Groups are passed over, and 1 keeps the enumeration going.
    if (type != DPPLAYERTYPE_PLAYER) return 1;
    if (std::strlen(player->name) > static_cast<size_t>(NET_PLAYER_NAME_LIMIT)) return 0;
    NetPlayerNode** end = &Net_Transport.players;
    while (*end) end = &(*end)->next;
    auto* r = new NetPlayerRecord{};
    Net_Player_From_Info(*player, r);
    *end = new NetPlayerNode{r, nullptr};
    return 1;
}

// Empties the found list and asks again, so found then holds only this round's new sessions. The
// caller must hold listLock.
i32 Start_Async(const NetSessionDesc* record) {
    Free_Session_List(Net_Transport.found);
    const DPSESSIONDESC2 d = Enum_Desc(record);
    return Net_Transport.directPlay->EnumSessions(&d, 0, Enum_Async_Callback, nullptr,
                                                  DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_ASYNC |
                                                      DPENUMSESSIONS_PASSWORDREQUIRED) == DP_OK;
}

// The connection address of a kind, built as the lobby builds it.
struct ConnectAddress {
    // Room for a service provider and one detail of it; no kind adds more than two.
    DPCOMPOUNDADDRESSELEMENT elements[2];
    u32 count = 0;
    // Kept here because an element only points at its data, which must live until the address is
    // built.
    DPCOMPORTADDRESS comPort{};
};

// Stores the data pointer, not the bytes, and does not check for a full array.
void Add_Element(ConnectAddress& a, const u8* type, const void* data, u32 size) {
    DPCOMPOUNDADDRESSELEMENT& e = a.elements[a.count++];
    std::memcpy(e.guidDataType, type, DP_GUID_SIZE);
    e.dwDataSize = size;
    e.lpData = data;
}

bool Text_Too_Long(const char* text) {
    // Looks at no more than one character past the limit, so a text without its 0 is not read to
    // the end. A text of exactly the limit passes; null is refused like one that is too long.
    return !text || strnlen(text, NET_CONNECT_TEXT_LIMIT + 1) > NET_CONNECT_TEXT_LIMIT;
}

}  // namespace

// With create set, both interfaces are made anew, and if the lobby fails DirectPlay is released
// again so that a half-made pair is not kept. With create 0 the existing interfaces stay, and only
// the lists are emptied.
i32 NetTransport_Init(i32 create) {
    if (create) {
        DirectPlayRelease(Net_Transport.directPlay);
        Net_Transport.directPlay = nullptr;
        Release_Lobby();
        if (DirectPlayCreate(&Net_Transport.directPlay) != DP_OK) return 0;
        if (DirectPlayLobbyCreate(&Net_Transport.lobby) != DP_OK) {
            DirectPlayRelease(Net_Transport.directPlay);
            Net_Transport.directPlay = nullptr;
            return 0;
        }
    }
    Free_Lists();
    Net_Transport.ready = 1;
    return 1;
}

void NetTransport_Close() {
    // The socket closes first, while the DirectPlay interface still exists.
    NetCloseSocket();
    Release_Lobby();
    DirectPlayRelease(Net_Transport.directPlay);
    Net_Transport.directPlay = nullptr;
    Free_Lists();
    Net_Transport.sessionOpen = 0;
    Net_Transport.ready = 0;
}

// Each kind records its transport, opens its own link where it has one, and adds the elements of
// its address. The common part then has the lobby pack the elements, initialises the connection
// with them, and sets the hooks and the socket last. Any failed step returns 0, with
// Net_Session.transport already changed.
i32 NetTransport_Connect(i32 kind, const char* text) {
    Net_Session.host = 0;
    Free_Lists();
    ConnectAddress a;
    int fd = -1;
    i32 port = 0;
    u8 transport = TRANSPORT_NONE;
    switch (kind) {
        case 0:
            // The handshake settles the port number, which is then used both for the stream and in
            // the address.
            if (!SerialHandshake(&port)) return 0;
            transport = TRANSPORT_SERIAL;
            Net_Session.transport = transport;
            fd = Serial_OpenSessionPort(port);
            if (fd < 0 || !Session_Attach_Stream(fd)) return 0;
            a.comPort = DPCOMPORTADDRESS{static_cast<u32>(port), 56000, 2, 0, DPCPA_DTRFLOW};
            Add_Element(a, DPAID_ServiceProvider, DPSPGUID_SERIAL, DP_GUID_SIZE);
            Add_Element(a, DPAID_ComPort, &a.comPort, sizeof a.comPort);
            break;
        case 1:
            transport = TRANSPORT_UDP;
            Net_Session.transport = transport;
            if (Text_Too_Long(text)) return 0;
            Add_Element(a, DPAID_ServiceProvider, DPSPGUID_TCPIP, DP_GUID_SIZE);
            // The size counts the ending 0: a text of 8 characters gives 9.
            Add_Element(a, DPAID_INet, text, static_cast<u32>(std::strlen(text)) + 1);
            break;
        case 2:
            transport = TRANSPORT_MODEM;
            Net_Session.transport = transport;
            if (Text_Too_Long(text)) return 0;
            if (Modem_Dial(text, &fd) != MODEM_CONNECTED || !Session_Attach_Stream(fd)) return 0;
            Add_Element(a, DPAID_ServiceProvider, DPSPGUID_MODEM, DP_GUID_SIZE);
            Add_Element(a, DPAID_Phone, text, static_cast<u32>(std::strlen(text)) + 1);
            break;
        case 3:
            transport = TRANSPORT_IPX_DATAGRAM;
            Net_Session.transport = transport;
            Add_Element(a, DPAID_ServiceProvider, DPSPGUID_IPX, DP_GUID_SIZE);
            break;
        default:
            break;
    }
    if (!Net_Transport.lobby || !Net_Transport.directPlay) return 0;
    // The first call has no buffer and is meant to fail with DPERR_BUFFERTOOSMALL, leaving the
    // needed size; any other result is a real failure. The second call fills a buffer of that
    // size.
    u32 size = 0;
    if (Net_Transport.lobby->CreateCompoundAddress(a.elements, a.count, nullptr, &size) !=
        DPERR_BUFFERTOOSMALL)
        return 0;
    std::vector<u8> address(size);
    if (Net_Transport.lobby->CreateCompoundAddress(a.elements, a.count, address.data(), &size) !=
            DP_OK ||
        Net_Transport.directPlay->InitializeConnection(address.data(), size) != DP_OK)
        return 0;
    Set_Net_Transport_Hooks(transport);
    return NetOpenSocket(transport);
}

// Hosts a session from the record. Names and passwords at or above their refused lengths are
// turned away before DirectPlay is asked, and the host flag is set only once the session is open.
i32 NetCreateSession(NetSessionDesc* record) {
    if (!Net_Transport.directPlay || !record) return 0;
    if (Net_Session_Name_Length(*record) >= NET_SESSION_NAME_REFUSED) return 0;
    if (Net_Session_Password_Length(*record) >= NET_SESSION_PASSWORD_REFUSED) return 0;
    DPSESSIONDESC2 d;
    Net_Desc_From_Record(*record, &d);
    d.dwFlags |= DPSESSION_DIRECTPLAYPROTOCOL | DPSESSION_OPTIMIZELATENCY;
    // Copies the text without its ending 0, so that 0 must already stand in d.
    std::memcpy(d.name, record->name, strnlen(record->name, sizeof record->name));
    std::memcpy(d.password, record->password, strnlen(record->password, sizeof record->password));
    if (Net_Transport.directPlay->Open(&d, DPOPEN_CREATE) != DP_OK) return 0;
    // DirectPlay chooses the instance GUID on creation; the record needs it to name this session
    // later.
    Net_Record_Set_Instance(record, d.guidInstance);
    Net_Session.host = 1;
    Net_Transport.sessionOpen = 1;
    return 1;
}

// Joins by instance GUID and password alone; the record's other fields are not needed to find the
// session.
i32 NetOpenSession(NetSessionDesc* record) {
    if (!Net_Transport.directPlay || !record) return 0;
    if (Net_Session_Password_Length(*record) >= NET_SESSION_PASSWORD_REFUSED) return 0;
    DPSESSIONDESC2 d;
    std::memcpy(d.guidInstance, Net_Record_Instance(*record), DP_GUID_SIZE);
    std::memcpy(d.password, record->password, strnlen(record->password, sizeof record->password));
    return Net_Transport.directPlay->Open(&d, DPOPEN_JOIN) == DP_OK;
}

// Calls Close only while sessionOpen is set and always clears the flag, so a repeated call is
// harmless and still returns 1.
i32 NetCloseSession() {
    if (Net_Transport.directPlay && Net_Transport.sessionOpen) Net_Transport.directPlay->Close();
    Net_Transport.sessionOpen = 0;
    Net_Session.host = 0;
    return 1;
}

// Destroys the player while the session is still open, then closes it. The lobby goes too, so
// NetTransport_Connect returns 0 until NetTransport_Init has run with create set.
i32 NetLeaveSession(i32 playerId) {
    if (Net_Transport.directPlay) {
        Net_Transport.directPlay->DestroyPlayer(playerId);
        if (Net_Transport.sessionOpen) {
            Net_Transport.directPlay->Close();
            Net_Transport.sessionOpen = 0;
        }
    }
    Release_Lobby();
    Free_Lists();
    return 1;
}

i32 NetDisableJoin() {
    if (!Net_Transport.directPlay) return 0;
    // Reads the current description and writes it back with one flag added, so the session's other
    // settings survive.
    DPSESSIONDESC2 d;
    if (Net_Transport.directPlay->GetSessionDesc(&d) != DP_OK) return 0;
    d.dwFlags |= DPSESSION_JOINDISABLED;
    return Net_Transport.directPlay->SetSessionDesc(&d) == DP_OK;
}

i32 NetSetSessionMaxPlayers(i32 n) {
    if (!Net_Transport.directPlay) return 0;
    DPSESSIONDESC2 d;
    if (Net_Transport.directPlay->GetSessionDesc(&d) != DP_OK) return 0;
    // The limit cannot drop below the players already in: with 3 present, 2 is refused and 3
    // accepted. The sign is tested first, since a negative n would turn into a huge unsigned one.
    if (n < 0 || static_cast<u32>(n) < d.dwCurrentPlayers) return 0;
    d.dwMaxPlayers = static_cast<u32>(n);
    return Net_Transport.directPlay->SetSessionDesc(&d) == DP_OK;
}

// Blocks until the enumeration ends, so the returned list is complete. Null means no session
// answered or there is no DirectPlay.
NetSessionNode* NetEnumSessions(i32, const NetSessionDesc* record) {
    std::lock_guard<std::recursive_mutex> lock(Net_Transport.listLock);
    Free_Session_List(Net_Transport.sessions);
    if (!Net_Transport.directPlay) return nullptr;
    const DPSESSIONDESC2 d = Enum_Desc(record);
    Net_Transport.directPlay->EnumSessions(
        &d, 0, Enum_Sync_Callback, nullptr,
        DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_PASSWORDREQUIRED);
    return Net_Transport.sessions;
}

i32 NetEnumSessionsAsync(const NetSessionDesc* record) {
    std::lock_guard<std::recursive_mutex> lock(Net_Transport.listLock);
    if (!Net_Transport.directPlay) return 0;
    return Start_Async(record);
}

// Stops the running enumeration and merges its result. With A and B known, B seen again and C new,
// the list becomes B, C.
NetSessionNode* NetStopEnumSessions(const NetSessionDesc*) {
    std::lock_guard<std::recursive_mutex> lock(Net_Transport.listLock);
    if (Net_Transport.directPlay)
        Net_Transport.directPlay->EnumSessions(nullptr, 0, nullptr, nullptr,
                                               DPENUMSESSIONS_STOPASYNC);
    // The sessions that answered: those known before and seen again, then
    // the new ones.
    NetSessionNode* kept = nullptr;
    for (NetSessionNode* n = Net_Transport.sessions; n; n = n->next) {
        if (!Net_Record_Seen(*n->record)) continue;
        // Cleared before the copy is made, so the kept session starts the next round unseen.
        Net_Record_Set_Seen(n->record, 0);
        Append_Session(kept, *n->record);
    }
    for (NetSessionNode* n = Net_Transport.found; n; n = n->next) Append_Session(kept, *n->record);
    Free_Session_List(Net_Transport.sessions);
    Free_Session_List(Net_Transport.found);
    Net_Transport.sessions = kept;
    return kept;
}

// Returns 1 when the set of sessions has changed: a new one was found, or a known one was not seen
// since the last round. Otherwise it returns 0 and leaves out untouched. With a null out the
// change is only reported and the old list stays.
i32 NetRefreshSessions(const NetSessionDesc* record, NetSessionNode** out) {
    std::lock_guard<std::recursive_mutex> lock(Net_Transport.listLock);
    if (!Net_Transport.directPlay) return 0;
    Start_Async(record);
    bool changed = Net_Transport.found != nullptr;
    for (NetSessionNode* n = Net_Transport.sessions; n; n = n->next) {
        if (!Net_Record_Seen(*n->record)) changed = true;
        // Every mark is cleared, even after a change is known; a mark left over would hide a
        // session that vanishes before the next round.
        Net_Record_Set_Seen(n->record, 0);
    }
    if (!changed) return 0;
    if (out) {
        // With the known list empty, the second round finds no session to mark, so all that answer
        // land in found, which then becomes the whole new list.
        Free_Session_List(Net_Transport.sessions);
        Start_Async(record);
        Net_Transport.sessions = Net_Transport.found;
        // The nodes now belong to sessions; without this the next Start_Async would free them
        // under it.
        Net_Transport.found = nullptr;
        *out = Net_Transport.sessions;
    }
    return 1;
}

i32 NetCreatePlayer(NetPlayerRecord* record) {
    if (!Net_Transport.directPlay || !record) return 0;
    char name[DP_NAME_SIZE] = {};
    std::memcpy(name, record->name, strnlen(record->name, sizeof record->name));
    // The events are created once, auto-reset and unsignalled, and reused by later players. One
    // that cannot be made stops the call before a player exists.
    for (HANDLE& e : Net_Transport.events) {
        if (!e) e = CreateEventA(nullptr, 0, 0, nullptr);
        if (!e) return 0;
    }
    DPID id = 0;
    if (Net_Transport.directPlay->CreatePlayer(&id, name, Net_Transport.events[NET_EVENT_RECEIVE],
                                               nullptr, 0, record->flags) != DP_OK)
        return 0;
    // The record gets the id DirectPlay assigned, which the send and destroy calls take.
    record->playerId = id;
    return 1;
}

// Without DirectPlay or an open session there is nothing to destroy, and that counts as success.
i32 NetDestroyPlayer(i32 playerId) {
    if (Net_Transport.directPlay && Net_Transport.sessionOpen)
        return Net_Transport.directPlay->DestroyPlayer(playerId) == DP_OK;
    return 1;
}

// Lists the players of the session with this GUID, or of the current session when it is null. The
// previous player list is freed first, even if no new one can be made.
NetPlayerNode* NetEnumPlayers(i32, const u8* sessionGuid) {
    std::lock_guard<std::recursive_mutex> lock(Net_Transport.listLock);
    Free_Player_List(Net_Transport.players);
    if (!Net_Transport.directPlay) return nullptr;
    Net_Transport.directPlay->EnumPlayers(sessionGuid, Enum_Player_Callback, nullptr,
                                          sessionGuid ? DPENUMPLAYERS_SESSION : 0);
    return Net_Transport.players;
}

i32 NetSendAsync(i32 from, i32 to, const void* message, i32 length) {
    // A negative length would become a huge unsigned size: -1 would turn into 4294967295.
    if (!Net_Transport.directPlay || length < 0) return 0;
    const HRESULT r = Net_Transport.directPlay->SendEx(
        from, to, DPSEND_ASYNC | DPSEND_NOSENDCOMPLETEMSG, message, static_cast<u32>(length), 0, 0);
    // DPERR_PENDING is the normal answer to an asynchronous send that was queued, so 1 does not
    // mean the message has arrived.
    return r == DP_OK || r == DPERR_PENDING;
}

// Like NetSendAsync, but DirectPlay is asked to deliver reliably; the call still returns without
// waiting for delivery.
i32 NetSendGuaranteedDP(i32 from, i32 to, const void* message, i32 length) {
    if (!Net_Transport.directPlay || length < 0) return 0;
    const HRESULT r = Net_Transport.directPlay->SendEx(
        from, to, DPSEND_GUARANTEED | DPSEND_ASYNC | DPSEND_NOSENDCOMPLETEMSG, message,
        static_cast<u32>(length), 0, 0);
    return r == DP_OK || r == DPERR_PENDING;
}

i32 NetPeekMessageSize(u32* size) {
    if (!Net_Transport.directPlay || !size) return 0;
    *size = 0;
    // Receiving without a buffer cannot take the message, so DPERR_BUFFERTOOSMALL means one is
    // waiting and size holds its length. The message stays queued for NetReceive.
    return Net_Transport.directPlay->Receive(nullptr, nullptr, DPRECEIVE_ALL, nullptr, size) ==
           DPERR_BUFFERTOOSMALL;
}

// On entry size must hold the buffer's capacity; on success it holds the message's length. An
// empty queue and a buffer that is too small both return 0.
i32 NetReceive(i32* from, i32* to, u8* buffer, u32* size) {
    if (!Net_Transport.directPlay || !size) return 0;
    return Net_Transport.directPlay->Receive(from, to, DPRECEIVE_ALL, buffer, size) == DP_OK;
}
