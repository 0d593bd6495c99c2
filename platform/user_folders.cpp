/*
 * Composes the user's folder paths from the environment, and creates folder chains and replaces
 * files as a whole. The path functions touch no disk, so the folder has to exist, through
 * Make_Folders for instance, before Replace_File can open its temporary file in it. Failures come
 * back as false, without a message.
 */
#include "platform/user_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// A relative base counts as unset. Without HOME the path starts at the working directory, as in
// "./.config/torv".
std::string Xdg_Folder(const char* variable, const char* fallback) {
    if (const char* base = std::getenv(variable); base && base[0] == '/')
        return std::string(base) + "/torv";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + fallback + "/torv";
}

bool Write_All(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string User_Config_Folder() {
    return Xdg_Folder("XDG_CONFIG_HOME", "/.config");
}

std::string User_Data_Folder() {
    return Xdg_Folder("XDG_DATA_HOME", "/.local/share");
}

bool Make_Folders(const std::string& path) {
    if (path.empty()) return false;
    // The search starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b".
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    struct stat info {};
    // EEXIST also comes back for a plain file, so the end result must prove to be a folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Replace_File(const std::string& path, const void* data, std::size_t size) {
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = Write_All(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    // Closes even after a failed write, and a close error also keeps the old file.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}
