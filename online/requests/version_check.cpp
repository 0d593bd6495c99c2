/*
 * Asks the lobby service where the update server is, then asks that server whether the installed
 * version needs an update. Online_CheckVersion drives the sequence: Online_RequestServerInfo opens
 * and closes a lobby connection of its own, the address is kept for Online_GetUpdateServer, and
 * the version goes out over a separate TCP socket whose reply Online_ReadUpdateAnswer judges. Only
 * a clear yes from the update server gives 0; a failure on the way ends as 1.
 */
#include "online/requests/version_check.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "online/client/file_transfer.h"
#include "online/client/lobby_client.h"
#include "online/protocol/update_exchange.h"
#include "online/requests/online_requests.h"
#include "online/requests/request_buffers.h"
#include "platform/clock.h"
#include "platform/tcp_socket.h"

VersionCheckHooks Version_Check_Hooks;

namespace {

// How often the wait for the update server's answer looks again.
constexpr u32 UPDATE_POLL_MS = 10;

// An address of 0 means that no server is known, so the default port is not handed out before an
// address has been set.
struct UpdateServer {
    std::atomic<u32> address{0};
    std::atomic<u16> port{UPDATE_DEFAULT_PORT};
};
UpdateServer updateServer;

// The version in one file: 1 when it opened (a short file gives 47).
bool Version_In(const std::string& path, i32* version) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // The low byte comes first: 48, 1, 0, 0 reads as 48 + 256 = 304.
    u8 bytes[4];
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    *version =
        got == sizeof bytes
            ? static_cast<i32>(static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8 |
                               static_cast<u32>(bytes[2]) << 16 | static_cast<u32>(bytes[3]) << 24)
            : DEFAULT_VERSION;
    return true;
}

// Ends the short connection of the version check.
void Stop_Short_Connection(bool threads) {
    // The flag is false when the threads could not be started. Otherwise they are stopped before
    // Online_Logout drops the connection they serve.
    if (threads) Lobby_StopThreads();
    Online_Logout();
    StopHVNet();
}

}  // namespace

void Online_SetUpdateServer(u32 address, u16 port) {
    updateServer.address = address;
    updateServer.port = port;
}

i32 Online_GetUpdateServer(u32* address, u16* port) {
    const u32 known = updateServer.address.load();
    if (known == 0) return 0;
    if (address) *address = known;
    if (port) *port = updateServer.port.load();
    return 1;
}

i32 Online_ReadVersion() {
    // Version_In leaves this value alone when a file does not open, so the default stands when
    // neither does.
    i32 version = DEFAULT_VERSION;
    // A version the service pushed comes first.
    if (!Version_In(File_Transfer_Folder() + "/" + VERSION_FILE, &version))
        Version_In(VERSION_FILE, &version);
    return version;
}

// StartHVNet is matched by StopHVNet on each way out: directly when connecting failed, through
// Stop_Short_Connection after that.
i32 Online_RequestServerInfo(ServerInfo* info) {
    StartHVNet();
    if (!Online_Connect()) {
        StopHVNet();
        return 0;
    }
    if (!Lobby_StartThreads()) {
        Stop_Short_Connection(false);
        return 0;
    }
    // The answer buffer is read only if the wait succeeded; otherwise it could still hold the
    // answer to an earlier request.
    const i32 got = Online_Ask(Build_Lobby_Empty(LOBBY_MSG_SERVER_INFO, Online_Request_Buffer),
                               LOBBY_ANS_SERVER_INFO, ONLINE_ANSWER_WAIT_S) &&
                    Read_Server_Info(Online_Answer_Buffer, Online_AnswerLength(), info);
    Stop_Short_Connection(true);
    return got ? 1 : 0;
}

i32 Online_ReadUpdateAnswer(i32 socket) {
    const u32 start = timeGetTime();
    while (timeGetTime() - start < UPDATE_ANSWER_WAIT_MS) {
        bool readable = false;
        if (Tcp_Wait_Readable(&socket, 1, 0, &readable) < 0) return -1;
        if (!readable) {
            Sleep(UPDATE_POLL_MS);
            continue;
        }
        u8 head[UPDATE_ANSWER_HEADER];
        // Peeking leaves the bytes in the socket, so a header that arrives in pieces is looked at
        // again from its first byte until it is whole.
        const i32 got = Tcp_Peek(socket, head, sizeof head);
        if (got <= 0 && got != TCP_NOTHING_YET) return -1;
        if (got < static_cast<i32>(sizeof head)) {
            // A partial header keeps the socket readable, so without this pause the loop would
            // spin until the rest came.
            Sleep(UPDATE_POLL_MS);
            continue;
        }
        // An answer that announces more than the buffer holds is refused.
        UpdateAnswer answer{};
        if (!Read_Update_Answer(head, got, &answer)) return -1;
        return answer.updateFlag != 0 ? 1 : 0;
    }
    return -1;
}

i32 Online_CheckVersion() {
    ServerInfo info{};
    if (!Online_RequestServerInfo(&info)) return 1;
    if (Version_Check_Hooks.setReportServer)
        Version_Check_Hooks.setReportServer(info.reportAddress, info.reportPort);
    // Stored before the connection is tried, so the address is available even when the check
    // itself then fails.
    Online_SetUpdateServer(info.updateAddress, info.updatePort);

    const i32 socket = Tcp_Open();
    if (socket < 0) return 1;
    char dotted[INET_ADDRSTRLEN] = {};
    in_addr a{};
    // The address is already in network order and is used as it stands; the port is in host order
    // and needs htons below.
    a.s_addr = info.updateAddress;
    // Stays -1 when connecting or sending fails, which gives the same result at the end as an
    // answer of 0.
    i32 update = -1;
    if (inet_ntop(AF_INET, &a, dotted, sizeof dotted) &&
        Tcp_Connect_Within(socket, dotted, htons(info.updatePort), LOBBY_CONNECT_TIMEOUT_MS)) {
        Tcp_Set_Send_Timeout(socket, UPDATE_ANSWER_WAIT_MS);
        u8 request[UPDATE_REQUEST_LENGTH];
        Build_Update_Request(Online_ReadVersion(), request);
        if (Tcp_Send_All(socket, request, sizeof request)) update = Online_ReadUpdateAnswer(socket);
    }
    Tcp_Shutdown(socket, TCP_SHUT_SEND);
    Tcp_Close(socket);
    return update == 1 ? 0 : 1;
}
