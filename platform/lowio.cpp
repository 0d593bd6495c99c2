/*
 * Turns the program's file names into host paths and does its file work on POSIX descriptors. The
 * calls that take a name pass it through Platform_Resolve_Path before they touch the disk, while
 * the calls over an open descriptor never look at names. Two switches, both off at first, steer
 * the resolving: one sends saved games to the user's data folder, the other adds a second place to
 * look for a missing map. They are plain variables without a lock.
 */
#include "platform/lowio.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/user_folders.h"

namespace {

// lstat does not follow a symbolic link, so a link whose target is gone still counts as present
// and its exact spelling is kept.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder dir that equals want without regard to ASCII case; the
// smallest such name when several do, so the answer never depends on the
// order in which the folder lists them.
bool Find_Case_Insensitive(const std::string& dir, const std::string& want, std::string* found) {
    // An empty dir stands for the current folder, since a relative path starts out empty in
    // Platform_Resolve_Path.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, want.c_str()) != 0) continue;
        if (!any || want.compare(e->d_name) < 0) *found = e->d_name;
        any = true;
    }
    ::closedir(d);
    return any;
}

bool Saves_In_User_Data = false;
bool Maps_In_User_Data = false;

// The SAVE folder and the quick save (with the temporary name it is written
// under first) are the user's, not the installation's.
bool Is_Saved_Game_Path(const std::string& first, bool only) {
    if (!Saves_In_User_Data) return false;
    if (::strcasecmp(first.c_str(), "SAVE") == 0) return true;
    // Only the first nine characters are compared, so a longer name that starts with QUICK.SAV
    // matches as well. The name must be the whole path: the same file inside a folder is not
    // redirected.
    return only && ::strncasecmp(first.c_str(), "QUICK.SAV", 9) == 0;
}

std::string Join(const std::string& dir, const std::string& leaf) {
    if (dir.empty()) return leaf;
    if (dir == "/") return "/" + leaf;
    return dir + "/" + leaf;
}

}  // namespace

// Builds the path one component at a time, dropping empty and "." parts, so "DATA\.\A.TXT" is
// looked up as DATA and then A.TXT. A null or empty name gives an empty path.
std::string Platform_Resolve_Path(const char* name) {
    std::string text(name ? name : "");
    for (char& c : text)
        if (c == '\\') c = '/';
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == '/') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last part is added even when empty, so parts is never empty; a name that ends in a slash
    // leaves an empty last part.
    parts.push_back(cur);

    std::string path;
    std::size_t i = 0;
    // An absolute name starts at the root, skips the empty part before its first slash and is
    // never redirected as a saved game.
    if (!text.empty() && text[0] == '/') {
        path = "/";
        i = 1;
    } else {
        while (i < parts.size() && (parts[i].empty() || parts[i] == ".")) ++i;
        if (i < parts.size() && Is_Saved_Game_Path(parts[i], i + 1 == parts.size()))
            path = User_Data_Folder();
    }
    for (; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty() || part == ".") continue;
        // An exact match wins over any other spelling and saves listing the folder. Once a
        // component is missing, those after it are kept as given too, because its folder cannot be
        // listed.
        std::string exact = Join(path, part);
        std::string match;
        if (part == ".." || Exists(exact) || !Find_Case_Insensitive(path, part, &match)) {
            path = exact;
        } else {
            path = Join(path, match);
        }
    }
    // A map the installation's map folder lacks may be one received from
    // another machine: those live in the user's own map folder.
    const std::size_t n = parts.size();
    if (Maps_In_User_Data && text[0] != '/' && n >= 2 && !Exists(path) &&
        ::strcasecmp(parts[n - 2].c_str(), "MAP") == 0 && !parts[n - 1].empty() &&
        parts[n - 1] != "..") {
        // Resolving again matches the letter case in the user's folder too. An absolute name does
        // not enter this block, so the inner call goes no deeper when that folder's path is
        // absolute.
        const std::string received =
            Platform_Resolve_Path((User_Data_Folder() + "/Map/" + parts[n - 1]).c_str());
        if (Exists(received)) return received;
    }
    return path;
}

void Keep_Saves_In_User_Data(bool on) {
    // The folder is made before the switch goes on; with on false, nothing is made.
    Saves_In_User_Data = on && Make_Folders(User_Data_Folder());
}

void Find_Maps_In_User_Data(bool on) {
    Maps_In_User_Data = on;
}

bool Maps_In_User_Data_Enabled() {
    return Maps_In_User_Data;
}

int Low_Open(const char* name, int flags) {
    if (!name || !*name) return -1;
    int mode = O_CLOEXEC;
    // LOW_RDONLY is zero and cannot be tested as a bit, so reading is what remains when neither
    // write flag is set.
    if ((flags & LOW_RDWR) != 0) {
        mode |= O_RDWR;
    } else if ((flags & LOW_WRONLY) != 0) {
        mode |= O_WRONLY;
    } else {
        mode |= O_RDONLY;
    }
    if (flags & LOW_CREAT) mode |= O_CREAT;
    if (flags & LOW_TRUNC) mode |= O_TRUNC;
    std::string path = Platform_Resolve_Path(name);
    int fd;
    do {
        fd = ::open(path.c_str(), mode, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    // POSIX lets a folder be opened for reading, so folders are turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int Low_Read(int fd, void* buffer, u32 n) {
    // The count is returned as an int, so a request is cut to what an int can hold.
    if (n > INT_MAX) n = INT_MAX;
    u32 done = 0;
    while (done < n) {
        ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        // An error after some bytes gives the partial count: 4096 bytes read before a failure
        // return 4096, not -1.
        if (got < 0) return done ? static_cast<int>(done) : -1;
        if (got == 0) break;
        done += static_cast<u32>(got);
    }
    return static_cast<int>(done);
}

int Low_Write(int fd, const void* buffer, u32 n) {
    if (n > INT_MAX) n = INT_MAX;
    u32 done = 0;
    while (done < n) {
        ssize_t put = ::write(fd, static_cast<const char*>(buffer) + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        // Stopping on zero as well keeps a write that makes no progress from looping forever.
        if (put <= 0) return done ? static_cast<int>(done) : -1;
        done += static_cast<u32>(put);
    }
    return static_cast<int>(done);
}

i32 Low_Seek(int fd, i32 offset, int whence) {
    int w = whence == LOW_SEEK_CUR ? SEEK_CUR : whence == LOW_SEEK_END ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(fd, offset, w);
    // Positions are signed 32-bit values, so one past 2,147,483,647 is reported as a failure.
    if (pos < 0 || pos > INT32_MAX) return -1;
    return static_cast<i32>(pos);
}

i32 Low_Tell(int fd) {
    return Low_Seek(fd, 0, LOW_SEEK_CUR);
}

i32 Low_Length(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size > INT32_MAX) return -1;
    return static_cast<i32>(st.st_size);
}

int Low_Close(int fd) {
    return ::close(fd) == 0 ? 0 : -1;
}

int Low_Unlink(const char* name) {
    if (!name || !*name) return -1;
    return ::unlink(Platform_Resolve_Path(name).c_str()) == 0 ? 0 : -1;
}

int Low_Commit(const char* name) {
    const int fd = ::open(Platform_Resolve_Path(name).c_str(), O_RDONLY);
    if (fd < 0) return -1;
    const bool synced = ::fsync(fd) == 0;
    // close comes first in the condition, so the descriptor is released even when the sync failed.
    return ::close(fd) == 0 && synced ? 0 : -1;
}

int Low_Commit_Folder(const char* name) {
    const std::string path = Platform_Resolve_Path(name);
    // The folder is what precedes the last slash: "a.sav" gives ".", "/a.sav" gives "/" and
    // "/u/SAVE/a.sav" gives "/u/SAVE".
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return -1;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced ? 0 : -1;
}
