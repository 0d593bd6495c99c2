// An indexed sound archive (.SPK): a table of entries by 16-bit id over a
// file that stays open, positioned at an entry for the caller to read.
#pragma once

#include <memory>

#include "engine/files/file_layer.h"
#include "platform/types.h"

constexpr i32 SOUND_ARCHIVE_SLOTS = 30000;
constexpr i32 SOUND_ARCHIVE_RECORD_BYTES = 10;

// An index record as stored.
struct SoundArchiveEntry {
    u16 id;
    u32 offset;
    u32 size;
};

class SoundArchive {
  public:
    SoundArchive();
    ~SoundArchive();
    SoundArchive(const SoundArchive&) = delete;
    SoundArchive& operator=(const SoundArchive&) = delete;

    // 1 when the archive opened and its index was read. Any failure after
    // the file opened closes it and frees the index again, so the object
    // can open another archive.
    i32 Open(const char* directory, const char* name);
    // Seeks to extra bytes into the entry: 1, or 0 without an entry.
    i32 GetOffset(i32 id, i32 extra);
    i32 GetSize(i32 id) const;
    void FreeIndex();
    i32 Close();
    void Release();

    bool IsOpen() const { return file != -1; }
    FileHandle File() const { return file; }
    u32 Count() const { return count; }
    i32 DataBase() const { return dataBase; }

  private:
    i32 Fail();

    FileHandle file = -1;
    i32 dataBase = 0;
    std::unique_ptr<std::unique_ptr<SoundArchiveEntry>[]> entries;
    u32 count = 0;
};
