/*
 * Loads a table database file whole into one heap block and answers row queries from that block.
 * Open reads and checks the image, then attaches one DbxTable per directory entry, whose pointers
 * lead into the block. A named query runs through FindTable and Table to the table itself, where
 * Lookup finds the row and CopyRow copies it out. The tables own nothing, so pointers taken from
 * them last only until Close.
 */
#include "core/defs/dbx_file.h"

#include <cstring>
#include <new>

#include "core/defs/le_bytes.h"
#include "engine/memory/game_alloc.h"
#include "platform/lowio.h"

// The parts lie back to back: header, column descriptors, index, rows. With 2 columns and 3 rows
// the descriptors start at byte 14, the index at 14 + 88 = 102 and the rows at 102 + 24 = 126.
// Nothing is bounds-checked here; Open runs Dbx_Image_Is_Sound first.
i32 DbxTable::Attach(const u8* header, DbxFile* owner) {
    rowSize = Peek_U32(header);
    rowCount = Peek_U32(header + 4);
    columnCount = Peek_U32(header + 8);
    tableWord = Peek_U16(header + 12);
    file = owner;
    columns = header + DBX_TABLE_HEADER;
    index = columns + u64(columnCount) * DBX_COLUMN_DESCRIPTOR;
    rows = index + u64(rowCount) * DBX_INDEX_ENTRY;
    return 1;
}

u32 DbxTable::ColumnSize(u32 column) const {
    return Peek_U32(columns + u64(column) * DBX_COLUMN_DESCRIPTOR + 32);
}

u32 DbxTable::RowSize() const {
    u32 sum = 0;
    for (u32 c = 0; c < columnCount; ++c) sum += ColumnSize(c);
    return sum;
}

// Rows are stored one after another, so row 2 of 20-byte rows, past one 4-byte column, is at 2 *
// 20 + 4 = 44.
const u8* DbxTable::FieldAt(u32 row, u32 column) const {
    if (row >= rowCount || column >= columnCount) return nullptr;
    u64 offset = u64(row) * rowSize;
    for (u32 c = 0; c < column; ++c) offset += ColumnSize(c);
    return rows + offset;
}

// By key, the index is scanned from the front and the first match wins; entry r describes row r.
const u8* DbxTable::Lookup(u32 column, u32 rowOrKey, i32 mode) const {
    if (mode == DBX_BY_ROW) return FieldAt(rowOrKey, column);
    if (mode != DBX_BY_KEY) return nullptr;
    for (u32 r = 0; r < rowCount; ++r)
        if (Peek_U32(index + u64(r) * DBX_INDEX_ENTRY) == rowOrKey) return FieldAt(r, column);
    return nullptr;
}

// The destination must have room for RowSize() bytes, as no capacity is passed in. A row that
// isn't found gives 0 and leaves it untouched.
u32 DbxTable::CopyRow(void* destination, u32 rowOrKey, i32 mode) const {
    const u8* row = Lookup(0, rowOrKey, mode);
    if (!row) return 0;
    u32 size = RowSize();
    std::memcpy(destination, row, size);
    return size;
}

// Sums are done in 64 bits, so large 32-bit counts from the file can't wrap round and pass a
// check.
bool Dbx_Image_Is_Sound(const u8* image, u64 length) {
    if (length < 8) return false;
    u64 count = Peek_U32(image + 4);
    if (8 + count * DBX_DIRECTORY_ENTRY > length) return false;
    for (u64 i = 0; i < count; ++i) {
        u64 at = Peek_U32(image + 8 + i * DBX_DIRECTORY_ENTRY + DBX_TABLE_NAME);
        if (at + DBX_TABLE_HEADER > length) return false;
        const u8* header = image + at;
        u64 rowSize = Peek_U32(header);
        u64 rows = Peek_U32(header + 4);
        u64 columns = Peek_U32(header + 8);
        u64 descriptorsEnd = at + DBX_TABLE_HEADER + columns * DBX_COLUMN_DESCRIPTOR;
        if (descriptorsEnd > length) return false;
        u64 sum = 0;
        for (u64 c = 0; c < columns; ++c)
            sum += Peek_U32(header + DBX_TABLE_HEADER + c * DBX_COLUMN_DESCRIPTOR + 32);
        // FieldAt steps by rowSize while CopyRow copies the sum of the columns, so the two must
        // agree or a copy would run past its row.
        if (sum != rowSize) return false;
        u64 indexEnd = descriptorsEnd + rows * DBX_INDEX_ENTRY;
        // The index is tested first, which bounds rows before it is multiplied by rowSize.
        if (indexEnd > length || indexEnd + rows * rowSize > length) return false;
    }
    return true;
}

// Returns this on success and failure alike. Every failure leaves before Close runs, so the object
// keeps what it held until then.
DbxFile* DbxFile::Open(const char* name) {
    int fd = Low_Open(name, LOW_RDONLY);
    if (fd < 0) return this;
    i32 length = Low_Length(fd);
    u8* block = length > 0 ? static_cast<u8*>(Game_New(static_cast<u32>(length))) : nullptr;
    bool read = block && Low_Read(fd, block, static_cast<u32>(length)) == length;
    Low_Close(fd);
    if (!read || !Dbx_Image_Is_Sound(block, static_cast<u64>(length))) {
        if (block) Game_Delete(block);
        return this;
    }
    u32 count = Peek_U32(block + 4);
    DbxTable** pointers = nullptr;
    DbxTable* objects = nullptr;
    if (count > 0) {
        pointers = static_cast<DbxTable**>(Game_New(count * sizeof(DbxTable*)));
        objects = static_cast<DbxTable*>(Game_New(count * sizeof(DbxTable)));
        if (!pointers || !objects) {
            if (pointers) Game_Delete(pointers);
            if (objects) Game_Delete(objects);
            Game_Delete(block);
            return this;
        }
    }
    Close();  // a file opened before gives way to this one
    fileWord = Peek_U32(block);
    tableCount = count;
    defaultTable = 0;
    directory = block + 8;
    image = block;
    tablePointers = pointers;
    tables = objects;
    for (u32 i = 0; i < count; ++i) {
        // Game_New gives raw memory, so each table is constructed in place before Attach fills it.
        pointers[i] = new (&objects[i]) DbxTable();
        u32 at = Peek_U32(directory + u64(i) * DBX_DIRECTORY_ENTRY + DBX_TABLE_NAME);
        pointers[i]->Attach(block + at, this);
    }
    return this;
}

// The pointers are nulled after freeing, so a repeated call, such as the destructor's, frees
// nothing twice.
void DbxFile::Close() {
    fileWord = 0;
    tableCount = 0;
    defaultTable = 0;
    if (tables) Game_Delete(tables);
    if (tablePointers) Game_Delete(tablePointers);
    if (image) Game_Delete(image);
    tables = nullptr;
    tablePointers = nullptr;
    image = nullptr;
    directory = nullptr;
}

// A table's name is its 32-byte field up to the first NUL: one that fills
// the field ends there, not in the offset after it.
std::size_t DbxFile::Name_Length(u32 n) const {
    return strnlen(Entry_Name(n), DBX_TABLE_NAME);
}

const char* DbxFile::Entry_Name(u32 n) const {
    return reinterpret_cast<const char*>(directory + u64(n) * DBX_DIRECTORY_ENTRY);
}

// The destination needs up to 33 bytes: a full 32-byte name and its NUL.
i32 DbxFile::GetTableName(i32 n, char* destination) const {
    if (n < 0 || static_cast<u32>(n) >= tableCount || !destination) return 0;
    const std::size_t length = Name_Length(static_cast<u32>(n));
    std::memcpy(destination, Entry_Name(static_cast<u32>(n)), length);
    destination[length] = '\0';
    return 1;
}

// A null name means the default table. No match gives tableCount, which Table turns into null.
u32 DbxFile::FindTable(const char* name) const {
    if (!name) return defaultTable;
    const std::size_t length = std::strlen(name);
    for (u32 i = 0; i < tableCount; ++i)
        if (Name_Length(i) == length && std::memcmp(Entry_Name(i), name, length) == 0) return i;
    return tableCount;
}

const DbxTable* DbxFile::Named(const char* name) const {
    return Table(FindTable(name));
}

u32 DbxFile::GetRowCount(const char* name) const {
    const DbxTable* t = Named(name);
    return t ? t->rowCount : 0;
}

u32 DbxFile::GetRowSize(const char* name) const {
    const DbxTable* t = Named(name);
    return t ? t->RowSize() : 0;
}

u32 DbxFile::ReadRow(void* destination, const char* name, u32 rowOrKey, i32 mode) const {
    const DbxTable* t = Named(name);
    return t ? t->CopyRow(destination, rowOrKey, mode) : 0;
}
