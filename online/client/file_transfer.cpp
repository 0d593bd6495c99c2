#include "online/client/file_transfer.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "online/client/reply_queue.h"
#include "online/protocol/lobby_answers.h"
#include "platform/user_folders.h"

FileTransferSlot File_Transfer_Slots[FILE_TRANSFER_SLOTS];

namespace {

constexpr char PUSHED_FOLDER[] = "/Pushed";

u32 Chunks_Taken = 0;

void Free_Slot(FileTransferSlot& slot) {
    std::free(slot.buffer);
    std::free(slot.arrived);
    slot = FileTransferSlot{};
}

// The file's bytes and its map of arrived bytes.
i32 Slot_Memory(i32 total) {
    return total + (total + 7) / 8;
}

// Frees the files whose last chunk came longest ago until `needed` more
// bytes fit under the memory limit.
void Make_Room_For_File(i32 needed) {
    while (File_Transfer_Memory() + needed > FILE_TRANSFER_MEMORY_MAX) {
        FileTransferSlot* oldest = nullptr;
        for (FileTransferSlot& slot : File_Transfer_Slots)
            if (slot.buffer &&
                (!oldest || static_cast<i32>(slot.chunkOrder - oldest->chunkOrder) < 0))
                oldest = &slot;
        if (!oldest) return;
        Free_Slot(*oldest);
    }
}

bool Ends_With(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, tail) == 0;
}

// Names of programs, libraries and scripts, which a pushed file never takes.
bool Names_Program(const char* name) {
    static const char* const tails[] = {".exe", ".dll", ".so",  ".com", ".bat",    ".cmd", ".sh",
                                        ".py",  ".pl",  ".scr", ".msi", ".vbs",    ".js",  ".ps1",
                                        ".bin", ".run", ".elf", ".app", ".desktop"};
    const std::string text = name;
    for (const char* tail : tails)
        if (Ends_With(text, tail)) return true;
    // Versioned libraries such as libfoo.so.1.
    return strcasestr(name, ".so.") != nullptr;
}

// Writes the file beside its final name under a fresh temporary name, then
// renames it into place, so that no reader sees half a file and nothing that
// stands at the name (a link, a program) is written through.
bool Write_Pushed_File(const char* name, const u8* data, i32 size) {
    const std::string folder = File_Transfer_Folder();
    if (folder.empty() || !Make_Folders(folder)) return false;
    const std::string path = folder + "/" + name;
    struct stat existing {};
    if (lstat(path.c_str(), &existing) == 0 &&
        (!S_ISREG(existing.st_mode) || (existing.st_mode & 0111) != 0))
        return false;
    std::string temporary = folder + "/.pushed-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0644) == 0;
    for (i32 done = 0; ok && done < size;) {
        const ssize_t n = write(fd, data + done, static_cast<size_t>(size - done));
        if (n <= 0)
            ok = false;
        else
            done += static_cast<i32>(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && lstat(path.c_str(), &existing) == 0 &&
        (!S_ISREG(existing.st_mode) || (existing.st_mode & 0111) != 0))
        ok = false;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

// Marks the bytes [from, to) as arrived and counts those that had not.
void Mark_Arrived(FileTransferSlot& slot, i32 from, i32 to) {
    for (i32 i = from; i < to; ++i) {
        u8& bits = slot.arrived[i >> 3];
        const u8 bit = static_cast<u8>(1u << (i & 7));
        if (!(bits & bit)) {
            bits |= bit;
            ++slot.arrivedCount;
        }
    }
}

FileTransferSlot* Find_Or_Take_Slot(const char* name, i32 total) {
    for (FileTransferSlot& slot : File_Transfer_Slots)
        if (slot.buffer && strcasecmp(slot.name, name) == 0) return &slot;
    for (FileTransferSlot& slot : File_Transfer_Slots) {
        if (slot.buffer) continue;
        Make_Room_For_File(Slot_Memory(total));
        slot.buffer = static_cast<u8*>(std::calloc(static_cast<size_t>(total), 1));
        slot.arrived = static_cast<u8*>(std::calloc(static_cast<size_t>(total + 7) / 8, 1));
        if (!slot.buffer || !slot.arrived) {
            Free_Slot(slot);
            return nullptr;
        }
        std::memcpy(slot.name, name, std::strlen(name) + 1);
        slot.total = total;
        slot.arrivedCount = 0;
        return &slot;
    }
    return nullptr;
}

}  // namespace

bool File_Transfer_Name_Allowed(const char* name) {
    if (!name[0] || name[0] == '.') return false;
    for (const char* p = name; *p; ++p) {
        const u8 c = static_cast<u8>(*p);
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    }
    return !Names_Program(name);
}

i32 Lobby_OnFileChunk(const u8* message) {
    FileChunk chunk{};
    if (!Read_File_Chunk(message, Lobby_MessageLength(message), &chunk)) return 0;
    if (!File_Transfer_Name_Allowed(chunk.name)) return 0;
    // The announced total is checked before anything is allocated for it,
    // and the chunk must lie inside the file.
    const i32 total = chunk.totalSize;
    const i32 end = chunk.endOffset;
    if (total <= 0 || total > FILE_TRANSFER_MAX_TOTAL) return 0;
    if (end < chunk.chunkLength || end > total) return 0;
    const u32 now = File_Transfer_Clock();
    File_Transfer_Age(now);
    FileTransferSlot* slot = Find_Or_Take_Slot(chunk.name, total);
    if (!slot || slot->total != total) return 0;
    slot->touched = now;
    slot->chunkOrder = ++Chunks_Taken;
    const i32 from = end - chunk.chunkLength;
    std::memcpy(slot->buffer + from, chunk.data, static_cast<size_t>(chunk.chunkLength));
    Mark_Arrived(*slot, from, end);
    if (slot->arrivedCount < slot->total) return 0;
    // A failed write keeps the slot, so a later chunk of the name writes again.
    if (!Write_Pushed_File(slot->name, slot->buffer, slot->total)) return 0;
    Free_Slot(*slot);
    return 1;
}

void File_Transfer_Reset() {
    for (FileTransferSlot& slot : File_Transfer_Slots) Free_Slot(slot);
}

u32 File_Transfer_Clock() {
    using namespace std::chrono;
    return static_cast<u32>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void File_Transfer_Age(u32 now) {
    for (FileTransferSlot& slot : File_Transfer_Slots)
        if (slot.buffer && now - slot.touched >= FILE_TRANSFER_STALE_MS) Free_Slot(slot);
}

i32 File_Transfer_Memory() {
    i32 held = 0;
    for (const FileTransferSlot& slot : File_Transfer_Slots)
        if (slot.buffer) held += Slot_Memory(slot.total);
    return held;
}

std::string File_Transfer_Folder() {
    const std::string data = User_Data_Folder();
    return data.empty() ? data : data + PUSHED_FOLDER;
}
