#include <arpa/inet.h>

#include <cstring>

#include "audio/report/error_report_server.h"
#include "core/shell/startup.h"
#include "platform/registry.h"

namespace {
// Room for "255.255.255.255" and its terminator, with some to spare: a
// longer text is no address.
constexpr DWORD REPORT_SETTING_BYTES = 32;
}  // namespace

std::optional<u32> ErrorReport_SettingAddress() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char text[REPORT_SETTING_BYTES] = {};
    DWORD type = 0, size = sizeof text - 1;
    const LONG r = RegQueryValueExA(key, REPORT_SERVER_VALUE, nullptr, &type,
                                    reinterpret_cast<u8*>(text), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    // The text may come without its terminator; the buffer's last byte stays 0.
    in_addr parsed{};
    if (inet_pton(AF_INET, text, &parsed) != 1 || parsed.s_addr == 0) return std::nullopt;
    return parsed.s_addr;
}

std::optional<sockaddr_in> ErrorReport_Destination() {
    u32 address = Error_Report_Address.load();
    const u16 port = Error_Report_Port.load();
    if (address == 0) {
        const std::optional<u32> setting = ErrorReport_SettingAddress();
        if (!setting) return std::nullopt;
        address = *setting;
    }
    sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = htons(port);
    return to;
}
