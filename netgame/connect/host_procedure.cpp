// The host procedure shared by the four host screens.
#include "core/shell/game_info.h"
#include "core/shell/net_calls.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/host_screens.h"
#include "netgame/connect/net_connect_screen.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/join/net_close.h"
#include "netgame/link/tcp_link.h"
#include "netgame/room/net_room.h"
#include "netgame/setup/net_setup_records.h"
#include "netgame/transport/net_transport.h"
#include "ui/panel/panel_manager.h"
#include "world/map/map_file.h"

namespace {

constexpr i32 SUBTYPE_WITHOUT_KIND_1 = 1;

// What differs between the kinds: the texts, the transport's DirectPlay
// objects, the connection, and where each failure leads (0: reload).
struct HostKind {
    i32 screen;
    i32 status;
    i32 waitCaption;
    i32 directPlay;
    i32 (*connect)();
    i32 afterBadMap;
    i32 afterNoTransport;
    i32 afterNoConnection;
    i32 afterNoSession;
};

const HostKind HOST_KINDS[] = {
    {SCREEN_HOST_IPX, TEXT_STATUS_IPX, TEXT_WAIT_IPX, 1, Open_IPX_Connection, SCREEN_HOST_IPX,
     SCREEN_HOST_IPX, SCREEN_HOST_IPX, SCREEN_NET_CONNECT},
    {SCREEN_HOST_MODEM, TEXT_STATUS_MODEM, TEXT_WAIT_MODEM, 1,
     [] { return Connect_Modem_Retry(HOST_MODEM_NUMBER); }, SCREEN_NET_CONNECT, SCREEN_NET_CONNECT,
     SCREEN_NET_CONNECT, SCREEN_NET_CONNECT},
    {SCREEN_HOST_SERIAL, TEXT_STATUS_SERIAL, TEXT_WAIT_SERIAL, 1, Connect_Serial_Retry,
     SCREEN_HOST_SERIAL, 0, SCREEN_HOST_SERIAL, SCREEN_HOST_SERIAL},
    {SCREEN_HOST_TCPIP, TEXT_STATUS_TCPIP, TEXT_WAIT_TCPIP, 0,
     [] { return Connect_TCPIP_Retry(""); }, SCREEN_HOST_TCPIP, SCREEN_HOST_TCPIP,
     SCREEN_HOST_TCPIP, SCREEN_HOST_TCPIP},
};

const HostKind* Kind_Of(i32 screen) {
    for (const HostKind& k : HOST_KINDS)
        if (k.screen == screen) return &k;
    return nullptr;
}

// The error box over the status text, returning to the screen; 0 reloads.
void Fail_To(i32 screen) {
    if (screen == 0)
        ReloadPanel();
    else
        SetNextPanel(SCREEN_ERROR_BOX, screen);
}

void Wait_Start(i32 caption) {
    if (Connect_Front_Hooks.waitStart) Connect_Front_Hooks.waitStart(caption);
}

void Wait_Stop() {
    if (Connect_Front_Hooks.waitStop) Connect_Front_Hooks.waitStop();
}

void Close_Opened(const HostKind& k) {
    Close_Network_Session();
    if (k.screen == SCREEN_HOST_TCPIP) TcpLink_Close();
    NetTransport_Close();
}

}  // namespace

i32 Host_Max_Players(const char* mapPath) {
    MapPlayerStarts starts{};
    if (!Load_Map_Player_Starts(mapPath, &starts)) return -1;
    const i32 kind0 = starts.CountByKind(0), kind1 = starts.CountByKind(1);
    if (kind0 < 0 || kind1 < 0) return -1;
    const GameInfoManager* info = GetGameInfoManager();
    const bool withoutKind1 = info && info->subType == SUBTYPE_WITHOUT_KIND_1;
    return kind0 + (withoutKind1 ? 0 : kind1);
}

void Host_Game_From(i32 screen) {
    const HostKind* kind = Kind_Of(screen);
    if (kind == nullptr) return;
    const HostKind& k = *kind;
    SetupBuffers& b = Setup_Buffers;
    Set_Setup_Status(k.status);
    // The IPX host may offer a session without a name.
    if (b.mapPath[0] == 0 || (screen != SCREEN_HOST_IPX && b.gameName[0] == 0)) {
        ReloadPanel();
        return;
    }
    if (!Check_Map_File(b.mapPath)) {
        Set_Setup_Status(TEXT_MAP_FILE_NOT_VALID);
        Fail_To(k.afterBadMap);
        return;
    }
    Set_Connect_Hosting(1);
    if (!NetTransport_Init(k.directPlay)) {
        Fail_To(k.afterNoTransport);
        return;
    }
    Wait_Start(k.waitCaption);
    if (!k.connect()) {
        Wait_Stop();
        Fail_To(k.afterNoConnection);
        Close_Opened(k);
        return;
    }
    // A map whose starts cannot be read offers no game: hosting fails as a
    // refused session would, rather than with a number nobody counted.
    const i32 maxPlayers = Host_Max_Players(b.mapPath);
    if (maxPlayers < 0 || !HostNetGame(b.gameName, b.playerName, maxPlayers)) {
        Wait_Stop();
        Fail_To(k.afterNoSession);
        Close_Opened(k);
        return;
    }
    Wait_Stop();
    SetNextPanel(SCREEN_NET_GAME_ROOM, screen);
}
