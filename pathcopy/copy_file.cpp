/*
 * Copies single files so that a failed copy leaves the old destination in place: the new data goes
 * to a temporary file in the same folder, which is renamed over the destination once complete.
 * CopyOneFile chooses the way by file type, Copy_Contents for regular files and links to them,
 * Copy_Folder_Link for links to folders, and both finish in Put_In_Place. Failures pass through
 * Fail, which reports the path and yields 0, so a caller can return its result directly.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "pathcopy/copy_report.h"
#include "pathcopy/pathcopy.h"

namespace {

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so a file name can be appended in each
// case.
std::string Folder_Of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

i32 Fail(const std::string& path, const std::string& reason) {
    Report_Copy_Failure(path, reason);
    return 0;
}

// The error comes as an argument because cleanup calls such as close and unlink may change errno
// before the report is made.
i32 Fail_Errno(const std::string& path, int error) {
    return Fail(path, std::strerror(error));
}

// write may take fewer bytes than asked, so the loop moves on by what was taken. A result of 0
// sets no errno; EIO is put there to give the caller a reason.
bool Write_All(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A fresh temporary file in the destination's folder, so that the rename
// over the destination stays within one file system.
int Open_Temporary(const std::string& destination, std::string* temporary) {
    *temporary = Folder_Of(destination) + "/.pathcopy-XXXXXX";
    // mkstemp creates the file and replaces the X letters in place, so *temporary then holds the
    // real name.
    return mkstemp(temporary->data());
}

// Moves a finished temporary file over the destination; removes it on
// failure.
i32 Put_In_Place(const std::string& temporary, const std::string& destination) {
    if (rename(temporary.c_str(), destination.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Fail_Errno(destination, error);
    }
    return 1;
}

// A link to a folder is copied as a link: following it could walk in a loop.
i32 Copy_Folder_Link(const std::string& source, const std::string& destination) {
    std::vector<char> target(4096);
    for (;;) {
        const ssize_t n = readlink(source.c_str(), target.data(), target.size());
        if (n < 0) return Fail_Errno(source, errno);
        // readlink cuts a long target without an error, so a completely filled buffer may be
        // incomplete: it is doubled, 4096 to 8192, and read again.
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            break;
        }
        target.resize(target.size() * 2);
    }
    // readlink adds no terminator, and symlink needs one.
    target.push_back(0);
    // A link cannot be made at a name that exists: make it at a fresh name
    // (the temporary file's, freed for it) and rename it over.
    std::string temporary;
    const int fd = Open_Temporary(destination, &temporary);
    if (fd < 0) return Fail_Errno(destination, errno);
    close(fd);
    unlink(temporary.c_str());
    if (symlink(target.data(), temporary.c_str()) != 0) return Fail_Errno(destination, errno);
    return Put_In_Place(temporary, destination);
}

i32 Copy_Contents(const std::string& source, const std::string& destination) {
    // With O_NONBLOCK, opening a pipe does not wait for a writer. The type is tested again on the
    // open descriptor because the path may have changed since CopyOneFile looked.
    const int in = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return Fail_Errno(source, errno);
    struct stat info {};
    if (fstat(in, &info) != 0) {
        const int error = errno;
        close(in);
        return Fail_Errno(source, error);
    }
    if (!S_ISREG(info.st_mode)) {
        close(in);
        return Fail(source, "not a file");
    }
    std::string temporary;
    const int out = Open_Temporary(destination, &temporary);
    if (out < 0) {
        const int error = errno;
        close(in);
        return Fail_Errno(destination, error);
    }
    static thread_local std::vector<char> buffer(1 << 16);
    int error = 0;
    // The path to blame: the destination, unless reading fails.
    std::string failed = destination;
    for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            failed = source;
            break;
        }
        if (n == 0) break;
        if (!Write_All(out, buffer.data(), static_cast<std::size_t>(n))) {
            error = errno;
            break;
        }
    }
    close(in);
    if (!error) {
        // The copy keeps the source's permission bits and times.
        const timespec times[2] = {info.st_atim, info.st_mtim};
        // mkstemp made the file private to its owner, so the mode must be set. The times come
        // after the last write, which would change them again.
        if (fchmod(out, info.st_mode & 07777) != 0 || futimens(out, times) != 0) error = errno;
    }
    // close can still report a failed write; an earlier error takes precedence.
    if (close(out) != 0 && !error) error = errno;
    if (error) {
        unlink(temporary.c_str());
        return Fail_Errno(failed, error);
    }
    return Put_In_Place(temporary, destination);
}

}  // namespace

i32 CopyOneFile(const std::string& source, const std::string& destination) {
    struct stat info {};
    if (stat(destination.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return Fail(destination, "a folder of that name is in the way");
    // lstat sees the link itself, and stat below sees what it points to. A link to nothing fails
    // at the stat; a link to a file takes over its target's info and is copied as contents.
    if (lstat(source.c_str(), &info) != 0) return Fail_Errno(source, errno);
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        if (stat(source.c_str(), &target) != 0) return Fail_Errno(source, errno);
        if (S_ISDIR(target.st_mode)) return Copy_Folder_Link(source, destination);
        info = target;
    }
    if (!S_ISREG(info.st_mode)) return Fail(source, "not a file");
    return Copy_Contents(source, destination);
}

// Makes one level only, so the parent must exist. A link to a folder counts as a folder, since
// stat follows it.
i32 MakeFolder(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return 1;
        return Fail(path, "a file of that name is in the way");
    }
    if (mkdir(path.c_str(), 0777) != 0) return Fail_Errno(path, errno);
    return 1;
}

i32 GetPathAttributes(const std::string& path, DWORD* attributes) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return 0;
    DWORD a = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // Read-only means that nobody has a write bit: mode 0444 gives 0x80 | 0x01 = 0x81.
    if (!(info.st_mode & 0222)) a |= FILE_ATTRIBUTE_READONLY;
    if (attributes) *attributes = a;
    return 1;
}
