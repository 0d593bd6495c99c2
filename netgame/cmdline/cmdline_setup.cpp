/*
 * Prepares the local player, then hosts or joins a TCP/IP game without the usual connection
 * screens. Host_TCPIP_Game and TcpipJoin both go through TcpipSetupPlayer before they open the
 * transport, because it puts the player name into the shared Setup_Buffers: hosting also names the
 * game after it, and joining passes it to the link. The front end is reached through hooks, each
 * tested before it is called. SystemErrorText is cleared when an attempt starts, so a message
 * found there belongs to the latest one.
 */
#include <cstdio>
#include <cstring>

#include "control/text/text_tables.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/net_calls.h"
#include "core/shell/outer_loop.h"
#include "engine/base/game_services.h"
#include "netgame/cmdline/cmdline_net.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/host_screens.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/join/net_close.h"
#include "netgame/link/tcp_link.h"
#include "netgame/room/net_room.h"
#include "netgame/room/room_front_hooks.h"
#include "netgame/session/net_player.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_records.h"
#include "netgame/transport/net_transport.h"
#include "world/map/map_file.h"

CmdLineFrontHooks CmdLine_Front_Hooks;

namespace {

// The command-line id is cut to this for the player's name.
constexpr i32 CMDLINE_NAME_MAX = 15;
constexpr i32 CMDLINE_HOST_SCREEN = 39;
inline constexpr char CMDLINE_MAP_SUBFOLDER[] = ".\\Map";

void CmdLine_Error_Text(const char* text) {
    // The text is passed as an argument, not as the format, so a percent sign in a message is
    // harmless. Longer text is cut to the buffer, and null gives an empty text.
    std::snprintf(SystemErrorText, sizeof SystemErrorText, "%s", text ? text : "");
}

void CmdLine_Error_Message(i32 id) {
    CmdLine_Error_Text(GetErrorMsg(id));
}

void CmdLine_Connection_Kind(i32 kind) {
    if (Connect_Front_Hooks.setConnectionKind) Connect_Front_Hooks.setConnectionKind(kind);
}

void CmdLine_Hosting(i32 hosting) {
    if (Connect_Front_Hooks.setHosting) Connect_Front_Hooks.setHosting(hosting);
}

// The installation folder followed by the maps' subfolder; false when the
// result would not fit.
bool CmdLine_Set_Map_Folder() {
    const char* install =
        CmdLine_Front_Hooks.installFolder ? CmdLine_Front_Hooks.installFolder() : "";
    char folder[SETUP_BUFFER_SIZE];
    const i32 n =
        std::snprintf(folder, sizeof folder, "%s%s", install ? install : "", CMDLINE_MAP_SUBFOLDER);
    // snprintf returns the full length even when it had to cut the text, so this catches a folder
    // that is too long before it is copied.
    if (n < 0 || n > SETUP_BUFFER_MAX) return false;
    // Having no buffer to fill still counts as success; CmdLine_Map_Folder then falls back to the
    // bare subfolder.
    if (char* buffer = Connect_Front_Hooks.mapFolder ? Connect_Front_Hooks.mapFolder() : nullptr)
        std::memcpy(buffer, folder, static_cast<std::size_t>(n) + 1);
    return true;
}

const char* CmdLine_Map_Folder() {
    const char* folder = Connect_Front_Hooks.mapFolder ? Connect_Front_Hooks.mapFolder() : nullptr;
    return folder ? folder : CMDLINE_MAP_SUBFOLDER;
}

// A first start has no names, or only empty ones: the id becomes name 0.
void CmdLine_Store_Id(const char* playerId) {
    // A name 0 that already holds text is left as it is, so repeated join attempts do not store
    // the id again.
    const ConnectFrontHooks& h = Connect_Front_Hooks;
    const i32 count = h.nameCount ? h.nameCount() : 0;
    const char* first = count > 0 && h.nameGet ? h.nameGet(0) : nullptr;
    if (count == 0 && h.nameAdd)
        h.nameAdd(playerId);
    else if (first && first[0] == 0 && h.storePlayerName)
        h.storePlayerName(playerId);
    // Fetched again because name 0 may just have been added or replaced.
    first = h.nameCount && h.nameCount() > 0 && h.nameGet ? h.nameGet(0) : nullptr;
    if (first && std::strlen(first) > SETUP_BUFFER_MAX) System_Error(CMDLINE_FATAL_STORED_NAME);
}

// Folder, "\" and the file name; false when that would not fit.
bool CmdLine_Set_Map_Path(const char* mapFile) {
    SetupBuffers& b = Setup_Buffers;
    char path[SETUP_BUFFER_SIZE];
    // Relies on TcpipSetupPlayer having filled the map folder. The folder .\Map and the file a.map
    // give .\Map\a.map. The shared buffers are written only after the lengths have passed.
    const i32 n = std::snprintf(path, sizeof path, "%s\\%s", CmdLine_Map_Folder(), mapFile);
    if (n < 0 || n > SETUP_BUFFER_MAX || std::strlen(mapFile) > SETUP_BUFFER_MAX) return false;
    std::memcpy(b.mapPath, path, static_cast<std::size_t>(n) + 1);
    Setup_Copy(b.mapName, SETUP_BUFFER_MAX, mapFile);
    return true;
}

// Opens the transport and its connection to the address (empty: hosting);
// on failure the transport is closed again and 28124 is the reason.
bool CmdLine_Open_Tcpip(const char* address) {
    if (!NetTransport_Init(0)) {
        CmdLine_Error_Message(CMDLINE_TEXT_TCPIP_FAILED);
        return false;
    }
    if (!Connect_TCPIP_Retry(address)) {
        // The transport was opened just above, so it must not stay open when the connection fails.
        NetTransport_Close();
        CmdLine_Error_Message(CMDLINE_TEXT_TCPIP_FAILED);
        return false;
    }
    return true;
}

}  // namespace

i32 TcpipSetupPlayer(const char* playerId) {
    SystemErrorText[0] = 0;
    if (playerId == nullptr || playerId[0] == 0) return 0;
    if (GameInfoManager* info = GetGameInfoManager()) {
        info->gameType = GAME_NETWORK;
        info->subType = 0;
    }
    if (!CmdLine_Set_Map_Folder()) return 0;
    if (CmdLine_Front_Hooks.resetChat) CmdLine_Front_Hooks.resetChat();
    CmdLine_Store_Id(playerId);
    Setup_Copy(Setup_Buffers.playerName, CMDLINE_NAME_MAX, playerId);
    if (CmdLine_Front_Hooks.selectName) CmdLine_Front_Hooks.selectName(0);
    return 1;
}

i32 Host_TCPIP_Game(const char* mapFile, const char* playerId) {
    CmdLine_Hosting(1);
    SystemErrorText[0] = 0;
    if (!TcpipSetupPlayer(playerId)) return 0;
    CmdLine_Connection_Kind(ROOM_CONNECT_TCPIP);
    // Without a map, screen 39 takes over and this function opens no transport of its own.
    if (mapFile == nullptr) {
        if (RunPanels(CMDLINE_HOST_SCREEN, 0)) return 1;
        CmdLine_Error_Text(CMDLINE_MENU_ERROR);
        return 0;
    }
    SetupBuffers& b = Setup_Buffers;
    // The game is named after the player, using the name already cut to 15 characters.
    Setup_Copy(b.gameName, SETUP_BUFFER_MAX, b.playerName);
    if (b.gameName[0] == 0) {
        CmdLine_Error_Message(CMDLINE_TEXT_TCPIP_FAILED);
        return 0;
    }
    // The path must be built first, as the check reads it from the buffer. Both come before the
    // transport is opened, so a bad map leaves nothing to close.
    if (!CmdLine_Set_Map_Path(mapFile) || !Check_Map_File(b.mapPath)) {
        CmdLine_Error_Message(CMDLINE_TEXT_MAP_NOT_VALID);
        return 0;
    }
    if (!CmdLine_Open_Tcpip("")) return 0;
    // A map whose starts cannot be read is hosted by no one, as on the host
    // screens.
    const i32 players = Host_Max_Players(b.mapPath);
    // A negative player count stops here without calling HostNetGame.
    if (players < 0 || !HostNetGame(b.gameName, b.playerName, players)) {
        // The program ends after this; the link and the transport it opened
        // are closed first, as every failure after opening them does.
        Close_Network_Session();
        TcpLink_Close();
        NetTransport_Close();
        CmdLine_Error_Message(CMDLINE_TEXT_TCPIP_FAILED);
        return 0;
    }
    if (RunPanels(SCREEN_NET_GAME_ROOM, 0)) return 1;
    Close_Network_Session();
    TcpLink_Close();
    CmdLine_Error_Text(CMDLINE_MENU_ERROR);
    return 0;
}

i32 TcpipJoin(const char* playerId, const char* address) {
    SystemErrorText[0] = 0;
    // Checked before anything else, so a missing address changes neither the hosting flag nor the
    // player set-up.
    if (address == nullptr || address[0] == 0) {
        CmdLine_Error_Text(CMDLINE_INVALID_ADDRESS);
        return 0;
    }
    CmdLine_Hosting(0);
    if (!TcpipSetupPlayer(playerId)) return 0;
    CmdLine_Connection_Kind(ROOM_CONNECT_TCPIP);
    if (!CmdLine_Open_Tcpip(address)) return 0;
    const i32 joined = TcpLink_Connect(0, Setup_Buffers.playerName, nullptr, &Net_Local_Player, 0);
    if (joined == 1) {
        // Set only once the link is made, so a failed attempt does not mark the room.
        Net_Room.commandLineJoin = 1;
        return 1;
    }
    // Screen 88 may call again for its next attempt, and each call opens the transport anew, so a
    // failure has to close it.
    Close_Network_Session();
    NetTransport_Close();
    // A result of -1 is reported as a refused join; other failures get the general TCP/IP message.
    CmdLine_Error_Message(joined == -1 ? CMDLINE_TEXT_JOIN_REFUSED : CMDLINE_TEXT_TCPIP_FAILED);
    return 0;
}
