#include "platform/instance_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/gdi_font_internal.h"

namespace {
struct PlatformMutex {
    int fd;
};

std::string Runtime_Dir() {
    for (const char* name : {"TORV_RUNTIME_DIR", "XDG_RUNTIME_DIR"})
        if (const char* dir = std::getenv(name); dir && dir[0] == '/') return dir;
    return "/tmp";
}
}  // namespace

std::string Mutex_Lock_Path(const char* name) {
    std::string file = "torv-";
    for (const char* p = name; p && *p; ++p)
        file += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return Runtime_Dir() + "/" + file + ".lock";
}

HANDLE CreateMutexA(void*, BOOL, const char* name) {
    Gdi_Set_Last_Error(0);
    int fd = open(Mutex_Lock_Path(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
