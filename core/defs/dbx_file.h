// The table database file: named tables of fixed-size rows, read whole into
// one block and used in place.
#pragma once

#include <cstddef>

#include "platform/types.h"

constexpr u32 DBX_DIRECTORY_ENTRY = 36;
constexpr u32 DBX_TABLE_NAME = 32;
constexpr u32 DBX_TABLE_HEADER = 14;
constexpr u32 DBX_COLUMN_DESCRIPTOR = 44;
constexpr u32 DBX_INDEX_ENTRY = 8;

enum DbxLookupMode : i32 { DBX_BY_ROW = 1, DBX_BY_KEY = 2 };

class DbxFile;

class DbxTable {
  public:
    DbxTable() = default;
    i32 Attach(const u8* header, DbxFile* file);
    const u8* FieldAt(u32 row, u32 column) const;
    const u8* Lookup(u32 column, u32 rowOrKey, i32 mode) const;
    u32 ColumnSize(u32 column) const;
    u32 RowSize() const;
    u32 CopyRow(void* destination, u32 rowOrKey, i32 mode) const;

    u32 rowSize = 0;
    u32 rowCount = 0;
    u32 columnCount = 0;
    u16 tableWord = 0xFFFF;
    DbxFile* file = nullptr;
    const u8* columns = nullptr;
    const u8* index = nullptr;
    const u8* rows = nullptr;
};

class DbxFile {
  public:
    DbxFile() = default;
    ~DbxFile() { Close(); }
    DbxFile(const DbxFile&) = delete;
    DbxFile& operator=(const DbxFile&) = delete;

    // Reads the whole file; on any failure the object stays empty.
    DbxFile* Open(const char* name);
    void Close();
    i32 GetTableName(i32 n, char* destination) const;
    u32 FindTable(const char* name) const;
    u32 GetRowCount(const char* name) const;
    u32 GetRowSize(const char* name) const;
    u32 ReadRow(void* destination, const char* name, u32 rowOrKey, i32 mode) const;
    // Table n, null outside 0..count-1.
    const DbxTable* Table(u32 n) const { return n < tableCount ? tablePointers[n] : nullptr; }

    u32 fileWord = 0;
    u32 tableCount = 0;
    u32 defaultTable = 0;
    const u8* directory = nullptr;
    DbxTable** tablePointers = nullptr;
    DbxTable* tables = nullptr;
    u8* image = nullptr;

  private:
    const DbxTable* Named(const char* name) const;
    const char* Entry_Name(u32 n) const;
    std::size_t Name_Length(u32 n) const;
};

// Whether the image's directory, tables, descriptors, index and rows all lie
// inside its length and every table's columns add up to its row size.
bool Dbx_Image_Is_Sound(const u8* image, u64 length);
