/*
 * Records in the registry that the program is installed and where it runs from.
 * WriteInstallRegistry looks up both paths first, so a failed lookup returns 0 before the registry
 * is touched. Check_Installed then decides whether the mark still has to be written.
 */
#include <unistd.h>

#include <climits>
#include <cstring>

#include "core/shell/startup.h"
#include "platform/registry.h"

namespace {
constexpr u32 MAX_INSTALL_PATH = 260;

void Write_Dword(HKEY key, const char* name, u32 value) {
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const u8*>(&value), sizeof value);
}

// A text with its terminator, at most 260 bytes of it.
void Write_Expand(HKEY key, const char* name, const char* text) {
    const u32 n = static_cast<u32>(std::strlen(text)) + 1;
    RegSetValueExA(key, name, 0, REG_EXPAND_SZ, reinterpret_cast<const u8*>(text),
                   n < MAX_INSTALL_PATH ? n : MAX_INSTALL_PATH);
}
}  // namespace

i32 Check_Installed() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD type = 0, size = 4;
    u32 value = 0;
    i32 result = 0;
    LONG r =
        RegQueryValueExA(key, "Installed", nullptr, &type, reinterpret_cast<u8*>(&value), &size);
    if (r == ERROR_FILE_NOT_FOUND) {
        Write_Dword(key, "Installed", 1);
        result = 1;
    } else if (r == ERROR_SUCCESS && type == REG_DWORD) {
        // A zero value, another type or another error all count as not installed.
        result = value != 0;
    }
    RegCloseKey(key);
    return result;
}

i32 WriteInstallRegistry() {
    char exe[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return 0;
    exe[n] = 0;
    char dir[PATH_MAX];
    if (!getcwd(dir, sizeof dir)) return 0;
    const i32 installed = Check_Installed();
    HKEY key = nullptr;
    // A key that cannot be opened still returns 1, as 0 stands for a failed path lookup.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 1;
    if (!installed) Write_Dword(key, "Installed", 1);
    Write_Expand(key, "Execute", exe);
    Write_Expand(key, "ExeDir", dir);
    RegCloseKey(key);
    return 1;
}
