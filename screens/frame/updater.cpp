/*
 * Reads the updater's path from the machine-wide registry key and starts that program with the
 * server address as its argument.
 */
#include "screens/frame/updater.h"

#include <algorithm>

#include "core/shell/startup.h"
#include "platform/registry.h"
#include "platform/spawn.h"

namespace {

constexpr DWORD UPDATER_PATH_MAX = 1024;

}  // namespace

std::string Updater_Path() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char text[UPDATER_PATH_MAX] = {};
    DWORD type = 0, size = sizeof text - 1;
    const LONG r = RegQueryValueExA(key, UPDATER_PATH_VALUE, nullptr, &type,
                                    reinterpret_cast<u8*>(text), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    // A registry string may be stored without its terminator. The query is offered one byte less
    // than the buffer, so there is room to add it.
    text[std::min<DWORD>(size, sizeof text - 1)] = 0;
    return text;
}

i32 Start_Updater(const char* dottedAddress) {
    return Spawn_Program(Updater_Path(), {dottedAddress}) ? 1 : 0;
}
