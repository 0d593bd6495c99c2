#include "platform/instance_mutex.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/gdi_font_internal.h"

namespace {
struct PlatformMutex {
    int fd;
};

// Makes each missing folder of an absolute path, private to the user.
bool Make_Lock_Folders(const std::string& path) {
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Home_Dir() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        return user->pw_dir;
    return "";
}

// Without a runtime folder the lock goes to the user's own cache folder: a
// fixed name in a folder that every user can write would let another user
// hold it, or put a link there in its place.
std::string Runtime_Dir() {
    for (const char* name : {"TORV_RUNTIME_DIR", "XDG_RUNTIME_DIR"})
        if (const char* dir = std::getenv(name); dir && dir[0] == '/') return dir;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return std::string(cache) + "/torv";
    const std::string home = Home_Dir();
    return home.empty() ? "" : home + "/.cache/torv";
}
}  // namespace

std::string Mutex_Lock_Path(const char* name) {
    const std::string dir = Runtime_Dir();
    if (dir.empty()) return "";
    std::string file = "torv-";
    for (const char* p = name; p && *p; ++p)
        file += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return dir + "/" + file + ".lock";
}

HANDLE CreateMutexA(void*, BOOL, const char* name) {
    Gdi_Set_Last_Error(0);
    const std::string path = Mutex_Lock_Path(name);
    if (path.empty() || !Make_Lock_Folders(path.substr(0, path.rfind('/')))) return nullptr;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        if (!held) return nullptr;
        Gdi_Set_Last_Error(ERROR_ALREADY_EXISTS);
        return new PlatformMutex{-1};
    }
    return new PlatformMutex{fd};
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto* m = static_cast<PlatformMutex*>(mutex);
    if (!m) return 0;
    if (m->fd >= 0) {
        flock(m->fd, LOCK_UN);
        close(m->fd);
    }
    delete m;
    return 1;
}
