/*
 * Moves fields between memory and a saved game, straight to the file, through a window of it held
 * in memory, or into a hash. Save and Load check the mode and then choose the route, so a stream
 * has to be opened before its first field. Opening writes or reads the header; when saving,
 * BeginBlock, the fields and EndBlock follow in that order, and EndBlock goes back to fill in the
 * header entry that GotoBlock later uses. With a cache, position is where the caller stands and
 * fh.position where the file stands, and the two often differ. Close writes out what is still
 * pending.
 */
#include "core/save/save_load_manager.h"

#include <cstring>

#include "core/save/state_hash.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"

namespace {
constexpr i32 SEEK_FROM_START = 0;
// Gathered fields are written when they reach this many bytes.
constexpr u32 GATHER_BYTES = 64 * 1024;

// Seven ids pass, 0 to 6000 in thousands, so id / 1000 stays within the seven table entries. 4500
// is refused, as it leaves a remainder of 500.
bool Is_Block_Id(i32 id) {
    return id >= 0 && id <= 6000 && id % 1000 == 0;
}
}  // namespace

// The position changes only after the seek succeeded. Reads and writes do not move it: the cached
// routes add their own byte counts, and Flush relies on the result to leave out a needless seek.
i32 FHandle::Seek(i32 to, i32 origin) {
    if (origin != SEEK_FROM_START) {
        Report_System_Error(9434, "FHandle::Seek() Now Only support parameter SEEK_SET.\n");
    }
    if (Seek_File(file, to, origin) != to) return -1;
    position = to;
    return to;
}

SaveLoadManager::SaveLoadManager(u32 size) {
    // Without a cache the pointer stays null, which is what Save, Load, Tell and Seek test to
    // choose the direct route.
    if (size == 0) return;
    cache = static_cast<u8*>(New_Mem_Heap(size));
    if (!cache) {
        Report_System_Error(943279123,
                            "SaveLoadManager::SaveLoadManager() cache Buffer Alloc ERROR.\n");
    }
    cacheSize = size;
}

SaveLoadManager::~SaveLoadManager() {
    // Closing comes before the cache is freed, since it may still have to write the cache's bytes
    // to the file.
    Close();
    if (cache) Free_Mem(cache);
}

i32 SaveLoadManager::Open4Save(const char* name) {
    // A digest left set would take the header's fields into the hash instead of the file. The
    // handle and mode also have to be set before Write_Header, as its fields pass through Save,
    // which refuses a closed stream.
    digest = nullptr;
    fh.file = Create_File(name, "SAV");
    if (fh.file == -1) return 0;
    fh.position = 0;
    mode = SL_MODE_SAVE;
    error = SL_ERROR_NONE;
    position = 0;
    cacheStart = 0;
    cacheUsed = 0;
    currentBlock = -1;
    magic[0] = magic[1] = SAV_MAGIC;
    // The whole 256-byte field is written, so the bytes after the text are cleared first.
    std::memset(title, 0, sizeof title);
    std::strcpy(title, SAV_TITLE);
    blockCount = SAV_BLOCK_COUNT;
    if (!Write_Header()) {
        Report_System_Error(67821398, "SaveLoadManager::Open4Save SAVE HEADER ERROR");
    }
    return 1;
}

// Writes the table with zero entries and notes where each one lies, so that EndBlock can fill it
// in. The fields ahead of it take 4 + 4 + 256 + 4 = 268 bytes, so entry k lies at 268 + 8k and the
// header ends at 324. An entry still zero at the end marks a block that was not saved.
i32 SaveLoadManager::Write_Header() {
    i32 ok = SL4(&magic[0]);
    ok &= SL4(&magic[1]);
    ok &= SLBytes(title, sizeof title);
    ok &= SL4(&blockCount);
    for (int k = 0; k < SAV_BLOCK_COUNT; ++k) {
        entryPositions[k] = static_cast<u32>(Tell());
        blockOffsets[k] = blockLengths[k] = 0;
        ok &= SL4(&blockOffsets[k]);
        ok &= SL4(&blockLengths[k]);
    }
    return ok;
}

void SaveLoadManager::Open4Digest(StateHash* hash) {
    // An open file is finished under its old mode before the mode and digest change. Position then
    // starts at 0 and counts the bytes hashed.
    Close();
    digest = hash;
    mode = SL_MODE_SAVE;
    error = SL_ERROR_NONE;
    position = 0;
    currentBlock = -1;
}

i32 SaveLoadManager::Open4Load(const char* name) {
    digest = nullptr;
    fh.file = Open_File(name, "SAV");
    if (fh.file == -1) {
        error = SL_ERROR_OPEN;
        mode = SL_MODE_CLOSED;
        return 0;
    }
    fh.position = 0;
    mode = SL_MODE_LOAD;
    error = SL_ERROR_NONE;
    position = 0;
    cacheStart = 0;
    cacheUsed = 0;
    return Read_Header();
}

i32 SaveLoadManager::Read_Header() {
    i32 ok = SL4(&magic[0]);
    ok &= SL4(&magic[1]);
    ok &= SLBytes(title, sizeof title);
    ok &= SL4(&blockCount);
    for (int k = 0; k < SAV_BLOCK_COUNT; ++k) {
        ok &= SL4(&blockOffsets[k]);
        ok &= SL4(&blockLengths[k]);
    }
    // A short header, wrong magic words, or a block entry outside the file:
    // the file is refused as not a saved game before anything of it is used.
    if (!ok || magic[0] != SAV_MAGIC || magic[1] != SAV_MAGIC) {
        Close();
        return -1;
    }
    // The sum below is taken in 64 bits: in 32 bits an offset of 0xFFFFFFF0 with a size of 0x20
    // would wrap to 0x10 and pass as inside the file.
    u64 length = static_cast<u64>(File_Length(fh.file));
    for (int k = 0; k < SAV_BLOCK_COUNT; ++k) {
        u64 offset = blockOffsets[k];
        u64 size = blockLengths[k];
        // Both words zero mean the block is absent, which is for GotoBlock's caller to judge. A
        // present block has to start after the header and hold at least its 4-byte id word.
        if (offset == 0 && size == 0) continue;
        if (offset < SAV_HEADER_SIZE || size < 4 || offset + size > length) {
            Close();
            return -1;
        }
    }
    return 1;
}

void SaveLoadManager::HoldWriteErrors(bool on) {
    // Bytes gathered under the old setting go out before it changes; otherwise a later direct
    // write would reach the file ahead of them.
    Write_Gathered();
    holdWriteErrors = on;
}

i32 SaveLoadManager::Error() {
    Write_Gathered();
    return error;
}

// The error is left as it stands, so a caller can close first and then learn from Error whether
// the last write failed. A second call finds no file and writes nothing.
void SaveLoadManager::Close() {
    if (fh.file != -1) {
        if (mode == SL_MODE_SAVE) Flush();
        Close_File(fh.file);
    }
    mode = SL_MODE_CLOSED;
    fh.file = -1;
    digest = nullptr;
    cacheUsed = 0;
}

i32 SaveLoadManager::BeginBlock(i32 id) {
    if (mode != SL_MODE_SAVE) return 0;
    if (!Is_Block_Id(id)) {
        currentBlock = -1;
        return 0;
    }
    currentBlock = id / 1000;
    // The offset is that of the id word itself, so the block's length counts those 4 bytes too.
    blockOffsets[currentBlock] = static_cast<u32>(Tell());
    blockLengths[currentBlock] = 0;
    u32 word = static_cast<u32>(id);
    return SL4(&word);
}

// Measures the block, writes its entry in the header and returns to the block's end, where the
// next one begins. A block 5000 starting at 324 with 96 bytes after its id ends at 424: 324 and
// 100 are written at 308, then the stream goes back to 424. An offset of 0 means no block was
// begun, since the header occupies that place.
i32 SaveLoadManager::EndBlock() {
    if (mode != SL_MODE_SAVE || currentBlock < 0 || blockOffsets[currentBlock] == 0) return 0;
    u32 end = static_cast<u32>(Tell());
    blockLengths[currentBlock] = end - blockOffsets[currentBlock];
    if (Seek(static_cast<i32>(entryPositions[currentBlock]), SEEK_FROM_START) == -1) {
        Report_System_Error(561273, "SaveLoadManager::EndBlock Error!!\n");
    }
    i32 ok = SL4(&blockOffsets[currentBlock]);
    ok &= SL4(&blockLengths[currentBlock]);
    if (Seek(static_cast<i32>(end), SEEK_FROM_START) == -1) ok = 0;
    currentBlock = -1;
    return ok;
}

i32 SaveLoadManager::GotoBlock(i32 id) {
    if (mode != SL_MODE_LOAD) return 0;
    if (!Is_Block_Id(id)) {
        Close();
        Report_System_Error(5539446, "SaveLoadManager::GotoBlock ERROR0 %d.\n", id);
    }
    u32 offset = blockOffsets[id / 1000];
    // An absent block is an ordinary 0 that the caller may accept, while an entry that does not
    // lead to its own id word is a fatal report.
    if (offset == 0) return 0;
    u32 word = 0;
    if (Seek(static_cast<i32>(offset), SEEK_FROM_START) == -1 || !SL4(&word) ||
        word != static_cast<u32>(id)) {
        Report_System_Error(944709, "SaveLoadManager::GotoBlock ERROR\n");
    }
    return 1;
}

i32 SaveLoadManager::SLString(char* text, u32 capacity) {
    return mode == SL_MODE_SAVE ? SaveString(text) : LoadString(text, capacity);
}

i32 SaveLoadManager::SaveString(const char* text) {
    if (mode != SL_MODE_SAVE) {
        error = SL_ERROR_MODE;
        return 0;
    }
    // The length is stored without the terminator: "abc" takes 4 + 3 bytes, and an empty text just
    // the 4 of its length.
    u32 length = static_cast<u32>(std::strlen(text));
    if (!Save(&length, 4) || (length != 0 && !Save(text, length))) {
        error = SL_ERROR_WRITE;
        return 0;
    }
    return 1;
}

i32 SaveLoadManager::LoadString(char* buffer, u32 capacity) {
    if (mode != SL_MODE_LOAD) {
        error = SL_ERROR_MODE;
        return 0;
    }
    u32 length = 0;
    // The length comes from the file, so it is checked before the text is read. It must be below
    // the capacity to leave room for the terminator: a buffer of 8 takes at most 7 characters.
    if (capacity == 0 || !Load(&length, 4) || length >= capacity ||
        (length != 0 && !Load(buffer, length))) {
        error = SL_ERROR_READ;
        return 0;
    }
    buffer[length] = '\0';
    return 1;
}

i32 SaveLoadManager::Tell() {
    if (cache || digest) return static_cast<i32>(position);
    // Gathered bytes are not in the file yet, so its own position would come out too low, and
    // BeginBlock would store a wrong offset.
    Write_Gathered();
    i32 at = Tell_File(fh.file);
    if (at < static_cast<i32>(base)) {
        Report_System_Error(9433, "%lu, %lu.\n", static_cast<unsigned long>(at),
                            static_cast<unsigned long>(base));
    }
    return at - static_cast<i32>(base);
}

u64 SaveLoadManager::BytesLeft() {
    if (mode != SL_MODE_LOAD || fh.file == -1 || digest) return 0;
    const i64 length = File_Length(fh.file);
    // With a cache the file stands at the end of the window last filled, not where the caller
    // reads. After a 4096-byte fill and a 10-byte read, the file is at 4096 but position is 10.
    const i64 at = cache ? static_cast<i64>(position) : static_cast<i64>(Tell_File(fh.file));
    return at < length ? static_cast<u64>(length - at) : 0;
}

i32 SaveLoadManager::Seek(i32 to, i32 origin) {
    if (!cache) {
        Write_Gathered();
        i32 at = Seek_File(fh.file, to + static_cast<i32>(base), origin);
        return at < 0 ? -1 : at;
    }
    if (origin != SEEK_FROM_START || to < 0) return -1;
    // The window is written at its old place before position moves. The file itself is not moved
    // to the new place here; the next flush, refill or large transfer does that.
    if (mode == SL_MODE_SAVE) Flush();
    position = static_cast<u32>(to);
    return to;
}

i32 SaveLoadManager::Save(const void* bytes, u32 n) {
    // The digest is tested before the file, because a digesting stream is in save mode with no
    // file open.
    if (mode == SL_MODE_SAVE && digest) {
        digest->Bytes(bytes, n);
        position += n;
        return 1;
    }
    if (mode != SL_MODE_SAVE || fh.file == -1) {
        error = SL_ERROR_MODE;
        return 0;
    }
    return cache ? Cache_Save(bytes, n) : File_Save(bytes, n);
}

i32 SaveLoadManager::Load(void* bytes, u32 n) {
    if (mode != SL_MODE_LOAD || fh.file == -1) {
        error = SL_ERROR_MODE;
        return 0;
    }
    return cache ? Cache_Load(bytes, n) : File_Load(bytes, n);
}

i32 SaveLoadManager::File_Save(const void* bytes, u32 n) {
    // After a held failure the remaining fields are dropped but reported as done, so the save runs
    // on without writing more.
    if (error == SL_ERROR_WRITE && holdWriteErrors) return 1;
    if (holdWriteErrors) {
        Gather(bytes, n);
        return 1;
    }
    if (n != 0 && !Write_File(fh.file, bytes, n)) {
        error = SL_ERROR_WRITE;
        return holdWriteErrors ? 1 : 0;
    }
    return 1;
}

void SaveLoadManager::Gather(const void* bytes, u32 n) {
    // The older bytes go out first to keep the file's order. With 65000 gathered, a field of 1000
    // would make 66000, over the limit of 65536, so the 65000 are written and the field starts a
    // new batch.
    if (gathered.size() + n > GATHER_BYTES) {
        Write_Gathered();
        if (error == SL_ERROR_WRITE) return;
    }
    // The buffer is empty by now: a field this large either forced it out above or, at exactly the
    // limit, found it empty. Writing directly therefore overtakes nothing.
    if (n >= GATHER_BYTES) {
        if (!Write_File(fh.file, bytes, n)) error = SL_ERROR_WRITE;
        return;
    }
    if (gathered.capacity() == 0) gathered.reserve(GATHER_BYTES);
    const u8* from = static_cast<const u8*>(bytes);
    gathered.insert(gathered.end(), from, from + n);
}

void SaveLoadManager::Write_Gathered() {
    if (gathered.empty()) return;
    if (!Write_File(fh.file, gathered.data(), static_cast<u32>(gathered.size())))
        error = SL_ERROR_WRITE;
    // Cleared after a failure too: the error is kept, but the same bytes are not tried again. The
    // capacity stays for the next batch.
    gathered.clear();
}

i32 SaveLoadManager::File_Load(void* bytes, u32 n) {
    if (n != 0 && !Read_File(fh.file, bytes, n)) {
        error = SL_ERROR_READ;
        return 0;
    }
    return 1;
}

// A write inside the window (or right after its valid bytes) goes into the
// cache; any other write flushes and starts a new window at the position.
i32 SaveLoadManager::Cache_Save(const void* bytes, u32 n) {
    // Data that would fill the cache goes around it. The window is flushed first, and position
    // then lies beyond it, so the next small write opens a new one.
    if (n >= cacheSize) {
        if (!Flush()) return 0;
        if (fh.Seek(static_cast<i32>(position), SEEK_FROM_START) == -1) {
            Report_System_Error(944298324, "SaveLoadManager::Save failed 2.\n");
        }
        if (!File_Save(bytes, n)) return 0;
        fh.position += static_cast<i32>(n);
        position += n;
        return 1;
    }
    // The position may equal the end of the valid bytes, which appends, but may not pass it, as
    // the gap would be written out as data. With a start of 324 and 100 bytes used, 424 continues
    // the window and 430 opens a new one.
    bool inside = position >= cacheStart && position <= cacheStart + cacheUsed &&
                  static_cast<u64>(position) + n <= static_cast<u64>(cacheStart) + cacheSize;
    if (!inside) {
        if (!Flush()) return 0;
        cacheStart = position;
    }
    u32 at = position - cacheStart;
    std::memcpy(cache + at, bytes, n);
    // Overwriting bytes in the middle of the window must not shorten its valid part.
    if (at + n > cacheUsed) cacheUsed = at + n;
    position += n;
    return 1;
}

i32 SaveLoadManager::Flush() {
    // Gathered bytes belong at the file's present place, so they have to go before the seek below
    // moves it.
    Write_Gathered();
    if (!cache || mode != SL_MODE_SAVE || cacheUsed == 0) return 1;
    if (fh.position != static_cast<i32>(cacheStart) &&
        fh.Seek(static_cast<i32>(cacheStart), SEEK_FROM_START) == -1) {
        Report_System_Error(308687, "SaveLoadManager::Flush ERROR 0!!\n");
    }
    if (!Write_File(fh.file, cache, cacheUsed)) {
        Report_System_Error(312345, "SaveLoadManager::Flush ERROR 1!!\n");
    }
    fh.position = static_cast<i32>(cacheStart + cacheUsed);
    // The emptied window starts right after the bytes just written, so a save that simply goes on
    // continues in it.
    cacheStart += cacheUsed;
    cacheUsed = 0;
    return 1;
}

// A read outside the window refills it from the position with as much of the
// file as is left, up to the cache size.
i32 SaveLoadManager::Cache_Load(void* bytes, u32 n) {
    u64 length = static_cast<u64>(File_Length(fh.file));
    // A read past the end of the file fails here as an ordinary read error, before anything is
    // copied. It also ensures that position is not beyond length in the subtraction below.
    if (static_cast<u64>(position) + n > length) {
        error = SL_ERROR_READ;
        return 0;
    }
    // Large reads go straight to the caller's memory. The window keeps its own range and can still
    // serve a later seek back into it.
    if (n >= cacheSize) {
        if (fh.Seek(static_cast<i32>(position), SEEK_FROM_START) == -1) {
            Report_System_Error(943556237, "SaveLoadManager::Load() Error1!!\n");
        }
        if (!File_Load(bytes, n)) return 0;
        fh.position += static_cast<i32>(n);
        position += n;
        return 1;
    }
    bool inside = position >= cacheStart &&
                  static_cast<u64>(position) + n <= static_cast<u64>(cacheStart) + cacheUsed;
    if (!inside) {
        // Near the end the window is filled only in part: with 5000 bytes in the file, position
        // 4096 and a cache of 4096, 904 are read. The fill is never less than n, since n is below
        // the cache size and within what is left, so the copy below finds all its bytes.
        u64 left = length - position;
        u32 fill = left < cacheSize ? static_cast<u32>(left) : cacheSize;
        if (fh.Seek(static_cast<i32>(position), SEEK_FROM_START) == -1) {
            Report_System_Error(833421645, "SaveLoadManager::Load() Error2!!\n");
        }
        if (!Read_File(fh.file, cache, fill)) {
            Report_System_Error(94375232, "SaveLoadManager::Load() Error3!!\n");
        }
        fh.position = static_cast<i32>(position + fill);
        cacheStart = position;
        cacheUsed = fill;
    }
    std::memcpy(bytes, cache + (position - cacheStart), n);
    position += n;
    return 1;
}
