/*
 * Gives pack entries and disk files one set of calls, told apart by the handle: values from
 * PACK_HANDLE_BASE up go to the pack routines, lower ones to the low-level disk calls. Opening for
 * reading asks the packs first, then tries the normalised name on disk, while creating and
 * deleting touch the disk alone. The plain transfer calls return what the lower layer reports, or
 * -1 for a negative handle. Read_File, Write_File and the calls built on them demand the full size
 * and answer 1 or 0.
 */
#include "engine/files/file_layer.h"

#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/files/pack.h"
#include "platform/lowio.h"

namespace {

constexpr std::size_t NAME_BUFFER_SIZE = 256;
// One per thread: the map sender and the receive thread open files while the
// main thread does.
thread_local char g_normalized[NAME_BUFFER_SIZE];
// Kept apart from g_normalized because the joined path is built while the normalised name is still
// being read.
thread_local char g_dirPath[NAME_BUFFER_SIZE];

bool Is_Pack_Handle(FileHandle h) {
    return h >= PACK_HANDLE_BASE;
}

FileHandle Open_Disk_Read(const char* name) {
    return Low_Open(name, LOW_RDONLY);
}

}  // namespace

// Returns this thread's shared buffer, so the next call on the same thread overwrites the result;
// copy it to keep it.
char* Normalize_File_Name(const char* name, const char* ext) {
    if (!name) return nullptr;
    std::size_t nameLen = std::strlen(name);
    std::size_t extLen = ext ? std::strlen(ext) : 0;
    // The 2 covers an added dot and the terminator.
    if (nameLen + extLen + 2 > NAME_BUFFER_SIZE) return nullptr;
    std::memset(g_normalized, 0, nameLen + extLen + 2);
    std::memcpy(g_normalized, name, nameLen);
    if (extLen != 0) {
        bool hasExtension = false;
        // Searches backwards and stops at a backslash, so a dot in a directory name is no
        // extension: DATA.V1\MAP with DAT becomes DATA.V1\MAP.DAT.
        for (std::size_t i = nameLen; i-- > 0;) {
            if (g_normalized[i] == '\\') break;
            if (g_normalized[i] == '.') {
                hasExtension = true;
                break;
            }
        }
        if (!hasExtension) {
            std::size_t at = nameLen;
            // As a result "dat" appends .DAT, while ".dat" appends just .DA.
            if (ext[0] != '.') g_normalized[at++] = '.';
            // At most three characters: a leading dot counts as one of them.
            for (std::size_t i = 0; i < 3 && ext[i]; ++i) g_normalized[at++] = ext[i];
        }
    }
    // Changes only the letters a to z; other bytes stay as they are.
    for (char* p = g_normalized; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    return g_normalized;
}

i32 File_Exist(const char* name, const char* ext) {
    if (Get_Pack_Count() > 0 && Pack_File_Exists(name, ext)) return 1;
    const char* normalized = Normalize_File_Name(name, ext);
    if (!normalized) return 0;
    // Existence on disk is tested by opening for reading, so a file that cannot be opened counts
    // as absent and sets LibError.
    int fd = Open_Disk_Read(normalized);
    if (fd < 0) {
        LibError = LIBERR_OPEN_FAILED;
        return 0;
    }
    Low_Close(fd);
    return 1;
}

FileHandle Open_File(const char* name, const char* ext) {
    if (Get_Pack_Count() > 0) {
        FileHandle h = Pack_Open_File(name, ext);
        // A pack entry hides a disk file of the same name.
        if (h != -1) return h;
    }
    const char* normalized = Normalize_File_Name(name, ext);
    if (!normalized) return -1;
    int fd = Open_Disk_Read(normalized);
    if (fd < 0) {
        LibError = LIBERR_OPEN_FAILED;
        return -1;
    }
    return fd;
}

FileHandle Create_File(const char* name, const char* ext) {
    const char* normalized = Normalize_File_Name(name, ext);
    if (!normalized) return -1;
    // An existing file is emptied. If a pack holds the same name, Open_File will still return the
    // pack's entry.
    int fd = Low_Open(normalized, LOW_WRONLY | LOW_CREAT | LOW_TRUNC);
    if (fd < 0) {
        LibError = LIBERR_CREATE_FAILED;
        return -1;
    }
    return fd;
}

i32 Delete_File(const char* name, const char* ext) {
    const char* normalized = Normalize_File_Name(name, ext);
    return normalized && Low_Unlink(normalized) == 0 ? 1 : 0;
}

// Tries the name on its own first when no directory is given or File_Exist finds it, then the name
// inside the directory, and last the bare name on disk.
FileHandle Open_File_In_Dir(const char* directory, const char* name, const char* ext) {
    if (!directory || !*directory || File_Exist(name, ext)) {
        FileHandle h = Open_File(name, ext);
        if (h != -1) return h;
    }
    const char* normalized = Normalize_File_Name(name, ext);
    if (!normalized) return -1;
    std::size_t dirLen = std::strlen(directory ? directory : "");
    // Room for the joining backslash and the terminator.
    if (std::strlen(normalized) + dirLen + 2 > NAME_BUFFER_SIZE) return -1;
    std::memcpy(g_dirPath, directory ? directory : "", dirLen);
    g_dirPath[dirLen] = '\\';
    std::strcpy(g_dirPath + dirLen + 1, normalized);
    int fd = Open_Disk_Read(g_dirPath);
    if (fd < 0) fd = Open_Disk_Read(normalized);
    return fd;
}

// Cuts the name in place and returns where the search stopped: the cut, the last backslash, or the
// start of the name. MAP.DAT becomes MAP, with the result pointing at its end.
char* Strip_Extension(char* name) {
    char* p = name + std::strlen(name);
    while (p != name) {
        --p;
        if (*p == '.' || *p == '\\') break;
    }
    if (*p == '.') *p = '\0';
    return p;
}

i32 File_Length(FileHandle h) {
    if (Is_Pack_Handle(h)) return Pack_File_Length(h);
    return h < 0 ? -1 : Low_Length(h);
}

i32 Read_File_Any(FileHandle h, void* buffer, u32 n) {
    if (Is_Pack_Handle(h)) return Pack_Read(h, buffer, n);
    return h < 0 ? -1 : Low_Read(h, buffer, n);
}

i32 Write_File_Any(FileHandle h, const void* buffer, u32 n) {
    // Pack entries are read-only through this layer.
    if (h < 0 || Is_Pack_Handle(h)) return -1;
    return Low_Write(h, buffer, n);
}

i32 Seek_File(FileHandle h, i32 offset, i32 whence) {
    if (Is_Pack_Handle(h)) return Pack_Seek(h, offset, whence);
    return h < 0 ? -1 : Low_Seek(h, offset, whence);
}

i32 Tell_File(FileHandle h) {
    if (Is_Pack_Handle(h)) return Pack_Tell(h);
    return h < 0 ? -1 : Low_Tell(h);
}

i32 Close_File(FileHandle h) {
    if (Is_Pack_Handle(h)) return Pack_Close_File(h);
    return h < 0 ? -1 : Low_Close(h);
}

i32 Read_File(FileHandle h, void* buffer, u32 n) {
    if (Is_Pack_Handle(h)) return Pack_Read_Exact(h, buffer, n);
    // Any count other than n is a failure, yet bytes already read stay in the buffer and the file
    // position has moved.
    if (h >= 0 && Low_Read(h, buffer, n) == static_cast<int>(n)) return 1;
    LibError = LIBERR_SHORT_READ;
    return 0;
}

i32 Read_Byte(FileHandle h, u8* out) {
    if (Is_Pack_Handle(h)) return Pack_Read_Byte(h, out);
    return Read_File(h, out, 1);
}

i32 Read_Word(FileHandle h, u16* out) {
    if (Is_Pack_Handle(h)) return Pack_Read_Word(h, out);
    // Assembled low byte first, whatever the machine's own order: 0x34, 0x12 gives 0x1234. On a
    // failed disk read, out is not written.
    u8 b[2];
    if (!Read_File(h, b, 2)) return 0;
    *out = static_cast<u16>(b[0] | b[1] << 8);
    return 1;
}

i32 Read_Dword(FileHandle h, u32* out) {
    if (Is_Pack_Handle(h)) return Pack_Read_Dword(h, out);
    // Each byte is widened to unsigned before shifting, since a top byte of 0x80 or more would
    // overflow a signed int.
    u8 b[4];
    if (!Read_File(h, b, 4)) return 0;
    *out = static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16 |
           static_cast<u32>(b[3]) << 24;
    return 1;
}

i32 Write_File(FileHandle h, const void* buffer, u32 n) {
    // A refused handle also ends here as a short write, because -1 does not match the size.
    if (Write_File_Any(h, buffer, n) == static_cast<i32>(n)) return 1;
    LibError = LIBERR_SHORT_WRITE;
    return 0;
}

i32 Write_Dword(FileHandle h, const u32* value) {
    // The same low-first order that Read_Dword expects, so values survive the round trip.
    u8 b[4] = {static_cast<u8>(*value), static_cast<u8>(*value >> 8), static_cast<u8>(*value >> 16),
               static_cast<u8>(*value >> 24)};
    return Write_File(h, b, 4);
}

// Writes the characters without terminator or line break; text must not be null.
i32 Log_Write(FileHandle h, const char* text) {
    return Write_File(h, text, static_cast<u32>(std::strlen(text)));
}
