/*
 * Reports the path of the running executable as Linux gives it, or the path that was set in its
 * place.
 */
#include "platform/module.h"

#include <unistd.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {
std::mutex g_lock;
std::string g_forced;

std::string Program_File() {
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!g_forced.empty()) return g_forced;
    }
    std::vector<char> path(256);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return std::string();
        // readlink cuts a long path silently and adds no terminator, so a result that fills the
        // buffer may be incomplete; the buffer doubles, 256 to 512 and on, until there is room to
        // spare.
        if (static_cast<std::size_t>(n) < path.size()) return std::string(path.data(), n);
        path.resize(path.size() * 2);
    }
}
}  // namespace

DWORD GetModuleFileNameA(HINSTANCE module, char* path, DWORD size) {
    if (module || !path || size == 0) return 0;
    const std::string file = Program_File();
    // A size of 10 takes at most 9 characters plus the terminator.
    if (file.empty() || file.size() >= size) {
        path[0] = 0;
        return 0;
    }
    std::memcpy(path, file.c_str(), file.size() + 1);
    return static_cast<DWORD>(file.size());
}

void Platform_Set_Module_File_Name(const std::string& path) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_forced = path;
}
