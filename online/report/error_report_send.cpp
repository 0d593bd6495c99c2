#include <netinet/in.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "audio/report/error_report_server.h"
#include "core/defs/le_bytes.h"
#include "core/shell/game_reset.h"
#include "netgame/lockstep/net_frame.h"
#include "netgame/mapxfer/file_checksum.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_setup_lock.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/report/error_report.h"
#include "platform/net_socket.h"

namespace {

// Each text is copied into a buffer of its own, no longer than the line
// can show, so that nothing read here runs past what its owner wrote.
void Report_Copy(char* out, std::size_t size, const char* text) {
    const std::size_t n = text ? strnlen(text, size - 1) : 0;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

// The shell's current map: its name (the first 255 characters) and the
// checksum of the whole file; empty and 0 when there is none.
u32 Report_Map(char (&name)[ERROR_REPORT_MAP_NAME_CHARS + 1]) {
    const char* file = Battle_Hooks.currentMapFile ? Battle_Hooks.currentMapFile() : nullptr;
    Report_Copy(name, sizeof name, file);
    return name[0] ? FileChecksum(file) : 0;
}

// The joined players, taken under the set-up lock: it guards the slots and
// the list's buffer, which another thread's report would refill.
void Report_Players(char (&out)[ERROR_REPORT_LINE_SIZE]) {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    Report_Copy(out, sizeof out, Make_Player_List_Text());
}

// The stored form the datagram socket sends to.
void Report_Stored_Address(const sockaddr_in& to, u8 (&out)[NET_ADDRESS_SIZE]) {
    std::memset(out, 0, sizeof out);
    Poke_U16(out, NET_FAMILY_INET);
    std::memcpy(out + NETADDR_PORT, &to.sin_port, 2);
    std::memcpy(out + NETADDR_IPV4, &to.sin_addr, 4);
}

}  // namespace

void SendErrorReport(i32 code, const char* text) {
    if (!NetSocketIsOpen() || Net_Session.transport != TRANSPORT_UDP) return;
    const std::optional<sockaddr_in> to = ErrorReport_Destination();
    if (!to) return;

    char userId[LOGIN_USER_ID_SIZE];
    Report_Copy(userId, sizeof userId, LoginUserId);
    char mapName[ERROR_REPORT_MAP_NAME_CHARS + 1];
    const u32 checksum = Report_Map(mapName);
    char players[ERROR_REPORT_LINE_SIZE];
    Report_Players(players);

    const ErrorReportFields fields{userId,  code,     text,   NetGetFrame(), Net_Session.malformed,
                                   mapName, checksum, players};
    char line[ERROR_REPORT_LINE_SIZE];
    Format_Error_Report_Line(fields, line);
    u32 first = 0, second = 0;
    Error_Report_Header_Words(&first, &second);
    u8 datagram[ERROR_REPORT_SIZE];
    Build_Error_Report(first, second, line, datagram);
    u8 address[NET_ADDRESS_SIZE];
    Report_Stored_Address(*to, address);
    // A report that cannot leave is lost: nobody waits for it.
    NetSocketSendTo(address, datagram, ERROR_REPORT_SIZE);
}
