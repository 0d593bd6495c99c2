/*
 * Reads lobby settings from the registry and picks the server address: the command line's in arena
 * hall mode, else the alternate setting if asked for, else the looked-up host, with the fallback
 * setting when the lookup fails.
 */
#include "online/client/lobby_settings.h"

#include <arpa/inet.h>

#include "core/shell/command_line.h"
#include "core/shell/startup.h"
#include "platform/registry.h"
#include "platform/tcp_socket.h"

std::string Lobby_Setting(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char text[256] = {};
    // One byte is held back for the terminator, since registry strings may be stored without one:
    // 255 bytes of data still leave text[255] free.
    DWORD type = 0, size = sizeof text - 1;
    const LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<u8*>(text), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    text[size < sizeof text ? size : sizeof text - 1] = '\0';
    return text;
}

std::string Lobby_ServerAddress(bool alternate) {
    if (Cmd_Line_Start.arenaHall) return Cmd_Line_Start.address ? Cmd_Line_Start.address : "";
    if (alternate) return Lobby_Setting(LOBBY_ALTERNATE_VALUE);
    const std::string host = Lobby_Setting(LOBBY_HOST_VALUE);
    u32 address = 0;
    if (!host.empty() && Tcp_Lookup_Host(host.c_str(), &address)) {
        char dotted[INET_ADDRSTRLEN] = {};
        in_addr a{};
        a.s_addr = address;
        if (inet_ntop(AF_INET, &a, dotted, sizeof dotted)) return dotted;
    }
    return Lobby_Setting(LOBBY_FALLBACK_VALUE);
}
