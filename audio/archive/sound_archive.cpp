/*
 * Reads an archive's index into a table with one slot per id and then seeks the open file to an
 * entry's data. Open takes the entry count, a number of dwords to skip and the records; the
 * position after the last record is the base the offsets count from. Release brings the object
 * back to its closed, empty state.
 */
#include "audio/archive/sound_archive.h"

#include "core/defs/le_bytes.h"
#include "platform/lowio.h"

namespace {
constexpr const char SOUND_ARCHIVE_EXT[] = "SPK";
// The unused values are skipped in reads of this many.
constexpr u32 SKIP_CHUNK = 256;
}  // namespace

SoundArchive::SoundArchive()
    : entries(new std::unique_ptr<SoundArchiveEntry>[SOUND_ARCHIVE_SLOTS]) {}

SoundArchive::~SoundArchive() {
    Release();
}

i32 SoundArchive::Fail() {
    Release();
    return 0;
}

i32 SoundArchive::Open(const char* directory, const char* name) {
    if (IsOpen()) return 0;
    file = Open_File_In_Dir(directory, name, SOUND_ARCHIVE_EXT);
    if (file == -1) return 0;
    u32 entryCount = 0, skip = 0;
    if (!Read_Dword(file, &entryCount) || !Read_Dword(file, &skip)) return Fail();
    u8 values[SKIP_CHUNK * 4];
    while (skip > 0) {
        const u32 n = skip < SKIP_CHUNK ? skip : SKIP_CHUNK;
        if (!Read_File(file, values, n * 4)) return Fail();
        skip -= n;
    }
    count = entryCount;
    for (u32 k = 0; k < entryCount; ++k) {
        u8 r[SOUND_ARCHIVE_RECORD_BYTES];
        // A record cut short is a damaged archive, not a record.
        if (Read_File_Any(file, r, sizeof r) != SOUND_ARCHIVE_RECORD_BYTES) return Fail();
        const u16 id = Peek_U16(r);
        // Ids of 30000 and above are passed over, and the first record with an id wins. Count()
        // still includes the records dropped here.
        if (id >= SOUND_ARCHIVE_SLOTS || entries[id]) continue;
        entries[id].reset(new SoundArchiveEntry{id, Peek_U32(r + 2), Peek_U32(r + 6)});
    }
    dataBase = Tell_File(file);
    if (dataBase < 0) return Fail();
    return 1;
}

i32 SoundArchive::GetOffset(i32 id, i32 extra) {
    if (id < 0 || id >= SOUND_ARCHIVE_SLOTS || !IsOpen() || !entries[id]) return 0;
    // Added in 64 bits because a stored offset can use all 32; a position above 0x7FFFFFFF is
    // refused, as the seek takes a signed 32-bit value.
    const i64 at = static_cast<i64>(dataBase) + entries[id]->offset + extra;
    if (at < 0 || at > 0x7FFFFFFF) return 0;
    return Seek_File(file, static_cast<i32>(at), LOW_SEEK_SET) == at ? 1 : 0;
}

i32 SoundArchive::GetSize(i32 id) const {
    if (id < 0 || id >= SOUND_ARCHIVE_SLOTS || !entries[id]) return 0;
    return static_cast<i32>(entries[id]->size);
}

void SoundArchive::FreeIndex() {
    for (i32 k = 0; k < SOUND_ARCHIVE_SLOTS; ++k) entries[k].reset();
}

// Leaves the index in place: GetSize still answers afterwards, while GetOffset gives 0.
i32 SoundArchive::Close() {
    i32 r = 1;
    if (IsOpen() && Close_File(file) != 0) r = 0;
    // Forgotten even when closing failed, so the handle is not closed twice.
    file = -1;
    dataBase = 0;
    return r;
}

void SoundArchive::Release() {
    FreeIndex();
    Close();
    count = 0;
}
